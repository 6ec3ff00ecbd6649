// The schematic window's hover update: after every press, move and release it chooses the
// cursor, the frame's status texts and the tooltip for what lies under the pointer. The
// drag modes fix most cursors; otherwise a hovered link, the action panel, front-panel
// editing, the labels, the component's own answer and the editing cursors decide, and
// when nothing else is said the texts describe the selection.
#include "view/CSchematicWnd.h"

#include "base/COptions.h"
#include "editor/CPanelEditor.h"
#include "engine/modules/LinkGeom.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/PanelHitInfo.h"
#include "platform/win/KeyState.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CursorTable.h"
#include "view/SchematicStatusRecord.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// A panel's hover answer kind and the cursor it shows.
// Cursors of the drag modes that fix one whatever lies under the pointer.
struct DragModeCursor {
    int mode;
    unsigned cursor;
};
// HoverByDragMode searches this table before its switch, so a mode listed here does not reach a
// case there.
constexpr DragModeCursor kDragModeCursors[] = {
    {4, 5001}, {6, kCursorSizeNwse}, {7, kCursorArrow}, {12, 5001},
};

// These modes stay out of the table. Panning is settled in UpdateHoverInfo before anything else,
// and the cursors of the others depend on the state of the drag.
constexpr int kPanDragMode = 1;
constexpr int kMoveDragMode = 2;
constexpr int kLinkDragMode = 3;
constexpr int kEdgeDragMode = 8;
constexpr int kItemResizeDragMode = 11;

constexpr unsigned kPanCursor = 5005;
constexpr unsigned kAltPanCursor = 5006;
constexpr unsigned kLabelCursor = 5000;
constexpr unsigned kBendPointCursor = 5002;
constexpr unsigned kLinkCursor = 5003;
constexpr unsigned kMoveOutCursor = 5004;
constexpr unsigned kLinkDropCursor = 5008;
constexpr unsigned kConnectorCursor = 5009;
constexpr unsigned kMarkedConnectorCursor = 5010;
constexpr unsigned kMovingCursor = 5012;
constexpr unsigned kComponentCursor = 5014;
constexpr unsigned kItemMoveCursor = 5017;
constexpr unsigned kToolboxCursor = 5018;
constexpr unsigned kPropertiesCursor = 5020;
constexpr unsigned kSideEdgeCursor = 5022;
constexpr unsigned kOtherEdgeCursor = 5023;
constexpr unsigned kStraightenCursor = 5024;
constexpr unsigned kCtrlDropCursor = 5025;

constexpr const char* kAutoLinkHint =
    "Auto link by holding connectors opposite each other. Right-click to create the link immediately";
constexpr const char* kLinkHint = "Click and drag to bend the link; CTRL + click to delete; SHIFT + click to straighten";
constexpr const char* kFrozenLinkTip =
    "Frozen Link\nLinks shown as dotted red lines have been frozen by the software because they form part of an "
    "infinite loop.\nIn most cases you should remove such links from your schematic. If more than one link is "
    "frozen it may be that only the link that feeds back needs to be removed, the others may then unfreeze when "
    "the next message passes through them";
constexpr float kFrozenTipSize = 6;
constexpr const char* kNameLabelHint =
    "Click to set or change the name for the component. You can then tab between name fields";
constexpr const char* kConnectorLabelHint = "Click to set or change the name for the connector.";
constexpr const char* kHidePropertiesHint = "Click to hide the module properties";
constexpr const char* kShowPropertiesHint = "Click to show the module properties, CTRL + click to pin properties open";

// A tip shows only over a rectangle wider and taller than this.
constexpr float kTipExtent = 1.1920929e-7f;

LONG Round(float v) { return LONG(std::lround(v)); }

// GetKeyState sets the high bit while a key is down, which makes the value negative; the toggle
// bit alone does not count as held.
bool Held(int vk) { return GetKeyState(vk) < 0; }

// Edge codes 0 and 2 are the left and right edges.
unsigned EdgeCursor(int code) { return code == 0 || code == 2 ? kSideEdgeCursor : kOtherEdgeCursor; }

// Corner codes 1 and 8 are the top-left and bottom-right corners.
unsigned CornerCursor(int code) { return code == 1 || code == 8 ? kCursorSizeNwse : kCursorSizeNesw; }

