/*
 * Stacks tag buttons in columns within the window's height, followed by one add button, paints
 * them and reports clicks to a callback. SetTags replaces the buttons and leaves them unplaced;
 * Layout then sets the rectangles that painting, hit testing and the total width rely on. Layout
 * can also report a changed total width through a second callback.
 */
#include "toolbox/window/CToolboxTagBar.h"

#include "base/COptions.h"
#include "components/gui/draw/CGraphicsQualityScope.h"
#include "components/gui/draw/DrawGeometry.h"
#include "platform/gdiplus/Brush.h"

#include <algorithm>
#include <cmath>

using namespace Gdiplus;

namespace {

constexpr ARGB kBackground = 0xFFD8D8D8;
constexpr float kLeft = 2;
constexpr float kColumnGap = 2;

} // namespace

CToolboxTagBar::CToolboxTagBar() = default;

const MessageMap* CToolboxTagBar::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        OnMessage<CToolboxTagBar, &CToolboxTagBar::OnLButtonDown>(WM_LBUTTONDOWN),
    };
    static const MessageMap map{CPaddedWnd::GetMessageMap(), entries, std::size(entries)};
    return &map;
}

LRESULT CToolboxTagBar::OnLButtonDown(WPARAM, LPARAM point)
{
    const PointF at(float(GET_X_LPARAM(point)), float(GET_Y_LPARAM(point)));
    CToolboxTagButton* hit = m_addButton.IsVisible() && m_addButton.GetRect().Contains(at) ? &m_addButton : nullptr;
    for (const auto& button : m_buttons)
        if (!hit && button->IsVisible() && button->GetRect().Contains(at))
            hit = button.get();
    if (hit && m_clicked)
        m_clicked(hit);
    return 0;
}

std::vector<CString> CToolboxTagBar::CheckedTags() const
{
    std::vector<CString> tags;
    for (const auto& button : m_buttons)
        if (button->IsChecked() && !button->IsSeparator())
            tags.push_back(button->GetCaption());
    return tags;
}

void CToolboxTagBar::SetTags(const std::vector<CString>& captions)
{
    // Both may point at buttons in m_buttons, so they are cleared before those buttons are
    // destroyed.
    m_hot = nullptr;
    m_activeButton = nullptr;
    m_buttons.clear();
    for (const CString& caption : captions)
        m_buttons.push_back(std::make_unique<CToolboxTagButton>(caption));
}

float CToolboxTagBar::RowHeight() const
{
    const float n = float(m_buttons.size() + 2);
    const float height = float(ClientHeight());
    if (height <= 0)
        return 16;
    // Finds how many columns 16-pixel rows would need, then stretches the rows to fill the height.
    // 28 buttons give n = 30; at height 200 that is 480 / 200, rounded up to 3 columns, so 10 rows
    // of 20 pixels. n is at least 2, so columns cannot be 0.
    const float columns = std::ceil(16 * n / height);
    const float rows = std::ceil(n / columns);
    return std::clamp(std::trunc(height / rows), 16.0f, 30.0f);
}

void CToolboxTagBar::Layout(bool notify, bool force)
{
    if (!IsWindow() || !GetOptions().showTagBar || m_buttons.empty())
        return;
    // Taken before the buttons move, for the comparison that decides the notification.
    const float widthBefore = TotalWidth();
    const float rowHeight = RowHeight();
    const float available = float(ClientHeight()) - rowHeight;
    float left = kLeft, top = 0;
    auto place = [&](CToolboxTagButton& button) {
        const float height = button.IsSeparator() && &button != m_activeButton ? kSeparatorHeight : rowHeight;
        button.SetRect(RectF(left, top, m_columnWidth, height));
        top += height;
        // Starts a new column when another full row would not fit: with height 200 and rows of 20,
        // ten buttons bring top to 200, past the 180 available.
        if (top > available) {
            top = 0;
            left += m_columnWidth + kColumnGap;
        }
    };
    for (const auto& button : m_buttons)
        place(*button);
    place(m_addButton);
    if (notify && (force || TotalWidth() != widthBefore) && m_widthChanged)
        m_widthChanged();
}

RectF CToolboxTagBar::BoundingRect() const
{
    // The empty rectangle makes TotalWidth 0 while the tag bar is switched off.
    if (!GetOptions().showTagBar)
        return RectF();
    RectF bounds = m_addButton.GetRect();
    for (const auto& button : m_buttons)
        bounds = UnionRectF(bounds, button->GetRect());
    return bounds;
}

float CToolboxTagBar::TotalWidth() const
{
    const RectF bounds = BoundingRect();
    return bounds.X + bounds.Width;
}

void CToolboxTagBar::DeselectAll()
{
    for (const auto& button : m_buttons) {
        button->SetChecked(false);
        button->SetHover(false);
    }
    Repaint();
}

void CToolboxTagBar::Paint(Graphics* graphics)
{
    SolidBrush background{Color(kBackground)};
    graphics->FillRectangle(&background, 0.0f, 0.0f, float(ClientWidth()), float(ClientHeight()));
    CGraphicsQualityScope quality(graphics, true);
    for (const auto& button : m_buttons)
        if (button.get() != m_hot)
            button->DrawIfVisible(graphics, 1, PointF(0, 0));
    // Drawn after the other tag buttons, so that it lies over any neighbour it overlaps.
    if (m_hot)
        m_hot->DrawIfVisible(graphics, 1, PointF(0, 0));
    m_addButton.DrawIfVisible(graphics, 1, PointF(0, 0));
}
