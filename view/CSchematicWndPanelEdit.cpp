// Arranging the items of a front panel in panel-edit mode with the mouse: select items by
// click or rectangle, move them (whole squares, eighths with Ctrl, snapped with Shift),
// resize one by its corners, toggle an edge alignment, resize the panel area by its edges
// and flip the size readout between pixels and squares. Each drag changes the items live
// and ends as one undoable action.
#include "view/CSchematicWnd.h"

#include "base/COptions.h"
#include "editor/actions/CActionChangeGuiItemArea.h"
#include "editor/actions/CActionOffsetGuiSelection.h"
#include "editor/actions/CActionResizeGuiClientArea.h"
#include "editor/actions/CActionToggleGuiItemEdgeAlignement.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "platform/win/KeyState.h"

#include <algorithm>
#include <cmath>

namespace {

// The values live in m_dragMode beside the window's other drags, with 0 for no drag.
// IsPanelDragMode tests the range kBand to kItemMove, so a new panel mode must fall inside it to
// have its release handled.
enum PanelDragMode { kBand = 7, kEdge = 8, kReadout = 9, kAlignment = 10, kCorner = 11, kItemMove = 12 };

// Compared for equality, not as a mask: a resize has exactly one corner, and 0 means that no
// handle was hit.
constexpr int kTopLeft = 1, kTopRight = 2, kBottomLeft = 4, kBottomRight = 8;

// GetKeyState sets the high bit while a key is down, which makes the short it returns negative.
bool Held(int vk) { return GetKeyState(vk) < 0; }

// Half away from zero, as the steps of a move round.
float RoundTo(float v, float step) { return std::round(v / step) * step; }

bool IsPanelDragMode(int mode) { return mode >= kBand && mode <= kItemMove; }

// The module's panel area in pixels at the zoom, as its resize action reads it.
Gdiplus::RectF PanelAreaAtZoom(const CInstHandle& module, float z)
{
    // An empty handle gives a null pointer here, and a module without a current panel ends up with
    // an empty rectangle as well.
    const CInstCustom* m = static_cast<const CInstCustom*>(module.Get());
    const CInstModuleGui* gui = m ? m->GetCurrentGui() : nullptr;
    if (!gui)
        return {};
    const Gdiplus::RectF& r = gui->GetPlacement();
    return Gdiplus::RectF(r.X * z, r.Y * z, r.Width * z, r.Height * z);
}

void AttachPanelEditor(CPanelEditor& editor, const CInstHandle& module)
{
    // Attaching the same module again is skipped, so SetModule runs only when the press moves to
    // another panel.
    if (editor.GetModule() != module)
        editor.SetModule(module);
}

// The readout's text is measured as it is drawn.
bool OnReadout(const CPanelEditor& editor, const Gdiplus::PointF& p, float z)
{
    // Nothing is painted on this one-pixel bitmap; it only supplies a Graphics to measure text
    // with.
    Gdiplus::Bitmap scratch(1, 1, Gdiplus::PixelFormat32bppPARGB);
    Gdiplus::Graphics measure(&scratch);
    return editor.HitTestReadout(p, z, &measure);
}

} // namespace

// Keeps the point on the canvas, between 0 and kCanvasSquares squares at the zoom on both axes.
// Both resizes go through it, so dragging beyond the canvas stops at its border; item moves and
// the selection rectangle use the unclamped point.
Gdiplus::PointF CSchematicWnd::PanelCanvasPoint(POINT client) const
{
    const float limit = CSchematicModifier::kCanvasSquares * m_modifier.GetCurrentZoom();
    const Gdiplus::PointF p = m_modifier.PointFromModule(Gdiplus::PointF(float(client.x), float(client.y)));
    return Gdiplus::PointF(std::clamp(p.X, 0.0f, limit), std::clamp(p.Y, 0.0f, limit));
}

