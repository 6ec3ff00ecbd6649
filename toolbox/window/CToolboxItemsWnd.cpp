/*
 * Shows toolbox items as a vertical list of rows and turns mouse, wheel, key and timer messages
 * into scrolling, selection, insertion and dragging. Layout stacks the rows in content coordinates
 * starting at 0; the scroll offset, zero or negative, is added when rows are drawn and taken off
 * when a pointer position is looked up. A scroll step also refreshes the scroll fraction, the
 * loaded module previews and the picture. The item pointers are borrowed, so an item still listed,
 * selected or pressed has to go through ForgetItem before it is deleted.
 */
#include "toolbox/window/CToolboxItemsWnd.h"

#include "components/gui/draw/CGOPanelItems.h"
#include "components/gui/draw/DrawText.h"
#include "components/gui/draw/UiFonts.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Image.h"
#include "toolbox/items/CGOToolboxItem.h"
#include "toolbox/lists/CToolbox.h"
#include "toolbox/modules/CModule.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Gdiplus;

namespace {

constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kScrollBarWidth = 10;
constexpr ARGB kBackground = 0xFFF5F5F5;
constexpr ARGB kEmptyText = 0x32000000;
constexpr ARGB kScrollThumb = 0x32000000;
constexpr float kSmallestStep = 0.00001f;
constexpr int kAnimationSteps = 10;
constexpr float kAnimateAbove = 10;

} // namespace

CToolboxItemsWnd::CToolboxItemsWnd(CToolbox& toolbox) : m_toolbox(toolbox) {}

const MessageMap* CToolboxItemsWnd::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        OnMessage<CToolboxItemsWnd, &CToolboxItemsWnd::OnTimer>(WM_TIMER),
        OnMessage<CToolboxItemsWnd, &CToolboxItemsWnd::OnLButtonDown>(WM_LBUTTONDOWN),
        OnMessage<CToolboxItemsWnd, &CToolboxItemsWnd::OnLButtonDblClk>(WM_LBUTTONDBLCLK),
        OnMessage<CToolboxItemsWnd, &CToolboxItemsWnd::OnMouseWheel>(WM_MOUSEWHEEL),
        OnMessage<CToolboxItemsWnd, &CToolboxItemsWnd::OnMouseMove>(WM_MOUSEMOVE),
        OnMessage<CToolboxItemsWnd, &CToolboxItemsWnd::OnLButtonUp>(WM_LBUTTONUP),
        OnMessage<CToolboxItemsWnd, &CToolboxItemsWnd::OnCaptureChanged>(WM_CAPTURECHANGED),
        OnMessage<CToolboxItemsWnd, &CToolboxItemsWnd::OnChar>(WM_CHAR),
    };
    static const MessageMap map{CPaddedWnd::GetMessageMap(), entries, std::size(entries)};
    return &map;
}

void CToolboxItemsWnd::SetItems(const std::vector<CGOToolboxItem*>& items, bool repaint)
{
    StopAnimations();
    const std::vector<CGOToolboxItem*> old = std::move(m_items);
    m_items = items;
    // Layout comes first because the fraction and the visibility tests below read the row
    // rectangles it sets.
    Layout();
    m_scrollOffset = 0;
    m_scrollFraction = ScrollFraction(0);
    UpdateVisibleModules();
    // UpdateVisibleModules sees just the new list, so modules of items that left it are unloaded
    // here. This reads the old items, which must still be alive when SetItems is called.
    for (CGOToolboxItem* item : old)
        if (item->GetEntry() && std::find(m_items.begin(), m_items.end(), item) == m_items.end())
            item->GetEntry()->Unload();
    if (repaint)
        Repaint();
}

void CToolboxItemsWnd::Layout()
{
    m_width = float(ClientWidth());
    m_height = float(ClientHeight());
    if (m_selected && std::find(m_items.begin(), m_items.end(), m_selected) == m_items.end()) {
        m_selected = nullptr;
        m_toolbox.SetSelectedItem(nullptr);
        m_toolbox.SetInsertCount(1);
    }
    Bitmap measuring(1, 1, PixelFormat32bppPARGB);
    Graphics graphics(&measuring);
    const bool ownParts = m_toolbox.GetSelectionItems().empty();
    float y = 0;
    for (CGOToolboxItem* item : m_items) {
        item->SetFavouriteAndTagsVisible(ownParts);
        item->LayoutRow(&graphics, PointF(0, y), m_width, m_scale);
        y += item->GetRect().Height;
    }
    // With a view of 300 and 30 rows totalling 1200, a quarter is visible and the average row of
    // 40 gives 7.5 rows a page.
    m_visibleFraction = y > 0 ? std::min(1.0f, m_height / y) : 1.0f;
    m_rowsPerPage = m_items.empty() || y <= 0 ? 0 : m_height / (y / float(m_items.size()));
}

