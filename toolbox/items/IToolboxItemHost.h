#pragma once
// What a toolbox row asks of the toolbox that lists it: whether it can be inserted into
// the shown module now, and how many copies the item list's selection stands for.
class CGOToolboxItem;

class IToolboxItemHost {
public:
    virtual ~IToolboxItemHost() = default;
    virtual bool CanInsertItem(const CGOToolboxItem& item) const = 0;
    // The insert count when the item is the list's selected item, else 0.
    virtual int GetItemInsertCount(const CGOToolboxItem& item) const = 0;
};
