#pragma once
// What the toolbox's item list is filtered by: a search text, the mode (0 every item,
// 1 favourites only, 2 the recent list), the selected tags, the connector types an item
// must have and the kinds it may be (CGOToolboxItem's kind bits; 0: any).
#include "platform/mfc/CString.h"

#include <vector>

struct CToolboxFilter {
    static constexpr int kAllItems = 0;
    static constexpr int kFavourites = 1;
    static constexpr int kRecent = 2;

    CString m_searchText;
    int m_mode = kAllItems;
    std::vector<CString> m_tags;
    std::vector<int> m_connectorTypes;
    int m_kindMask = 0;
};