// A length in whole units: where the far side rounds to less where the near side does.
int RoundedExtent(float position, float size)
{
    // Both ends are rounded and then subtracted, so the count matches the drawn edges: size 1.2 at
    // position 0.4 gives 2 - 0 = 2, while at position 0 it gives 1.
    return int(std::lround(position + size) - std::lround(position));
}

} // namespace

// What one hover update has decided so far. It starts as an arrow with no texts, and each helper
// fills in just what it settles; an empty hint lets the selection speak, and an empty tip or
// tipRect hides the tooltip.
struct CSchematicWnd::HoverTexts {
    unsigned cursor = kCursorArrow;
    CString title;
    CString hint;
    CString tip;
    Gdiplus::RectF tipRect; // client pixels
};

unsigned CSchematicWnd::CursorForHitKind(int kind)
{
    // The leading :: picks the free function of the same name; without it this method would call
    // itself.
    return ::CursorForHitKind(kind);
}

// Runs in a fixed order of precedence: panning, the left Alt key while editing, the drag mode,
// then the hovered link or the component. The first that applies fills the texts, and only then
// are they completed from the selection and sent out.
void CSchematicWnd::UpdateHoverInfo(POINT client)
{
    HoverTexts texts;
    if (m_dragMode == kPanDragMode) {
        texts.cursor = kPanCursor;
    } else if (m_editFlag && Held(VK_LMENU)) {
        texts.cursor = kAltPanCursor;
    } else if (!HoverByDragMode(client, texts)) {
        const Gdiplus::PointF origin = m_modifier.GetCurrentOrigin();
        // Adding the origin turns client pixels into zoomed canvas pixels: client (30, 40) with
        // origin (200, 100) is (230, 140). The helpers take the origin off again for tooltip
        // rectangles.
        const Gdiplus::PointF module(float(client.x) + origin.X, float(client.y) + origin.Y);
        // Both the flag and the pointer are checked because HoverOverLink dereferences the link
        // without a test of its own.
        if (m_hover.linkHovering && m_hover.hoveredLink) {
            HoverOverLink(client, module, texts);
        } else {
            HoverOverComponent(client, texts);
        }
    }
    m_cursorId = texts.cursor;
    SetCursor(texts.cursor);
    // Has to come after the hover helpers and before sending: it fills the texts in only where
    // they left the hint empty.
    SelectionStatus(texts);
    SendStatusTexts(texts.hint, texts.title);
    ShowTip(texts);
}

// Returns true when the drag mode settles the cursor, which skips the link and component checks.
// On false nothing in the texts has been changed.
bool CSchematicWnd::HoverByDragMode(POINT client, HoverTexts& out) const
{
    const auto* fixed = std::find_if(std::begin(kDragModeCursors), std::end(kDragModeCursors),
                                     [this](const DragModeCursor& r) { return r.mode == m_dragMode; });
    if (fixed != std::end(kDragModeCursors)) {
        out.cursor = fixed->cursor;
        return true;
    }
    switch (m_dragMode) {
    case kMoveDragMode: {
        if (GetClientRect().Contains(client)) {
            // Inside the client area a move that began in the toolbox keeps the toolbox cursor;
            // other moves show the moving cursor only while the button is down.
            out.cursor = m_drag.takenFromToolbox ? kToolboxCursor : m_buttonDown ? kMovingCursor : kCursorArrow;
        } else {
            POINT screen = client;
            ClientToScreen(&screen);
            // The toolbox counts as a destination only for a move that did not start there and
            // that has at least one module selected; elsewhere outside the window the move-out
            // cursor shows.
            const bool toToolbox =
                !m_drag.takenFromToolbox && IsOverToolbox(screen) && m_modifier.AnyModuleSelected();
            out.cursor = toToolbox ? kToolboxCursor : kMoveOutCursor;
        }
        if (GetOptions().autoLink && !m_drag.snappedBack)
            out.hint = kAutoLinkHint;
        return true;
    }
    case kLinkDragMode:
        // A forbidden drop is tested first, so it hides the marked-connector cursor even over a
        // marked connector.
        if (!m_drag.linkDropAllowed)
            out.cursor = kConnectorCursor;
        else if (m_hover.connectorHovering)
            out.cursor = m_hover.connectorMarked ? kMarkedConnectorCursor : kConnectorCursor;
        else
            out.cursor = m_drag.dropPreviewActive ? kCtrlDropCursor : kLinkDropCursor;
        return true;
    case kEdgeDragMode:
        out.cursor = EdgeCursor(m_drag.resizedEdge);
        return true;
    case kItemResizeDragMode:
        out.cursor = CornerCursor(m_drag.resizedCorner);
        return true;
    default:
        return false;
    }
}