// Finds the selected module whose panel is under the pointer. The result is empty while a drag
// runs, outside edit mode and in runtime panel mode, so a second press cannot start a panel drag
// on top of a running one.
CInstHandle CSchematicWnd::PanelEditModuleAt(POINT client) const
{
    if (!m_editFlag || m_dragMode != 0 || m_modifier.IsRuntimePanelMode())
        return CInstHandle();
    const Gdiplus::PointF p = m_modifier.PointFromModule(Gdiplus::PointF(float(client.x), float(client.y)));
    const float z = m_modifier.GetCurrentZoom();
    const std::vector<CInstHandle> selection = m_modifier.CopySelection();
    // Goes from the back of the selection, so where two panels overlap the later entry wins.
    for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
        if (!it->IsModule() || !it->HasCurrentPanelGui() || !it->IsEditablePanelModule())
            continue;
        // A temporary editor does the hit test, which leaves m_panelEditor and its item selection
        // attached to their present module.
        const CPanelEditor probe(*it);
        if (probe.HitTestPanel(p, z))
            return *it;
    }
    return CInstHandle();
}

// Returns false when no editable panel was hit, which leaves the press to the caller.
bool CSchematicWnd::BeginPanelPress(WPARAM flags, POINT client)
{
    const CInstHandle module = PanelEditModuleAt(client);
    if (module.IsEmpty())
        return false;
    OnPanelLButtonDown(module, flags, client);
    UpdateHoverInfo(client);
    return true;
}

bool CSchematicWnd::DoubleClickOnPanel(POINT client)
{
    const CInstHandle module = PanelEditModuleAt(client);
    if (module.IsEmpty())
        return false;
    const POINT at = m_modifier.IntPointFromModule(client);
    // A module's resize handle wins over its panel: false hands the double click back to the
    // caller.
    if (module.HitTestResizeHandle(Gdiplus::PointF(float(at.x), float(at.y)), m_modifier.GetCurrentZoom()))
        return false;
    OnPanelDblClk(module, 0, client);
    return true;
}

// Three outcomes: on the bare panel the module's own panel is opened for editing; on an item the
// panel of its owner's parent is opened; with Shift the schematic holding that parent is shown and
// the parent selected in it.
void CSchematicWnd::OnPanelDblClk(const CInstHandle& module, WPARAM, POINT client)
{
    AttachPanelEditor(m_panelEditor, module);
    const Gdiplus::PointF p = m_modifier.PointFromModule(Gdiplus::PointF(float(client.x), float(client.y)));
    const float z = m_modifier.GetCurrentZoom();
    // The readout and the alignment arrows react to the press alone, so a double click on them
    // must not open a panel.
    if (OnReadout(m_panelEditor, p, z) || m_panelEditor.HitTestAlignmentArrow(p, z) != 0)
        return;
    if (!m_panelEditor.HitTestItems(p, z)) {
        m_panelEditor.EditPanel(m_panelEditor.GetModule());
        RepaintSelection();
        return;
    }
    // The owner is taken from the selection, not from the hit test, so the click is ignored unless
    // exactly one item is selected.
    const std::vector<CGuiItemRef>& selected = m_panelEditor.m_selection;
    const CInstHandle owner(selected.size() == 1 && selected.front().m_pGui ? selected.front().m_pGui->GetParent()
                                                                             : nullptr);
    if (owner.IsEmpty() || owner.GetPanelFlag() == 0)
        return;
    const CInstHandle parent = owner.GetParent();
    if (parent.IsEmpty())
        return;
    if (!Held(VK_SHIFT)) {
        m_panelEditor.EditPanel(parent);
        RepaintSelection();
        return;
    }
    const CInstHandle shown = parent.GetParent();
    if (shown.IsEmpty())
        return;
    // The parent lies inside the shown module, so that level is brought up before the parent is
    // selected.
    m_modifier.ShowModule(shown);
    if (!m_modifier.IsSelected(parent))
        m_modifier.SetSelected(parent, true);
    Redraw();
}

