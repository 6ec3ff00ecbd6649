// The selection, its flash, and the hit tests of components and connector labels.
#include "editor/CSchematicModifier.h"

#include "base/COptions.h"
#include "engine/handle/LabelMeasurer.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/synth/CSynth.h"
#include "platform/win/KeyState.h"

#include <algorithm>

namespace {

// The right and bottom edges are left out, so a point on the border of two adjoining rectangles
// hits just one of them, and an empty rectangle holds no point.
bool Inside(const Gdiplus::RectF& r, const Gdiplus::PointF& p)
{
    return p.X >= r.X && p.X < r.X + r.Width && p.Y >= r.Y && p.Y < r.Y + r.Height;
}

bool CtrlHeld() { return GetKeyState(VK_CONTROL) < 0; }

// What a connector's tag shows: the part after the first backslash-n.
CString ShownLabel(const CString& label)
{
    // The search is for the two characters backslash and n, not a line break, hence the skip of 2:
    // a\nGain shows Gain, and a label without the marker shows whole.
    const int at = label.Find("\\n");
    return at < 0 ? label : label.Mid(at + 2);
}

} // namespace

// The loop calls into the modules while m_selection is being iterated, so nothing reached from
// ShowPropertiesPanel may add or remove entries; m_clearing is true for just that stretch. The
// list is emptied afterwards.
void CSchematicModifier::ClearSelection(bool closeProperties)
{
    m_clearing = true;
    if (closeProperties && GetOptions().autoCloseProperties) {
        for (const CInstHandle& h : m_selection) {
            auto* module = h.IsModule() ? dynamic_cast<CInstCustom*>(h.Get()) : nullptr;
            if (module && module->IsPropertiesGuiShown() && !module->IsPropertiesPinned())
                module->ShowPropertiesPanel();
        }
    }
    m_clearing = false;
    m_selection.clear();
    ResetControlArea();
}

void CSchematicModifier::ResetControlArea()
{
    if (m_view)
        m_view->ResetControlArea();
}

// Adding checks for duplicates and empty handles, and removing an absent component does nothing.
// New entries go to the back, which makes them the first ones the hit tests try.
void CSchematicModifier::SetSelected(const CInstHandle& component, bool select)
{
    const auto at = std::find(m_selection.begin(), m_selection.end(), component);
    if (select && at == m_selection.end() && !component.IsEmpty())
        m_selection.push_back(component);
    else if (!select && at != m_selection.end())
        m_selection.erase(at);
}

// A miss returns false and leaves the selection as it was. A plain hit on one of several selected
// components reduces the selection to that one.
bool CSchematicModifier::SelectAt(const Gdiplus::PointF& canvas, bool toggle)
{
    CInstHandle hit;
    if (!HitTestComponent(canvas, &hit))
        return false;
    if (toggle) {
        SetSelected(hit, !IsSelected(hit));
    } else {
        // The hit is a copy of the entry, so it outlives the clearing of m_selection.
        ClearSelection(true);
        Select(hit);
    }
    return true;
}

// With keep, a selection of A and B toggled with B and C becomes A and C. Without it the list
// starts empty, so each component is selected, though one listed twice ends up deselected. The
// argument must not be m_selection itself, which changes during the loop.
void CSchematicModifier::ToggleInSelection(const std::vector<CInstHandle>& components, bool keep)
{
    if (!keep)
        ClearSelection(true);
    for (const CInstHandle& h : components)
        SetSelected(h, !IsSelected(h));
}

bool CSchematicModifier::IsSelected(const CInstHandle& component) const
{
    return !component.IsEmpty() && component.IndexIn(m_selection) >= 0;
}

bool CSchematicModifier::AnyModuleSelected() const
{
    return std::any_of(m_selection.begin(), m_selection.end(), [](const CInstHandle& h) { return h.IsModule(); });
}

