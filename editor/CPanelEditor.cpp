/*
 * Holds the state for editing a module's panel in place: the attached module, the panel being
 * edited (its own or a nested module's), that panel's items and groups, and the selection.
 * SetModule and the enter and leave calls go through EditPanel, which rebuilds the items and
 * groups. Points arrive in view pixels; ToPanel subtracts the panel's origin, and dividing by the
 * zoom then gives the grid units in which items are stored. Hit tests and selection calls work on
 * that basis, taking later items as lying on top, and OffsetSelection hands the selected items a
 * movement in grid units.
 */
#include "editor/CPanelEditor.h"

#include "base/COptions.h"
#include "components/gui/draw/DrawText.h"
#include "components/gui/draw/UiFonts.h"
#include "editor/EditorRects.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/modules/ModuleContents.h"
#include "engine/synth/CSynth.h"
#include "platform/win/KeyState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr float kEdgeMargin = 3.0f; // pixels, whatever the zoom

bool Inside(const Gdiplus::RectF& r, const Gdiplus::PointF& p)
{
    // The left and top edges belong to the rectangle, the right and bottom ones do not, so a point
    // on the border between two adjoining items hits one of them.
    return p.X >= r.X && p.X < r.X + r.Width && p.Y >= r.Y && p.Y < r.Y + r.Height;
}

bool Held(int key) { return GetKeyState(key) < 0; }

CInstCustom* ModuleOf(const CInstHandle& h)
{
    return h.IsModule() ? static_cast<CInstCustom*>(h.Get()) : nullptr;
}

bool InContents(const CInstCustom* parent, const CInst* component)
{
    const std::vector<CInst*>& contents = parent->GetContents().GetComponents();
    return std::find(contents.begin(), contents.end(), component) != contents.end();
}

Gdiplus::RectF Scaled(const Gdiplus::RectF& r, float z) { return {r.X * z, r.Y * z, r.Width * z, r.Height * z}; }

// Two decimals, halves away from zero, in 32-bit floats.
double RoundedForReadout(float value)
{
    // The half is added with the value's sign because trunc cuts toward zero: 2.346 gives 235.1
    // and then 2.35, and -2.346 gives -2.35.
    const float shifted = value >= 0 ? value * 100.0f + 0.5f : value * 100.0f - 0.5f;
    return double(std::trunc(shifted) / 100.0f);
}

} // namespace

// ---- Attaching and entering panels ---------------------------------------------------------

void CPanelEditor::SetModule(const CInstHandle& module)
{
    if (module.IsEmpty()) {
        EditPanel(module);
    } else if (!(module == m_module) || m_edited.IsEmpty()) {
        // m_module has to be set before EditPanel, which compares the handle with it to tell the
        // attached module's panel from a nested one. Attaching the same module again while a panel
        // is edited skips all this, so an entered nested panel and the selection stay.
        m_module = module;
        EditPanel(module);
        m_hidden = false;
    }
    m_module = module;
}

void CPanelEditor::EditPanel(const CInstHandle& h)
{
    if (h.IsEmpty()) {
        m_edited = CInstHandle();
        m_items.clear();
        m_groups.clear();
        m_nestedPath.clear();
        return;
    }
    const CInstCustom* module = ModuleOf(h);
    // A handle to something that is not a module leaves the current panel, items and selection as
    // they are.
    if (!module)
        return;
    m_items.clear();
    m_groups.clear();
    // Inside the attached module's own panel the module's current GUI is edited; a nested
    // module shows the panel of the kind the attached module shows.
    const bool current = m_edited == m_module;
    const bool properties = m_module.IsShowingProperties();
    const bool useFrontPanel = !current && !properties;
    const bool useProperties = !current && properties;
    GuiItemList items;
    module->CollectPanelItems(items, useFrontPanel, useProperties);
    for (const GuiItem& item : items)
        m_items.emplace_back(item);
    std::vector<CInstWirelessIn*> inputs;
    CInstWirelessOut* output = nullptr;
    if (module->CollectPanelGroups(inputs, &output, useFrontPanel, useProperties))
        for (CInstWirelessIn* input : inputs)
            m_groups.emplace_back(input, output);

    // Editing the same panel again keeps the selection: each selected item is looked up among the
    // rebuilt items and replaced by the fresh reference, and those no longer present drop out.
    if (h == m_edited) {
        std::vector<CGuiItemRef> kept;
        for (const CGuiItemRef& old : m_selection) {
            const auto same = std::find_if(m_items.begin(), m_items.end(),
                                           [&](const CGuiItemRef& item) { return item.SameItem(old); });
            if (same != m_items.end())
                kept.push_back(*same);
        }
        m_selection = kept;
    } else {
        m_selection.clear();
        m_nestedPath.push_back(h);
    }
    // The path lists the nested modules entered, without the attached one: after entering B and
    // then C from the attached module it is B, C.
    if (h == m_module)
        m_nestedPath.clear();
    // Replaced last, because the comparisons above need the panel that was edited before this
    // call.
    m_edited = h;
}

