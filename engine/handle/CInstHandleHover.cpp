// The hit tests of a component under the pointer and the mouse events the window hands
// on to it; points in window pixels.
#include "engine/handle/CInstHandle.h"

#include "engine/handle/LabelMeasurer.h"
#include "engine/protocol/CConnectorBase.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/CMouseEvent.h"

namespace {

// Tells what part of a component lies under a point and carries mouse and drag events to it. The
// connector and panel tests divide the point by the zoom and compare in the component's units; the
// label, resize and button tests scale the rectangle and compare in pixels. Every Send method goes
// through SendMouse, which fills one event and returns whether the component claimed it. No
// capture state is held here, so the caller chooses between the plain and the captured kinds.
constexpr int kInvisibleType = 41;

// Half-open on the right and bottom, unlike RectF::Contains.
bool HalfOpenContains(const Gdiplus::RectF& r, float x, float y)
{
    // Rectangles that share an edge do not both claim a point on it: with X 0 and Width 10, an x
    // of 10 is outside and belongs to a neighbour that starts at 10.
    return x >= r.X && x < r.X + r.Width && y >= r.Y && y < r.Y + r.Height;
}

} // namespace

int CInstHandle::HitTestConnectors(const Gdiplus::PointF& view, float zoom) const
{
    // Guards the divisions below; a NaN zoom fails the comparison and is refused too.
    if (!inst || !(zoom > 0))
        return -1;
    const float x = view.X / zoom, y = view.Y / zoom;
    for (int i = 0; i < GetConnectorCount(); ++i) {
        const CConnectorBase* connector = ConnectorOf(i);
        // The lowest index wins where hit rectangles overlap. A connector of the invisible type
        // ends the search with -1 instead of being passed over, so it also hides a later connector
        // beneath it.
        if (connector && HalfOpenContains(connector->GetHitRect(), x, y))
            return connector->GetType() == kInvisibleType ? -1 : i;
    }
    return -1;
}

CConnectorBase* CInstHandle::GetConnectorAt(const Gdiplus::PointF& view, float zoom) const
{
    // A miss hands -1 to ConnectorOf, which is relied on to give null for it.
    return ConnectorOf(HitTestConnectors(view, zoom));
}

bool CInstHandle::IsPointOnLabel(const CWnd* window, const Gdiplus::PointF& view, float zoom) const
{
    return inst && HalfOpenContains(GetLabelRect(window, zoom), view.X, view.Y);
}

bool CInstHandle::IsPointOnLabel(LabelMeasurer& measurer, const Gdiplus::PointF& view) const
{
    if (!inst)
        return false;
    // The label's height does not depend on the name: a point above or below it is
    // answered without measuring the name.
    const Gdiplus::RectF band = GetUnnamedLabelRect(measurer);
    // Holds only while GetLabelRect leaves the band's Y and Height alone. A change that moves or
    // stretches the label vertically there must be made in GetUnnamedLabelRect, or points on the
    // label are rejected here.
    if (view.Y < band.Y || view.Y >= band.Y + band.Height)
        return false;
    return HalfOpenContains(GetLabelRect(measurer), view.X, view.Y);
}

// Only the label counts; a point on the body gives false unless the label covers it.
bool CInstHandle::ContainsPoint(const CWnd* window, const Gdiplus::PointF& view, float zoom) const
{
    return IsPointOnLabel(window, view, zoom);
}

bool CInstHandle::HitTestResizeHandle(const Gdiplus::PointF& view, float zoom) const
{
    if (!inst || !inst->IsResizable())
        return false;
    const Gdiplus::RectF r = GetScaledRect(zoom);
    // The corner reaches one unit inward from the right and bottom edges and one pixel beyond
    // them: at zoom 4 with the right edge at 200, x runs from 196 up to but not including 201.
    return view.X >= r.GetRight() - zoom && view.X < r.GetRight() + 1 && view.Y >= r.GetBottom() - zoom &&
           view.Y < r.GetBottom() + 1;
}

bool CInstHandle::HitTestPropertiesButton(const Gdiplus::PointF& view, float zoom) const
{
    if (!HasPropertiesGui())
        return false;
    const Gdiplus::RectF r = GetScaledRect(zoom);
    // The button is two units wide and two high, one unit in from the right edge and flush with
    // the bottom. At zoom 4, with the right edge at 200 and the bottom at 100, it covers x 188 to
    // 196 and y 92 to 100.
    return view.X >= r.GetRight() - 3 * zoom && view.X < r.GetRight() - zoom && view.Y >= r.GetBottom() - 2 * zoom &&
           view.Y < r.GetBottom();
}