// True for an empty selection too; a caller that needs at least one module must also ask
// AnyModuleSelected.
bool CSchematicModifier::AllSelectedAreModules() const
{
    return std::all_of(m_selection.begin(), m_selection.end(), [](const CInstHandle& h) { return h.IsModule(); });
}

void CSchematicModifier::CollectSelectedComponents(std::vector<CInst*>& components) const
{
    for (const CInstHandle& h : m_selection)
        components.push_back(h.Get());
}

std::vector<CInstHandle> CSchematicModifier::GetShownComponents() const
{
    std::vector<CInstHandle> shown;
    if (const CInstCustom* module = GetShownModule())
        for (CInst* component : module->GetContents().GetComponents())
            shown.emplace_back(component);
    return shown;
}

bool CSchematicModifier::IsSingleShowingProperties() const
{
    return m_selection.size() == 1 && m_selection[0].IsShowingProperties();
}

void CSchematicModifier::SetKeepPropertiesOpenOfSelection(bool keep)
{
    for (const CInstHandle& h : m_selection)
        if (h.HasPropertiesGui())
            h.SetKeepPropertiesOpen(keep);
}

void CSchematicModifier::ShowPropertiesOfSelection()
{
    for (const CInstHandle& h : m_selection)
        h.ShowPropertiesPanel();
}

void CSchematicModifier::FlashSelection()
{
    if (!m_view || m_selection.empty())
        return;
    // The mark is set on the entry inside m_selection, and only on the one selected longest.
    m_selection.front().highlight = 1;
    m_flashing = true;
    m_view->RecreateBuffers();
    m_view->StartFlashTimer(kFlashMilliseconds);
}

void CSchematicModifier::EndFlash()
{
    if (!m_flashing)
        return;
    m_flashing = false;
    // The selection may have changed since the flash began, so the marked entry need not be the
    // front one any more; all are reset.
    for (CInstHandle& h : m_selection)
        h.highlight = 0;
    if (m_view)
        m_view->Redraw();
}

// ---- Hit tests ---------------------------------------------------------------------------

bool CSchematicModifier::HitsComponent(const CInstHandle& h, const HitContext& at) const
{
    // In panel mode the body of a component that is no module does not count, but its name and
    // connector labels are still tested below.
    if (Inside(h.GetScaledRect(at.z), at.canvas) && (!at.panelMode || h.IsModule()))
        return true;
    // The name read in place: a copy per component would cost the scan an allocation each.
    if ((!h.Get()->GetName().IsEmpty() || at.ctrl) && h.IsPointOnLabel(*at.labels, at.canvas))
        return true;
    // Connector labels can be hit only on a selected component. Ctrl lets empty ones count as
    // well, which works because MeasureLabel gives empty text a size.
    if (!IsSelected(h) || !h.Get()->HasEditableConnectors())
        return false;
    for (int i = 0; i < h.GetConnectorCount(); ++i)
        if ((at.ctrl || !h.GetConnectorLabel(i).IsEmpty()) && Inside(GetConnectorLabelRect(h, i), at.canvas))
            return true;
    return false;
}

// The selection is tried first, latest entry first, so a selected component wins over an
// unselected one lying on top of it. Then the module's list is read from its end. The hit pointer
// may be null, and on a miss its target is untouched.
bool CSchematicModifier::HitTestComponent(const Gdiplus::PointF& canvas, CInstHandle* hit) const
{
    const CInstCustom* module = GetShownModule();
    if (!module)
        return false;
    // Zoom, Ctrl and panel mode are read once for the whole scan. The measurer's address holds
    // throughout, since Labels replaces the object only when the zoom changes.
    const HitContext at{canvas, GetCurrentZoom(), CtrlHeld(), IsRuntimePanelMode(), &Labels()};
    for (auto it = m_selection.rbegin(); it != m_selection.rend(); ++it) {
        if (HitsComponent(*it, at)) {
            if (hit)
                *hit = *it;
            return true;
        }
    }
    const std::vector<CInst*>& components = module->GetContents().GetComponents();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        const CInstHandle h(*it);
        if (HitsComponent(h, at)) {
            if (hit)
                *hit = h;
            return true;
        }
    }
    return false;
}

