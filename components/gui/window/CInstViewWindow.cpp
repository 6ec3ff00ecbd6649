/*
 * Shows a schematic's View chain in a top-level window of its own. A trigger pulls the inputs on
 * the calling thread and leaves a Request under m_requestLock; RunUiRequest picks it up on the UI
 * thread, where Apply creates, places, shows or hides the window. The nested CViewWindow sends
 * painting and pointer input back out through the View output, holding the engine's GUI mutex
 * around those calls. Redraw requests share m_uiRequest with the show requests, so two pending
 * flags tell RunUiRequest what to do.
 */
#include "components/gui/window/CInstViewWindow.h"

#include "components/gui/draw/CGraphicsQualityScope.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/PanelHitInfo.h"
#include "engine/protocol/services/EngineServices.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/mfc/CMutex.h"
#include "platform/win/KeyState.h"
#include "platform/window/CMenu.h"
#include "platform/window/CursorTable.h"
#include "platform/window/PaintScope.h"
#include "platform/window/PointerServices.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowLayer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t kViewOutput = 0;
constexpr int16_t kShownOutput = 1;
// OnMouseLeave sends this for both coordinates, so components under the last pointer position see
// it move far away.
constexpr float kGonePoint = -999.0f;
constexpr float kNoArea = 1.1920929e-7f;

// Pointer positions travel along the View chain in grid units, not client pixels.
Gdiplus::PointF GridOf(POINT client)
{
    return Gdiplus::PointF(float(client.x) / CInstViewWindow::kZoom, float(client.y) / CInstViewWindow::kZoom);
}

Gdiplus::PointF GridOf(LPARAM lp) { return GridOf(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}); }

} // namespace

CInstViewWindow::CInstViewWindow(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
}

CInstViewWindow::~CInstViewWindow()
{
    m_uiRequest.SetActive(false); // waits for a run on the UI thread
    if (!m_window)
        return;
    m_window->Forget();
    // With no UI thread running, a posted deletion would have nothing to run it, so the window is
    // destroyed here.
    if (!UiThread::IsRunning() || UiThread::IsUiThread()) {
        m_window.reset();
        return;
    }
    // The window is the UI thread's to destroy.
    CViewWindow* window = m_window.release();
    // Captures the bare window pointer and not the component, which is gone by the time this runs.
    PostToUiThread([window] { delete window; });
}

void CInstViewWindow::L2R_TriggerId(CallId id, int16_t input)
{
    // A trigger on one of the five inputs pulls the values afresh, so a changed title or size also
    // reapplies the whole request.
    if (input < 0 || input > 4)
        return;
    auto in = [this](int16_t i) { return GetInputConnector(i); };
    Request request;
    // A hide request needs no more than this; the remaining inputs are pulled just for showing.
    request.show = in(0) && in(0)->R2L_GetBoolean(id);
    if (request.show) {
        request.width = std::max(0, in(1) ? in(1)->R2L_GetInt(id) : 0);
        request.height = std::max(0, in(2) ? in(2)->R2L_GetInt(id) : 0);
        request.taskbar = in(3) && in(3)->R2L_GetBoolean(id);
        request.title = in(4) ? in(4)->R2L_GetString(id) : CString();
    }
    {
        // Taken after the pulls, so the lock covers just the handover. A later trigger overwrites
        // a request not yet picked up: show followed quickly by hide can end as a hide alone.
        std::lock_guard<std::mutex> lock(m_requestLock);
        m_request = std::move(request);
        m_applyPending = true;
    }
    m_uiRequest.Ask();
}

void CInstViewWindow::RunUiRequest()
{
    Request request;
    bool apply = false;
    {
        std::lock_guard<std::mutex> lock(m_requestLock);
        // Tells a show or hide request from a run asked for by a redraw. The request is copied out
        // because Apply fires outputs, and a chain that triggers this component again would need
        // the same non-recursive lock.
        apply = m_applyPending;
        m_applyPending = false;
        if (apply)
            request = m_request;
    }
    if (apply)
        Apply(request);
    // The exchange comes first, so a redraw asked for while hidden is dropped and not kept for
    // later. Several redraws before this run become one repaint of the whole window.
    if (m_repaintPending.exchange(false) && m_window && m_window->IsWindow() && m_shown)
        m_window->InvalidateRect(nullptr);
}

