#pragma once
// A borderless pop-up that shows a short text near the pointer once it has rested for a
// second over a hot rectangle of its owner window, and hides itself after a minute, at
// any click or wheel in the owner, or when the pointer moves. On X11 it is an
// override-redirect window raised above the rest that never takes the focus or a grab.
// UI thread only.
#include "platform/mfc/CString.h"
#include "platform/window/CWnd.h"

#include <vector>

class CToolTip : public CWnd {
public:
    static constexpr UINT_PTR kShowTimer = 1;
    static constexpr UINT_PTR kHideTimer = 2;
    static constexpr UINT_PTR kSpareTimer = 3;
    static constexpr UINT kShowDelayMs = 1000;
    static constexpr UINT kHideDelayMs = 60000;
    // Where the tip shows from the rest point.
    static constexpr LONG kOffsetX = 8;
    static constexpr LONG kOffsetY = 24;
    // The notification (WM_NOTIFY id) the owner hears before the tip shows.
    static constexpr WPARAM kShowingNotify = 999;

    // owner: the window the tip belongs to; its window is made on demand.
    explicit CToolTip(CWnd* owner) : m_creationOwner(owner) {}
    ~CToolTip() override;

    // From the owner's creation and destruction.
    void OnOwnerCreated();
    void DestroyTipWindow();
    BOOL Create(CWnd* owner);

    // The text (lines at "\n", empty ones dropped) for the hot rectangle, in the owner's
    // client coordinates; the delay starts when the pointer rests inside it.
    void ShowText(const CString& text, const RECT& hot);
    void ShowTextInRect(const CString& text, float x, float y, float width, float height);
    void SetText(const CString& text);
    void Activate();
    void Hide();
    // Every message of the owner's: moves run the check, clicks and the wheel hide.
    void RelayMouseMessage(const MSG& msg);

    // The tip's size for its lines; 0 x 0 without a window.
    RECT MeasureText() const;
    // The size for lines: the first bold when there are two or more.
    static RECT MeasureLines(const std::vector<CString>& lines);
    static std::vector<CString> SplitLines(const CString& text);

    bool IsActive() const { return m_active; }
    UINT_PTR RunningTimer() const { return m_timer; }
    const std::vector<CString>& Lines() const { return m_lines; }
    const RECT& HotRect() const { return m_hot; }

    const MessageMap* GetMessageMap() const override;

private:
    LRESULT OnTimer(WPARAM id, LPARAM);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnDestroy(WPARAM, LPARAM);
    void MouseMoveCheck();
    void EnsureWindow();
    void ShowNow();
    void StopTimer();

    bool m_active = false;
    UINT_PTR m_timer = 0;
    RECT m_hot;
    POINT m_rest;
    CWnd* m_owner = nullptr;
    std::vector<CString> m_lines;
    CWnd* m_creationOwner;
};
