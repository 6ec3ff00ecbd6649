// The selection and action-panel answers the schematic window's hover texts read.
#include "editor/CSchematicModifier.h"

#include "base/RunMode.h"

#include <algorithm>
#include <iterator>

namespace {

// The action panel's entries by id; the last one is named after the run mode.
constexpr const char* kActionNames[] = {
    "Delete",           "Set Name",          "Move Into Module",      "Make Module",       "Link Selected",
    "Add to Toolbox",   "Properties",        "Toggle Front Panel",    "Toggle Minimize",   "Toggle Show in Parent",
    "Toggle Edit Panel", "Create VST/VSTi",  "Create Standalone",     "Focus Mode",
};
constexpr int kFocusModeAction = 13;

bool ShowsPanelsToHost()
{
    const int mode = GetRunMode();
    return mode == kRunModeFLStudio || mode == kRunModeFLStudioAlt;
}

} // namespace

void CSchematicModifier::AddToSelection(const CInstHandle& component, bool add)
{
    const auto at = std::find(m_selection.begin(), m_selection.end(), component);
    if (add && at == m_selection.end() && !component.IsEmpty())
        m_selection.push_back(component);
    else if (!add && at != m_selection.end())
        m_selection.erase(at);
}

bool CSchematicModifier::AnyModuleSelected() const
{
    return std::any_of(m_selection.begin(), m_selection.end(), [](const CInstHandle& h) { return h.IsModule(); });
}

CString CSchematicModifier::GetActionName(int id)
{
    if (id < 0 || id >= int(std::size(kActionNames)))
        return CString();
    if (id == kFocusModeAction && ShowsPanelsToHost())
        return CString("Show This Panel");
    return CString(kActionNames[id]);
}

CString CSchematicModifier::GetActionHelpText(int) { return CString(); }
