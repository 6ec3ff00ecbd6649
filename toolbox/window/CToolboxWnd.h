#pragma once
// The toolbox window: the search bar across the top, the tag bar on the left, the filter
// pane above the item list. Switching the tag bar or the filter pane on or off slides the panes to
// their new places in up to 16 steps on the window's timer, one step a tick, each
// covering three quarters of what is left.
//
// While it exists, a window timer takes what the toolbox's directory watcher reported
// (one tick a period) and shows the list again when a module file's item came, changed
// or went.
//
// The window is the toolbox's panes: the search text typed, the filter pane's buttons
// and the tag buttons set the toolbox's filter, and the list shows what it lets through.
#include "platform/window/CWnd.h"
#include "toolbox/lists/IToolboxPanes.h"
#include "toolbox/window/CToolboxFilterButtons.h"
#include "toolbox/window/CToolboxFilterPane.h"
#include "toolbox/window/CToolboxItemsWnd.h"
#include "toolbox/window/CToolboxSearchBar.h"
#include "toolbox/window/CToolboxTagBar.h"

class CToolbox;

class CToolboxWnd : public CWnd, public IToolboxPanes {
public:
    static constexpr UINT_PTR kLayoutTimer = 1;
    static constexpr UINT kLayoutPeriodMs = 10;
    static constexpr int kLayoutSteps = 16;
    static constexpr int kBottomGap = 6;
    static constexpr UINT_PTR kWatchTimer = 2;
    static constexpr UINT kWatchPeriodMs = 500;

    explicit CToolboxWnd(CToolbox& toolbox);
    ~CToolboxWnd() override;
    const MessageMap* GetMessageMap() const override;

    // Starts the animated layout (again from its first step).
    void Layout();
    // One step of it; true once both edges have reached their targets.
    bool LayoutStep();
    bool IsLayingOut() const { return HasTimer(kLayoutTimer); }
    // Sets and saves the option, lays the tag bar out and the window.
    void ShowTagBar(bool on) override;
    void ShowItems(const std::vector<CGOToolboxItem*>& items) override;
    void FilterReset(bool tagsKept) override;
    void ItemGoing(CGOToolboxItem* item) override;
    // Filters the toolbox's items and shows them, keeping the list's scroll offset and
    // its selection where still shown.
    void ShowFilteredItems();

    CToolboxSearchBar& GetSearchBar() { return m_searchBar; }
    CToolboxTagBar& GetTagBar() { return m_tagBar; }
    CToolboxFilterPane& GetFilterPane() { return m_filterPane; }
    CToolboxItemsWnd& GetItemsWnd() { return m_items; }
    CToolboxFilterButtons& GetFilterButtons() { return m_filterButtons; }
    float GetTagBarWidth() const { return m_tagWidth; }
    float GetFilterHeight() const { return m_filterHeight; }

private:
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnSize(WPARAM, LPARAM);
    LRESULT OnTimer(WPARAM id, LPARAM);
    void Place(CWnd& pane, float x, float y, float width, float height);
    void OnFilterPaneClick(CGraphicsObj* object);
    void OnTagClick(CToolboxTagButton* button);
    void OnSearchText(const CString& text);

    CToolbox& m_toolbox;
    CToolboxSearchBar m_searchBar;
    CToolboxTagBar m_tagBar;
    CToolboxFilterPane m_filterPane;
    CToolboxItemsWnd m_items;
    CToolboxFilterButtons m_filterButtons;
    float m_tagWidth = 0;
    float m_filterHeight = 0;
    int m_step = 0;
};