PanelHitInfo* CInstHandle::PanelHitTest(const Gdiplus::PointF& view, float zoom) const
{
    if (!inst || !(zoom > 0))
        return nullptr;
    // Makes the point relative to the component's position: 120 pixels at zoom 4 with the
    // component at X 10 gives 120 / 4 - 10 = 20. The point is a local, so its address is good only
    // during the call.
    Gdiplus::PointF relative(view.X / zoom - float(inst->GetX()), view.Y / zoom - float(inst->GetY()));
    return inst->SchematicHitTest(&relative);
}

bool CInstHandle::IsPointInPanel(const Gdiplus::PointF& view, float zoom) const
{
    if (!inst || !(zoom > 0))
        return false;
    return inst->PanelContainsPoint(view.X / zoom - float(inst->GetX()), view.Y / zoom - float(inst->GetY()));
}

bool CInstHandle::ShowsConnectorLabels() const { return inst && inst->HasEditableConnectors(); }

// ---- Mouse and drag forwarding ---------------------------------------------------------

bool CInstHandle::SendMouse(int kind, const Gdiplus::PointF& view, float zoom, float wheel,
                            const std::vector<CString>* items) const
{
    // False here looks the same to the caller as an event that was delivered but not claimed.
    if (!inst || !(zoom > 0))
        return false;
    CMouseEvent event;
    event.kind = kind;
    // The position is unscaled but not made relative to the component, unlike in PanelHitTest.
    event.x = view.X / zoom;
    event.y = view.Y / zoom;
    event.zoom = zoom;
    event.wheel = wheel;
    // Only the three drag methods pass items; for the mouse kinds files stays as CMouseEvent sets
    // it up.
    if (items)
        event.files = *items;
    inst->SchematicMouseEvent(&event);
    // Read after the call, because the handler answers by setting claimed on this event.
    return event.claimed;
}

bool CInstHandle::SendMouseLDown(const Gdiplus::PointF& view, float zoom) const
{
    return SendMouse(mouseLDown, view, zoom, 0, nullptr);
}

bool CInstHandle::SendMouseLUp(const Gdiplus::PointF& view, float zoom) const
{
    return SendMouse(mouseLUp, view, zoom, 0, nullptr);
}

bool CInstHandle::SendMouseLUpCaptured(const Gdiplus::PointF& view, float zoom) const
{
    return SendMouse(mouseLUpCaptured, view, zoom, 0, nullptr);
}

bool CInstHandle::SendMouseMove(const Gdiplus::PointF& view, float zoom) const
{
    return SendMouse(mouseMove, view, zoom, 0, nullptr);
}

bool CInstHandle::SendMouseMoveCaptured(const Gdiplus::PointF& view, float zoom) const
{
    return SendMouse(mouseMoveCaptured, view, zoom, 0, nullptr);
}

bool CInstHandle::SendMouseRDown(const Gdiplus::PointF& view, float zoom) const
{
    return SendMouse(mouseRDown, view, zoom, 0, nullptr);
}

bool CInstHandle::SendMouseRUp(const Gdiplus::PointF& view, float zoom) const
{
    return SendMouse(mouseRUp, view, zoom, 0, nullptr);
}

bool CInstHandle::SendMouseLDouble(const Gdiplus::PointF& view, float zoom) const
{
    return SendMouse(mouseLDouble, view, zoom, 0, nullptr);
}

bool CInstHandle::SendMouseRDouble(const Gdiplus::PointF& view, float zoom) const
{
    return SendMouse(mouseRDouble, view, zoom, 0, nullptr);
}

// The two wheel methods are the only ones that send a delta; the others send 0.
bool CInstHandle::SendMouseWheel(float delta, const Gdiplus::PointF& view, float zoom) const
{
    return SendMouse(mouseWheel, view, zoom, delta, nullptr);
}

bool CInstHandle::SendMouseWheelCaptured(float delta, const Gdiplus::PointF& view, float zoom) const
{
    return SendMouse(mouseWheelCaptured, view, zoom, delta, nullptr);
}

bool CInstHandle::SendDragOver(const std::vector<CString>& items, const Gdiplus::PointF& view, float zoom) const
{
    return SendMouse(mouseDragOver, view, zoom, 0, &items);
}

// A leave carries the item list and a point too, so a handler can read the same fields for over,
// leave and drop.
bool CInstHandle::SendDragLeave(const std::vector<CString>& items, const Gdiplus::PointF& view, float zoom) const
{
    return SendMouse(mouseDragLeave, view, zoom, 0, &items);
}

bool CInstHandle::SendDrop(const std::vector<CString>& items, const Gdiplus::PointF& view, float zoom) const
{
    return SendMouse(mouseDrop, view, zoom, 0, &items);
}
