// Selecting, moving and resizing components with the left button in the editor: the
// click and Shift-click selection, the move of the selection (kept on the canvas, put
// back while over the toolbox, offering automatic links), the rectangle selection, the
// resize handle, the name labels' hover and their in-place rename box, and the
// properties button. Positions end in whole grid squares.
#include "view/CSchematicWnd.h"

#include "editor/actions/CActionOffsetSelected.h"
#include "editor/actions/CActionRenameComponent.h"
#include "editor/actions/CActionRenameConnector.h"
#include "editor/actions/CActionResizeSelected.h"
#include "engine/handle/LabelMeasurer.h"
#include "engine/modules/CInstCustom.h"
#include "base/COptions.h"
#include "platform/win/KeyState.h"
#include "platform/window/PointerServices.h"

#include <algorithm>
#include <cmath>

namespace {

// Values of m_dragMode while a drag runs; 0 means no drag, which UpdateLabelHover tests for and
// each End method restores.
constexpr int kMoveMode = 2;
constexpr int kBandMode = 5;
constexpr int kResizeMode = 6;
// Has to differ from -1, which stands for the component's own name, and from 0 upward, which are
// connector indexes.
constexpr int kNoLabel = -2;

bool Held(int vk) { return GetKeyState(vk) < 0; }

Gdiplus::PointF ToF(POINT p) { return Gdiplus::PointF(float(p.x), float(p.y)); }

// The labelled connectors of a selected component that shows them, the first whose tag
// holds the point.
int ConnectorLabelAt(const CSchematicModifier& modifier, const CInstHandle& c, const Gdiplus::PointF& canvas,
                     bool ctrl)
{
    // Connector labels can only be hit on a selected component, so StartLabelEdit selects its
    // target before it opens the box on one.
    if (!c.ShowsConnectorLabels() || !modifier.IsSelected(c))
        return kNoLabel;
    // An empty label is skipped unless Ctrl is held, which makes a connector without a name
    // reachable for renaming.
    for (int i = 0; i < c.GetConnectorCount(); ++i)
        if ((ctrl || !c.GetConnectorLabel(i).IsEmpty()) && modifier.GetConnectorLabelRect(c, i).Contains(canvas))
            return i;
    return kNoLabel;
}

// Marks modules only. The cast to CInstCustom relies on the IsModule test, so the two must stay
// together.
void SetDragMarks(const std::vector<CInstHandle>& handles, bool on)
{
    for (const CInstHandle& h : handles)
        if (h.IsModule())
            static_cast<CInstCustom*>(h.Get())->SetDragMark(on);
}

} // namespace

// ---- Clicks and labels -----------------------------------------------------------------

int CSchematicWnd::LabelAt(const CInstHandle& c, const Gdiplus::PointF& canvas) const
{
    const bool ctrl = Held(VK_CONTROL);
    const float z = m_modifier.GetCurrentZoom();
    // The name is tested before the connector labels, so it wins where they overlap. The result is
    // -1 for the name, a connector index, or kNoLabel.
    if ((ctrl || !c.GetName().IsEmpty()) && c.IsPointOnLabel(this, canvas, z))
        return -1;
    return ConnectorLabelAt(m_modifier, c, canvas, ctrl);
}

void CSchematicWnd::SelectionClick(const CInstHandle& c, const Gdiplus::PointF& canvas)
{
    if (Held(VK_SHIFT)) {
        m_modifier.SelectAt(canvas, true);
        Redraw();
        return;
    }
    // A plain click on a component that is already selected leaves the whole selection standing,
    // so a group can be moved by any of its members.
    if (m_modifier.IsSelected(c))
        return;
    m_drag.oldSelection = m_modifier.CopySelection();
    // Taken before the selection changes: afterwards the rectangle would cover only the new
    // selection, and the old one would stay painted as selected.
    const RECT before = ToClientRect(m_modifier.GetSelectionRepaintRect(false));
    ClearSelectionAndWalk();
    m_modifier.SetSelected(c, true);
    RedrawArea(before);
    RedrawArea(ToClientRect(m_modifier.GetSelectionRepaintRect(false)));
    m_drag.oldSelection.clear();
}

void CSchematicWnd::SetSelection(const std::vector<CInstHandle>& handles)
{
    m_modifier.ClearSelection(false);
    for (const CInstHandle& h : handles)
        m_modifier.SetSelected(h, true);
}

