#pragma once
// The toolbox's window as the toolbox drives it: the list it hands its filtered items
// to, the filter controls it resets, the tag bar it hides for the selection view, and
// the items it deletes, which the window lets go first.
#include <vector>

class CGOToolboxItem;

class IToolboxPanes {
public:
    virtual ~IToolboxPanes() = default;
    // The filtered list, shown and repainted; its first item selected, scrolled into view.
    virtual void ShowItems(const std::vector<CGOToolboxItem*>& items) = 0;
    // The filter was reset: the search field cleared and hidden, the filter pane's
    // buttons off, and the tag bar's too unless the tags were kept.
    virtual void FilterReset(bool tagsKept) = 0;
    // The tag bar shown or hidden through the option "Show Tag Bar".
    virtual void ShowTagBar(bool on) = 0;
    // An item the toolbox is about to delete.
    virtual void ItemGoing(CGOToolboxItem* item) = 0;
};
