/*
 * Holds the schematic window's message table and its handlers for creation, timers, focus, menus
 * and notifications. Creation starts the timers that run the engine's scheduler tick and serve its
 * UI requests; each tick fetches the engine afresh and copes with there being none. Menu commands
 * take a detour: ShowContextMenu leaves its handler in m_menuHandler, and WindowProc passes the
 * command to it. Embedded editors report through WM_NOTIFY, where the id decides how OnNotify
 * reads the record.
 */
#include "view/CSchematicWnd.h"

#include "base/RunMode.h"
#include "codegen/asm/run/AsmFaultFilter.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/EngineSeams.h"
#include "engine/protocol/EditNotifyRecord.h"
#include "platform/mfc/CMutex.h"
#include "platform/win/KeyState.h"
#include "platform/window/CMenu.h"
#include "platform/window/PaintScope.h"
#include "platform/window/WindowLayer.h"
#include "view/CInPanelEditWnd.h"
#include "view/CSchematicDropTarget.h"
#include "view/SchematicWindowServices.h"

#include <algorithm>
#include <cmath>

CSchematicWnd::CSchematicWnd() { InstallSchematicWindowServices(); }

const MessageMap* CSchematicWnd::GetMessageMap() const
{
    // Static because the returned pointer must outlive the call; built at the first call and then
    // shared by the windows of this class.
    static const MessageMapEntry entries[] = {
        OnMessage<CSchematicWnd, &CSchematicWnd::OnCreate>(WM_CREATE),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnDestroy>(WM_DESTROY),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnTimer>(WM_TIMER),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnEraseBkgnd>(WM_ERASEBKGND),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnPaint>(WM_PAINT),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnSize>(WM_SIZE),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnSetFocus>(WM_SETFOCUS),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnKeyDown>(WM_KEYDOWN),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnKeyUp>(WM_KEYUP),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnMouseMove>(WM_MOUSEMOVE),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnMouseLeave>(WM_MOUSELEAVE),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnCaptureChanged>(WM_CAPTURECHANGED),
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
        OnMessage<CSchematicWnd, &CSchematicWnd::OnCloseCodeEditor>(kCloseCodeEditorMessage),
        // Lifetime and view.
        OnMessage<CSchematicWnd, &CSchematicWnd::OnMButtonDown>(WM_MBUTTONDOWN),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnHScroll>(WM_HSCROLL),
        OnMessage<CSchematicWnd, &CSchematicWnd::OnVScroll>(WM_VSCROLL),
        // Keys and commands.
        OnMessage<CSchematicWnd, &CSchematicWnd::OnCommand>(WM_COMMAND),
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
    // Only run mode 0 watches for recorded faults this way.
    if (GetRunMode() == 0 && !m_crashReportTimer)
        m_crashReportTimer = SetTimer(kCrashReportTimer, 100);
    StartRefreshTimer();
    // The period is in milliseconds: 20 gives at most 50 ticks a second, against 100 for the
    // engine tick's 10.
    m_animationTimer = SetTimer(kAnimationTimer, 20);
    RegisterDropTarget();
    m_toolTip.OnOwnerCreated();
    return 0;
}

LRESULT CSchematicWnd::OnDestroy(WPARAM, LPARAM)
{
    m_toolTip.DestroyTipWindow();
    // A running code edit is finished; in the plug-ins the engine and its components may be
    // gone already, so they hear nothing more.
    if (m_codeEditor && (GetRunMode() == kRunModeVst2 || GetRunMode() == kRunModeVst3))
        m_codeEditor->ForgetComponent();
    // Closing finishes a running edit, so this has to follow ForgetComponent, or the edit would
    // still be reported to a component that may be gone.
    CloseCodeEditor();
    return Default();
}

void CSchematicWnd::ShowHoverTip(const CString& text, const RECT& r) { m_toolTip.ShowText(text, r); }

void CSchematicWnd::HideHoverTip() { m_toolTip.Hide(); }

void CSchematicWnd::StartRefreshTimer()
{
    // A nonzero id means the timer runs, so a second start changes nothing.
    if (!m_engineTickTimer)
        m_engineTickTimer = SetTimer(kEngineTickTimer, 10);
}

void CSchematicWnd::StopRefreshTimer()
{
    if (m_engineTickTimer)
        KillTimer(kEngineTickTimer);
    // Cleared so that StartRefreshTimer can start the timer again.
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
        AnimateHover();
        if (engine && engine->GetRegistry())
            engine->GetRegistry()->ServiceUiRequests();
        break;
    case kFlashTimer:
        // Window timers repeat until killed; this makes the flash end just once.
        KillTimer(kFlashTimer);
        m_modifier.EndFlash();
        break;
    case kCrashReportTimer:
        // Stopped during the engine's work and set again after it, so the next check comes 100 ms
        // after this one is done and can't fall into the middle of it.
        KillTimer(kCrashReportTimer);
        if (engine && IsAsmFaultRecorded())
            engine->OnTimer();
        m_crashReportTimer = SetTimer(kCrashReportTimer, 100);
        break;
    case kRecoveryTimer:
        OnRecoveryTimer();
        break;
    case kAutoLinkDelayTimer:
    case kAutoLinkFlashTimer:
    case kAutoLinkMakeTimer:
        OnAutoLinkTimer(id);
        break;
    default:
        break;
    }
    return Default();
}