void CSchematicWnd::HoverOverLink(POINT client, const Gdiplus::PointF& module, HoverTexts& out) const
{
    CLink* link = m_hover.hoveredLink;
    out.hint = kLinkHint;
    if (link->IsOverLimit()) {
        out.tip = kFrozenLinkTip;
        // A small square centred on the pointer stands in for the link's own area: with the
        // pointer at (100, 50) it runs from (97, 47) to (103, 53).
        out.tipRect = Gdiplus::RectF(float(client.x) - kFrozenTipSize / 2, float(client.y) - kFrozenTipSize / 2,
                                     kFrozenTipSize, kFrozenTipSize);
    }
    const bool shift = Held(VK_SHIFT), ctrl = Held(VK_CONTROL);
    const float z = m_modifier.GetCurrentZoom();
    // Each modifier counts only when held alone. With both held, or Shift on a link without bend
    // points, the last branch chooses between the bend-point and link cursors, with a reach of
    // half a grid square (5 pixels at zoom 10).
    if (shift && !ctrl && LinkGeom_HasPoints(CLinkHandle(link)))
        out.cursor = kStraightenCursor;
    else if (ctrl && !shift)
        out.cursor = kCursorArrow;
    else
        out.cursor =
            LinkGeom_HitTestPoint(CLinkHandle(link), module, z * 0.5f, z, nullptr) >= 0 ? kBendPointCursor : kLinkCursor;
}

// The first match wins: action panel, edited panel, labels, the component's own answer, editing
// cursors. Over empty canvas the plain arrow stays and no texts are set.
void CSchematicWnd::HoverOverComponent(POINT client, HoverTexts& out) const
{
    out.cursor = kCursorArrow;
    if (m_drag.hoveredActionIndex != -1) {
        const int action = m_drag.hoveredActionIndex;
        out.tip = CSchematicModifier::GetActionName(action);
        out.tipRect = m_drag.hoveredActionRect;
        const CString help = CSchematicModifier::GetActionHelpText(action);
        // The first line of the help becomes the hint and the rest the title: "Copy\nCopies the
        // selection" gives hint "Copy" and title "Copies the selection". Without a line break all
        // of it is the hint.
        const int lineEnd = help.Find('\n');
        out.hint = lineEnd < 0 ? help : help.Left(lineEnd);
        if (lineEnd >= 0)
            out.title = help.Mid(lineEnd + 1);
        return;
    }
    Gdiplus::PointF grid = GridPoint(client);
    CInst* hit = HitTest(grid);
    if (!hit)
        return;
    const CInstHandle c(hit);
    const Gdiplus::PointF origin = m_modifier.GetCurrentOrigin();
    const Gdiplus::PointF module(float(client.x) + origin.X, float(client.y) + origin.Y);
    if (HoverOverEditedPanel(c, module, out) || HoverOverLabels(c, module, out))
        return;
    const float z = m_modifier.GetCurrentZoom();
    // Any non-null answer ends the search, even one with an empty tooltip, so the editing cursors
    // are not considered after it.
    if (const PanelHitInfo* answer = hit->SchematicHitTest(&grid)) {
        out.cursor = CursorForHitKind(answer->cursor);
        out.tip = answer->tooltip;
        out.tipRect = c.GetScaledRect(z);
        // The scaled rectangle is in canvas pixels, while a tooltip rectangle must be in client
        // pixels.
        out.tipRect.Offset(-origin.X, -origin.Y);
        return;
    }
    if (m_editFlag)
        HoverOverEditedComponent(c, out);
}