void CPanelEditor::EditPreviousPanel()
{
    if (m_nestedPath.size() >= 2) {
        // From the path B, C this removes C, copies B and removes it too, since EditPanel(B)
        // appends B again. Left in place, B would be listed twice and GetNestingOffset would add
        // its position twice. With fewer than two entries the way back leads to the attached
        // module.
        m_nestedPath.pop_back();
        const CInstHandle previous = m_nestedPath.back();
        m_nestedPath.pop_back();
        EditPanel(previous);
    } else {
        EditPanel(m_module);
    }
}

// ---- Geometry ------------------------------------------------------------------------------------

Gdiplus::PointF CPanelEditor::GetNestingOffset() const
{
    // The sum is in grid units: a nested module whose GUI sits at (2, 3) and one inside it at (1,
    // 4) give (3, 7). A module without a GUI of the shown kind adds nothing.
    Gdiplus::PointF offset(0, 0);
    const bool properties = m_module.IsShowingProperties();
    for (const CInstHandle& m : m_nestedPath) {
        const CInstCustom* module = ModuleOf(m);
        CInstModuleGui* gui = module ? (properties ? module->GetPropertiesGui() : module->GetFrontPanelGui()) : nullptr;
        if (!gui)
            continue;
        const Gdiplus::RectF r = CGuiItemRef(gui).GetItemRect();
        offset.X += r.X;
        offset.Y += r.Y;
    }
    return offset;
}

Gdiplus::PointF CPanelEditor::GetPanelOrigin(float z) const
{
    // The three rectangles and the inset are already at the zoom, while the nesting offset is in
    // grid units and must still be multiplied by it.
    const Gdiplus::RectF block = m_module.GetScaledRect(z);
    const Gdiplus::PointF inset = m_module.GetPanelInset(z);
    const Gdiplus::RectF panel = m_module.GetPanelRect(z);
    const Gdiplus::PointF nesting = GetNestingOffset();
    return Gdiplus::PointF(block.X + inset.X + panel.X + z * nesting.X, block.Y + inset.Y + panel.Y + z * nesting.Y);
}

Gdiplus::RectF CPanelEditor::GetSelectionRect(float z) const
{
    if (m_selection.empty())
        return {};
    // The union starts from the first item and not from an empty rectangle, which would count as
    // the point (0, 0) and stretch the bounds to the panel's corner.
    Gdiplus::RectF bounds = m_selection.front().GetItemRect();
    for (const CGuiItemRef& item : m_selection)
        bounds = UniteRects(bounds, item.GetItemRect());
    return Scaled(bounds, z);
}

Gdiplus::RectF CPanelEditor::GetSelectionRectInView(float z) const
{
    Gdiplus::RectF r = GetSelectionRect(z);
    const Gdiplus::PointF o = GetPanelOrigin(z);
    r.Offset(o.X, o.Y);
    return r;
}

