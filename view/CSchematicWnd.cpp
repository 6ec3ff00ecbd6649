#include "view/CSchematicWnd.h"

#include "base/RunMode.h"
#include "codegen/asm/run/AsmFaultFilter.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/EngineSeams.h"
#include "platform/mfc/CMutex.h"
#include "platform/win/KeyState.h"
#include "platform/window/CMenu.h"
#include "platform/window/PaintScope.h"
#include "platform/window/WindowLayer.h"
#include "view/CInPanelEditWnd.h"
#include "view/SchematicWindowServices.h"

#include <algorithm>
#include <cmath>

namespace {

bool PluginRunMode()
{
    const int mode = GetRunMode();
    return mode >= 1 && mode <= 3;
}

Gdiplus::RectF ToRectF(const RECT& r)
{
    return Gdiplus::RectF(float(r.left), float(r.top), float(r.Width()), float(r.Height()));
}

LONG RoundAway(float v) { return LONG(std::round(v)); }

} // namespace

CSchematicWnd::CSchematicWnd() { InstallSchematicWindowServices(); }

CSchematicWnd::~CSchematicWnd()
{
    // In the plug-in run modes the engine may be gone before its window: touch nothing of it.
    if (!PluginRunMode()) {
        StopRefreshTimer();
        if (CSynth* engine = GetEngine(); engine && engine->GetView() == this)
            engine->SetView(nullptr);
    }
    DestroyWindow();
}

const MessageMap* CSchematicWnd::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        OnMessage<CSchematicWnd, &CSchematicWnd::OnCreate>(WM_CREATE),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnTimer>(WM_TIMER),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnEraseBkgnd>(WM_ERASEBKGND),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnPaint>(WM_PAINT),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnSetFocus>(WM_SETFOCUS),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnKeyDown>(WM_KEYDOWN),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnKeyUp>(WM_KEYUP),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnMouseMove>(WM_MOUSEMOVE),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnMouseLeave>(WM_MOUSELEAVE),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnMouseWheel>(WM_MOUSEWHEEL),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnLButtonDown>(WM_LBUTTONDOWN),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnLButtonUp>(WM_LBUTTONUP),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnLButtonDblClk>(WM_LBUTTONDBLCLK),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnRButtonDown>(WM_RBUTTONDOWN),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnRButtonUp>(WM_RBUTTONUP),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnRButtonDblClk>(WM_RBUTTONDBLCLK),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnKillFocus>(WM_KILLFOCUS),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnSetCursor>(WM_SETCURSOR),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnNotify>(WM_NOTIFY),
    };
    static const MessageMap map{BaseMessageMap(), entries, std::size(entries)};
    return &map;
}

LRESULT CSchematicWnd::OnCreate(WPARAM, LPARAM)
{
    // In the plug-ins the host keeps the keyboard focus of the server: keys reach the
    // window while the pointer is over it, and focus changes stay among our windows.
    if (GetRunMode() == kRunModeVst2 || GetRunMode() == kRunModeVst3)
        if (WindowLayer* layer = WindowLayer::Existing())
            layer->Dispatcher().SetTakesInputFocus(false);
    if (GetRunMode() == 0 && !m_crashReportTimer)
        m_crashReportTimer = SetTimer(kCrashReportTimer, 100);
    StartRefreshTimer();
    m_animationTimer = SetTimer(kAnimationTimer, 20);
    return 0;
}

void CSchematicWnd::StartRefreshTimer()
{
    if (!m_engineTickTimer)
        m_engineTickTimer = SetTimer(kEngineTickTimer, 10);
}

void CSchematicWnd::StopRefreshTimer()
{
    if (m_engineTickTimer)
        KillTimer(kEngineTickTimer);
    m_engineTickTimer = 0;
}

LRESULT CSchematicWnd::OnTimer(WPARAM id, LPARAM)
{
    CSynth* engine = GetEngine();
    switch (id) {
    case kEngineTickTimer:
        if (engine && engine->GetScheduler())
            engine->GetScheduler()->RunWindowTick();
        break;
    case kAnimationTimer:
        if (engine && engine->GetRegistry())
            engine->GetRegistry()->ServiceUiRequests();
        break;
    case kCrashReportTimer:
        KillTimer(kCrashReportTimer);
        if (engine && IsAsmFaultRecorded())
            engine->OnTimer();
        m_crashReportTimer = SetTimer(kCrashReportTimer, 100);
        break;
    default:
        break;
    }
    return Default();
}

