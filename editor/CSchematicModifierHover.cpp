// The action panel's texts the schematic window's hover reads.
#include "editor/CSchematicModifier.h"

#include "base/RunMode.h"

#include <iterator>

namespace {

// The action panel's entries by id; the last one is named after the run mode.
constexpr const char* kActionNames[] = {
    "Delete", // 0
    "Set Name", // 1
    "Move Into Module", // 2
    "Make Module", // 3
    "Link Selected", // 4
    "Add to Toolbox", // 5
    "Properties", // 6
    "Toggle Front Panel", // 7
    "Toggle Minimize", // 8
    "Toggle Show in Parent", // 9
    "Toggle Edit Panel", // 10
    "Create VST/VSTi", // 11
    "Create Standalone", // 12
    "Focus Mode", // 13
};
constexpr int kFocusModeAction = 13;

bool ShowsPanelsToHost()
{
    const int mode = GetRunMode();
    return mode == kRunModeFLStudio || mode == kRunModeFLStudioAlt;
}

} // namespace

CString CSchematicModifier::GetActionName(int id)
{
    if (id < 0 || id >= int(std::size(kActionNames)))
        return CString();
    if (id == kFocusModeAction && ShowsPanelsToHost())
        return CString("Show This Panel");
    return CString(kActionNames[id]);
}

CString CSchematicModifier::GetActionHelpText(int) { return CString(); }