// The order of the tests decides which target wins where they overlap: edge, readout, alignment
// arrow, corner handle, item, then empty panel. SelectItemAt changes the selection as part of its
// test, so it has to come after the handles that act on the existing selection.
void CSchematicWnd::OnPanelLButtonDown(const CInstHandle& module, WPARAM, POINT client)
{
    AttachPanelEditor(m_panelEditor, module);
    const Gdiplus::PointF p = m_modifier.PointFromModule(Gdiplus::PointF(float(client.x), float(client.y)));
    const float z = m_modifier.GetCurrentZoom();
    // Edge 0 is a real edge, so a miss is negative here, while the arrow and corner tests use 0
    // for a miss.
    if (const int edge = m_panelEditor.HitTestPanelEdge(p, z); edge >= 0) {
        m_dragMode = kEdge;
        m_panelResizeStart = client;
        m_drag.resizedEdge = edge;
        m_panelStartRect = PanelAreaAtZoom(module, z);
    } else if (OnReadout(m_panelEditor, p, z)) {
        // Nothing is dragged in this mode; it is set so that OnPanelLButtonUp takes the release
        // and resets it.
        m_dragMode = kReadout;
        GetOptions().measurementsInPixels = !GetOptions().measurementsInPixels;
        RepaintSelection();
    } else if (const int marker = m_panelEditor.HitTestAlignmentArrow(p, z); marker != 0) {
        TogglePanelItemEdgeAlignment(marker);
    } else if (const int corner = m_panelEditor.HitTestCornerHandle(p, z); corner != 0) {
        BeginPanelItemResize(corner);
    } else if (m_panelEditor.SelectItemAt(p, z)) {
        BeginPanelItemMove(p);
    } else {
        if (!Held(VK_SHIFT))
            m_panelEditor.m_selection.clear();
        m_dragMode = kBand;
        m_panelBandStart = p;
        // The selection to start from: with Shift the old items, otherwise none. Each step of the
        // rectangle begins again from this copy.
        m_savedPanelItems = m_panelEditor.m_selection;
        RepaintSelection();
    }
}

void CSchematicWnd::OnPanelDrag(POINT, POINT client)
{
    switch (m_dragMode) {
    case kBand: OnPanelRubberBandDrag(client); break;
    case kEdge:
        // Applied directly, without an action, as a preview that EndPanelAreaResize takes back.
        m_panelEditor.GetModule().SetPanelClientArea(GetPanelEdgeResizeRect(client), m_modifier.GetCurrentZoom());
        RepaintSelection();
        break;
    case kCorner: OnPanelItemResizeDrag(client); break;
    case kItemMove: OnPanelItemMoveDrag(client); break;
    default: break;
    }
}

bool CSchematicWnd::OnPanelLButtonUp(WPARAM, POINT client)
{
    // Releases of the window's other drags are not handled here and leave m_dragMode as it is.
    if (!IsPanelDragMode(m_dragMode))
        return false;
    switch (m_dragMode) {
    case kBand: EndPanelRubberBand(client); break;
    case kEdge: EndPanelAreaResize(client); break;
    case kCorner: EndPanelItemResize(client); break;
    case kItemMove: EndPanelItemMove(); break;
    default: break;
    }
    m_dragMode = 0;
    Redraw();
    return true;
}

void CSchematicWnd::TogglePanelItemEdgeAlignment(int marker)
{
    // Set before the check for an empty selection, so the release is taken even when nothing was
    // toggled.
    m_dragMode = kAlignment;
    if (m_panelEditor.m_selection.empty())
        return;
    const CGuiItemRef item = m_panelEditor.m_selection.front();
    PerformAction(std::make_unique<CActionToggleGuiItemEdgeAlignement>(&m_modifier, item, marker,
                                                                        !item.IsEdgeAligned(marker)));
    RepaintSelection();
}

// ---- Moving items -----------------------------------------------------------------------------

void CSchematicWnd::BeginPanelItemMove(const Gdiplus::PointF& p)
{
    m_dragMode = kItemMove;
    // m_moveStart stays fixed to give the total at the end; m_moveCurrent follows the steps
    // already applied.
    m_moveStart = m_moveCurrent = m_panelEditor.GetSelectionRectInView(m_modifier.GetCurrentZoom());
    m_moveGrab = Gdiplus::PointF(p.X - m_moveStart.X, p.Y - m_moveStart.Y);
    // Saved before the first live step, because the steps overwrite the margins.
    m_dragMargins = CGuiItemRef::GetAnchorMargins(m_panelEditor.m_selection);
    RepaintSelection();
}