// Returns true when something on the module's panel or frame claims the pointer; on false the
// caller goes on to the labels. The order of the tests decides between overlapping parts, a panel
// edge coming before the resize handle and the properties button.
bool CSchematicWnd::HoverOverEditedPanel(const CInstHandle& c, const Gdiplus::PointF& module, HoverTexts& out) const
{
    const float z = m_modifier.GetCurrentZoom();
    const bool edited = c.IsModule() && m_modifier.IsSelected(c) && !c.IsEditablePanelModule();
    // A short-lived editor attached to the module under the pointer answers for its panel.
    const CPanelEditor editor(edited ? c : CInstHandle());
    // The edge is asked for only with an edited item present; -1 stands for no edge, as 0 is a
    // valid edge code.
    const int edge = edited && editor.HasEditedItem() ? editor.HitTestPanelEdge(module, z) : -1;
    // Resizing and the properties button are editing: a run-time panel view offers neither.
    const bool editing = !m_modifier.IsRuntimePanelMode();
    if (edge != -1) {
        out.cursor = EdgeCursor(edge);
    } else if (editing && c.HitTestResizeHandle(module, z)) {
        out.cursor = kCursorSizeNwse;
    } else if (editing && c.HitTestPropertiesButton(module, z)) {
        const bool shown = c.IsShowingProperties();
        out.cursor = kPropertiesCursor;
        out.hint = shown ? kHidePropertiesHint : kShowPropertiesHint;
        out.tip = shown ? "Hide Module Properties" : "Show Module Properties";
        const Gdiplus::RectF r = c.GetScaledRect(z);
        const Gdiplus::PointF origin = m_modifier.GetCurrentOrigin();
        // The button is a square of two grid units in the bottom right corner. With the module's
        // right at 300 and bottom at 200, zoom 10 and origin (50, 20), it lies at (230, 160) and
        // is 20 pixels wide and tall.
        out.tipRect = Gdiplus::RectF(r.GetRight() - 2 * z - origin.X, r.GetBottom() - 2 * z - origin.Y, 2 * z, 2 * z);
    } else if (!edited) {
        // Everything below asks the editor, which holds an empty handle unless the module is being
        // edited, so other components have to leave here.
        return false;
    } else if (editor.HitTestPanel(module, z) || editor.HitTestAlignmentArrow(module, z) != 0) {
        out.cursor = kItemMoveCursor;
    } else if (const int corner = editor.HitTestCornerHandle(module, z); corner != 0) {
        out.cursor = CornerCursor(corner);
    } else if (editor.HitTestItems(module, z)) {
        out.cursor = kBendPointCursor;
    } else if (c.IsPointInPanel(module, z)) {
        // A bare spot of the edited panel still claims the pointer, which keeps the labels and the
        // component's own hover answer from being tried.
        out.cursor = kCursorArrow;
    } else {
        return false;
    }
    return true;
}

bool CSchematicWnd::HoverOverLabels(const CInstHandle& c, const Gdiplus::PointF& module, HoverTexts& out) const
{
    // Labels respond only while a label edit target is set, and not in a run-time panel view.
    if (m_drag.labelEditTarget.IsEmpty() || m_modifier.IsRuntimePanelMode())
        return false;
    const bool ctrl = Held(VK_CONTROL);
    const float z = m_modifier.GetCurrentZoom();
    // A component without a name has nothing visible to click, so its name area responds only with
    // Ctrl held.
    if (c.ContainsPoint(this, module, z) && (ctrl || !c.GetName().IsEmpty())) {
        out.cursor = kLabelCursor;
        out.hint = kNameLabelHint;
        return true;
    }
    if (!c.ShowsConnectorLabels() || !m_modifier.IsSelected(c))
        return false;
    const Gdiplus::PointF origin = m_modifier.GetCurrentOrigin();
    // The connector label rectangles are compared in client pixels, unlike the name test above, so
    // the origin is taken off first.
    const Gdiplus::PointF client(module.X - origin.X, module.Y - origin.Y);
    for (int i = 0; i < c.GetConnectorCount(); ++i) {
        // The first matching connector wins. An empty label needs Ctrl, as an empty name does.
        if (m_modifier.GetConnectorLabelRect(c, i).Contains(client) && (ctrl || !c.GetConnectorLabel(i).IsEmpty())) {
            out.cursor = kLabelCursor;
            out.hint = kConnectorLabelHint;
            return true;
        }
    }
    return false;
}