void CInstViewWindow::Apply(const Request& request)
{
    IEngineServices* engine = Engine();
    if (!request.show) {
        if (m_window && m_window->IsWindowVisible()) {
            m_window->ShowWindow(SW_HIDE);
            OnShown(false);
        }
        return;
    }
    if (engine) {
        CSingleLock gui(&engine->GetGuiMutex(), TRUE);
        if (CConnectorOut* view = GetOutputConnector(kViewOutput))
            view->L2R_ViewAreaChanged(NextTriggerId());
    }
    WindowLayer* layer = WindowLayer::Get();
    if (!layer)
        return;
    const RECT work = layer->Backend().WorkArea();
    // A width of 0 becomes 1. In a work area from 0 to 1920, a width of 400 puts the left edge at
    // (1920 - 400) / 2 = 760; a window wider than the area gets a negative offset and stays
    // centred.
    const int w = std::clamp(request.width, 1, 32767), h = std::clamp(request.height, 1, 32767);
    const RECT rect{work.left + (work.Width() - w) / 2, work.top + (work.Height() - h) / 2, 0, 0};
    if (!m_window)
        m_window = std::make_unique<CViewWindow>(*this);
    // A window hidden earlier is still there and is reused; it is moved back to the centre below.
    if (!m_window->IsWindow() &&
        !m_window->CreateTopLevel({rect.left, rect.top, rect.left + w, rect.top + h}, CS_DBLCLKS))
        return;
    m_window->SetTaskbarButton(request.taskbar);
    m_window->SetWindowText(request.title);
    m_window->SetWindowPos(rect.left, rect.top, w, h, SWP_NOZORDER);
    // Called outright, so the view area is refreshed even if the size did not change and no size
    // message comes.
    OnResized();
    m_window->ShowWindow(SW_SHOW);
    OnShown(true);
}

void CInstViewWindow::OnShown(bool shown)
{
    // The exchange returns the previous state, so output 1 fires on a real change: applying new
    // inputs to a window already shown sends nothing here.
    if (m_shown.exchange(shown) == shown)
        return;
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    CSingleLock gui(&engine->GetGuiMutex(), TRUE);
    if (CConnectorOut* out = GetOutputConnector(kShownOutput))
        out->L2R_TriggerId(NextTriggerId());
}

void CInstViewWindow::OnResized()
{
    const RECT client = m_window ? m_window->GetClientRect() : RECT{};
    // The area is the client rectangle in grid units, and is empty while there is no window.
    m_viewArea = Gdiplus::RectF(0, 0, float(client.Width()) / kZoom, float(client.Height()) / kZoom);
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    if (m_shown && m_window)
        m_window->InvalidateRect(nullptr);
    CSingleLock gui(&engine->GetGuiMutex(), TRUE);
    if (CConnectorOut* view = GetOutputConnector(kViewOutput))
        view->L2R_ViewAreaChanged(NextTriggerId());
}

bool CInstViewWindow::R2L_GetBoolean(CallId, int16_t output) { return output == kShownOutput && m_shown; }

Gdiplus::RectF* CInstViewWindow::R2L_GetViewArea(CallId, int16_t) { return &m_viewArea; }

void CInstViewWindow::R2L_Redraw(CallId id, int16_t output) { R2L_RedrawArea(id, &m_viewArea, output); }

void CInstViewWindow::R2L_RedrawArea(CallId, Gdiplus::RectF* area, int16_t)
{
    // Written as negated comparisons so that a NaN width or height is refused too.
    if (!area || !(area->Width > kNoArea) || !(area->Height > kNoArea) || !m_shown || !Engine())
        return;
    // Set before asking, so the run that follows finds it. The area serves as a test; the repaint
    // covers the whole client.
    m_repaintPending = true;
    m_uiRequest.Ask();
}

CSchematicControlArea* CInstViewWindow::R2L_GetWndArea(CallId, Gdiplus::RectF* area, float zoom, int16_t)
{
    if (!area)
        return nullptr;
    // Converts grid units to window pixels. The result is a member that the next call overwrites,
    // and its parent is null until a window has been made.
    m_controlArea.SetRect(Gdiplus::RectF(area->X * kZoom, area->Y * kZoom, area->Width * kZoom, area->Height * kZoom));
    m_controlArea.SetZoom(zoom);
    m_controlArea.SetParent(m_window.get());
    return &m_controlArea;
}

// ---- The window ------------------------------------------------------------------------