// m_focusReturn is filled only while it is empty, so a later arrival does not replace the window
// remembered first.
LRESULT CSchematicWnd::OnSetFocus(WPARAM previous, LPARAM)
{
    // In the plug-ins the window never keeps the keyboard focus: keys belong to the host.
    if (!m_focusReturn && GetRunMode() >= 2)
        m_focusReturn = reinterpret_cast<CWnd*>(previous);
    // On false the rest is skipped: no change of audio device, no toolbox repaint and no handing
    // back of the focus.
    if (!TakeEditorFocus(reinterpret_cast<CWnd*>(previous)))
        return Default();
    // The audio devices follow the engine whose window has the focus; the hosts' own
    // run modes never drive them.
    const int mode = GetRunMode();
    CSynth* engine = GetEngine();
    if (mode != kRunModeFLStudio && mode != kRunModeFLStudioAlt && engine && !engine->IsClosing()) {
        DSoundSetActiveSynth(engine);
        AsioSetActiveSynth(engine);
    }
    RepaintToolboxPane();
    // The remembered window may have been destroyed since, hence the IsWindow check before the
    // focus goes back to it.
    if (m_focusReturn && m_modifier.IsRuntimePanelMode() && GetRunMode() != 1 && m_focusReturn->IsWindow()) {
        m_buffersStale = true;
        m_focusReturn->SetFocus();
    }
    return Default();
}

LRESULT CSchematicWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COMMAND || !m_menuHandler)
        return CWnd::WindowProc(message, wParam, lParam);
    // Copied before the window's own processing, so the handler called below is the one that
    // waited when the command arrived.
    ITrackPopupMenu* handler = m_menuHandler;
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    // Cleared before the handler runs, so a context menu opened from within it can leave a handler
    // of its own.
    m_menuHandler = nullptr;
    // The menu's command ids start at 64000: id 64003 reaches the handler as 3.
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
    // The native handle is taken now because no member may be read after the menu if the window
    // has gone; the lookup below needs only this handle and compares the pointer.
    const NativeWindow native = Native();
    const BOOL chosen = popup->TrackPopupMenu(TPM_RIGHTBUTTON, clientPoint.x, clientPoint.y, this);
    // Work run while the menu was up (a host closing the editor) may have destroyed this
    // window: only its registration is looked at then.
    WindowLayer* layer = WindowLayer::Existing();
    if (!layer || layer->Dispatcher().FromNative(native) != this)
        return false;
    m_menuShown = true;
    // The command reached the handler before TrackPopupMenu returned; a cancelled menu
    // leaves no handler waiting for some later, unrelated command.
    m_menuHandler = nullptr;
    return chosen == 1;
}

BOOL CSchematicWnd::PreTranslateMessage(MSG* msg)
{
    // The tooltip sees each message first, including those that the checks below use up.
    m_toolTip.RelayMouseMessage(*msg);
    if ((msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSKEYUP) && msg->wParam == WPARAM(VK_F10)) {
        // Windows sends F10 as a system key. Each plain key message lies 4 below its system twin
        // (0x0104 becomes 0x0100, WM_KEYDOWN), so F10 reaches the ordinary key handlers, and
        // returning TRUE stops the original message.
        SendMessage(msg->message - 4, msg->wParam, msg->lParam);
        return TRUE;
    }
    // With the edit flag on, Alt by itself is used up here, so default processing does not turn it
    // into menu activation.
    if ((msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSKEYUP) && msg->wParam == WPARAM(VK_MENU) &&
        m_editFlag)
        return TRUE;
    return CWnd::PreTranslateMessage(msg);
}

std::unique_ptr<IInPanelEditWindow> CSchematicWnd::CreateInPanelEdit(const InPanelEditRequest& request,
                                                                     IInPanelEditEvents* events)
{
    // Nothing shows yet: the control appears when the caller, who owns the object, calls Create.
    // It refers to this window, which must outlive it.
    return std::make_unique<CInPanelEditWnd>(*this, request, events);
}

LRESULT CSchematicWnd::OnNotify(WPARAM id, LPARAM header)
{
    // The id alone vouches for the type behind the header, so a sender must pair the two
    // correctly. A commit with a null header falls through to default processing.
    if (id == kCodeCommitNotify && header) {
        OnCodeCommit(*reinterpret_cast<const CodeNotifyRecord*>(header));
        return 1;
    }
    // This request carries no record, so the header is not looked at.
    if (id == kRebuildBuffersNotify) {
        RecreateBuffers();
        return 1;
    }
    if (id == kEditCommitNotify && header) {
        OnEditCommit(*reinterpret_cast<const EditNotifyRecord*>(header));
        m_modifier.RefreshPathBar(false);
        return 1;
    }
    return Default();
}