// A hovered connector takes precedence over a pressed button. The help tooltip is set only when
// neither applies, so it does not show while the button is down.
void CSchematicWnd::HoverOverEditedComponent(const CInstHandle& c, HoverTexts& out) const
{
    if (m_hover.connectorHovering) {
        out.cursor = m_hover.connectorMarked ? kMarkedConnectorCursor : kConnectorCursor;
    } else if (m_buttonDown) {
        out.cursor = kMovingCursor;
    } else {
        out.cursor = kComponentCursor;
        out.tip = c.GetHelpText();
        const Gdiplus::PointF origin = m_modifier.GetCurrentOrigin();
        out.tipRect = c.GetScaledRect(m_modifier.GetCurrentZoom());
        out.tipRect.Offset(-origin.X, -origin.Y);
    }
}

void CSchematicWnd::SelectionStatus(HoverTexts& out) const
{
    const std::vector<CInstHandle> selection = m_modifier.CopySelection();
    // The hint alone decides whether the hover has spoken. A title set without a hint is dropped
    // below once there is a selection to describe.
    if (!out.hint.IsEmpty() || selection.empty())
        return;
    out.title = CString();
    if (selection.size() > 1) {
        out.hint.Format("%d Components Selected", int(selection.size()));
        return;
    }
    const CInstHandle& c = selection.front();
    Gdiplus::RectF panel;
    if (c.IsModule() && c.GetPanelRect(&panel)) {
        // The panel rectangle is in grid units, so the zoom gives the pixel size: 20 by 10 squares
        // at zoom 8 reads "160 x 80 pixels (20 x 10 grid squares)".
        const float z = m_modifier.GetCurrentZoom();
        out.title = "1 Module Selected";
        out.hint.Format("%d x %d pixels (%d x %d grid squares)", RoundedExtent(panel.X * z, panel.Width * z),
                        RoundedExtent(panel.Y * z, panel.Height * z), RoundedExtent(panel.X, panel.Width),
                        RoundedExtent(panel.Y, panel.Height));
    } else if (c.IsModule()) {
        out.hint = "1 Module Selected";
    } else if (m_wirelessWalk) {
        const WirelessWalkStatus& walk = *m_wirelessWalk;
        if (walk.partners == 0) {
            out.hint = "No wireless links for selected";
        } else if (walk.position != 0) {
            // A position other than 0 means a partner of the anchor is selected, so the opposite
            // side is named. With an input as anchor, position 2 of 3 partners gives "Connected
            // wireless output selected" and "2 of 3"; position 0 is the anchor itself.
            out.title = CString("Connected wireless ") + (walk.anchorIsInput ? "output" : "input") + " selected";
            out.hint.Format("%d of %d", walk.position, walk.partners);
        } else {
            out.hint = CString("Source wireless ") + (walk.anchorIsInput ? "input" : "output") + " selected";
        }
    } else {
        out.title = CString("Selected Component: ") + c.Get()->GetTypeName();
        out.hint = c.Get()->GetTypeDescription();
    }
}

void CSchematicWnd::SendStatusTexts(const CString& hint, const CString& title)
{
    CFrameWnd* frame = GetTopLevelFrame();
    if (!frame || !frame->IsWindow())
        return;
    // The window layer gives windows no control ids.
    SchematicStatusRecord record{{Native(), 0, kStatusTextsCode}, title, hint};
    // The record lives on the stack, so it must be sent and not posted: SendMessage returns after
    // the frame has handled it. A receiver that needs the texts later has to copy them.
    frame->SendMessage(WM_NOTIFY, kStatusTextsNotify, reinterpret_cast<LPARAM>(&record));
}

void CSchematicWnd::ShowTip(const HoverTexts& texts)
{
    const Gdiplus::RectF& r = texts.tipRect;
    // A tip whose rectangle was not set has zero size and is hidden here. The negated comparisons
    // also turn away a width or height that is not a number.
    if (texts.tip.IsEmpty() || !(r.Width > kTipExtent) || !(r.Height > kTipExtent)) {
        HideHoverTip();
        return;
    }
    // The far edges are rounded from the sum, not from a rounded width: X 10.4 with width 5.4
    // spans 10 to 16.
    ShowHoverTip(texts.tip, RECT{Round(r.X), Round(r.Y), Round(r.X + r.Width), Round(r.Y + r.Height)});
}
