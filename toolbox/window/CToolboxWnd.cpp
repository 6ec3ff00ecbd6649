/*
 * Turns clicks and typed text into changes of the toolbox's filter and slides the panes to their
 * places on a timer. The panes report through callbacks set in the constructor; the handlers write
 * the filter and then call ApplyFilter, and the toolbox reaches the window through the
 * IToolboxPanes overrides. Layout moves nothing itself: it restarts the step count and the timer,
 * and OnTimer makes the moves through LayoutStep. The toolbox must outlive the window, whose
 * destructor still calls it.
 */
#include "toolbox/window/CToolboxWnd.h"

#include "base/COptions.h"
#include "toolbox/lists/CToolbox.h"

#include <algorithm>
#include <cmath>

namespace {

// The next edge: three quarters of the way, the whole way in the last step or when at
// most a pixel is left.
float Approach(float current, float target, bool last)
{
    // From 0 to 80 the edge goes 60, 75, 78.75, 79.69 and then 80. Ending on the target itself,
    // not near it, is what lets LayoutStep test for arrival with ==.
    const float difference = target - current;
    if (last || std::fabs(difference) <= 1)
        return target;
    return current + 0.75f * difference;
}

} // namespace

CToolboxWnd::CToolboxWnd(CToolbox& toolbox)
    : m_toolbox(toolbox), m_items(toolbox), m_filterButtons(GetOptions().filterTypes)
{
    m_tagBar.SetWidthChanged([this] { Layout(); });
    m_tagBar.SetClicked([this](CToolboxTagButton* button) { OnTagClick(button); });
    m_filterPane.SetGroups(m_filterButtons.GroupA(), m_filterButtons.GroupB(), m_filterButtons.Trailing(), nullptr);
    m_filterPane.SetClicked([this](CGraphicsObj* object) { OnFilterPaneClick(object); });
    m_searchBar.SetTextChanged([this](const CString& text) { OnSearchText(text); });
    // Attached last, so the callbacks and filter groups are in place before the toolbox can call
    // in.
    m_toolbox.AttachPanes(this);
}

CToolboxWnd::~CToolboxWnd()
{
    // Detached in the destructor's body, while the pane members still exist.
    m_toolbox.AttachPanes(nullptr);
}

const MessageMap* CToolboxWnd::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        OnMessage<CToolboxWnd, &CToolboxWnd::OnCreate>(WM_CREATE),
        OnMessage<CToolboxWnd, &CToolboxWnd::OnSize>(WM_SIZE),
        OnMessage<CToolboxWnd, &CToolboxWnd::OnTimer>(WM_TIMER),
    };
    static const MessageMap map{BaseMessageMap(), entries, std::size(entries)};
    return &map;
}

LRESULT CToolboxWnd::OnCreate(WPARAM, LPARAM)
{
    // The panes start empty and without WS_VISIBLE; Place sizes and shows them later. Returning -1
    // from WM_CREATE makes the creation of the window fail.
    const RECT none{0, 0, 0, 0};
    for (CWnd* pane : std::initializer_list<CWnd*>{&m_searchBar, &m_tagBar, &m_filterPane})
        if (!pane->Create(WS_CHILD, none, this))
            return -1;
    if (!m_items.Create(WS_CHILD, none, this, CS_DBLCLKS))
        return -1;
    SetTimer(kWatchTimer, kWatchPeriodMs);
    return 0;
}

LRESULT CToolboxWnd::OnSize(WPARAM, LPARAM)
{
    // Laid out without notifying, since Layout is called right after anyway.
    m_tagBar.Layout(false, false);
    Layout();
    return Default();
}

void CToolboxWnd::Layout()
{
    // A slide under way goes on from where its edges are, with 16 fresh steps. The running timer
    // is left alone, because setting it again would restart its period and frequent calls could
    // hold the tick back.
    m_step = 0;
    if (!HasTimer(kLayoutTimer))
        SetTimer(kLayoutTimer, kLayoutPeriodMs);
}

LRESULT CToolboxWnd::OnTimer(WPARAM id, LPARAM)
{
    if (id == kWatchTimer) {
        if (m_toolbox.TakeWatchedChanges())
            ShowFilteredItems();
        return 0;
    }
    if (id != kLayoutTimer)
        return Default();
    // m_step is 0 on the first tick and 15 on the sixteenth, when LayoutStep jumps to the targets
    // and the count reaches kLayoutSteps.
    if (LayoutStep() || ++m_step >= kLayoutSteps)
        KillTimer(kLayoutTimer);
    return 0;
}