void CSchematicWnd::UpdateLabelHover(POINT point)
{
    if (!m_editFlag)
        return;
    CInstHandle found;
    int index = kNoLabel;
    // No label is looked for during a drag, with the left Alt key held, or while an action or a
    // connector is hovered; found then stays empty and index stays kNoLabel.
    if (m_dragMode == 0 && !Held(VK_LMENU) && m_drag.hoveredActionIndex == -1 && !m_hover.connectorHovering) {
        const POINT at = m_modifier.IntPointFromModule(point);
        if (CInst* c = HitTest(GridPoint(point))) {
            found = CInstHandle(c);
            index = LabelAt(found, ToF(at));
        }
    }
    if (index == kNoLabel) {
        // With the rename box open, leaving the labels does not drop the target, because
        // OnLabelEditDone reads it to know what to rename.
        if (m_drag.labelHovering && !m_labelEditing) {
            RepaintLabelEditTarget();
            m_drag.labelHovering = false;
            m_drag.labelEditTarget = CInstHandle();
            m_drag.labelEditConnector = -1;
        }
        return;
    }
    if (m_drag.labelHovering && m_drag.labelEditTarget == found && m_drag.labelEditConnector == index)
        return;
    // RepaintLabelEditTarget takes no argument and works from the stored target, so it runs twice:
    // here for the label being left, and after the assignments for the new one.
    RepaintLabelEditTarget();
    m_drag.labelHovering = true;
    m_drag.labelEditTarget = found;
    m_drag.labelEditConnector = index;
    RepaintLabelEditTarget();
}

void CSchematicWnd::PressPropertiesButton(const CInstHandle& c)
{
    RecreateBuffers();
    const bool ctrl = Held(VK_CONTROL);
    const bool cShowsProperties = c.IsShowingProperties();
    // The value to set, already inverted: true when the pressed component does not yet keep its
    // properties open. It is read before the loop, so every selected module gets the same value
    // even though the loop may change c itself.
    const bool pinned = !c.GetKeepPropertiesOpen();
    for (const CInstHandle& h : m_modifier.CopySelection()) {
        if (!h.IsModule() || !h.HasPropertiesGui())
            continue;
        // Ctrl on a component whose properties are showing changes only the keep-open flag; no
        // panel is switched.
        if (ctrl && cShowsProperties) {
            h.SetKeepPropertiesOpen(pinned);
            continue;
        }
        // Each module flips from its own state, not from that of the pressed one, so in a mixed
        // selection the open and closed panels change places.
        h.IsShowingProperties() ? h.ShowFrontPanel() : h.ShowPropertiesPanel();
        h.SetKeepPropertiesOpen(ctrl);
    }
    Redraw();
}

// ---- Moving ----------------------------------------------------------------------------

Gdiplus::PointF CSchematicWnd::ClampToCanvas(POINT client, bool snap) const
{
    const float z = m_modifier.GetCurrentZoom();
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    const RECT r = GetClientRect();
    const float limit = CSchematicModifier::kCanvasSquares * z;
    // Works on one axis: the client position becomes a canvas position, is rounded to a square,
    // and turns back into a client position. With zoom 20 and origin 30, 47 gives 77, rounds to 80
    // and returns 50.
    const auto axis = [&](float at, float origin, float side) {
        float v = at + origin;
        if (snap)
            v = std::round(v / z) * z;
        // The clamp comes after the snap, so a result at the window's edge may lie off the grid:
        // with zoom 20 and origin 30, -15 snaps to -10 and is raised to 0, which is canvas
        // position 30.
        return std::min(std::max(v - origin, 0.0f), std::min(side, limit - origin));
    };
    return Gdiplus::PointF(axis(float(client.x), o.X, float(r.right)), axis(float(client.y), o.Y, float(r.bottom)));
}

// Moves a pointer position just far enough that the selection held at m_grabOffset stays on the
// canvas. It uses the size of the bounds but not their place, so the same pointer gives the same
// answer wherever the selection stands; OnMoveDrag relies on this to take back its last step.
// BeginMoveSelection must have set the offset.
Gdiplus::PointF CSchematicWnd::ClampDragPosition(const Gdiplus::PointF& p) const
{
    const float limit = CSchematicModifier::kCanvasSquares * m_modifier.GetCurrentZoom();
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    const Gdiplus::RectF b = m_modifier.GetSelectionBoundsEx(false, true, false);
    const auto axis = [&](float at, float origin, float grab, float side) {
        // v is where the near edge of the selection would land. With origin 0 and grab 15, a
        // pointer at 10 gives -5, so 15 is returned and the edge lands on 0.
        const float v = at + origin - grab;
        if (v < 0)
            return at - v;
        if (v > limit - side)
            return at - (v - (limit - side));
        return at;
    };
    return Gdiplus::PointF(axis(p.X, o.X, m_grabOffset.X, b.Width), axis(p.Y, o.Y, m_grabOffset.Y, b.Height));
}