Gdiplus::RectF CPanelEditor::GetReadoutRect(float z) const
{
    if (m_selection.empty())
        return {};
    const Gdiplus::RectF s = GetSelectionRect(z);
    const float height = 1.4f * z, gap = 0.5f * z;
    // The readout goes above the selection if its height fits there, otherwise below. At a zoom of
    // 10 the height is 14 and the gap 5: a selection at Y 20 puts it at 1, one at Y 10 with a
    // height of 30 puts it at 45.
    const float y = s.Y >= height ? s.Y - height - gap : s.Y + s.Height + gap;
    return Gdiplus::RectF(s.X, y, 20 * z, height);
}

CString CPanelEditor::GetReadoutText(float z) const
{
    if (m_selection.empty())
        return CString();
    CString text;
    for (size_t i = 0; i < m_selection.size(); ++i) {
        const CString name = m_selection[i].GetModuleName();
        if (!name.IsEmpty())
            text += name + (i + 1 < m_selection.size() ? ", " : " ");
    }
    const Gdiplus::RectF s = GetSelectionRect(z);
    const bool pixels = GetOptions().measurementsInPixels;
    // The rectangle is at the zoom, so dividing by z gives grid squares, and a square counts as 8
    // pixels whatever the zoom. At a zoom of 10, an X of 25 reads as 2.5 squares or 20 pixels.
    const float scale = pixels ? 8.0f / z : 1.0f / z;
    char position[64];
    std::snprintf(position, sizeof position, pixels ? "(%.6g,%.6g) pxl" : "(%.6g,%.6g) sqr",
                  RoundedForReadout(s.X * scale), RoundedForReadout(s.Y * scale));
    return text + CString(position);
}

CInstHandle CPanelEditor::GetSelectedItemGui() const
{
    if (m_selection.size() != 1 || !m_selection.front().m_pGui)
        return CInstHandle();
    CInstModuleGui* gui = m_selection.front().m_pGui;
    CSynth* engine = gui->GetSynth();
    const CInstCustom* top = engine ? engine->GetTopModule() : nullptr;
    // A module taken out of its parent keeps its parent pointer: each module on the way
    // up must still be among its parent's components.
    for (const CInstCustom* at = gui->GetParent(); at; at = at->GetParent()) {
        // The handle is given out when the walk up reaches the engine's top module. Without an
        // engine top is null, which at cannot equal inside the loop, so the answer is empty.
        if (at == top)
            return CInstHandle(gui);
        const CInstCustom* parent = at->GetParent();
        if (!parent || !InContents(parent, at))
            return CInstHandle();
    }
    return CInstHandle();
}

Gdiplus::RectF CPanelEditor::GetRepaintRect(const Gdiplus::PointF& viewOrigin, float z) const
{
    // An all-zero rectangle counts as the point (0, 0).
    Gdiplus::RectF r = UniteRects(GetSelectionRect(z), GetReadoutRect(z));
    for (const CGuiItemRef& item : m_selection)
        for (const CGuiGroupRef& group : m_groups)
            if (group.HasSeveralItems() && group.Contains(item))
                r = UniteRects(r, Scaled(group.GetBounds(), z));
    const Gdiplus::RectF e = m_edited.GetPanelRect(z);
    const Gdiplus::RectF inner(z, z, e.Width - 2 * z, e.Height - 2 * z);
    const float il = inner.X, it = inner.Y, ir = inner.X + inner.Width, ib = inner.Y + inner.Height;
    float left = r.X, top = r.Y, right = r.X + r.Width, bottom = r.Y + r.Height;
    // A rectangle wholly beside the panel's inner area is stretched until it touches that area.
    // With an inner area from 10 to 90 across, one from 95 to 110 becomes 90 to 110; an axis that
    // already overlaps stays unchanged.
    if (!(left < ir && top < ib && right > il && bottom > it)) {
        left = std::min(left, ir);
        right = std::max(right, il);
        top = std::min(top, ib);
        bottom = std::max(bottom, it);
    }
    const Gdiplus::PointF o = GetPanelOrigin(z);
    // The margin of one grid square, at least 2 pixels, also covers the alignment arrows, which
    // stand out half a square from the selection.
    const float m = std::max(z, 2.0f);
    return Gdiplus::RectF(left + o.X - viewOrigin.X - m, top + o.Y - viewOrigin.Y - m, right - left + 2 * m,
                          bottom - top + 2 * m);
}