LRESULT CSchematicWnd::OnSetFocus(WPARAM previous, LPARAM)
{
    // In the plug-ins the window never keeps the keyboard focus: keys belong to the host.
    if (!m_focusReturn && GetRunMode() >= 2)
        m_focusReturn = reinterpret_cast<CWnd*>(previous);
    StartRefreshTimer();
    // The audio devices follow the engine whose window has the focus; the hosts' own
    // run modes never drive them.
    const int mode = GetRunMode();
    CSynth* engine = GetEngine();
    if (mode != kRunModeFLStudio && mode != kRunModeFLStudioAlt && engine && !engine->IsClosing()) {
        DSoundSetActiveSynth(engine);
        AsioSetActiveSynth(engine);
    }
    if (m_focusReturn && m_modifier.IsRuntimePanelMode() && GetRunMode() != 1 && m_focusReturn->IsWindow()) {
        m_buffersStale = true;
        m_focusReturn->SetFocus();
    }
    return Default();
}

LRESULT CSchematicWnd::OnKeyDown(WPARAM vk, LPARAM data)
{
    CSynth* engine = GetEngine();
    // A run-time view takes the focus back on Escape (the plug-ins' owners do nothing
    // more); the editing keys come with editing.
    if (!m_editFlag && vk == WPARAM(VK_ESCAPE) && engine)
        SetFocus();
    PassKeyToEngine(vk, data, true);
    return Default();
}

LRESULT CSchematicWnd::OnKeyUp(WPARAM vk, LPARAM data)
{
    PassKeyToEngine(vk, data, false);
    return Default();
}

void CSchematicWnd::PassKeyToEngine(WPARAM vk, LPARAM data, bool down)
{
    CSynth* engine = GetEngine();
    if (!engine)
        return;
    const unsigned repeat = unsigned(data & 0xFFFF);
    const unsigned flags = unsigned((data >> 16) & 0xFFFF);
    CSingleLock gui(&engine->GetGuiMutex(), TRUE);
    if (down)
        engine->OnKeyDown(unsigned(vk), repeat, flags);
    else
        engine->OnKeyUp(unsigned(vk), repeat, flags);
}

LRESULT CSchematicWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COMMAND || !m_menuHandler)
        return CWnd::WindowProc(message, wParam, lParam);
    ITrackPopupMenu* handler = m_menuHandler;
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    m_menuHandler = nullptr;
    handler->OnPopupMenuCommand(int(wParam) - 64000);
    return result;
}

bool CSchematicWnd::ShowContextMenu(ITrackPopupMenu* handler, POINT clientPoint, CMenu* popup)
{
    if (!popup || !IsWindow())
        return false;
    m_menuHandler = handler;
    ReleaseCapture();
    ClientToScreen(&clientPoint);
    const BOOL chosen = popup->TrackPopupMenu(TPM_RIGHTBUTTON, clientPoint.x, clientPoint.y, this);
    m_menuShown = true;
    // The command reached the handler before TrackPopupMenu returned; a cancelled menu
    // leaves no handler waiting for some later, unrelated command.
    m_menuHandler = nullptr;
    return chosen == 1;
}

BOOL CSchematicWnd::PreTranslateMessage(MSG* msg)
{
    if ((msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSKEYUP) && msg->wParam == WPARAM(VK_F10)) {
        SendMessage(msg->message - 4, msg->wParam, msg->lParam);
        return TRUE;
    }
    if ((msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSKEYUP) && msg->wParam == WPARAM(VK_MENU) &&
        m_editFlag)
        return TRUE;
    return CWnd::PreTranslateMessage(msg);
}

std::unique_ptr<IInPanelEditWindow> CSchematicWnd::CreateInPanelEdit(const InPanelEditRequest& request,
                                                                     IInPanelEditEvents* events)
{
    return std::make_unique<CInPanelEditWnd>(*this, request, events);
}