void CSchematicWnd::StartMoveSelection(POINT point)
{
    m_movedComponents = m_modifier.CopySelection();
    // Automatic links are offered only when a single component moves. m_movedAt remembers its
    // place so that OnMoveDrag looks for links again only after it has really changed.
    if (m_movedComponents.size() == 1) {
        const Gdiplus::Rect r = m_movedComponents[0].GetRect();
        m_movedAt = Gdiplus::PointF(float(r.X), float(r.Y));
        UpdateAutoLinks();
    }
    BeginMoveSelection(point);
}

void CSchematicWnd::BeginMoveSelection(POINT point)
{
    m_buffersStale = false;
    RecreateBuffers();
    m_dragMode = kMoveMode;
    m_drag.snappedBack = false;
    m_modifier.FreezePathBar();
    // Unsnapped: the pointer's own offset from the bounds, so that the clamp stops them
    // exactly at the canvas edges.
    const Gdiplus::PointF at = ClampToCanvas(point, false);
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    const Gdiplus::RectF b = m_modifier.GetSelectionBoundsEx(false, true, false);
    m_grabOffset = Gdiplus::PointF(at.X + o.X - b.X, at.Y + o.Y - b.Y);
    // EndMoveSelection removes the marks by way of the same list, so m_movedComponents must not
    // change during the drag.
    SetDragMarks(m_movedComponents, true);
}

void CSchematicWnd::SnapBackSelection(POINT previous)
{
    if (m_drag.snappedBack)
        return;
    // Recomputes the offset the last mouse move applied and reverses it, which returns the
    // selection to its starting place. The flag keeps a second call from moving it back twice.
    const Gdiplus::PointF was = ClampDragPosition(ToF(previous));
    m_modifier.OffsetSelectionBy(float(m_mouseDownPoint.x) - was.X, float(m_mouseDownPoint.y) - was.Y, false);
    m_drag.snappedBack = true;
    Redraw();
}

void CSchematicWnd::OnMoveDrag(POINT previous, POINT point)
{
    POINT screen = point;
    ClientToScreen(&screen);
    if (IsOverToolbox(screen) && m_modifier.AnyModuleSelected()) {
        SnapBackSelection(previous);
        ShowToolboxDragImage(point);
        return;
    }
    HideToolboxDragImage();
    // An unmoved pointer changes nothing, so the repaint and the link search are skipped.
    if (point.x == previous.x && point.y == previous.y)
        return;
    const RECT before = ToClientRect(m_modifier.GetSelectionRepaintRect(true));
    const Gdiplus::PointF down = ToF(m_mouseDownPoint);
    // Each step goes back to the starting place and then out to the new pointer, so clamping
    // errors cannot add up. Pressed at x 100, last at 130 and now at 145, the selection moves by
    // -30 and then by +45. After a snap-back the first half is already done.
    if (!m_drag.snappedBack) {
        const Gdiplus::PointF was = ClampDragPosition(ToF(previous));
        m_modifier.OffsetSelectionBy(down.X - was.X, down.Y - was.Y, false);
    }
    m_drag.snappedBack = false;
    const Gdiplus::PointF now = ClampDragPosition(ToF(point));
    m_modifier.OffsetSelectionBy(now.X - down.X, now.Y - down.Y, false);
    RepaintAutoLinks();
    if (m_movedComponents.size() == 1) {
        const Gdiplus::Rect r = m_movedComponents[0].GetRect();
        const Gdiplus::PointF at(float(r.X), float(r.Y));
        // The search restarts the link delay, so it must not run for pointer moves that leave the
        // component where it was.
        if (!at.Equals(m_movedAt)) {
            m_movedAt = at;
            UpdateAutoLinks();
        }
    }
    RedrawArea(before);
    RedrawArea(ToClientRect(m_modifier.GetSelectionRepaintRect(true)));
}