const MessageMap* CInstViewWindow::CViewWindow::GetMessageMap() const
{
    using W = CInstViewWindow::CViewWindow;
    static const MessageMapEntry entries[] = {
        OnMessage<W, &W::OnPaint>(WM_PAINT),
        OnMessage<W, &W::OnSize>(WM_SIZE),
        OnMessage<W, &W::OnClose>(WM_CLOSE),
        OnMessage<W, &W::OnKeyDown>(WM_KEYDOWN),
        OnMessage<W, &W::OnSetCursor>(WM_SETCURSOR),
        OnMessage<W, &W::OnButtonMessage<WM_LBUTTONDOWN>>(WM_LBUTTONDOWN),
        OnMessage<W, &W::OnButtonMessage<WM_LBUTTONUP>>(WM_LBUTTONUP),
        OnMessage<W, &W::OnButtonMessage<WM_LBUTTONDBLCLK>>(WM_LBUTTONDBLCLK),
        OnMessage<W, &W::OnButtonMessage<WM_RBUTTONDOWN>>(WM_RBUTTONDOWN),
        OnMessage<W, &W::OnButtonMessage<WM_RBUTTONUP>>(WM_RBUTTONUP),
        OnMessage<W, &W::OnButtonMessage<WM_RBUTTONDBLCLK>>(WM_RBUTTONDBLCLK),
        OnMessage<W, &W::OnMouseMove>(WM_MOUSEMOVE),
        OnMessage<W, &W::OnMouseLeave>(WM_MOUSELEAVE),
        OnMessage<W, &W::OnMouseWheel>(WM_MOUSEWHEEL),
    };
    static const MessageMap map{BaseMessageMap(), entries, std::size(entries)};
    return &map;
}

LRESULT CInstViewWindow::CViewWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COMMAND || !m_menuOwner)
        return CWnd::WindowProc(message, wParam, lParam);
    // Copied and cleared before the owner is called, so a handler that opens another menu does not
    // lose the owner it sets. The offset is taken off the command id: 64003 arrives as 3.
    ITrackPopupMenu* owner = m_menuOwner;
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    m_menuOwner = nullptr;
    owner->OnPopupMenuCommand(int(wParam) - 64000);
    return result;
}

bool CInstViewWindow::CViewWindow::ShowContextMenu(ITrackPopupMenu* handler, POINT clientPoint, CMenu* popup)
{
    if (!popup || !IsWindow())
        return false;
    // The press that led here may have captured the pointer in OnButton, and the menu needs it.
    ReleaseCapture();
    ClientToScreen(&clientPoint);
    m_menuOwner = handler;
    const BOOL chosen = popup->TrackPopupMenu(TPM_RIGHTBUTTON, clientPoint.x, clientPoint.y, this);
    m_menuOwner = nullptr;
    return chosen == 1;
}

LRESULT CInstViewWindow::CViewWindow::OnPaint(WPARAM, LPARAM)
{
    CPaintScope paint(*this, true);
    Gdiplus::Graphics* target = paint.Graphics();
    const RECT client = GetClientRect();
    if (!target || client.IsEmpty())
        return 0;
    const float w = float(client.Width()), h = float(client.Height());
    // Drawn off screen and copied in one go, which avoids flicker. A 300 by 200 client gets a 301
    // by 201 bitmap.
    m_bitmap = std::make_unique<Gdiplus::Bitmap>(INT(std::ceil(w)) + 1, INT(std::ceil(h)) + 1,
                                                 Gdiplus::PixelFormat32bppPARGB);
    {
        // The inner block ends this Graphics before the bitmap is used as a source below.
        Gdiplus::Graphics g(m_bitmap.get());
        Gdiplus::SolidBrush white{Gdiplus::Color(0xFFFFFFFF)};
        g.FillRectangle(&white, 0.0f, 0.0f, w, h);
        CGraphicsQualityScope quality(&g, false);
        g.SetClip(Gdiplus::RectF(0, 0, w, h));
        IEngineServices* engine = m_owner ? m_owner->Engine() : nullptr;
        if (engine) {
            CSingleLock gui(&engine->GetGuiMutex(), TRUE);
            Gdiplus::RectF area(0, 0, w, h);
            if (CConnectorOut* view = m_owner->GetOutputConnector(kViewOutput))
                view->L2R_Draw(m_owner->NextTriggerId(), &g, kZoom, 0, 0, &area);
        }
    }
    // The GUI mutex is already released here; it was held just for the components' drawing.
    target->DrawImage(m_bitmap.get(), 0, 0);
    return 0;
}

LRESULT CInstViewWindow::CViewWindow::OnSize(WPARAM, LPARAM)
{
    if (m_owner)
        m_owner->OnResized();
    return Default();
}

LRESULT CInstViewWindow::CViewWindow::OnClose(WPARAM, LPARAM)
{
    // Closing only hides: the component keeps its window.
    ShowWindow(SW_HIDE);
    if (m_owner)
        m_owner->OnShown(false);
    return 0;
}

