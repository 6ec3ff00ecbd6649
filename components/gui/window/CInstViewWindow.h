#pragma once
// Opens a resizable top-level window of its own whose contents the view chain on its View
// output draws, and which passes that window's mouse events to the same chain, so that a
// schematic can show an extra panel in a window. The window is made at its first show,
// and shown, hidden and destroyed, on the UI thread; triggers from any thread record the
// request there. Closing it (its close box, Escape) only hides it.
#include "engine/events/UiThreadRequest.h"
#include "engine/modules/ISchematicControlParent.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/CSchematicControlArea.h"
#include "platform/window/CWnd.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/gdiplus/GdiplusTypes.h"

namespace Gdiplus {
class Bitmap;
}

class CInstViewWindow : public CInst, private IUiThreadRequestOwner {
public:
    static constexpr float kZoom = 8.0f;

    CInstViewWindow(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstViewWindow() override;

    void L2R_TriggerId(CallId id, int16_t input) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    Gdiplus::RectF* R2L_GetViewArea(CallId id, int16_t output) override;
    void R2L_Redraw(CallId id, int16_t output) override;
    void R2L_RedrawArea(CallId id, Gdiplus::RectF* area, int16_t output) override;
    CSchematicControlArea* R2L_GetWndArea(CallId id, Gdiplus::RectF* area, float zoom, int16_t output) override;

    // The window shows the view chain; ISchematicControlParent for what opens over it.
    class CViewWindow : public CWnd, public ISchematicControlParent {
    public:
        explicit CViewWindow(CInstViewWindow& owner) : m_owner(&owner) {}
        void Forget() { m_owner = nullptr; }

        bool ShowContextMenu(ITrackPopupMenu* handler, POINT clientPoint, CMenu* popup) override;
        CWnd* GetHostWindow() override { return this; }
        const MessageMap* GetMessageMap() const override;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        LRESULT OnPaint(WPARAM, LPARAM);
        LRESULT OnSize(WPARAM, LPARAM);
        LRESULT OnClose(WPARAM, LPARAM);
        LRESULT OnKeyDown(WPARAM key, LPARAM);
        LRESULT OnSetCursor(WPARAM, LPARAM) { return TRUE; }
        template <UINT Message>
        LRESULT OnButtonMessage(WPARAM, LPARAM point)
        {
            return OnButton(Message, point);
        }
        LRESULT OnButton(UINT message, LPARAM point);
        LRESULT OnMouseMove(WPARAM, LPARAM point);
        LRESULT OnMouseLeave(WPARAM, LPARAM);
        LRESULT OnMouseWheel(WPARAM flags, LPARAM screenPoint);
        // One event at a grid point of the window to the view chain.
        void Send(int kind, const Gdiplus::PointF& grid, float wheel = 0);

        CInstViewWindow* m_owner;
        std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
        ITrackPopupMenu* m_menuOwner = nullptr;
        bool m_tracking = false;
    };

    // For tests: the window once made (null before the first show).
    CViewWindow* GetWindow() const { return m_window.get(); }

private:
    struct Request {
        bool show = false;
        int width = 0;
        int height = 0;
        bool taskbar = false;
        CString title;
    };
    void RunUiRequest() override;
    void Apply(const Request& request);
    // The window's visibility changed: the shown output fires when it did.
    void OnShown(bool shown);
    void OnResized();

    std::atomic<bool> m_shown{false}; // read by engine threads, set on the UI thread
    Gdiplus::RectF m_viewArea;
    std::unique_ptr<CViewWindow> m_window;
    CSchematicControlArea m_controlArea{this};
    std::mutex m_requestLock; // the recorded request, copied in and out only
    Request m_request;
    bool m_applyPending = false;
    std::atomic<bool> m_repaintPending{false};
    UiThreadRequest m_uiRequest{this};
};
