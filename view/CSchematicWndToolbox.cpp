// The window's side of the toolbox: attaching, inserting items as one drop action, the
// module files and readouts the toolbox supplies, and the item list repainted after edits.
#include "view/CSchematicWnd.h"

#include "editor/IToolboxPlaceable.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/synth/CSynth.h"

#include <algorithm>

void CSchematicWnd::SetToolbox(ISchematicToolbox* toolbox)
{
    if (toolbox == m_toolbox)
        return;
    // The toolbox the window leaves lets go of it first, so that neither side keeps a
    // partner that no longer knows it.
    if (ISchematicToolbox* previous = m_toolbox) {
        m_toolbox = nullptr;
        previous->AttachSchematic(nullptr);
    }
    m_toolbox = toolbox;
    if (toolbox)
        toolbox->AttachSchematic(this);
}

int CSchematicWnd::GetInsertCount(IToolboxPlaceable* item) { return m_modifier.GetInsertCount(item); }

void CSchematicWnd::InsertItems(const std::vector<IToolboxPlaceable*>& items)
{
    if (items.empty() || !IsEditingAllowed())
        return;
    // Cleared by the drop action's PerformAction: no recovery save sees half the items.
    SetActionRunning(true);
    const RECT client = GetClientRect();
    std::vector<CInstHandle> made;
    for (IToolboxPlaceable* item : items) {
        const CInstHandle handle = m_modifier.PlaceToolboxItem(client, item);
        if (handle.IsEmpty())
            continue;
        handle.NotifyPanelChanged();
        if (handle.IsModule() && !static_cast<CInstCustom*>(handle.Get())->HasGuiFrame())
            handle.Get()->SetName(CString());
        made.push_back(handle);
    }
    if (made.empty()) {
        SetActionRunning(false);
        return;
    }
    InsertHandles(made);
}

bool CSchematicWnd::InsertItemsAt(const std::vector<IToolboxPlaceable*>& items, POINT screenPoint)
{
    POINT client = screenPoint;
    ScreenToClient(&client);
    const RECT r = GetClientRect();
    if (items.empty() || client.x < r.left || client.y < r.top || client.x >= r.right || client.y >= r.bottom)
        return false;
    // The items follow each other from the drop point as they do from the insert position.
    m_modifier.SetInsertPosFromView(Gdiplus::PointF(float(client.x), float(client.y)));
    const size_t before = m_undoStack.GetUndoCount();
    InsertItems(items);
    return m_undoStack.GetUndoCount() != before;
}

CInstHandle CSchematicWnd::CreateModuleFromFile(POINT point, const CString& path)
{
    if (!m_toolbox)
        return {};
    const std::unique_ptr<IToolboxModuleEntry> entry = m_toolbox->ReadModuleFile(path);
    const CInstHandle made =
        m_modifier.CreateModuleEntryAt(Gdiplus::PointF(float(point.x), float(point.y)), entry.get());
    if (!made.IsEmpty())
        made.NotifyPanelChanged();
    return made;
}

void CSchematicWnd::RepaintToolboxPane()
{
    if (m_toolbox)
        m_toolbox->RepaintPane();
}

bool CSchematicWnd::IsOverToolbox(POINT screen) const
{
    return m_toolbox && m_toolbox->IsOverItemsWindow(screen);
}

namespace {

// The readouts the window's shortcuts make are System modules of the toolbox, by kind.
struct ReadoutKind {
    int kind;
    const char* name;
};
constexpr ReadoutKind kReadoutKinds[] = {
    {-39, "Mono Readout"}, {-6, "Mono Readout"}, {-16, "Display Window"}, {-9, "Trigger Counter"}, {-5, "Poly Readout"},
};

} // namespace

CInstHandle CSchematicWnd::CreateReadoutForKind(POINT point, int kind, float zoom)
{
    if (!m_toolbox)
        return {};
    for (const ReadoutKind& readout : kReadoutKinds) {
        if (readout.kind != kind)
            continue;
        IToolboxPlaceable* item = m_toolbox->FindItemByName(readout.name);
        if (!item)
            return {};
        return m_modifier.CreateComponentAt(Gdiplus::PointF(float(point.x) + zoom, float(point.y) - zoom), item);
    }
    return {};
}

void CSchematicWnd::ReportPlacedTypes(const std::vector<CInstHandle>& handles)
{
    if (!m_toolbox)
        return;
    for (const CInstHandle& h : handles) {
        if (h.IsEmpty() || h.IsModule())
            continue;
        m_toolbox->SelectItemOfType(h.GetTypeId());
        m_toolbox->AddTypeToRecent(h.GetTypeId());
    }
}

namespace {

constexpr int kModuleType = 1;

// Whether the component stands anywhere in the module's tree; pointers are only compared,
// so a component freed since it was remembered is never touched.
bool InTree(const CInstCustom* module, const CInst* component)
{
    for (CInst* c : module->GetContents().GetComponents()) {
        if (c == component)
            return true;
        if (c->IsModule() && InTree(static_cast<const CInstCustom*>(c), component))
            return true;
    }
    return false;
}

// An entry of the remembered view and one of the new: the same component, two of one type
// that is no module, or modules (or components of two types) with the same connectors.
bool SameViewEntry(const CInstHandle& a, const CInstHandle& b)
{
    if (a == b)
        return true;
    const int type = a.GetTypeId();
    if (type == b.GetTypeId() && type != kModuleType)
        return true;
    return a.ConnectorsMatch(b);
}

bool SameView(const std::vector<CInstHandle>& remembered, const std::vector<CInstHandle>& candidates)
{
    if (remembered.size() != candidates.size())
        return false;
    return std::all_of(remembered.begin(), remembered.end(), [&candidates](const CInstHandle& r) {
        return std::any_of(candidates.begin(), candidates.end(),
                           [&r](const CInstHandle& c) { return SameViewEntry(r, c); });
    });
}

} // namespace

std::vector<CInstHandle> CSchematicWnd::ToolboxSelectionViewList()
{
    const CSynth* engine = GetEngine();
    const CInstCustom* top = engine ? engine->GetTopModule() : nullptr;
    std::erase_if(m_toolboxCandidates, [top](const CInstHandle& h) { return !top || !InTree(top, h.Get()); });
    if (m_toolboxCandidates.empty())
        m_selectionViewOn = false;
    return m_selectionViewOn ? m_toolboxCandidates : std::vector<CInstHandle>();
}

void CSchematicWnd::ToggleToolboxSelectionView()
{
    if (!m_toolbox)
        return;
    ToolboxSelectionViewList(); // drops what is gone
    const std::vector<CInstHandle> remembered = m_toolboxCandidates;
    const std::vector<CInstHandle> selection = m_modifier.CopySelection();
    bool toggle = selection.empty();
    if (!selection.empty()) {
        m_toolboxCandidates = m_modifier.GetToolboxCandidates(selection);
        toggle = SameView(remembered, m_toolboxCandidates);
        if (!toggle) {
            m_toolbox->SetSelectionItems(m_toolboxCandidates);
            m_selectionViewOn = !m_toolboxCandidates.empty();
        }
    }
    if (toggle) {
        if (m_toolbox->IsShowingSelectionItems()) {
            m_toolbox->ClearSelectionItems();
            m_selectionViewOn = false;
        } else if (!m_toolboxCandidates.empty()) {
            m_toolbox->SetSelectionItems(m_toolboxCandidates);
            m_selectionViewOn = true;
        }
    }
    m_toolbox->Refresh();
}