// ---- Hit tests ------------------------------------------------------------------------------------

Gdiplus::PointF CPanelEditor::ToPanel(const Gdiplus::PointF& p, float z) const
{
    const Gdiplus::PointF o = GetPanelOrigin(z);
    return Gdiplus::PointF(p.X - o.X, p.Y - o.Y);
}

const CGuiItemRef* CPanelEditor::TopItemAt(const Gdiplus::PointF& grid) const
{
    // Searched from the back, so the last item in the list wins where several overlap. The pointer
    // refers into m_items and is valid until EditPanel rebuilds the list.
    for (auto item = m_items.rbegin(); item != m_items.rend(); ++item)
        if (Inside(item->GetItemRect(), grid))
            return &*item;
    return nullptr;
}

bool CPanelEditor::HitTestItems(const Gdiplus::PointF& p, float z) const
{
    const Gdiplus::PointF q = ToPanel(p, z);
    return TopItemAt(Gdiplus::PointF(q.X / z, q.Y / z)) != nullptr;
}

bool CPanelEditor::HitTestPanel(const Gdiplus::PointF& p, float z) const
{
    if (m_edited.IsEmpty())
        return false;
    const Gdiplus::PointF q = ToPanel(p, z);
    const Gdiplus::RectF e = m_edited.GetPanelRect(z);
    return q.X >= -kEdgeMargin && q.X < e.Width + kEdgeMargin && q.Y >= -kEdgeMargin &&
           q.Y < e.Height + kEdgeMargin;
}

int CPanelEditor::HitTestPanelEdge(const Gdiplus::PointF& p, float z) const
{
    if (!(m_edited == m_module) || !HitTestPanel(p, z))
        return -1;
    const Gdiplus::PointF q = ToPanel(p, z);
    const Gdiplus::RectF e = m_edited.GetPanelRect(z);
    // The answer is 0 for left, 1 for top, 2 for right, 3 for bottom and -1 for none. A side edge
    // must be strictly nearer than top and bottom: in a panel of 100 by 60 the point (1, 30) gives
    // 0, but (1, 1) is a tie and falls through to the last line, which gives 1.
    const float dl = std::fabs(q.X), dr = std::fabs(q.X - e.Width);
    const float dt = std::fabs(q.Y), db = std::fabs(q.Y - e.Height);
    const float t = kEdgeMargin;
    if (dl < t && dl < dt && dl < db)
        return 0;
    if (dl >= t && dr < t && dr < dt && dr < db)
        return 2;
    if (dl >= t && dr >= t)
        return dt < t ? 1 : db < t ? 3 : -1;
    // Near a corner whose side edge is not strictly the nearest: the nearer of top and
    // bottom.
    return dt < db && dt < t ? 1 : 3;
}

bool CPanelEditor::HitTestReadout(const Gdiplus::PointF& p, float z, Gdiplus::Graphics* graphics) const
{
    const Gdiplus::RectF r = GetReadoutRect(z);
    if (m_selection.empty() || !graphics)
        return false;
    // The hit area is as wide as the measured text, not the fixed width of the readout rectangle,
    // so the font and size here must match the ones the readout is drawn with.
    const std::unique_ptr<Gdiplus::Font> font(CreateUiFont(kReadoutFontStyle, 1.2f * z));
    const float width = MeasureTextF(graphics, GetReadoutText(z), font.get(), 1000).Width;
    const Gdiplus::PointF q = ToPanel(p, z);
    return r.X <= q.X && q.X < r.X + width && r.Y <= q.Y && q.Y < r.Y + r.Height;
}