LRESULT CInstViewWindow::CViewWindow::OnKeyDown(WPARAM key, LPARAM)
{
    if (key == WPARAM(VK_ESCAPE))
        return OnClose(0, 0);
    return Default();
}

void CInstViewWindow::CViewWindow::Send(int kind, const Gdiplus::PointF& grid, float wheel)
{
    IEngineServices* engine = m_owner ? m_owner->Engine() : nullptr;
    if (!engine || !m_owner->m_shown)
        return;
    CSingleLock gui(&engine->GetGuiMutex(), TRUE);
    engine->SetMousePanel(m_owner);
    CMouseEvent event;
    event.kind = kind;
    event.x = grid.X;
    event.y = grid.Y;
    event.zoom = kZoom;
    event.wheel = wheel;
    if (CConnectorOut* view = m_owner->GetOutputConnector(kViewOutput))
        view->L2R_Mouse(m_owner->NextTriggerId(), &event);
}

LRESULT CInstViewWindow::CViewWindow::OnButton(UINT message, LPARAM lp)
{
    const Gdiplus::PointF p = GridOf(lp);
    switch (message) {
    case WM_LBUTTONDOWN:
        // Capture keeps a drag coming to this window after the pointer has left it.
        SetCapture();
        Send(mouseLDown, p);
        break;
    // Windows sends the second press of a double click as this message in place of a button-down,
    // so a plain press goes out first and the coming release has its partner.
    case WM_LBUTTONDBLCLK:
        SetCapture();
        Send(mouseLDown, p);
        Send(mouseLDouble, p);
        break;
    case WM_LBUTTONUP:
        // Sent before the capture is released, since the kind depends on who holds it.
        Send(GetCapture() == this ? mouseLUpCaptured : mouseLUp, p);
        ReleaseCapture();
        break;
    case WM_RBUTTONDOWN:
        SetCapture();
        Send(mouseRDown, p);
        break;
    case WM_RBUTTONDBLCLK:
        SetCapture();
        Send(mouseRDown, p);
        Send(mouseRDouble, p);
        break;
    default:
        // WM_RBUTTONUP ends here; it has one kind, with or without capture.
        Send(mouseRUp, p);
        ReleaseCapture();
        break;
    }
    return 0;
}

LRESULT CInstViewWindow::CViewWindow::OnMouseMove(WPARAM, LPARAM lp)
{
    const Gdiplus::PointF p = GridOf(lp);
    // The move goes out before the cursor query, so components answer with the state the move left
    // them in.
    Send(GetCapture() == this ? mouseMoveCaptured : mouseMove, p);
    unsigned cursor = 0;
    IEngineServices* engine = m_owner ? m_owner->Engine() : nullptr;
    if (engine && m_owner->m_shown) {
        CSingleLock gui(&engine->GetGuiMutex(), TRUE);
        // A copy, because the query takes a pointer it may write through.
        Gdiplus::PointF grid = p;
        CConnectorOut* view = m_owner->GetOutputConnector(kViewOutput);
        if (PanelHitInfo* answer = view ? view->L2R_GetMousePositionInfo(m_owner->NextTriggerId(), &grid) : nullptr)
            cursor = CursorForHitKind(answer->cursor);
    }
    // No answer, or a hit kind that gives 0, falls back to the arrow.
    SetCursor(cursor ? cursor : kCursorArrow);
    // A leave notice comes once per request, so it is asked for on the first move after entering;
    // OnMouseLeave clears the flag for the next time.
    if (!m_tracking) {
        m_tracking = true;
        TrackMouseLeave();
    }
    return 0;
}

LRESULT CInstViewWindow::CViewWindow::OnMouseLeave(WPARAM, LPARAM)
{
    m_tracking = false;
    // Two moves go out: the real position at the exit, then the far point that ends hovering.
    POINT cursor = GetPointerPos();
    ScreenToClient(&cursor);
    Send(mouseMove, GridOf(cursor));
    Send(mouseMove, Gdiplus::PointF(kGonePoint, kGonePoint));
    return 0;
}

LRESULT CInstViewWindow::CViewWindow::OnMouseWheel(WPARAM flags, LPARAM screenPoint)
{
    // Wheel messages carry screen coordinates, unlike the other pointer messages here.
    POINT p{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    ScreenToClient(&p);
    // Divided as floats to keep part steps: a delta of 120 gives 1.0 and one of -60 gives -0.5.
    const float wheel = float(GET_WHEEL_DELTA_WPARAM(flags)) / float(WHEEL_DELTA);
    Send(GetCapture() == this ? mouseWheelCaptured : mouseWheel, GridOf(p), wheel);
    return 0;
}
