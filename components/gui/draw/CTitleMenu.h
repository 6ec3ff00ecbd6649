#pragma once
// A popup menu whose first item is a title line: owner-drawn, greyed, in bold Tahoma on
// the button face. Its other owner-drawn items, those without data, are separator lines.
#include "platform/gdiplus/Font.h"
#include "platform/mfc/CString.h"
#include "platform/window/CMenu.h"

#include <memory>

class CTitleMenu : public CMenu {
public:
    static constexpr int kTitleCellHeight = 13;
    static constexpr int kTitleRoom = 12;  // the title item is this much taller than its text
    static constexpr int kUnfilled = 4;    // the rows under each item left to the menu
    static constexpr int kTextIndent = 8;
    static constexpr UINT kSeparatorWidth = 30, kSeparatorHeight = 12;

    CTitleMenu();
    ~CTitleMenu() override;

    // Appends the title item (owner-drawn, greyed, no command) and keeps its text.
    void AddMenuTitle(const char* title);
    const CString& Title() const { return m_title; }

    void MeasureItem(MEASUREITEMSTRUCT* measure) const override;
    void DrawItem(DRAWITEMSTRUCT* draw) const override;

private:
    std::unique_ptr<Gdiplus::Font> m_titleFont;
    CString m_title;
    COLORREF m_textColour = 0;
};