// Same order as HitTestComponent. Callers must go by the return value: a miss sets the index to -1
// but leaves the handle alone, and without a shown module neither is written.
bool CSchematicModifier::HitTestConnector(const Gdiplus::PointF& canvas, CInstHandle* hit, int* index) const
{
    const CInstCustom* module = GetShownModule();
    if (!module)
        return false;
    const float z = GetCurrentZoom();
    const auto test = [&](const CInstHandle& h) {
        if (!Inside(h.GetScaledRect(z), canvas))
            return false;
        const int connector = h.HitTestConnectors(canvas, z);
        if (connector < 0)
            return false;
        if (hit)
            *hit = h;
        if (index)
            *index = connector;
        return true;
    };
    for (auto it = m_selection.rbegin(); it != m_selection.rend(); ++it)
        if (test(*it))
            return true;
    const std::vector<CInst*>& components = module->GetContents().GetComponents();
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if (test(CInstHandle(*it)))
            return true;
    if (index)
        *index = -1;
    return false;
}

// A measurer serves one zoom and is rebuilt at the next call after a change, so the returned
// reference must not be kept across a zoom change.
LabelMeasurer& CSchematicModifier::Labels() const
{
    const float z = GetCurrentZoom();
    if (!m_labels || m_labels->Zoom() != z)
        m_labels = std::make_unique<LabelMeasurer>(z);
    return *m_labels;
}

Gdiplus::SizeF CSchematicModifier::MeasureLabel(const CString& text) const
{
    // Empty text is measured as the placeholder, so an unnamed connector still has an area to
    // click.
    const Gdiplus::RectF measured = Labels().Measure(text.IsEmpty() ? CString("New Name") : text);
    return Gdiplus::SizeF(measured.Width, measured.Height);
}

Gdiplus::RectF CSchematicModifier::GetConnectorLabelRect(const CInstHandle& component, int connector) const
{
    CInst* inst = component.Get();
    if (!inst || connector < 0 || connector >= component.GetConnectorCount())
        return {};
    // Connector numbers run through the inputs first, then the outputs: with 3 inputs, connector 4
    // is output 1.
    const int inputs = component.GetInputCount();
    const bool input = connector < inputs;
    const CConnectorBase* c = input ? static_cast<const CConnectorBase*>(inst->GetInput(connector))
                                    : static_cast<const CConnectorBase*>(inst->GetOutput(connector - inputs));
    if (!c)
        return {};
    const Gdiplus::SizeF text = MeasureLabel(ShownLabel(c->GetLabel()));
    const float z = GetCurrentZoom();
    const Gdiplus::PointF p = component.GetConnectorPosition(connector, z);
    // Both sides leave a gap of 1.14 squares to the connector. At zoom 8, with the connector at x
    // 100 and text 40 wide, an input's box spans 44 to 90.88 and an output's 109.12 to 157.12.
    const float y = p.Y - z, height = text.Height + 0.5f * z;
    if (input)
        return Gdiplus::RectF(p.X - 2 * z - text.Width, y, text.Width + 0.86f * z, height);
    return Gdiplus::RectF(p.X + 1.14f * z, y, text.Width + z, height);
}

Gdiplus::RectF CSchematicModifier::GetInputLabelsRect(const CInstHandle&) const { return {}; }

Gdiplus::RectF CSchematicModifier::GetOutputLabelsRect(const CInstHandle&) const { return {}; }

Gdiplus::RectF CSchematicModifier::GetSelectionRect(bool withLabels) const
{
    if (m_selection.empty())
        return {};
    return RectToModule(GetSelectionBoundsEx(false, withLabels, false));
}
