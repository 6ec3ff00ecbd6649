#pragma once
// What an action that places front-panel items keeps of their margins to the parents'
// views: placing an item stores them, so putting it back where it was would leave margins
// it did not have. The record takes them before the first Do and after it, gives back
// those from before on Undo and those from after on every later Do.
#include "editor/CGuiItemRef.h"

#include <vector>

class CGuiItemMarginRecord {
public:
    // Before the items are placed by Do.
    void BeforeDo(const std::vector<CGuiItemRef>& items);
    // After they are placed by Do.
    void AfterDo(const std::vector<CGuiItemRef>& items);
    // After Undo put them back.
    void AfterUndo(const std::vector<CGuiItemRef>& items) const;

private:
    std::vector<CGuiItemRef::AnchorMargins> m_before, m_after;
    bool m_taken = false;
};
