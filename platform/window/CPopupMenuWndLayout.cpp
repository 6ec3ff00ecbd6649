#include "platform/window/CPopupMenuWndLayout.h"

#include "platform/window/CMenu.h"

#include <algorithm>

CPopupMenuWndLayout::CPopupMenuWndLayout(const std::vector<Cell>& cells, int screenHeight)
{
    m_items.reserve(cells.size());
    LONG x = kBorder, tallest = 0;
    Column column{0, 0, x, x};
    LONG y = 0;
    const auto closeColumn = [&](int end) {
        column.end = end;
        for (int i = column.first; i < end; ++i)
            m_items[size_t(i)].right = column.right;
        m_columns.push_back(column);
        tallest = std::max(tallest, y);
    };
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        if (i > 0 && (cell.flags & (MF_MENUBREAK | MF_MENUBARBREAK))) {
            closeColumn(int(i));
            x = column.right;
            if (cell.flags & MF_MENUBARBREAK) {
                m_dividers.push_back(x + kDividerWidth / 2);
                x += kDividerWidth;
            }
            column = Column{int(i), int(i), x, x};
            y = 0;
        }
        const LONG width = std::clamp(cell.width, 0, kMaxItemSize), height = std::clamp(cell.height, 0, kMaxItemSize);
        column.right = std::max(column.right, x + width);
        m_items.push_back(RECT{x, y, x, y + height});
        y += height;
    }
    closeColumn(int(cells.size()));

    LONG width = column.right + kBorder;
    if (width < kMinWidth) {
        // The last column takes the room a narrow menu is given.
        const LONG grow = kMinWidth - width;
        Column& last = m_columns.back();
        last.right += grow;
        for (int i = last.first; i < last.end; ++i)
            m_items[size_t(i)].right = last.right;
        width = kMinWidth;
    }
    LONG height = std::max<LONG>(tallest, 1) + 2 * kBorder;
    LONG top = kBorder;
    if (screenHeight > 0 && height > screenHeight && screenHeight > 2 * (kBorder + kArrowHeight)) {
        m_scrolls = true;
        height = screenHeight;
        top = kBorder + kArrowHeight;
        m_viewTop = top;
        m_viewBottom = height - kBorder - kArrowHeight;
        m_maxScroll = int(std::max<LONG>(0, tallest - (m_viewBottom - m_viewTop)));
    } else {
        m_viewTop = kBorder;
        m_viewBottom = height - kBorder;
    }
    for (RECT& r : m_items) {
        r.top += top;
        r.bottom += top;
    }
    m_client = RECT{0, 0, width, height};
}

RECT CPopupMenuWndLayout::ItemRect(int index) const
{
    return index >= 0 && size_t(index) < m_items.size() ? m_items[size_t(index)] : RECT{};
}

RECT CPopupMenuWndLayout::UpArrow() const
{
    return m_scrolls ? RECT{kBorder, kBorder, m_client.right - kBorder, m_viewTop} : RECT{};
}

RECT CPopupMenuWndLayout::DownArrow() const
{
    return m_scrolls ? RECT{kBorder, m_viewBottom, m_client.right - kBorder, m_client.bottom - kBorder} : RECT{};
}

int CPopupMenuWndLayout::ArrowAt(POINT client) const
{
    if (UpArrow().Contains(client))
        return -1;
    return DownArrow().Contains(client) ? 1 : 0;
}

int CPopupMenuWndLayout::ItemAt(POINT client, int scroll) const
{
    if (client.y < m_viewTop || client.y >= m_viewBottom || m_columns.empty())
        return -1;
    // The column whose left edge is the last at or before x, then the item whose top is
    // the last at or before y: both are sorted.
    auto column = std::upper_bound(m_columns.begin(), m_columns.end(), client.x,
                                   [](LONG x, const Column& c) { return x < c.left; });
    if (column == m_columns.begin())
        return -1;
    --column;
    if (client.x >= column->right || column->first == column->end)
        return -1;
    const LONG y = client.y + scroll;
    const auto first = m_items.begin() + column->first, end = m_items.begin() + column->end;
    auto item = std::upper_bound(first, end, y, [](LONG v, const RECT& r) { return v < r.top; });
    if (item == first)
        return -1;
    --item;
    return item->Contains({client.x, y}) ? int(item - m_items.begin()) : -1;
}

int CPopupMenuWndLayout::ScrollToShow(int index, int scroll) const
{
    if (!m_scrolls || index < 0 || size_t(index) >= m_items.size())
        return scroll;
    const RECT& r = m_items[size_t(index)];
    if (r.top - scroll < m_viewTop)
        scroll = int(r.top - m_viewTop);
    else if (r.bottom - scroll > m_viewBottom)
        scroll = int(r.bottom - m_viewBottom);
    return std::clamp(scroll, 0, m_maxScroll);
}

void CPopupMenuWndLayout::VisibleRange(size_t column, int scroll, int& first, int& end) const
{
    first = end = 0;
    if (column >= m_columns.size())
        return;
    const Column& c = m_columns[column];
    const auto begin = m_items.begin() + c.first, stop = m_items.begin() + c.end;
    const LONG top = m_viewTop + scroll, bottom = m_viewBottom + scroll;
    first = int(std::upper_bound(begin, stop, top, [](LONG v, const RECT& r) { return v < r.bottom; }) - m_items.begin());
    end = int(std::lower_bound(begin, stop, bottom, [](const RECT& r, LONG v) { return r.top < v; }) - m_items.begin());
}
