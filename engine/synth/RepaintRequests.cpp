/*
 * Collects repaint rectangles, converts them to pixels and supplies the view services that apply
 * until others are installed. The default object answers like a view that is not visible, yet a
 * few of its methods still do work: a recorded state goes straight into the component, and a
 * plug-in is asked to resize its editor. Callers reach the services through one global pointer
 * that is never null. Installing services transfers no ownership, so the installed object must
 * stay alive until it is replaced.
 */
#include "engine/protocol/services/RepaintRequests.h"

#include "engine/protocol/TextMeasuringGraphics.h"
#include "engine/protocol/services/EngineSeams.h"
#include "engine/synth/IVstPlugin.h"
#include "engine/protocol/CInst.h"

#include <limits>

void AddRepaintRect(std::vector<Gdiplus::RectF>& rects, const Gdiplus::RectF& rect, bool merge)
{
    bool merged = false;
    if (merge) {
        // The loop goes on after a hit, so every stored rectangle the new one intersects grows,
        // and grown ones are not joined to each other. Stored spans 0 to 10 and 20 to 30 with a
        // new span 5 to 25 become 0 to 25 and 5 to 30, and nothing is appended.
        for (Gdiplus::RectF& stored : rects) {
            if (stored.IntersectsWith(rect)) {
                Gdiplus::RectF::Union(stored, stored, rect);
                merged = true;
            }
        }
    }
    if (!merged)
        rects.push_back(rect);
}

Gdiplus::Rect RepaintPixelRect(const Gdiplus::RectF& rect, const Gdiplus::PointF& position,
                               float zoom, const Gdiplus::PointF& scroll)
{
    const float left = (rect.X + position.X) * zoom - scroll.X;
    const float top = (rect.Y + position.Y) * zoom - scroll.Y;
    // Adding 0.9999 before the cut to int rounds a positive far edge up, so a partly covered pixel
    // is included. X 0.25, width 2, position 10, zoom 1.5 and scroll 0 give edges 15.375 and
    // 18.375, hence left 15, right 19 and width 4.
    const float right = (rect.X + rect.Width + position.X) * zoom - scroll.X + 0.9999f;
    const float bottom = (rect.Y + rect.Height + position.Y) * zoom - scroll.Y + 0.9999f;
    const int l = int(left), t = int(top);
    return Gdiplus::Rect(l, t, int(right) - l, int(bottom) - t);
}

bool SchematicViewServices::IsVisible(CSchematicWnd*) { return false; }
void SchematicViewServices::RedrawWindow(CSchematicWnd*) {}
void SchematicViewServices::RedrawInstance(CSchematicWnd*, CInst*) {}
void SchematicViewServices::RedrawInstanceArea(CSchematicWnd*, CInst*, const Gdiplus::Rect&) {}
void SchematicViewServices::RedrawArea(CSchematicWnd*, const Gdiplus::Rect&) {}
// False leaves both sizes unwritten, so a caller has to test the result before it reads them.
bool SchematicViewServices::GetClientSize(CSchematicWnd*, int*, int*) { return false; }
void SchematicViewServices::RedrawConnectorAreas(CSchematicWnd*, CInst*, bool) {}
void SchematicViewServices::RefreshActionPanel(CSchematicWnd*, bool) {}
void SchematicViewServices::CaptureMouse(CSchematicWnd*) {}
void SchematicViewServices::ReleaseMouse(CSchematicWnd*) {}
void SchematicViewServices::GetPointerPos(CSchematicWnd*, int* x, int* y)
{
    *x = 0;
    *y = 0;
}
void SchematicViewServices::SetPointerPos(CSchematicWnd*, int, int) {}
void SchematicViewServices::ShowPointer(CSchematicWnd*, bool) {}
// Bounds this wide let a clamp to the work area change nothing. Compare against the edges only:
// right minus left does not fit an int.
ScreenRect SchematicViewServices::GetMonitorWorkArea(CSchematicWnd*)
{
    return {std::numeric_limits<int>::min(), std::numeric_limits<int>::min(),
            std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
}
ISchematicControlParent* SchematicViewServices::GetControlParent(CSchematicWnd*) { return nullptr; }
void SchematicViewServices::ResizeForPanel(CSchematicWnd*, float, float, float) {}
std::unique_ptr<TextMeasuringGraphics> SchematicViewServices::GetTextMeasuringGraphics(CSchematicWnd* view)
{
    return view ? std::make_unique<TextMeasuringGraphics>() : nullptr;
}
void SchematicViewServices::RecordStateChange(CSchematicWnd*, CInst* component, std::unique_ptr<CStateData> state)
{
    // Applied at once and not kept: the state object is destroyed when this call ends.
    if (component && state)
        component->SetData(state.get());
}

void SchematicViewServices::ApplyConnectorCommand(CSchematicWnd*, CInst*, const CString&, int, int) {}
bool SchematicViewServices::GetSelectionBounds(CSchematicWnd*, bool, Gdiplus::RectF*) { return false; }

void SchematicViewServices::ResizeEditor(IVstPlugin* plugin, CInstCustom*)
{
    NotifyEngineSeam("IVstPlugin::ResizeEditor", plugin);
    if (plugin)
        plugin->ResizeEditor();
}

namespace {
SchematicViewServices g_defaultViewServices;
SchematicViewServices* g_viewServices = &g_defaultViewServices;
} // namespace

SchematicViewServices& GetSchematicViewServices() { return *g_viewServices; }

void SchematicViewServices::ForgetComponent(CSchematicWnd*, CInst*) {}

SchematicViewServices* SetSchematicViewServices(SchematicViewServices* services)
{
    // Null stands for the default services, so passing the returned value back to this function
    // restores what was installed before.
    SchematicViewServices* previous = g_viewServices == &g_defaultViewServices ? nullptr : g_viewServices;
    g_viewServices = services ? services : &g_defaultViewServices;
    return previous;
}
