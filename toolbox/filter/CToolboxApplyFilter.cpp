// The toolbox's filter: which items the list shows, and in which order.
#include "base/COptions.h"
#include "base/RunMode.h"
#include "engine/protocol/CInst.h"
#include "toolbox/filter/ToolboxSearch.h"
#include "toolbox/items/CGOToolboxItem.h"
#include "toolbox/lists/CToolbox.h"

#include <algorithm>

// The rules are joined by AND, and the first one that fails ends the check. The connector types
// are joined by AND as well, but the tags by OR: a further connector type narrows the list, a
// second tag widens it.
bool CToolbox::PassesRules(const CGOToolboxItem& item) const
{
    // Host-variant modules: those for the host-specific run modes only, or hidden there.
    if (IsFLStudioRunMode() ? item.IsHostVariantHidden() : item.IsHostVariantOnly())
        return false;
    if (!GetOptions().showBetaComponents && item.IsBeta())
        return false;
    if (m_filter.m_mode == CToolboxFilter::kFavourites && !item.IsFavourite())
        return false;
    // An item has one kind bit, so the mask is a set of accepted kinds: 6 (2 | 4) keeps modules
    // with and without a front panel and drops components, whose bit is 1.
    if (m_filter.m_kindMask != 0 && !(m_filter.m_kindMask & item.GetKindBit()))
        return false;
    if (!item.IsModuleItem() && !item.GetComponent() && !m_filter.m_connectorTypes.empty())
        return false;
    for (int type : m_filter.m_connectorTypes)
        if (!item.HasConnectorType(type))
            return false;
    if (m_filter.m_tags.empty())
        return true;
    return std::any_of(m_filter.m_tags.begin(), m_filter.m_tags.end(),
                       [&](const CString& tag) { return item.HasTag(tag); });
}

void CToolbox::ApplyFilter()
{
    const std::vector<CString> words = SplitSearchWords(m_filter.m_searchText);
    // Recent mode wins over a selection view, and an empty selection view means the full list.
    // Favourites have no list of their own: PassesRules picks them out of whichever list is taken
    // here.
    const std::vector<CGOToolboxItem*>& source = m_filter.m_mode == CToolboxFilter::kRecent ? m_recentItems
                                                 : m_selectionView.empty()                     ? m_allView
                                                                                               : m_selectionView;
    struct Taken {
        CGOToolboxItem* item;
        CString name; // asked once: a component's type name is made on each call
    };
    std::vector<Taken> taken;
    for (CGOToolboxItem* item : source) {
        if (!PassesRules(*item))
            continue;
        // Clears what an earlier search left, since without search words no score is written
        // below.
        item->SetScore(0);
        CString name = item->GetName();
        if (!words.empty()) {
            CString help = item->GetHelpText();
            // Component items have no help text of their own, so their type description stands in
            // for it.
            if (help.IsEmpty() && !item->IsModuleItem())
                help = item->GetTypeDescription();
            const std::optional<int32_t> score = ScoreSearchItem(words, name, item->GetSecondName(), help);
            if (!score)
                continue;
            item->SetScore(*score);
        }
        taken.push_back({item, std::move(name)});
    }
    // Stable, so that items of equal keys keep the list's order and pictures repeat.
    const bool ranked = !words.empty();
    // The score counts only in a search, highest first; equal scores, and lists without a search,
    // go by name regardless of case.
    std::stable_sort(taken.begin(), taken.end(), [ranked](const Taken& a, const Taken& b) {
        if (ranked && a.item->GetScore() != b.item->GetScore())
            return a.item->GetScore() > b.item->GetScore();
        return a.name.CompareNoCase(b.name) < 0;
    });
    m_shownItems.clear();
    for (const Taken& t : taken)
        m_shownItems.push_back(t.item);
    // The selection moves to the first row on each filtering, even if the old item is still
    // listed. It is set before the panes get the rows, so it already belongs to the new list.
    m_selectedItem = m_shownItems.empty() ? nullptr : m_shownItems.front();
    if (m_panes)
        m_panes->ShowItems(m_shownItems);
}