std::vector<CPanelEditor::AlignmentArrow> CPanelEditor::GetAlignmentArrows(float z) const
{
    const Gdiplus::RectF s = GetSelectionRect(z);
    // Each square has the side z and is centred on the middle of an edge: bit 1 left, 2 top, 4
    // right, 8 bottom. At a zoom of 10, a selection of (50, 40, 60, 30) puts the left one at (45,
    // 50). An edge no longer than two grid squares gets none.
    const float midY = s.Y + (s.Height - z) / 2, midX = s.X + (s.Width - z) / 2;
    return {
        {1, s.Height > 2 * z, {s.X - z / 2, midY, z, z}},
        {2, s.Width > 2 * z, {midX, s.Y - z / 2, z, z}},
        {4, s.Height > 2 * z, {s.X + s.Width - z / 2, midY, z, z}},
        {8, s.Width > 2 * z, {midX, s.Y + s.Height - z / 2, z, z}},
    };
}

int CPanelEditor::HitTestAlignmentArrow(const Gdiplus::PointF& p, float z) const
{
    if (m_selection.size() != 1)
        return 0;
    const Gdiplus::PointF q = ToPanel(p, z);
    for (const AlignmentArrow& a : GetAlignmentArrows(z))
        if (a.present && Inside(a.square, q))
            return a.bit;
    return 0;
}

int CPanelEditor::HitTestCornerHandle(const Gdiplus::PointF& p, float z) const
{
    if (m_selection.size() != 1)
        return 0;
    // The corners are 1 top left, 2 top right, 4 bottom left and 8 bottom right, each reaching a
    // quarter of a grid square. Right and bottom are tested first, so on a very small selection,
    // where the reaches overlap, the bottom right corner wins.
    const Gdiplus::RectF s = GetSelectionRectInView(z);
    const float t = z / 4;
    const bool bottom = std::fabs(p.Y - (s.Y + s.Height)) < t, top = std::fabs(p.Y - s.Y) < t;
    if (std::fabs(p.X - (s.X + s.Width)) < t)
        return bottom ? 8 : top ? 2 : 0;
    if (std::fabs(p.X - s.X) < t)
        return bottom ? 4 : top ? 1 : 0;
    return 0;
}

// ---- Selection ------------------------------------------------------------------------------------

bool CPanelEditor::IsSelected(const CGuiItemRef& item) const
{
    // The selection holds copies of the references, so items are matched by SameItem and not by
    // address.
    return std::any_of(m_selection.begin(), m_selection.end(),
                       [&](const CGuiItemRef& s) { return s.SameItem(item); });
}

bool CPanelEditor::FindItemAt(const Gdiplus::PointF& q, float z, CGuiItemRef& out, const CGuiItemRef* after) const
{
    const Gdiplus::PointF g(q.X / z, q.Y / z);
    // With after given, everything from the top down to and including that item is passed over. If
    // nothing below it matches, the search starts once more from the top, so with A, B, C stacked
    // at the point, after C comes B and after A comes C. The second call has no after and cannot
    // recurse again.
    bool skipping = after != nullptr;
    for (auto item = m_items.rbegin(); item != m_items.rend(); ++item) {
        if (skipping) {
            skipping = !item->SameItem(*after);
            continue;
        }
        if (Inside(item->GetItemRect(), g)) {
            out = *item;
            return true;
        }
    }
    return after && FindItemAt(q, z, out, nullptr);
}

bool CPanelEditor::ClickItemAt(const Gdiplus::PointF& p, float z)
{
    const Gdiplus::PointF q = ToPanel(p, z);
    const CGuiItemRef* hit = TopItemAt(Gdiplus::PointF(q.X / z, q.Y / z));
    if (!hit)
        return false;
    const CGuiItemRef top = *hit;
    if (Held(VK_SHIFT)) {
        ToggleSelected(top);
    } else if (IsSelected(top)) {
        // Alt reaches the item below the selected one at the point; without it a selection
        // of several stays, so that it can be dragged together.
        CGuiItemRef below;
        // The search starts below the topmost item, whichever item is selected. Alt-clicking a
        // stack therefore switches between the top item and the next one below: once the lower one
        // is selected, the top one is not, and the next click takes it.
        if (Held(VK_MENU) && FindItemAt(q, z, below, &top))
            m_selection = {below};
    } else {
        m_selection = {top};
    }
    return true;
}

