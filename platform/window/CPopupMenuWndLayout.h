#pragma once
// Where the items of one open menu level lie, in the level's client pixels: stacked in
// columns (an item flagged MF_MENUBREAK starts a new column, MF_MENUBARBREAK one after a
// divider), each column as wide as its widest item. A level taller than the screen shows
// a window of its rows between two scroll arrows; an item's rectangle is where it lies
// with the rows scrolled by 0, and a scroll of k pixels moves every item k pixels up.
#include "platform/window/WindowTypes.h"

#include <vector>

class CPopupMenuWndLayout {
public:
    static constexpr int kBorder = 2;
    static constexpr int kMinWidth = 120;
    static constexpr int kDividerWidth = 6; // the gap holding an MF_MENUBARBREAK line
    static constexpr int kArrowHeight = 16; // each scroll arrow row
    static constexpr int kMaxItemSize = 4096;

    // One item as measured: its size in pixels and its menu flags.
    struct Cell {
        int width = 0;
        int height = 0;
        UINT flags = 0;
    };

    CPopupMenuWndLayout() = default;
    // screenHeight 0: no screen known, nothing scrolls.
    CPopupMenuWndLayout(const std::vector<Cell>& cells, int screenHeight);

    RECT ClientRect() const { return m_client; } // at (0, 0)
    int Count() const { return int(m_items.size()); }
    RECT ItemRect(int index) const;
    const std::vector<LONG>& Dividers() const { return m_dividers; } // the x of each line

    bool Scrolls() const { return m_scrolls; }
    int MaxScroll() const { return m_maxScroll; }
    // The rows between the arrows (the whole client when nothing scrolls).
    LONG ViewTop() const { return m_viewTop; }
    LONG ViewBottom() const { return m_viewBottom; }
    RECT UpArrow() const;
    RECT DownArrow() const;

    // The item under the client point with the rows scrolled by scroll, or -1.
    int ItemAt(POINT client, int scroll) const;
    // -1 over the up arrow, 1 over the down arrow, else 0.
    int ArrowAt(POINT client) const;
    // The scroll, nearest to scroll, that shows the whole item.
    int ScrollToShow(int index, int scroll) const;
    // The items of a column that the rows scrolled by scroll show: [first, end).
    void VisibleRange(size_t column, int scroll, int& first, int& end) const;
    size_t ColumnCount() const { return m_columns.size(); }

private:
    struct Column {
        int first = 0, end = 0; // item indices
        LONG left = 0, right = 0;
    };

    std::vector<RECT> m_items;
    std::vector<Column> m_columns;
    std::vector<LONG> m_dividers;
    RECT m_client{0, 0, kMinWidth, 2 * kBorder + 1};
    bool m_scrolls = false;
    int m_maxScroll = 0;
    LONG m_viewTop = kBorder, m_viewBottom = kBorder + 1;
};
