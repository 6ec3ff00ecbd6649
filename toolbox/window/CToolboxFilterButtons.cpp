/*
 * Builds the filter pane's buttons and turns clicks on them into changes of a CToolboxFilter. The
 * pane takes the buttons as plain pointers from the groups and hands the clicked one back to
 * Click, which finds it by address. Click updates button and filter together; clearing is left to
 * the caller, and Reset then brings the buttons back in line. The filter is not owned here, so
 * both calls need the same one.
 */
#include "toolbox/window/CToolboxFilterButtons.h"

#include "toolbox/filter/CToolboxFilter.h"

#include <algorithm>
#include <array>

using namespace Gdiplus;

namespace {

const RectF kCell(0, 0, CToolboxFilterButtons::kButtonSide, CToolboxFilterButtons::kButtonSide);
constexpr std::array<const char*, 3> kModeCaptions = {"A", "F", "R"};
constexpr std::array<const char*, 3> kKindCaptions = {"C", "M", "P"};
// Entry i belongs to caption i and to m_kinds[i], so the arrays must keep the same order and
// length.
constexpr std::array<int, 3> kKindBits = {1, 2, 4};
constexpr float kIconInset = 2;

} // namespace

CToolboxConnectorButton::CToolboxConnectorButton(int connectorType)
    : CGOButton(kCell, true), m_icon(connectorType, kCell, true)
{
}

void CToolboxConnectorButton::DrawForeground(Graphics* graphics, float zoom, const PointF& offset)
{
    const RectF r = GetRect();
    // Worked out at each draw, so the icon follows a button that was moved: a 20 by 20 cell leaves
    // a 16 by 16 icon.
    m_icon.SetRect(RectF(r.X + kIconInset, r.Y + kIconInset, r.Width - 2 * kIconInset, r.Height - 2 * kIconInset));
    m_icon.Draw(graphics, zoom, offset);
}

CToolboxFilterButtons::CToolboxFilterButtons(const CString& filterTypes) : m_clear("x", kCell)
{
    for (const char* caption : kModeCaptions)
        m_modes.push_back(std::make_unique<CToolboxTagButton>(caption, kCell));
    for (const char* caption : kKindCaptions)
        m_kinds.push_back(std::make_unique<CToolboxTagButton>(caption, kCell));
    // With "0101" there are buttons for types 1 and 3; a character other than '1' leaves its type
    // out.
    for (int i = 0; i < filterTypes.GetLength(); ++i)
        if (filterTypes[i] == '1')
            m_connectors.push_back(std::make_unique<CToolboxConnectorButton>(i));
    // Matches a filter in mode 0; for another mode Reset has to be called.
    m_modes[0]->SetChecked(true);
}

// The pointers stay owned by this object and hold as long as it lives, since the lists are filled
// just once, in the constructor.
std::vector<CGraphicsObj*> CToolboxFilterButtons::GroupA() const
{
    std::vector<CGraphicsObj*> group;
    for (const auto& button : m_modes)
        group.push_back(button.get());
    for (const auto& button : m_kinds)
        group.push_back(button.get());
    return group;
}

std::vector<CGraphicsObj*> CToolboxFilterButtons::GroupB() const
{
    std::vector<CGraphicsObj*> group;
    for (const auto& button : m_connectors)
        group.push_back(button.get());
    return group;
}

CToolboxFilterButtons::Outcome CToolboxFilterButtons::Click(CGraphicsObj* object, CToolboxFilter& filter)
{
    // The filter is untouched here: the caller clears it.
    if (object == &m_clear)
        return Outcome::ClearAll;
    for (size_t i = 0; i < m_modes.size(); ++i) {
        if (object != m_modes[i].get())
            continue;
        filter.m_mode = int(i);
        // Exactly one mode stays on. A click on the active mode leaves it on and still reports a
        // change.
        for (size_t j = 0; j < m_modes.size(); ++j)
            m_modes[j]->SetChecked(j == i);
        return Outcome::FilterChanged;
    }
    for (size_t i = 0; i < m_kinds.size(); ++i) {
        if (object != m_kinds[i].get())
            continue;
        const bool on = !m_kinds[i]->IsChecked();
        m_kinds[i]->SetChecked(on);
        // With mask 1, switching on "P" gives 1 | 4 = 5, and switching it off again 5 & ~4 = 1.
        filter.m_kindMask = on ? filter.m_kindMask | kKindBits[i] : filter.m_kindMask & ~kKindBits[i];
        return Outcome::FilterChanged;
    }
    for (const auto& button : m_connectors) {
        if (object != button.get())
            continue;
        const bool on = !button->IsChecked();
        button->SetChecked(on);
        std::vector<int>& types = filter.m_connectorTypes;
        // Removed first in both cases, so that a type stands in the list at most once: switching
        // on 5 with {5, 2} gives {2, 5}.
        types.erase(std::remove(types.begin(), types.end(), button->GetConnectorType()), types.end());
        if (on)
            types.push_back(button->GetConnectorType());
        return Outcome::FilterChanged;
    }
    return Outcome::None;
}

void CToolboxFilterButtons::Reset(const CToolboxFilter& filter)
{
    for (size_t i = 0; i < m_modes.size(); ++i)
        m_modes[i]->SetChecked(int(i) == filter.m_mode);
    // The filter's kind mask and connector types are not looked at, so the buttons match a filter
    // in which both are empty.
    for (const auto& button : m_kinds)
        button->SetChecked(false);
    for (const auto& button : m_connectors)
        button->SetChecked(false);
}