bool CSchematicWnd::EndMoveDrag(POINT release)
{
    POINT screen = release;
    ClientToScreen(&screen);
    const bool toToolbox = m_toolbox && IsOverToolbox(screen) && m_modifier.AnyModuleSelected();
    if (toToolbox) {
        HideToolboxDragImage();
        // Comes before EndMoveSelection, which empties m_movedComponents.
        m_toolbox->AddModulesFromSelection(m_movedComponents);
        ReperformProvisionalLinks();
    }
    const Gdiplus::PointF q = ClampDragPosition(ToF(release));
    // The clamped pointer is rounded to a whole pixel before the press point is subtracted, so the
    // committed offset is a whole number.
    const float dx = std::round(q.X) - float(m_mouseDownPoint.x);
    const float dy = std::round(q.Y) - float(m_mouseDownPoint.y);
    if (!toToolbox)
        CommitMove(dx, dy);
    EndMoveSelection();
    // True when the drag had an effect: modules went to the toolbox or the selection was
    // displaced. A release at the press point gives false.
    return toToolbox || dx != 0 || dy != 0;
}

void CSchematicWnd::CommitMove(float dx, float dy)
{
    // The selection has already been moved live, and the action will apply the offset itself.
    // Without this step back it would move twice; after a snap-back it already stands at its
    // start.
    if (!m_drag.snappedBack)
        m_modifier.OffsetSelectionBy(-dx, -dy, false);
    m_drag.snappedBack = false;
    if (dx != 0 || dy != 0)
        PerformAction(std::make_unique<CActionOffsetSelected>(&m_modifier, dx, dy));
    // Follows the move, so the links come after it in the order of performed actions.
    ReperformProvisionalLinks();
}

void CSchematicWnd::ReperformProvisionalLinks()
{
    std::vector<std::unique_ptr<CAction>> links;
    // The member list is emptied before any action is performed, so nothing that PerformAction
    // sets off can meet these links there again.
    links.swap(m_provisionalLinks);
    for (std::unique_ptr<CAction>& link : links) {
        // The link is already in effect from the drag; it is undone so that PerformAction can
        // carry it out as a regular action.
        link->Undo();
        PerformAction(std::move(link));
    }
}

void CSchematicWnd::EndMoveSelection()
{
    if (m_toolboxDragImage)
        m_toolboxDragImage->EndDrag();
    m_toolboxDragImage.reset();
    // Must precede the clear, since the list names the components that carry marks.
    SetDragMarks(m_movedComponents, false);
    m_movedComponents.clear();
    m_provisionalLinks.clear();
    m_drag.snappedBack = false;
    m_dragMode = 0;
    m_modifier.ThawPathBar();
}

void CSchematicWnd::UpdateAutoLinks()
{
    if (!GetOptions().autoLink)
        return;
    // The delay starts over at each new place, even when the candidates turn out the same.
    RestartAutoComplete();
    std::vector<CLinkCandidate> found = m_modifier.ProposeAutoLinks(m_movedComponents);
    // Unchanged candidates are left alone. Otherwise the old links are hidden while they are still
    // in the list, and only then replaced.
    if (found != m_drag.candidates) {
        HideAutoLinks();
        m_drag.candidates.swap(found);
        RepaintAutoLinks();
    }
}

void CSchematicWnd::MakeAutoLinksNow()
{
    // Does at once what the last auto-link timer step does: candidates not yet pending are added,
    // so none is queued twice.
    for (const CLinkCandidate& candidate : m_drag.candidates)
        if (std::find(m_pendingLinks.begin(), m_pendingLinks.end(), candidate) == m_pendingLinks.end())
            m_pendingLinks.push_back(candidate);
    CreatePendingLinks();
}

// ---- The rectangle selection -------------------------------------------------------------

void CSchematicWnd::BeginRubberBand()
{
    if (!Held(VK_SHIFT) && !m_modifier.CopySelection().empty()) {
        ClearSelectionAndWalk();
        Redraw();
    }
    RecreateBuffers();
    m_dragMode = kBandMode;
    // The base from which SelectInBand starts on every move. Without Shift the selection has just
    // been cleared, so the base is empty.
    m_savedSelection = m_modifier.CopySelection();
    m_pressed = nullptr;
    const POINT at = m_modifier.IntPointFromModule(m_mouseDownPoint);
    m_drag.rubberBand = Gdiplus::RectF(float(at.x), float(at.y), 0, 0);
}

