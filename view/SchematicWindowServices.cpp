/*
 * Carries the engine's requests about a schematic window to the window object and decides by the
 * calling thread how far each may go. On the window's thread a repaint request goes straight to
 * the window; elsewhere most are left with the engine as a record, and the rest are dropped.
 * Edits, selection bounds and forgetting a component also pass on a thread that holds the UI lock.
 * One object serves all four interfaces and is registered on the first install call.
 */
#include "view/SchematicWindowServices.h"

#include "engine/protocol/services/CodeChangeServices.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "engine/synth/CSynth.h"
#include "engine/synth/CodeEditorServices.h"
#include "engine/synth/ConnectorCommandServices.h"
#include "platform/win/UiLock.h"
#include "platform/window/PointerServices.h"
#include "platform/window/WindowThread.h"
#include "view/CSchematicWnd.h"

#include <cmath>

namespace {

// Has no fields, so calls arriving on several threads share nothing here but the view and its
// engine. A null view is accepted throughout: the calls that need a window then do nothing, return
// false or fall back to the base class.
class WindowServices final : public SchematicViewServices,
                             public ConnectorCommandServices,
                             public CodeChangeServices,
                             public CodeEditorServices {
public:
    bool IsVisible(CSchematicWnd* view) override { return view && view->IsWindow() && view->IsWindowVisible(); }

    void RedrawWindow(CSchematicWnd* view) override
    {
        if (!view)
            return;
        // The engine is asked for only off the window's thread; a view without one drops the
        // request.
        if (IsWindowThread())
            view->Redraw();
        else if (CSynth* engine = view->GetEngine())
            engine->RecordWholeViewRepaint();
    }

    void RedrawInstance(CSchematicWnd* view, CInst* component) override
    {
        if (!view)
            return;
        if (IsWindowThread())
            view->RedrawInstance(component);
        else
            Record(view, component);
    }

    void RedrawInstanceArea(CSchematicWnd* view, CInst* component, const Gdiplus::Rect& p) override
    {
        if (!view)
            return;
        // Gdiplus gives position and size, RECT wants edges: X 10 with Width 30 becomes left 10,
        // right 40. Off the window's thread p is not passed on, and the request is recorded for
        // the component alone.
        if (IsWindowThread())
            view->RedrawInstanceArea(component, RECT{p.X, p.Y, p.X + p.Width, p.Y + p.Height});
        else
            Record(view, component);
    }

    void RedrawArea(CSchematicWnd* view, const Gdiplus::Rect& p) override
    {
        // No component comes with this request, so there is nothing to record it under, and on
        // another thread it is dropped.
        if (view && IsWindowThread())
            view->RedrawArea(RECT{p.X, p.Y, p.X + p.Width, p.Y + p.Height});
    }

    bool GetClientSize(CSchematicWnd* view, int* width, int* height) override
    {
        // On false, width and height are left unwritten, so the caller must test the result before
        // reading them.
        if (!view || !view->IsWindow())
            return false;
        const RECT r = view->GetClientRect();
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return true;
    }

    void RedrawConnectorAreas(CSchematicWnd* view, CInst* component, bool limit) override
    {
        if (!view)
            return;
        if (IsWindowThread())
            view->RedrawConnectorAreas(component, limit);
        else
            Record(view, component);
    }

    // The engine's "refresh panel" is the module path bar's.
    void RefreshActionPanel(CSchematicWnd* view, bool currentEntryOnly) override
    {
        if (view && IsWindowThread())
            view->GetModifier().RefreshPathBar(currentEntryOnly);
    }

    void CaptureMouse(CSchematicWnd* view) override
    {
        if (view && IsWindowThread())
            view->SetCapture();
    }

    void ReleaseMouse(CSchematicWnd* view) override
    {
        // The capture is released only while this view holds it; otherwise a late call would end a
        // capture that another window has taken since.
        if (view && IsWindowThread() && CWnd::GetCapture() == view)
            CWnd::ReleaseCapture();
    }

    void GetPointerPos(CSchematicWnd*, int* x, int* y) override
    {
        const POINT p = ::GetPointerPos();
        *x = p.x;
        *y = p.y;
    }
    void SetPointerPos(CSchematicWnd*, int x, int y) override { ::SetPointerPos(POINT{x, y}); }
    void ShowPointer(CSchematicWnd*, bool show) override { ::ShowPointer(show); }
    ScreenRect GetMonitorWorkArea(CSchematicWnd*) override
    {
        const RECT r = ::GetMonitorWorkArea();
        return {r.left, r.top, r.right, r.bottom};
    }

    ISchematicControlParent* GetControlParent(CSchematicWnd* view) override { return view; }

    // A component's own edits become the window's undoable actions; away from the window's
    // thread the state is applied as it is without a window.
    void RecordStateChange(CSchematicWnd* view, CInst* component, std::unique_ptr<CStateData> state) override
    {
        // The state has one owner and is moved in exactly one of the two branches, so it must not
        // be used after them.
        if (view && OnWindowSide())
            view->RecordStateChange(component, std::move(state));
        else
            SchematicViewServices::RecordStateChange(view, component, std::move(state));
    }

    // The external library's commands and the Ruby box's come to one entry. The added
    // connector's type is the component's own choice.
    void ApplyConnectorCommand(CSchematicWnd* view, CInst* component, const CString& command, int index,
                               int) override
    {
        // The argument order selects the handle overload below, which does the thread check; a
        // null component stops here, before a handle is made from it.
        if (component)
            ApplyConnectorCommand(view, CInstHandle(component), index, command);
    }
    void ApplyConnectorCommand(CSchematicWnd* view, const CInstHandle& component, int index,
                               const CString& command) override
    {
        if (view && OnWindowSide())
            view->ApplyConnectorCommand(component, index, command);
    }

    void RecordCodeChange(CSchematicWnd* view, CInst* component, const CMultiLineStateData& before,
                          const CMultiLineStateData& after) override
    {
        // Unlike RecordStateChange there is no fallback: without a view, or off the window's side,
        // the call has no effect.
        if (view && OnWindowSide())
            view->RecordCodeChange(component, before, after);
    }

    bool OpenCodeEditor(CSchematicWnd* view, CInst* component, const CodeEditorRequest& request) override
    {
        return view && component && IsWindowThread() && view->OpenCodeEditor(component, request);
    }

    bool GetSelectionBounds(CSchematicWnd* view, bool withLabels, Gdiplus::RectF* bounds) override
    {
        if (!view || !OnWindowSide())
            return false;
        *bounds = view->GetSelectionBounds(withLabels);
        return true;
    }

    void ResizeForPanel(CSchematicWnd* view, float width, float height, float zoom) override
    {
        // The zoomed size is truncated to whole pixels: 100.5 at zoom 1.5 is 150.75 and gives 150.
        // SWP_NOMOVE makes the two zeros meaningless, so the window keeps its position.
        if (view && IsWindowThread())
            view->SetWindowPos(0, 0, int(width * zoom), int(height * zoom), SWP_NOMOVE | SWP_NOZORDER);
    }

    // Only a thread that may touch the window does; the editor removes components on
    // the UI thread or under the UI lock.
    void ForgetComponent(CSchematicWnd* view, CInst* component) override
    {
        if (view && (IsWindowThread() || UiLock().HeldByCurrentThread())) {
            view->GetModifier().ForgetComponent(component);
            view->ForgetCodeEditorComponent(component);
        }
    }

private:
    // The window's own thread, or a thread standing for it under the UI lock.
    static bool OnWindowSide() { return IsWindowThread() || UiLock().HeldByCurrentThread(); }
    // Reads the view without a test, so callers must have ruled out null first. The empty
    // rectangle carries no area.
    static void Record(CSchematicWnd* view, CInst* component)
    {
        if (CSynth* engine = view->GetEngine())
            engine->InvalidateComponent(component, Gdiplus::RectF(), false);
    }
};

} // namespace

void InstallSchematicWindowServices()
{
    // A local static is initialised once even when several threads make the first call together,
    // so a second object is never created or registered.
    static WindowServices* const services = [] {
        auto* installed = new WindowServices; // lives as long as the process: engines may outlive windows
        SetSchematicViewServices(installed);
        return installed;
    }();
    (void)services;
}