// Measures the step from where the selection is now, so the part lost to rounding carries over to
// the next call. With z = 16, current X 100 and grab 5, a pointer at 112 gives 7, rounded to 0; at
// 114 it gives 9, rounded to 16. The selection is then at 116, and the same pointer gives -7, so
// it rests.
Gdiplus::PointF CSchematicWnd::PanelItemMoveStep(const Gdiplus::PointF& p, bool ctrl, bool shift) const
{
    const float z = m_modifier.GetCurrentZoom();
    const float step = ctrl ? z / 8 : z;
    Gdiplus::PointF d(RoundTo(p.X - (m_moveCurrent.X + m_moveGrab.X), step),
                      RoundTo(p.Y - (m_moveCurrent.Y + m_moveGrab.Y), step));
    // Shift rounds the resulting position instead of the distance: from 100 with a step of 16 and
    // z = 16, 116 rounds to 112 and the step becomes 12. Ctrl switches this off.
    if (shift && !ctrl) {
        d.X = RoundTo(d.X + m_moveCurrent.X, z) - m_moveCurrent.X;
        d.Y = RoundTo(d.Y + m_moveCurrent.Y, z) - m_moveCurrent.Y;
    }
    return d;
}

void CSchematicWnd::OnPanelItemMoveDrag(POINT client)
{
    const Gdiplus::PointF p = m_modifier.PointFromModule(Gdiplus::PointF(float(client.x), float(client.y)));
    const Gdiplus::PointF d = PanelItemMoveStep(p, Held(VK_CONTROL), Held(VK_SHIFT));
    if (d.X == 0 && d.Y == 0)
        return;
    // Has to grow by exactly the offset given to the items, or the next step and the total would
    // be wrong.
    m_moveCurrent.X += d.X;
    m_moveCurrent.Y += d.Y;
    m_panelEditor.OffsetSelection(d, m_modifier.GetCurrentZoom());
    Redraw();
}

void CSchematicWnd::EndPanelItemMove()
{
    // The total comes from the applied steps, not from the release point. A plain click on an item
    // gives zero and performs no action.
    const Gdiplus::PointF total(m_moveCurrent.X - m_moveStart.X, m_moveCurrent.Y - m_moveStart.Y);
    // The live steps stored the items' margins as they went; the action starts from the
    // items as they were before the drag.
    if (total.X != 0 || total.Y != 0)
        m_panelEditor.OffsetSelection(Gdiplus::PointF(-total.X, -total.Y), m_modifier.GetCurrentZoom());
    // Follows the offset back, since that call too can store margins.
    CGuiItemRef::SetAnchorMargins(m_panelEditor.m_selection, m_dragMargins);
    m_dragMargins.clear();
    if (total.X != 0 || total.Y != 0)
        PerformAction(std::make_unique<CActionOffsetGuiSelection>(&m_modifier, m_panelEditor.m_selection, total));
}

// ---- Resizing one item ---------------------------------------------------------------------------

void CSchematicWnd::BeginPanelItemResize(int corner)
{
    // Leaves m_dragMode untouched, so without a selected item no resize begins.
    if (m_panelEditor.m_selection.empty())
        return;
    m_drag.resizedCorner = corner;
    m_dragMode = kCorner;
    m_resizedItem = m_panelEditor.m_selection.front();
    m_itemStartRect = m_resizedItem.GetItemRect();
    m_dragMargins = CGuiItemRef::GetAnchorMargins({m_resizedItem});
}

// Works in panel squares, relative to the panel's origin. The corner opposite the dragged one
// stays put and each side keeps at least one square. For an item at (2, 3) sized 4 by 5, dragging
// the top left corner to (7, 4) limits left to 6 - 1 = 5 and gives (5, 4) sized 1 by 4.
Gdiplus::RectF CSchematicWnd::GetPanelItemResizeRect(POINT client) const
{
    const float z = m_modifier.GetCurrentZoom();
    const Gdiplus::PointF p = PanelCanvasPoint(client);
    const Gdiplus::PointF origin = m_panelEditor.GetPanelOrigin(z);
    const Gdiplus::PointF g((p.X - origin.X) / z, (p.Y - origin.Y) / z);
    const Gdiplus::RectF& s = m_itemStartRect;
    float left = s.X, top = s.Y, right = s.X + s.Width, bottom = s.Y + s.Height;
    const int corner = m_drag.resizedCorner;
    if (corner == kTopLeft || corner == kBottomLeft)
        left = std::min(g.X, right - 1);
    else
        right = std::max(g.X, left + 1);
    if (corner == kTopLeft || corner == kTopRight)
        top = std::min(g.Y, bottom - 1);
    else
        bottom = std::max(g.Y, top + 1);
    return Gdiplus::RectF(left, top, right - left, bottom - top);
}