void CSchematicWnd::SelectInBand(bool toggle)
{
    // Marks come off the current selection before it is replaced; a component that drops out of
    // the band would otherwise keep its mark.
    SetDragMarks(m_modifier.CopySelection(), false);
    // Starting again from the saved selection lets the band shrink as well as grow, and keeps a
    // toggled component from flipping at each mouse move.
    SetSelection(m_savedSelection);
    SetDragMarks(m_savedSelection, false);
    const Gdiplus::RectF& band = m_drag.rubberBand;
    // The horizontal direction picks the rule. From a press at x 200, dragging to 260 gives width
    // 60 and takes enclosed components; dragging to 150 gives -50 and takes those touched. The
    // height's sign does not matter here.
    if (band.Width >= 0)
        m_modifier.SelectEnclosed(band, toggle);
    else
        m_modifier.SelectTouching(band, toggle);
}

void CSchematicWnd::OnRubberBandDrag(POINT point)
{
    const RECT before = ToClientRect(m_modifier.GetSelectionRepaintRect(false));
    const Gdiplus::RectF oldBand = m_drag.rubberBand;
    const POINT at = m_modifier.IntPointFromModule(point);
    m_drag.rubberBand.Width = float(at.x) - m_drag.rubberBand.X;
    m_drag.rubberBand.Height = float(at.y) - m_drag.rubberBand.Y;
    SelectInBand(Held(VK_SHIFT));
    SetDragMarks(m_modifier.CopySelection(), true);
    const auto bandRect = [&](const Gdiplus::RectF& b) {
        // The band may have negative sides, which a repaint rectangle cannot. X 200 with width -50
        // becomes X 150 with width 50, and the inflation makes it 148 and 54.
        Gdiplus::RectF n(std::min(b.X, b.X + b.Width), std::min(b.Y, b.Y + b.Height), std::fabs(b.Width),
                         std::fabs(b.Height));
        n.Inflate(2, 2);
        return ToClientRect(n);
    };
    RedrawArea(before);
    RedrawArea(ToClientRect(m_modifier.GetSelectionRepaintRect(false)));
    RedrawArea(bandRect(oldBand));
    RedrawArea(bandRect(m_drag.rubberBand));
}

void CSchematicWnd::EndRubberBand()
{
    // Selects once more because Shift may have changed since the last mouse move; the band itself
    // is the one from that move.
    SelectInBand(Held(VK_SHIFT));
    SetDragMarks(m_modifier.CopySelection(), false);
    m_savedSelection.clear();
    m_drag.rubberBand = Gdiplus::RectF();
    m_dragMode = 0;
}

// ---- Resizing --------------------------------------------------------------------------

void CSchematicWnd::BeginResizeComponent()
{
    Redraw();
    if (m_buffersStale) {
        RecreateBuffers();
        m_buffersStale = false;
    }
    m_dragMode = kResizeMode;
    const std::vector<CInstHandle> selection = m_modifier.CopySelection();
    // The rectangle before the drag, taken from the first selected component, is needed by
    // EndResizeComponent to describe the whole resize as one action.
    m_resizeStart = selection.empty() ? Gdiplus::Rect() : selection[0].GetRect();
}

void CSchematicWnd::OnResizeDrag(POINT previous, POINT point)
{
    const std::vector<CInstHandle> selection = m_modifier.CopySelection();
    if (selection.empty())
        return;
    const float z = m_modifier.GetCurrentZoom();
    const Gdiplus::RectF r = m_modifier.RectToModule(selection[0].GetScaledRect(z));
    POINT p = point;
    // A pointer returning from inside the component does not enlarge it until it passes the edge.
    // With the right edge at 300, moving from 250 to 270 keeps x at 250.
    if (p.x > previous.x && float(p.x) < r.GetRight())
        p.x = previous.x;
    if (p.y > previous.y && float(p.y) < r.GetBottom())
        p.y = previous.y;
    // Both ends are snapped, so small moves cancel out. With zoom 20 and origin 0, 290 snaps to
    // 300 and 320 stays, a growth of 20.
    const Gdiplus::PointF to = ClampToCanvas(p, true), from = ClampToCanvas(previous, true);
    if (to.Equals(from))
        return;
    const RECT before = ToClientRect(m_modifier.GetSelectionRepaintRect(false));
    m_modifier.ResizeSelection(to.X - from.X, to.Y - from.Y);
    RedrawArea(before);
    RedrawArea(ToClientRect(m_modifier.GetSelectionRepaintRect(false)));
}

void CSchematicWnd::EndResizeComponent()
{
    m_dragMode = 0;
    const std::vector<CInstHandle> selection = m_modifier.CopySelection();
    const Gdiplus::Rect now = selection.empty() ? m_resizeStart : selection[0].GetRect();
    PerformAction(std::make_unique<CActionResizeSelected>(&m_modifier, m_resizeStart, now));
    m_modifier.RefreshPathBar(false);
}

