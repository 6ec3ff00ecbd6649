/*
 * Takes a tip from waiting to shown to hidden, with m_active and m_timer as the shared state.
 * ShowText stores the text and hot rectangle and activates the tip; pointer moves relayed by the
 * owner then start the show timer while the pointer is inside. When that timer fires, ShowNow
 * sizes and places the window and starts the hide timer. Hiding also deactivates, so a new
 * ShowText or Activate must come before the next showing. The window is made on demand and is
 * kept, hidden, between showings.
 */
#include "components/gui/CToolTip.h"

#include "components/gui/draw/CGraphicsQualityScope.h"
#include "engine/protocol/TextMeasuringGraphics.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/window/PaintScope.h"
#include "platform/window/PointerServices.h"
#include "platform/window/WindowLayer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kFamily = "Tahoma";
constexpr float kFontPixels = 11.5f;
constexpr float kLineGap = 6;
constexpr Gdiplus::ARGB kFill = 0xFFF0F0F0, kOutline = 0xFF767676, kInk = 0xFF202020;

bool Bold(size_t line, size_t lines) { return line == 0 && lines >= 2; }

// The line's size with the layout width; the font is the tip's, bold when asked.
Gdiplus::RectF Measure(Gdiplus::Graphics& g, const CString& line, bool bold, float layoutWidth)
{
    Gdiplus::Font font(CString(kFamily), kFontPixels, bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular,
                       Gdiplus::UnitPixel);
    Gdiplus::RectF box;
    g.MeasureString(line, &font, Gdiplus::RectF(0, 0, layoutWidth, 100000), nullptr, &box);
    return box;
}

} // namespace

// The window has to go while the object is still a CToolTip; in a base destructor the virtual
// GetMessageMap would no longer reach OnDestroy.
CToolTip::~CToolTip() { DestroyTipWindow(); }

const MessageMap* CToolTip::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        OnMessage<CToolTip, &CToolTip::OnTimer>(WM_TIMER),
        OnMessage<CToolTip, &CToolTip::OnPaint>(WM_PAINT),
        OnMessage<CToolTip, &CToolTip::OnDestroy>(WM_DESTROY),
    };
    static const MessageMap map{BaseMessageMap(), entries, std::size(entries)};
    return &map;
}

std::vector<CString> CToolTip::SplitLines(const CString& text)
{
    std::vector<CString> lines;
    int start = 0;
    for (;;) {
        const int end = text.Find('\n', start);
        const CString piece = end < 0 ? text.Mid(start) : text.Mid(start, end - start);
        // "a\n\nb\n" gives just "a" and "b".
        if (!piece.IsEmpty())
            lines.push_back(piece);
        if (end < 0)
            return lines;
        start = end + 1;
    }
}

void CToolTip::OnOwnerCreated() { EnsureWindow(); }

void CToolTip::DestroyTipWindow()
{
    if (IsWindow())
        DestroyWindow();
    m_timer = 0;
    m_active = false;
}

BOOL CToolTip::Create(CWnd* owner)
{
    m_owner = owner;
    return CWnd::Create(WS_POPUP, RECT{0, 0, 0, 0}, owner);
}

void CToolTip::EnsureWindow()
{
    // Does nothing while the owner has no window, so callers may simply try again later.
    if (!IsWindow() && m_creationOwner && m_creationOwner->IsWindow())
        Create(m_creationOwner);
}

void CToolTip::ShowText(const CString& text, const RECT& hot)
{
    if (!m_creationOwner)
        return;
    if (!IsWindow()) {
        EnsureWindow();
        ShowWindow(SW_HIDE);
    }
    SetText(text);
    // The rectangle must be set before Activate, which checks the pointer against it straight
    // away. On a tip that is already active, Activate returns early and only the text and
    // rectangle change.
    m_hot = hot;
    Activate();
}

void CToolTip::ShowTextInRect(const CString& text, float x, float y, float width, float height)
{
    const LONG left = LONG(std::lround(x)), top = LONG(std::lround(y));
    ShowText(text, RECT{left, top, left + LONG(std::lround(width)), top + LONG(std::lround(height))});
}

void CToolTip::SetText(const CString& text)
{
    m_lines = SplitLines(text);
    if (m_active && IsWindow())
        InvalidateRect(nullptr);
}

void CToolTip::Activate()
{
    if (m_active)
        return;
    m_active = true;
    MouseMoveCheck();
}

void CToolTip::StopTimer()
{
    if (m_timer && IsWindow())
        KillTimer(m_timer);
    m_timer = 0;
}

void CToolTip::Hide()
{
    if (!m_active)
        return;
    StopTimer();
    ShowWindow(SW_HIDE);
    m_active = false;
}

void CToolTip::RelayMouseMessage(const MSG& msg)
{
    if (!IsWindow()) {
        EnsureWindow();
        ShowWindow(SW_HIDE);
    }
    switch (msg.message) {
    case WM_MOUSEMOVE:
        MouseMoveCheck();
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSEWHEEL:
        StopTimer();
        ShowWindow(SW_HIDE);
        m_active = false;
        break;
    default:
        break;
    }
}