void CSchematicWnd::OnPanelItemResizeDrag(POINT client)
{
    // Computed from the rectangle at the press each time, so no error builds up over the drag.
    m_resizedItem.SetItemRect(GetPanelItemResizeRect(client));
    Redraw();
}

void CSchematicWnd::EndPanelItemResize(POINT client)
{
    const Gdiplus::RectF rect = GetPanelItemResizeRect(client);
    // Rectangle first, then margins, puts the item back as it was before the press; the action
    // then applies the final rectangle and starts from the state that undo must return to.
    m_resizedItem.SetItemRect(m_itemStartRect);
    CGuiItemRef::SetAnchorMargins({m_resizedItem}, m_dragMargins);
    m_dragMargins.clear();
    PerformAction(std::make_unique<CActionChangeGuiItemArea>(&m_modifier, m_resizedItem, rect));
    m_resizedItem = CGuiItemRef();
}

// ---- Resizing the panel area ------------------------------------------------------------------

Gdiplus::RectF CSchematicWnd::GetPanelEdgeResizeRect(POINT client) const
{
    // Both points are clamped alike, so the difference is the movement within the canvas, in
    // pixels at the zoom.
    const Gdiplus::PointF now = PanelCanvasPoint(client), start = PanelCanvasPoint(m_panelResizeStart);
    const float dx = now.X - start.X, dy = now.Y - start.Y;
    Gdiplus::RectF r = m_panelStartRect;
    switch (m_drag.resizedEdge) {
    // Left and top edges shift the origin and take the same amount off the size, which holds the
    // opposite edge still: X 32 and width 160 with dx 16 become 48 and 144, both ending at 192.
    case 0: r.X += dx; r.Width -= dx; break;
    case 1: r.Y += dy; r.Height -= dy; break;
    case 2: r.Width += dx; break;
    case 3: r.Height += dy; break;
    default: break;
    }
    return r;
}

void CSchematicWnd::EndPanelAreaResize(POINT client)
{
    const CInstHandle module = m_panelEditor.GetModule();
    const Gdiplus::RectF rect = GetPanelEdgeResizeRect(client);
    // Takes the preview back before the action applies the new area; both rectangles are in pixels
    // at the current zoom.
    module.SetPanelClientArea(m_panelStartRect, m_modifier.GetCurrentZoom());
    PerformAction(std::make_unique<CActionResizeGuiClientArea>(&m_modifier, module, m_panelStartRect, rect));
}

// ---- Selecting by rectangle ---------------------------------------------------------------------

void CSchematicWnd::SelectPanelItemsInBand(const Gdiplus::RectF& band)
{
    const float z = m_modifier.GetCurrentZoom();
    // Starting again from the saved items lets those that the rectangle no longer covers drop out.
    m_panelEditor.m_selection = m_savedPanelItems;
    // The sign of the width carries the direction: dragged to the right it takes items inside,
    // dragged to the left also those it touches. The rectangle must therefore arrive here with its
    // negative sizes intact.
    if (band.Width >= 0)
        m_panelEditor.SelectInsideRect(band, z, Held(VK_SHIFT));
    else
        m_panelEditor.SelectTouchingRect(band, z, Held(VK_SHIFT));
}

void CSchematicWnd::OnPanelRubberBandDrag(POINT client)
{
    const Gdiplus::PointF p = m_modifier.PointFromModule(Gdiplus::PointF(float(client.x), float(client.y)));
    const Gdiplus::RectF band(m_panelBandStart.X, m_panelBandStart.Y, p.X - m_panelBandStart.X,
                              p.Y - m_panelBandStart.Y);
    // Only this copy is converted back by RectToModule; the selection works with the unconverted
    // rectangle.
    m_drag.panelRubberBand = m_modifier.RectToModule(band);
    SelectPanelItemsInBand(band);
    Redraw();
}

void CSchematicWnd::EndPanelRubberBand(POINT client)
{
    const Gdiplus::PointF p = m_modifier.PointFromModule(Gdiplus::PointF(float(client.x), float(client.y)));
    // Selects once more from the release point, with Shift as it is now. No item is changed, so no
    // action is performed.
    SelectPanelItemsInBand(Gdiplus::RectF(m_panelBandStart.X, m_panelBandStart.Y, p.X - m_panelBandStart.X,
                                          p.Y - m_panelBandStart.Y));
    m_savedPanelItems.clear();
    m_drag.panelRubberBand = Gdiplus::RectF();
}
