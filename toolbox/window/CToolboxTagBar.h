#pragma once
// The toolbox's tag bar along its left edge: one button per tag in columns of rows 16 to
// 30 pixels high, then the add button. Buttons captioned "---" are 10-pixel separators.
// Shown while the option "Show Tag Bar" is on.
#include "toolbox/window/CPaddedWnd.h"
#include "toolbox/window/CToolboxTagButton.h"

#include <functional>
#include <memory>
#include <vector>

class CToolboxTagBar : public CPaddedWnd {
public:
    static constexpr float kSeparatorHeight = 10;

    CToolboxTagBar();
    const MessageMap* GetMessageMap() const override;
    // Told of the button (a tag's or the add button) a click lands on.
    void SetClicked(std::function<void(CToolboxTagButton*)> clicked) { m_clicked = std::move(clicked); }
    // The captions of the tag buttons switched on, in order.
    std::vector<CString> CheckedTags() const;
    // One button per caption, in order.
    void SetTags(const std::vector<CString>& captions);
    void SetColumnWidth(float width) { m_columnWidth = width; }
    // Called when a notified layout changed the bar's total width.
    void SetWidthChanged(std::function<void()> changed) { m_widthChanged = std::move(changed); }
    // A separator that keeps its full height (the one being dragged).
    void SetActiveButton(CGOButton* button) { m_activeButton = button; }

    // truncate(height / rows) for the fewest columns of rows at least 16 high, 16..30.
    float RowHeight() const;
    // Places the buttons in columns; with notify, tells the owner when the total width
    // changed (or always with force).
    void Layout(bool notify, bool force);
    // Empty while the bar is off; else the buttons' and the add button's union.
    Gdiplus::RectF BoundingRect() const;
    float TotalWidth() const;
    void DeselectAll();

    const std::vector<std::unique_ptr<CToolboxTagButton>>& GetButtons() const { return m_buttons; }
    CToolboxTagButton& GetAddButton() { return m_addButton; }

protected:
    void Paint(Gdiplus::Graphics* graphics) override;
    // A new height may change the rows, the columns and so the width.
    void OnResized() override { Layout(true, false); }

private:
    LRESULT OnLButtonDown(WPARAM, LPARAM point);

    std::vector<std::unique_ptr<CToolboxTagButton>> m_buttons;
    CToolboxTagButton m_addButton{"+"};
    float m_columnWidth = 80;
    CGOButton* m_hot = nullptr;
    CGOButton* m_activeButton = nullptr;
    std::function<void()> m_widthChanged;
    std::function<void(CToolboxTagButton*)> m_clicked;
};
