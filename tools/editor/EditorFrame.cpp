/*
 * Hosts the schematic window and turns what it reports into log lines. Open builds the frame, the
 * view and optionally two bars, and connects them to the engine only once the windows exist; Close
 * undoes this in an order that detaches users before what they use goes away. Status texts arrive
 * as a notification in WindowProc and tooltips through an override on the view.
 */
#include "tools/editor/EditorFrame.h"

#include "engine/synth/CSynth.h"
#include "tools/editor/EditorLog.h"
#include "view/SchematicStatusRecord.h"

#include <algorithm>
#include <string>

void EditorSchematicWnd::ShowHoverTip(const CString& text, const RECT& r)
{
    // The log holds left, top, width and height: a rectangle from 10,20 to 110,50 is written as
    // 10,20,100,30.
    m_log.Line("tip " + EditorLog::Quote(text.GetString()) + " " + std::to_string(r.left) + "," +
               std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top));
}

LRESULT EditorFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // lParam is read as a record only when the message, the sender's id and a non-null pointer
    // agree; the code inside is then checked before the texts are used. Everything else goes to
    // the base class.
    if (message == WM_NOTIFY && wParam == kStatusTextsNotify && lParam) {
        const auto* record = reinterpret_cast<const SchematicStatusRecord*>(lParam);
        if (record->header.code == kStatusTextsCode) {
            ShowStatus(record->title, record->hint);
            return 1;
        }
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

// Every hover sends the texts again; the log shows the first and then each change.
void EditorFrame::ShowStatus(const CString& title, const CString& hint)
{
    // m_status is empty until the first texts arrive, so the first pair is logged even when both
    // are blank.
    if (m_status && title == m_status->title && hint == m_status->hint)
        return;
    m_status = EditorStatusTexts{title, hint};
    m_log.Line("status " + EditorLog::Quote(title.GetString()) + " " + EditorLog::Quote(hint.GetString()));
}

EditorFrame::~EditorFrame()
{
    // Runs while the view and the bars, which are members, still exist.
    Close();
}

bool EditorFrame::Open(CSynth& synth, int width, int height, ISchematicRecoverySaver* saver, bool bars)
{
    const RECT client{0, 0, width, height};
    // At a height of 480 the view spans 60 to 456. The max keeps it one pixel high when the bars
    // need more than there is: a height of 50 gives 60 to 61.
    const RECT viewRect = bars ? RECT{0, kPathBarHeight, width, std::max(kPathBarHeight + 1, height - kStatusBarHeight)}
                               : client;
    // The window layer makes no managed top-level windows yet: the frame is a popup on the
    // screen's origin, which a desktop shows without decorations.
    if (!Create(WS_POPUP | WS_VISIBLE, client, nullptr))
        return false;
    ShowWindow(SW_SHOW);
    m_view.GetModifier().AttachSynth(&synth);
    m_view.SetRecoverySaver(saver);
    // The bars are tried only when the view exists. On failure Close removes whatever was made;
    // m_synth is still null, so the engine's view is left alone.
    if (!m_view.Create(WS_CHILD | WS_VISIBLE, viewRect, this, CS_DBLCLKS) || (bars && !OpenBars(width, height))) {
        Close();
        return false;
    }
    m_synth = &synth;
    synth.SetView(&m_view);
    m_view.SetFocus();
    // No action has run yet: the first recovery copy falls due a period after opening,
    // whatever the user does first.
    m_view.StartRecoveryTimer();
    return true;
}

bool EditorFrame::OpenBars(int width, int height)
{
    m_pathBar = std::make_unique<CModulePathBar>();
    m_statusBar = std::make_unique<CEditorStatusBar>();
    // Both bars must exist before either is attached to the modifier; a partial result is cleaned
    // up by Open through Close.
    if (!m_pathBar->Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, width, kPathBarHeight}, this) ||
        !m_statusBar->Create(WS_CHILD | WS_VISIBLE, RECT{0, height - kStatusBarHeight, width, height}, this))
        return false;
    m_pathBar->Attach(&m_view.GetModifier());
    m_statusBar->Attach(&m_view.GetModifier());
    return true;
}

// Every step tests its own object, so Close may run after a half-finished Open and again from the
// destructor.
void EditorFrame::Close()
{
    for (CWnd* bar : {static_cast<CWnd*>(m_pathBar.get()), static_cast<CWnd*>(m_statusBar.get())})
        if (bar && bar->IsWindow())
            bar->DestroyWindow();
    if (m_pathBar)
        m_pathBar->Attach(nullptr);
    if (m_statusBar)
        m_statusBar->Attach(nullptr);
    // The engine's view is cleared only if it is still this one, so another view set meanwhile
    // stays in place.
    if (m_synth && m_synth->GetView() == &m_view)
        m_synth->SetView(nullptr);
    m_synth = nullptr;
    // The child goes before its frame.
    if (m_view.IsWindow())
        m_view.DestroyWindow();
    if (IsWindow())
        DestroyWindow();
}
