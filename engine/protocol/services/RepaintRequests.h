#pragma once
// Repaint requests of components. A component never paints the window itself: it asks
// its engine to repaint an area, in grid units relative to its own position, and the
// engine records the request until the window's timer flushes it. Requests for the same
// component are merged here; the window services below are what the engine calls of the
// schematic window while it flushes.
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/ProtocolTypes.h"

#include <memory>
#include <vector>

class CSchematicWnd;
class ISchematicControlParent;
class IVstPlugin;
class TextMeasuringGraphics;

// A request whose width or height is at most this (the float epsilon) repaints the whole
// component.
constexpr float kWholeComponentExtent = 1.1920929e-7f;

inline bool IsWholeComponentRect(const Gdiplus::RectF& rect)
{
    return rect.Width <= kWholeComponentExtent || rect.Height <= kWholeComponentExtent;
}

// Adds a request to a component's recorded rectangles. Without merge it is appended; with
// merge every recorded rectangle that overlaps it (strictly: touching edges do not
// overlap) grows to the union of the two, and it is appended only when none overlapped.
void AddRepaintRect(std::vector<Gdiplus::RectF>& rects, const Gdiplus::RectF& rect, bool merge);

// The window pixels of a request: the rectangle at the component's grid position, scaled
// by the module's zoom, moved by minus its scroll offsets, with the right and bottom edges
// rounded outward, every edge truncated toward zero.
Gdiplus::Rect RepaintPixelRect(const Gdiplus::RectF& rect, const Gdiplus::PointF& position,
                               float zoom, const Gdiplus::PointF& scroll);

// What the engine calls of the window that shows its schematic. The window installs its
// own; the default one answers "not visible" and does nothing, so an engine without a
// window drops its repaints.
class SchematicViewServices {
public:
    virtual ~SchematicViewServices() = default;
    virtual bool IsVisible(CSchematicWnd* view);
    virtual void RedrawWindow(CSchematicWnd* view);
    // The component's whole area.
    virtual void RedrawInstance(CSchematicWnd* view, CInst* component);
    // The component, clipped to the window pixels given.
    virtual void RedrawInstanceArea(CSchematicWnd* view, CInst* component, const Gdiplus::Rect& pixels);
    // Window pixels, repainted at once (a module's panel changing size frame by frame).
    virtual void RedrawArea(CSchematicWnd* view, const Gdiplus::Rect& pixels);
    // The window's client size in pixels; false without a window, whose view then has no
    // edge to keep a panel inside.
    virtual bool GetClientSize(CSchematicWnd* view, int* width, int* height);
    // The strips left and right of the component (narrower with narrow).
    virtual void RedrawConnectorAreas(CSchematicWnd* view, CInst* component, bool narrow);
    // The window's action panel: only its current entry, or all of it.
    virtual void RefreshActionPanel(CSchematicWnd* view, bool currentEntryOnly);
    // The window takes the system mouse capture.
    virtual void CaptureMouse(CSchematicWnd* view);
    virtual void ReleaseMouse(CSchematicWnd* view);
    // The system pointer, screen pixels. Without a window: the pointer stays at (0, 0),
    // nothing is hidden, and the work area is unbounded so that nothing wraps.
    virtual void GetPointerPos(CSchematicWnd* view, int* x, int* y);
    virtual void SetPointerPos(CSchematicWnd* view, int x, int y);
    virtual void ShowPointer(CSchematicWnd* view, bool show);
    virtual ScreenRect GetMonitorWorkArea(CSchematicWnd* view);
    // The window as the parent of the controls that panels place on it.
    virtual ISchematicControlParent* GetControlParent(CSchematicWnd* view);
    // The window's size for a panel of that many grid units at the zoom; no move, no
    // change of z-order.
    virtual void ResizeForPanel(CSchematicWnd* view, float width, float height, float zoom);
    // The plug-in shell resizes its editor to the module's panel.
    virtual void ResizeEditor(IVstPlugin* plugin, CInstCustom* module);
    // A component's state change while a window shows the schematic: applied to the
    // component (SetData).
    virtual void RecordStateChange(CSchematicWnd* view, CInst* component, std::unique_ptr<CStateData> state);
    // One of the connector editor's commands for the component ("*Add", "*Add$",
    // "*Delete", "*Delete$"), its index counting the inputs first, then the outputs; type
    // is the added connector's (0: the editor's choice). Editing applies them; the
    // default does nothing.
    virtual void ApplyConnectorCommand(CSchematicWnd* view, CInst* component, const CString& command, int index,
                                       int type);
    // A graphics to measure text with: one over a small 32-bit bitmap while a window
    // shows the schematic (view not null), none without.
    virtual std::unique_ptr<TextMeasuringGraphics> GetTextMeasuringGraphics(CSchematicWnd* view);
    // The window's selection bounds (view pixels, with the name labels when asked); false
    // without a window that answers.
    virtual bool GetSelectionBounds(CSchematicWnd* view, bool withLabels, Gdiplus::RectF* bounds);
    // The component leaves its module or is deleted: the window drops whatever of its own
    // names it or a component inside it (selection, module path, bookmarks, trace).
    virtual void ForgetComponent(CSchematicWnd* view, CInst* component);
};

// The services in use; never null.
SchematicViewServices& GetSchematicViewServices();
// Installs services (null puts the default back); returns those replaced, or null when
// they were the default. The window installs its own once, on the UI thread.
SchematicViewServices* SetSchematicViewServices(SchematicViewServices* services);