bool CPanelEditor::SelectItemAt(const Gdiplus::PointF& p, float z)
{
    m_hidden = false;
    const Gdiplus::PointF q = ToPanel(p, z);
    const CGuiItemRef* hit = TopItemAt(Gdiplus::PointF(q.X / z, q.Y / z));
    // A miss clears the selection here, whereas ClickItemAt leaves it unchanged. A hit on an item
    // already selected keeps the whole selection.
    if (!hit) {
        m_selection.clear();
        return false;
    }
    if (!IsSelected(*hit))
        m_selection = {*hit};
    return true;
}

bool CPanelEditor::SelectGroupAt(const Gdiplus::PointF& p, float z)
{
    const Gdiplus::PointF q = ToPanel(p, z);
    const Gdiplus::PointF g(q.X / z, q.Y / z);
    const auto group = std::find_if(m_groups.rbegin(), m_groups.rend(),
                                    [&](const CGuiGroupRef& candidate) { return candidate.ContainsPoint(g); });
    // A miss forgets the current group but leaves the selected items alone.
    if (group == m_groups.rend()) {
        m_currentGroup = CGuiGroupRef();
        return false;
    }
    m_currentGroup = *group;
    m_selection.clear();
    for (const CGuiItemRef& item : m_items)
        if (m_currentGroup.Contains(item) && !IsSelected(item))
            m_selection.push_back(item);
    return true;
}

std::vector<CGuiItemRef> CPanelEditor::CollectItemsInRect(const Gdiplus::RectF& r, float z, bool containedOnly) const
{
    // The rectangle may have a negative width or height, as from a drag to the left or upwards, so
    // it is normalized before it is compared with items in grid units.
    const Gdiplus::RectF g = Scaled(NormalizeRectF(r), 1.0f / z);
    std::vector<CGuiItemRef> found;
    for (const CGuiItemRef& item : m_items) {
        const Gdiplus::RectF i = item.GetItemRect();
        if (containedOnly ? EnclosesRect(g, i) : OverlapsRect(g, i))
            found.push_back(item);
    }
    return found;
}

void CPanelEditor::SelectInsideRect(const Gdiplus::RectF& r, float z, bool toggle)
{
    const Gdiplus::PointF q = ToPanel(Gdiplus::PointF(r.X, r.Y), z);
    MergeSelection(CollectItemsInRect(Gdiplus::RectF(q.X, q.Y, r.Width, r.Height), z, true), toggle);
}

void CPanelEditor::SelectTouchingRect(const Gdiplus::RectF& r, float z, bool toggle)
{
    const Gdiplus::PointF q = ToPanel(Gdiplus::PointF(r.X, r.Y), z);
    MergeSelection(CollectItemsInRect(Gdiplus::RectF(q.X, q.Y, r.Width, r.Height), z, false), toggle);
}

void CPanelEditor::MergeSelection(const std::vector<CGuiItemRef>& found, bool toggle)
{
    // After the clearing, toggling an item just adds it; with toggle set, found items that were
    // selected leave the selection and the others join it.
    if (!toggle)
        m_selection.clear();
    for (const CGuiItemRef& item : found)
        ToggleSelected(item);
}

void CPanelEditor::ToggleSelected(const CGuiItemRef& item)
{
    const auto at = std::find_if(m_selection.begin(), m_selection.end(),
                                 [&](const CGuiItemRef& s) { return s.SameItem(item); });
    if (at != m_selection.end())
        m_selection.erase(at);
    else
        m_selection.push_back(item);
}

// ---- Changes ----------------------------------------------------------------------------------------

void CPanelEditor::OffsetSelection(const Gdiplus::PointF& delta, float z) const
{
    // A movement has no origin to subtract, so dividing by the zoom is enough: at a zoom of 10, 25
    // pixels move the items by 2.5 grid units.
    CGuiItemRef::OffsetGuiItems(m_selection, Gdiplus::PointF(delta.X / z, delta.Y / z));
}