void CToolboxWnd::Place(CWnd& pane, float x, float y, float width, float height)
{
    // Sizes are cut to whole pixels before the test, so a pane 0.9 wide is hidden.
    const int w = int(width), h = int(height);
    if (w <= 0 || h <= 0) {
        pane.ShowWindow(SW_HIDE);
        return;
    }
    pane.SetWindowPos(int(x), int(y), w, h, SWP_NOZORDER);
    pane.ShowWindow(SW_SHOW);
}

bool CToolboxWnd::LayoutStep()
{
    const RECT client = GetClientRect();
    const float width = float(client.right), height = float(client.bottom - kBottomGap);
    // With no room there is nothing to slide, so the step counts as finished and the timer stops;
    // the next WM_SIZE starts it again.
    if (width <= 0 || height <= 0)
        return true;
    const bool last = m_step + 1 >= kLayoutSteps;
    const COptions& options = GetOptions();
    const float tagTarget = options.showTagBar ? m_tagBar.TotalWidth() : 0;
    m_tagWidth = Approach(m_tagWidth, tagTarget, last);
    // The tag bar's edge must move first: the filter pane is laid out in the width it leaves, and
    // the height that results is this step's target.
    m_filterPane.Layout(width - m_tagWidth);
    const float filterTarget = options.showFilterPane ? float(m_filterPane.GetLaidOutHeight()) : 0;
    m_filterHeight = Approach(m_filterHeight, filterTarget, last);
    const float top = float(CToolboxSearchBar::kHeight);
    Place(m_searchBar, 0, 0, width, top);
    Place(m_tagBar, 0, top, m_tagWidth, float(client.bottom) - top);
    Place(m_filterPane, m_tagWidth, top, width - m_tagWidth, m_filterHeight);
    Place(m_items, m_tagWidth, top + m_filterHeight, width - m_tagWidth, height - top - m_filterHeight);
    m_tagBar.Repaint();
    m_filterPane.Repaint();
    m_items.Layout();
    m_items.Repaint();
    return m_tagWidth == tagTarget && m_filterHeight == filterTarget;
}

void CToolboxWnd::ShowTagBar(bool on)
{
    COptions& options = GetOptions();
    options.showTagBar = on;
    options.Save();
    m_tagBar.Layout(false, false);
    Layout();
}

void CToolboxWnd::ShowFilteredItems()
{
    // Both are read before ApplyFilter, which refills the list. The old pointer is only compared
    // with the new items until it is found among them.
    CGOToolboxItem* selected = m_items.GetSelectedItem();
    const float offset = m_items.GetScrollOffset();
    m_toolbox.ApplyFilter();
    const std::vector<CGOToolboxItem*>& shown = m_items.GetItems();
    if (selected && std::find(shown.begin(), shown.end(), selected) != shown.end())
        m_items.SelectItem(selected, false);
    // ScrollBy takes a distance: with 120 before and 0 now, it scrolls by 120.
    m_items.ScrollBy(offset - m_items.GetScrollOffset());
}

void CToolboxWnd::ShowItems(const std::vector<CGOToolboxItem*>& items)
{
    m_items.SetItems(items, true);
    if (!items.empty())
        m_items.SelectItem(items.front(), false);
}

void CToolboxWnd::FilterReset(bool tagsKept)
{
    m_searchBar.ClearSearch();
    m_filterButtons.Reset(m_toolbox.GetFilter());
    m_filterPane.Repaint();
    if (!tagsKept)
        m_tagBar.DeselectAll();
}

void CToolboxWnd::ItemGoing(CGOToolboxItem* item)
{
    m_items.ForgetItem(item);
}

void CToolboxWnd::OnFilterPaneClick(CGraphicsObj* object)
{
    // Click is given the filter itself to change; the outcome says only what has to follow.
    switch (m_filterButtons.Click(object, m_toolbox.GetFilter())) {
    case CToolboxFilterButtons::Outcome::FilterChanged:
        m_filterPane.Repaint();
        m_toolbox.ApplyFilter();
        break;
    case CToolboxFilterButtons::Outcome::ClearAll:
        m_toolbox.ClearFilters();
        break;
    case CToolboxFilterButtons::Outcome::None:
        break;
    }
}

void CToolboxWnd::OnTagClick(CToolboxTagButton* button)
{
    if (button == &m_tagBar.GetAddButton() || button->IsSeparator())
        return;
    button->SetChecked(!button->IsChecked());
    m_tagBar.Repaint();
    // The tags are rebuilt from the checked buttons at each click, so they keep the bar's order
    // and a button switched off drops out.
    m_toolbox.GetFilter().m_tags = m_tagBar.CheckedTags();
    m_toolbox.ApplyFilter();
}

void CToolboxWnd::OnSearchText(const CString& text)
{
    m_toolbox.GetFilter().m_searchText = text;
    m_toolbox.ApplyFilter();
}
