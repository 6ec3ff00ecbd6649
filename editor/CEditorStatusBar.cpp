/*
 * Draws the editor's zoom slider and progress text and passes status texts on to the top-level
 * frame. The bar and its modifier point at each other, and Attach and the destructor undo both
 * sides of that link. Layout computes the item rectangles that Paint uses, so it has to run after
 * a change of size or of the items shown. The setters store a value and request a repaint if the
 * window exists.
 */
#include "editor/CEditorStatusBar.h"

#include "components/gui/draw/UiFonts.h"
#include "editor/CSchematicModifier.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/PaintScope.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

using Gdiplus::Color;
using Gdiplus::RectF;

namespace {

constexpr Gdiplus::ARGB kBackground = 0xFFF0F0F0;
constexpr Gdiplus::ARGB kTrack = 0xFFB4B4B4;
constexpr Gdiplus::ARGB kThumb = 0xFF6496DC;
constexpr Gdiplus::ARGB kText = 0xFF404040;
constexpr float kThumbWidth = 6;

} // namespace

CEditorStatusBar::~CEditorStatusBar()
{
    CSchematicModifier* modifier = m_pModifier;
    // Cleared before the modifier is told, so a call back to Attach(nullptr) finds nothing
    // attached and returns at once.
    m_pModifier = nullptr;
    if (modifier)
        modifier->AttachStatusBar(nullptr);
}

void CEditorStatusBar::Attach(CSchematicModifier* modifier)
{
    if (modifier == m_pModifier)
        return;
    CSchematicModifier* old = m_pModifier;
    m_pModifier = nullptr;
    if (old)
        old->AttachStatusBar(nullptr);
    m_pModifier = modifier;
    if (modifier) {
        modifier->AttachStatusBar(this);
        // Only a bar that was detached earlier needs this repaint; a direct change from one
        // modifier to another skips it.
        if (m_bDetached) {
            m_bDetached = false;
            if (IsWindow())
                InvalidateRect(nullptr, TRUE);
        }
        return;
    }
    // With no modifier left, the frame gets two empty texts and the progress shows as \"---\".
    NotifyStatusTexts(CString(), CString());
    SetProgress(-1);
    m_bDetached = true;
    Layout();
    if (IsWindow())
        InvalidateRect(nullptr, TRUE);
}

void CEditorStatusBar::Layout()
{
    const RECT client = GetClientRect();
    // No top item: the rest starts one pixel lower and is two shorter, indented by 10.
    RectF rest(float(client.left) + kGap, float(client.top) + 1, float(client.right - client.left) - 2 * kGap,
               float(client.bottom - client.top) - 2);
    // Items are placed from the right edge inwards, and a hidden one takes no room. A client area
    // 300 wide leaves 10 to 290, and the main item gets what remains, never less than zero width.
    float right = rest.GetRight();
    if (m_progress.shown) {
        m_progress.rect = RectF(right - kProgressWidth, rest.Y, kProgressWidth, rest.Height);
        right -= kProgressWidth + kGap;
    }
    if (m_zoom.shown) {
        m_zoom.rect = RectF(right - kSliderWidth, rest.Y + (rest.Height - kSliderHeight) / 2, kSliderWidth, kSliderHeight);
        right -= kSliderWidth + kGap;
    }
    m_main.rect = RectF(rest.X, rest.Y, std::max(0.0f, right - rest.X), rest.Height);
}

// Maps zoom 1 to 200 onto 0 to 1 logarithmically, giving low zooms more of the track: 1 gives 0,
// 10 about 0.37, 50 about 0.70 and 200 gives 1. Zooms outside are clamped, and one whose logarithm
// is not finite gives 0.
float CEditorStatusBar::SliderPositionFor(float zoom)
{
    const float position = std::log(1.0f + 99.0f * (zoom - 1.0f) / 199.0f) / std::log(100.0f);
    return std::isfinite(position) ? std::clamp(position, 0.0f, 1.0f) : 0.0f;
}

void CEditorStatusBar::ShowZoom(float zoom)
{
    m_sliderPosition = SliderPositionFor(zoom);
    if (IsWindow())
        InvalidateRect(nullptr, TRUE);
}

void CEditorStatusBar::SetProgress(float fraction)
{
    m_progressFraction = fraction;
    if (IsWindow())
        InvalidateRect(nullptr, TRUE);
}

CString CEditorStatusBar::GetProgressText() const
{
    // Any negative fraction means there is no progress to show. Others are not capped: 0.256 gives
    // \"25.6%\" and 1.5 gives \"150.0%\".
    if (m_progressFraction < 0)
        return CString("---");
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", double(m_progressFraction) * 100.0);
    return CString(text);
}

void CEditorStatusBar::NotifyStatusTexts(const CString& first, const CString& second)
{
    CFrameWnd* frame = GetTopLevelFrame();
    if (!frame || !frame->IsWindow() || !IsWindow())
        return;
    StatusTextsRecord record{{Native(), 0, kStatusTextsCode}, first, second};
    // SendMessage returns only after the frame has handled the message, so the record can live on
    // this stack. A handler that needs the texts later must copy them.
    frame->SendMessage(WM_NOTIFY, kStatusTextsNotify, reinterpret_cast<LPARAM>(&record));
}

void CEditorStatusBar::Paint()
{
    CPaintScope paint(*this, true);
    Gdiplus::Graphics* g = paint.Graphics();
    if (!g)
        return;
    const RECT client = GetClientRect();
    Gdiplus::SolidBrush background{Color(kBackground)};
    g->FillRectangle(&background, 0.0f, 0.0f, float(client.right), float(client.bottom));
    if (m_zoom.shown) {
        const RectF& r = m_zoom.rect;
        Gdiplus::Pen track{Color(kTrack), 1.0f};
        const float y = r.Y + r.Height / 2;
        g->DrawLine(&track, r.X, y, r.GetRight(), y);
        Gdiplus::SolidBrush thumb{Color(kThumb)};
        // The thumb's own width is taken off its travel, so at position 1 it ends at the track's
        // right end. On a track 100 wide, position 0.5 puts its left edge 47 in.
        const float x = r.X + (r.Width - kThumbWidth) * m_sliderPosition;
        g->FillRectangle(&thumb, x, r.Y, kThumbWidth, r.Height);
    }
    if (m_progress.shown) {
        std::unique_ptr<Gdiplus::Font> font(CreateUiFont(20, 9));
        Gdiplus::StringFormat format;
        format.SetAlignment(Gdiplus::StringAlignmentFar);
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        Gdiplus::SolidBrush ink{Color(kText)};
        g->DrawString(GetProgressText(), font.get(), m_progress.rect, &format, &ink);
    }
}

LRESULT CEditorStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_SIZE:
        // The rectangles are renewed first, then the base class gets the message too; WM_PAINT, in
        // contrast, is finished here.
        Layout();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