void CToolboxItemsWnd::ForgetItem(CGOToolboxItem* item)
{
    if (m_pressed == item)
        EndPress();
    const auto at = std::find(m_items.begin(), m_items.end(), item);
    if (at == m_items.end() && m_selected != item)
        return;
    StopAnimations();
    if (at != m_items.end())
        m_items.erase(at);
    if (m_selected == item)
        m_selected = nullptr;
    OnResized(); // lays the rows out again within the content
}

float CToolboxItemsWnd::ContentBottom() const
{
    if (m_items.empty())
        return 0;
    const RectF last = m_items.back()->GetRect();
    return last.Y + last.Height;
}

float CToolboxItemsWnd::ScrollFraction(float offset) const
{
    const float room = m_height - ContentBottom();
    if (m_items.empty() || room >= 0)
        return 0;
    // Offset and room are both negative when the content overflows, so the quotient is positive:
    // view 300, content 1200 and offset -450 give -450 / -900 = 0.5.
    return std::clamp(offset / room, 0.0f, 1.0f);
}

float CToolboxItemsWnd::MoveOffset(float dy)
{
    const float before = m_scrollOffset;
    // When the content fits, both bounds are 0, which pins the offset and keeps the lower bound
    // from exceeding the upper one, as std::clamp requires.
    m_scrollOffset = std::clamp(m_scrollOffset + dy, std::min(m_height - ContentBottom(), 0.0f), 0.0f);
    m_scrollFraction = ScrollFraction(m_scrollOffset);
    UpdateVisibleModules();
    Repaint();
    return m_scrollOffset - before;
}

float CToolboxItemsWnd::ScrollBy(float dy)
{
    if (dy == 0 || m_items.empty())
        return 0;
    StopAnimations();
    return MoveOffset(dy);
}

void CToolboxItemsWnd::EnsureVisible(CGOToolboxItem* item, bool animate)
{
    const RectF r = item->GetRect();
    // A row above the view is brought to its top edge, one below to its bottom edge. View 300,
    // offset -100, row at 420 with height 40: the target is 300 - 460 = -160, a distance of -60,
    // animated as ten ticks of 6 pixels.
    float target = m_scrollOffset;
    if (r.Y + m_scrollOffset < 0)
        target = -r.Y;
    else if (r.Y + r.Height + m_scrollOffset > m_height)
        target = m_height - (r.Y + r.Height);
    const float distance = target - m_scrollOffset;
    if (animate && std::fabs(distance) > kAnimateAbove) {
        SmoothScroll(distance, distance / kAnimationSteps);
        return;
    }
    StopAnimations();
    m_scrollOffset = target;
    m_scrollFraction = ScrollFraction(m_scrollOffset);
    UpdateVisibleModules();
    Repaint();
}

void CToolboxItemsWnd::SmoothScroll(float distance, float step)
{
    StopAnimations();
    if (distance == 0 || step == 0)
        return;
    m_remaining = distance;
    m_step = std::fabs(step);
    SetTimer(kSmoothScrollTimer, kSmoothScrollPeriodMs);
}

void CToolboxItemsWnd::StopAnimations()
{
    if (HasTimer(kSmoothScrollTimer))
        KillTimer(kSmoothScrollTimer);
    m_remaining = 0;
}

LRESULT CToolboxItemsWnd::OnTimer(WPARAM id, LPARAM)
{
    if (id != kSmoothScrollTimer)
        return Default();
    // The last step is cut to what remains, so the scroll does not overshoot. MoveOffset is used
    // because ScrollBy would stop this very animation.
    const float move = std::copysign(std::min(std::fabs(m_remaining), m_step), m_remaining);
    const float moved = MoveOffset(move);
    m_remaining -= moved;
    // No movement means the offset has met an end of the content; without that test the timer
    // would keep firing with distance left over.
    if (std::fabs(m_remaining) < kSmallestStep || std::fabs(moved) < kSmallestStep)
        StopAnimations();
    return 0;
}