// ---- The rename box ----------------------------------------------------------------------

void CSchematicWnd::StartLabelEdit()
{
    const CInstHandle target = m_drag.labelEditTarget;
    // An open box is never replaced, so a caller that moves on to another label must have closed
    // the box first.
    if ((m_labelEdit && m_labelEdit->IsWindow()) || target.IsEmpty())
        return;
    const float z = m_modifier.GetCurrentZoom();
    const int connector = m_drag.labelEditConnector;
    Gdiplus::RectF r = target.GetLabelRect(this, z);
    if (connector != -1) {
        if (!m_modifier.IsSelected(target)) {
            m_modifier.SetSelected(target, true);
            Redraw();
        }
        r = m_modifier.GetConnectorLabelRect(target, connector);
    }
    r = m_modifier.RectToModule(r);
    LabelMeasurer measurer(z);
    const float height = measurer.Measure(CString("Dummy")).Height;
    // Uses the label's full height, so it must precede the next assignment. A height of 28 moves
    // the top down by 6.
    r.Y += r.Height * 0.3f / 1.4f;
    r.Height = height;
    m_labelEditing = true;
    RepaintLabelEditTarget();
    const LONG left = LONG(std::round(r.X)), top = LONG(std::round(r.Y));
    RECT box{left, top, LONG(float(left) + std::round(r.Width)), LONG(float(top) + std::round(r.Height))};
    // Insets that grow with the zoom. At 24 the shift is 4: left moves by 4, right by 4 - 8 = -4
    // and bottom by 1 - 2 = -1.
    const LONG shift = 1 + LONG(z / 8);
    box.left += shift;
    box.right += shift - LONG(z / 3);
    box.bottom += std::max(LONG(8 / z), LONG(1)) - LONG(z / 9);
    if (!m_labelEdit)
        m_labelEdit = std::make_unique<CLabelEdit>(&m_labelEditParent);
    const CString text = connector != -1 ? target.GetConnectorLabel(connector) : target.GetName();
    if (!m_labelEdit->Open(this, box, text))
        m_labelEditing = false;
}

void CSchematicWnd::OnLabelEditDone(const CString& text, bool tab, bool click)
{
    const CInstHandle target = m_drag.labelEditTarget;
    const int connector = m_drag.labelEditConnector;
    if (target.IsEmpty()) {
        m_labelEditing = false;
        return;
    }
    const CString old = connector != -1 ? target.GetConnectorLabel(connector) : target.GetName();
    // Unchanged text performs no action, so it leaves no empty undo step.
    if (text != old) {
        if (connector != -1)
            PerformAction(std::make_unique<CActionRenameConnector>(&m_modifier, target, connector, text));
        else
            PerformAction(std::make_unique<CActionRenameComponent>(&m_modifier, target, text));
    }
    m_pressed = nullptr;
    // Performing an action forgets the label target: the box's own target is kept here.
    m_drag.labelEditTarget = target;
    m_drag.labelEditConnector = connector;
    const bool back = Held(VK_SHIFT);
    if (connector != -1) {
        if (tab) {
            const int n = target.GetConnectorCount();
            // Wraps at both ends: with four connectors, Tab on 3 goes to 0 and Shift+Tab on 0 goes
            // to 3.
            m_drag.labelEditConnector = back ? (connector == 0 ? n - 1 : connector - 1) : (connector + 1) % n;
            m_labelEditing = false;
            Redraw();
            StartLabelEdit();
            return;
        }
        m_drag.labelEditConnector = -1;
        m_drag.labelEditTarget = CInstHandle();
        m_labelEditing = false;
        Redraw();
        return;
    }
    if (tab) {
        // Should there be no neighbour, the empty target makes StartLabelEdit return without
        // opening a box.
        m_drag.labelEditTarget =
            back ? m_modifier.GetPrevComponent(target.Get()) : m_modifier.GetNextComponent(target.Get());
        m_labelEditing = false;
        Redraw();
        StartLabelEdit();
        return;
    }
    m_drag.labelEditTarget = CInstHandle();
    m_labelEditing = false;
    Redraw();
    // The click that closed the box is passed on as a button press at the pointer's present place,
    // after the hover state has been refreshed for it.
    if (click) {
        RefreshHover();
        POINT at = GetPointerPos();
        ScreenToClient(&at);
        OnLButtonDown(0, MAKELPARAM(at.x, at.y));
        m_buttonDown = false;
    }
}