LRESULT CSchematicWnd::OnNotify(WPARAM id, LPARAM)
{
    // The commits of edit components (100) and code editors (101) come with those editors.
    if (id == kRebuildBuffersNotify) {
        RecreateBuffers();
        return 1;
    }
    return Default();
}

void CSchematicWnd::PaintTo(Gdiplus::Graphics* graphics, const RECT* r)
{
    if (!graphics)
        return;
    const RECT area = r ? *r : GetClientRect();
    graphics->SetClip(ToRectF(area));
    m_modifier.PaintView(graphics, ToRectF(area), false);
    DrawOverlay(*graphics);
    graphics->ResetClip();
}

LRESULT CSchematicWnd::OnPaint(WPARAM, LPARAM)
{
    // In the editor a drag or a panel press paints what it changes itself: the paint waits
    // for its end, unless a click activated the window or it lost the focus meanwhile.
    const bool dragging = Live(m_pressed) || (m_dragMode >= 3 && m_dragMode <= 12);
    if (!m_clickActivation && !m_modifier.IsRuntimePanelMode() && dragging)
        return 0;
    m_clickActivation = false;
    // Every paint copies the whole client area: the update rectangle only says a paint is due.
    CPaintScope paint(*this, true);
    if (CSynth* engine = GetEngine()) {
        CSingleLock gui(&engine->GetGuiMutex(), TRUE);
        PaintTo(paint.Graphics(), nullptr);
    } else {
        PaintTo(paint.Graphics(), nullptr);
    }
    m_buffersStale = false;
    StartRefreshTimer();
    return 0;
}

void CSchematicWnd::Redraw()
{
    CSynth* engine = GetEngine();
    if (!engine || !IsWindow())
        return;
    CSingleLock gui(&engine->GetGuiMutex(), TRUE);
    CClientGraphics client(*this);
    PaintTo(client.Graphics(), nullptr);
}

void CSchematicWnd::RedrawArea(const RECT& area)
{
    CSynth* engine = GetEngine();
    if (!engine || !IsWindow() || area.right == area.left || area.bottom == area.top)
        return;
    const RECT r{std::min(area.left, area.right), std::min(area.top, area.bottom), std::max(area.left, area.right),
                 std::max(area.top, area.bottom)};
    CSingleLock gui(&engine->GetGuiMutex(), TRUE);
    CClientGraphics client(*this, r);
    PaintTo(client.Graphics(), &r);
}

RECT CSchematicWnd::ComponentRect(CInst* component) const
{
    Gdiplus::RectF scaled;
    const float z = m_modifier.GetCurrentZoom();
    component->GetBoundingRect(&scaled, z);
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    const float x = scaled.X - z / 4 - o.X, y = scaled.Y - z / 4 - o.Y;
    const float w = scaled.Width + z, h = scaled.Height + z / 2;
    return {RoundAway(x), RoundAway(y), RoundAway(x) + RoundAway(w), RoundAway(y) + RoundAway(h)};
}

void CSchematicWnd::RedrawInstance(CInst* component)
{
    if (!component || !IsWindow())
        return;
    PaintComponentArea(component, IntersectionOf(ComponentRect(component), GetClientRect()));
}

void CSchematicWnd::PaintComponentArea(CInst* component, const RECT& r)
{
    if (r.IsEmpty())
        return;
    CClientGraphics client(*this, r);
    if (Gdiplus::Graphics* g = client.Graphics()) {
        g->SetClip(ToRectF(r));
        m_modifier.RepaintComponent(g, ToRectF(r), component);
        DrawOverlay(*g);
    }
    m_buffersStale = true;
}

void CSchematicWnd::RedrawInstanceArea(CInst* component, const RECT& area)
{
    if (!component || !IsWindow())
        return;
    const LONG m = std::max(LONG(1), LONG(m_modifier.GetCurrentZoom() * 0.125f));
    const RECT grown{area.left - m, area.top - m, area.right + m, area.bottom + m};
    PaintComponentArea(component, IntersectionOf(IntersectionOf(grown, ComponentRect(component)), GetClientRect()));
}