CGOToolboxItem* CToolboxItemsWnd::ItemAt(POINT client) const
{
    // Truncated as in DrawItems, so that a click hits the row drawn there: offset -45.6 and y 10
    // look up content position 55.
    const PointF content(float(client.x), float(client.y) - std::trunc(m_scrollOffset));
    for (CGOToolboxItem* item : m_items)
        if (item->GetRect().Contains(content))
            return item;
    return nullptr;
}

LRESULT CToolboxItemsWnd::OnLButtonDown(WPARAM, LPARAM point)
{
    SetFocus();
    const POINT client{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    CGOToolboxItem* item = ItemAt(client);
    SelectItem(item, false);
    if (item) {
        m_pressed = item;
        m_pressPoint = client;
        SetCapture();
    }
    return 0;
}

LRESULT CToolboxItemsWnd::OnMouseMove(WPARAM flags, LPARAM point)
{
    if (!m_pressed || !(flags & MK_LBUTTON))
        return Default();
    const POINT client{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    if (m_dragImage.IsDragging()) {
        m_dragImage.DragMove(client);
    } else if (std::abs(client.x - m_pressPoint.x) > kDragThreshold ||
               std::abs(client.y - m_pressPoint.y) > kDragThreshold) {
        StartDrag(client);
    }
    return 0;
}

void CToolboxItemsWnd::StartDrag(POINT client)
{
    const RectF row = m_pressed->GetRect();
    const int width = int(std::ceil(row.Width)), height = int(std::ceil(row.Height));
    if (width <= 0 || height <= 0)
        return;
    Bitmap picture(width, height, PixelFormat32bppARGB);
    {
        Graphics graphics(&picture);
        m_pressed->Draw(&graphics, 1, PointF(-row.X, -row.Y));
    }
    m_dragImage.SetImage(picture);
    // The point within the row where the button went down, not where the pointer is once the
    // threshold is passed. Row at 160, offset -120.4 and press at y 70: the row's top shows at 40,
    // so the hot spot is 30 down.
    const POINT hotSpot{m_pressPoint.x - int(row.X), m_pressPoint.y - int(row.Y + std::trunc(m_scrollOffset))};
    m_dragImage.BeginDrag(this, hotSpot, client);
}

LRESULT CToolboxItemsWnd::OnLButtonUp(WPARAM, LPARAM point)
{
    // Read before EndPress, which clears the pressed row and ends the drag. The capture is
    // released before the toolbox handles the drop.
    CGOToolboxItem* dropped = m_dragImage.IsDragging() ? m_pressed : nullptr;
    POINT screen{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    ClientToScreen(&screen);
    EndPress();
    if (dropped && m_toolbox.DropItem(dropped, m_toolbox.GetInsertCount(), screen))
        Repaint();
    return 0;
}

LRESULT CToolboxItemsWnd::OnCaptureChanged(WPARAM, LPARAM)
{
    // Taken away (or given back by EndPress): a drag ends without a drop.
    m_pressed = nullptr;
    m_dragImage.EndDrag();
    return Default();
}

void CToolboxItemsWnd::EndPress()
{
    m_pressed = nullptr;
    m_dragImage.EndDrag();
    // ReleaseCapture sends WM_CAPTURECHANGED at once, so OnCaptureChanged runs inside this call
    // and calls EndDrag a second time. EndDrag is also reached after a plain click that started no
    // drag.
    if (GetCapture() == this)
        ReleaseCapture();
}

LRESULT CToolboxItemsWnd::OnLButtonDblClk(WPARAM, LPARAM point)
{
    CGOToolboxItem* item = ItemAt({GET_X_LPARAM(point), GET_Y_LPARAM(point)});
    if (!item)
        return 0;
    // Selecting the row that is already selected leaves the insert count alone, so a count typed
    // beforehand is used for the insertion.
    SelectItem(item, false);
    m_toolbox.InsertItem(item, m_toolbox.GetInsertCount());
    Repaint();
    return 0;
}

LRESULT CToolboxItemsWnd::OnMouseWheel(WPARAM flags, LPARAM)
{
    // The average row height: 300 / 7.5 = 40, so a wheel delta of -120 scrolls by -40 and a finer
    // delta of 30 by 10.
    const float row = m_rowsPerPage > 0 ? m_height / m_rowsPerPage : 0;
    ScrollBy(float(GET_WHEEL_DELTA_WPARAM(flags)) / float(WHEEL_DELTA) * row);
    return 0;
}

LRESULT CToolboxItemsWnd::OnChar(WPARAM character, LPARAM)
{
    if (character < '0' || character > '9' || !m_selected)
        return Default();
    // A third digit starts a new number: 1, 2, 3 give counts of 1, 12 and 3. A typed 0 reaches the
    // toolbox as 1 but stays 0 in m_typedValue, so 0 then 5 gives 5.
    if (m_typedDigits >= 2)
        m_typedDigits = 0;
    m_typedValue = (m_typedDigits ? m_typedValue * 10 : 0) + int(character - '0');
    ++m_typedDigits;
    m_toolbox.SetInsertCount(std::max(m_typedValue, 1));
    Repaint();
    return 0;
}

void CToolboxItemsWnd::SelectItem(CGOToolboxItem* item, bool animate)
{
    if (item && (item == m_selected || std::find(m_items.begin(), m_items.end(), item) != m_items.end())) {
        if (m_selected != item) {
            m_selected = item;
            m_toolbox.SetSelectedItem(item);
            m_toolbox.SetInsertCount(1);
            m_typedDigits = 0;
        }
        EnsureVisible(item, animate);
        return;
    }
    if (m_selected) {
        m_selected = nullptr;
        m_toolbox.SetSelectedItem(nullptr);
        m_toolbox.SetInsertCount(1);
    }
    Repaint();
}

bool CToolboxItemsWnd::IsItemVisible(const CGOToolboxItem* item, float margin) const
{
    const RectF r = item->GetRect();
    const float o = std::trunc(m_scrollOffset);
    if (std::min(m_width, r.X + r.Width) - std::max(r.X, 0.0f) <= kEpsilon)
        return false;
    // The margin is in pages: with a height of 300, margin 1 tests against -300 to 600 and margin
    // 0 against 0 to 300. Rows that merely touch an edge do not count.
    const float top = std::max(r.Y + o, -margin * m_height);
    const float bottom = std::min(r.Y + o + r.Height, (margin + 1) * m_height);
    return bottom - top > kEpsilon;
}

void CToolboxItemsWnd::UpdateVisibleModules()
{
    for (CGOToolboxItem* item : m_items) {
        if (!item->GetEntry())
            continue;
        if (IsItemVisible(item, 1))
            item->UpdatePreview();
        else
            item->GetEntry()->Unload();
    }
}

void CToolboxItemsWnd::OnResized()
{
    Layout();
    // A taller view allows less scrolling: with content of 1200, growing the height from 300 to
    // 600 pulls an offset of -900 up to -600.
    m_scrollOffset = std::clamp(m_scrollOffset, std::min(m_height - ContentBottom(), 0.0f), 0.0f);
    m_scrollFraction = ScrollFraction(m_scrollOffset);
}

void CToolboxItemsWnd::Paint(Graphics* graphics)
{
    const RectF client(0, 0, m_width, m_height);
    SolidBrush background{Color(kBackground)};
    graphics->FillRectangle(&background, client);
    if (m_items.empty()) {
        std::unique_ptr<Font> font(CreateUiFont(19, 11));
        const CString text = m_progress < 1 ? "Loading..." : CToolbox::EmptyListText();
        DrawTextInRectNoWrap(graphics, client, text, font.get(), kEmptyText, 1, 1, false);
    } else {
        DrawItems(graphics);
    }
    DrawScrollBar(graphics);
    if (m_progress > 0 && m_progress < 1)
        DrawProgressBar(graphics, 0, 0, m_width, m_progress);
}

void CToolboxItemsWnd::DrawItems(Graphics* graphics)
{
    const PointF offset(0, std::trunc(m_scrollOffset));
    bool seenVisible = false;
    for (CGOToolboxItem* item : m_items) {
        if (IsItemVisible(item, 0)) {
            item->Draw(graphics, 1, offset);
            seenVisible = true;
        } else if (seenVisible) {
            // Rows are stacked in list order, so the first hidden row after a visible one ends the
            // drawing.
            break;
        }
    }
}

void CToolboxItemsWnd::DrawScrollBar(Graphics* graphics)
{
    if (m_visibleFraction >= 1)
        return;
    const float thumb = m_visibleFraction * m_height;
    SolidBrush brush{Color(kScrollThumb)};
    // The thumb travels over the height it leaves free: a quarter visible of 300 makes it 75 high,
    // and fraction 0.5 puts its top at 112.5.
    graphics->FillRectangle(&brush, m_width - kScrollBarWidth, m_scrollFraction * (m_height - thumb), kScrollBarWidth,
                            thumb);
}