void CToolTip::MouseMoveCheck()
{
    const POINT p = GetPointerPos();
    // While the tip waits, each move inside the hot rectangle sets the same timer again, so the
    // delay counts from the last move. The rectangle is in client coordinates, but m_rest keeps
    // the screen position, which ShowNow needs to place the window.
    if (m_active && !m_hot.IsEmpty() && m_timer != kHideTimer && m_owner && m_owner->IsWindow()) {
        POINT client = p;
        m_owner->ScreenToClient(&client);
        if (m_hot.Contains(client) && IsWindow()) {
            m_rest = p;
            m_timer = SetTimer(kShowTimer, kShowDelayMs);
        }
    }
    // A running hide timer means the tip is showing. A move message that reports an unchanged
    // position leaves it up.
    if (m_timer == kHideTimer && !(p == m_rest)) {
        StopTimer();
        ShowWindow(SW_HIDE);
        m_active = false;
    }
}

RECT CToolTip::MeasureLines(const std::vector<CString>& lines)
{
    TextMeasuringGraphics measuring;
    // In a tip of several lines the bold first line may run to 1000 pixels, and the others wrap at
    // the widest line so far or at 200, whichever is greater: after a heading 260 wide they wrap
    // at 260, after one of 80 at 200.
    const float capped = lines.size() >= 2 ? 200.0f : 1000.0f;
    float width = 0, height = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool bold = Bold(i, lines.size());
        const Gdiplus::RectF box =
            Measure(measuring.Graphics(), lines[i], bold, bold ? 1000.0f : std::max(width, capped));
        width = std::max(width, box.Width);
        height += box.Height + kLineGap;
    }
    // Two lines, each 14 high and at most 150.5 wide, give 168 by 48: int(156.5) + 12, and 2 * (14
    // + 6) + 8.
    return RECT{0, 0, LONG(int(width + 6) + 12), LONG(int(height) + 8)};
}

RECT CToolTip::MeasureText() const { return IsWindow() ? MeasureLines(m_lines) : RECT{}; }

void CToolTip::ShowNow()
{
    WindowLayer* layer = WindowLayer::Existing();
    // When the pointer is over another window the showing is dropped, but the tip stays active, so
    // the next move inside the hot rectangle starts a new delay.
    if (!m_active || !layer || !m_owner || !m_owner->IsWindow() ||
        layer->Dispatcher().PointerWindow() != m_owner->Native())
        return;
    const RECT size = MeasureText();
    // Keeps the right edge on the screen: with a right border at 1920, a width of 300 and a rest
    // point at 1800, x is 1620 instead of 1808.
    const LONG x = std::min(layer->Backend().ScreenRect().right - size.Width(), m_rest.x + kOffsetX);
    const LONG y = m_rest.y + kOffsetY;
    NMHDR header{Native(), 0, 1};
    m_owner->SendMessage(WM_NOTIFY, kShowingNotify, reinterpret_cast<LPARAM>(&header));
    // The owner's handler runs within SendMessage and may have destroyed the tip.
    if (!IsWindow())
        return;
    SetWindowPos(x, y, size.Width(), size.Height(), 0);
    layer->Backend().Raise(Native());
    ShowWindow(SW_SHOW);
    InvalidateRect(nullptr);
    m_timer = SetTimer(kHideTimer, kHideDelayMs);
}

LRESULT CToolTip::OnTimer(WPARAM id, LPARAM)
{
    switch (id) {
    case kShowTimer:
        // Timers repeat until killed, so each is killed on its first tick. m_timer is cleared
        // before ShowNow because ShowNow sets it to the hide timer.
        KillTimer(kShowTimer);
        m_timer = 0;
        ShowNow();
        break;
    case kHideTimer:
        KillTimer(kHideTimer);
        m_timer = 0;
        ShowWindow(SW_HIDE);
        m_active = false;
        // With an empty rectangle Activate alone cannot bring the tip back; it takes a ShowText
        // with a new one.
        m_hot = RECT{};
        break;
    case kSpareTimer:
        KillTimer(kSpareTimer);
        break;
    default:
        break;
    }
    return Default();
}

LRESULT CToolTip::OnPaint(WPARAM, LPARAM)
{
    CPaintScope paint(*this, true);
    Gdiplus::Graphics* g = paint.Graphics();
    if (!g || m_lines.empty())
        return 0;
    CGraphicsQualityScope quality(g, false);
    const RECT client = GetClientRect();
    const float w = float(client.Width()), h = float(client.Height());
    Gdiplus::SolidBrush fill{Gdiplus::Color(kFill)}, ink{Gdiplus::Color(kInk)};
    Gdiplus::Pen outline(Gdiplus::Color(kOutline), 1.0f);
    g->FillRectangle(&fill, 0.0f, 0.0f, w, h);
    // One less than the client size keeps the right and bottom edges of the outline inside the
    // window.
    g->DrawRectangle(&outline, 0.0f, 0.0f, w - 1, h - 1);
    float y = 6;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const bool bold = Bold(i, m_lines.size());
        Gdiplus::Font font(CString(kFamily), kFontPixels, bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular,
                           Gdiplus::UnitPixel);
        g->DrawString(m_lines[i], &font, Gdiplus::RectF(7, y, w - 12, h - 2), nullptr, &ink);
        y += Measure(*g, m_lines[i], bold, w).Height + kLineGap;
    }
    return 0;
}

LRESULT CToolTip::OnDestroy(WPARAM, LPARAM)
{
    StopTimer();
    // The spare timer is never recorded in m_timer, so StopTimer does not cover it.
    KillTimer(kSpareTimer);
    return Default();
}
