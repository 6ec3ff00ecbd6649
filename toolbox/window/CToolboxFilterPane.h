#pragma once
// The toolbox's filter pane above the list: two groups of 22-pixel buttons on a grid
// centred in the pane, a trailing button after the second group, and an edit field at
// the end of the first group's last row (or on a row of its own when there is no room).
// The groups set the toolbox's filter; which buttons they hold is the owner's choice.
#include "toolbox/window/CPaddedWnd.h"

#include <functional>
#include <vector>

class CGraphicsObj;

class CToolboxFilterPane : public CPaddedWnd {
public:
    static constexpr float kCell = 22;

    const MessageMap* GetMessageMap() const override;
    // Told of the visible object a click lands on.
    void SetClicked(std::function<void(CGraphicsObj*)> clicked) { m_clicked = std::move(clicked); }

    // Not owned; each may be null.
    void SetGroups(std::vector<CGraphicsObj*> groupA, std::vector<CGraphicsObj*> groupB, CGraphicsObj* trailing,
                   CGraphicsObj* editField);
    // width < 0: the client width; nothing below 1.
    void Layout(float width);
    int GetLaidOutHeight() const { return m_height; }
    // floor(((width - 20) mod 22 + 20) / 2): the margin that centres the grid.
    static float Margin(float width);
    // Every button of both groups unchecked.
    void DeselectAll(bool repaint);

protected:
    void Paint(Gdiplus::Graphics* graphics) override;

private:
    LRESULT OnLButtonDown(WPARAM, LPARAM point);
    // Places the group's visible objects from (x, y) in rows; answers the last placed.
    CGraphicsObj* PlaceGroup(const std::vector<CGraphicsObj*>& group, float margin, float width, float& x, float& y);

    std::vector<CGraphicsObj*> m_groupA;
    std::vector<CGraphicsObj*> m_groupB;
    CGraphicsObj* m_trailingButton = nullptr;
    CGraphicsObj* m_editField = nullptr;
    int m_height = 0;
    std::function<void(CGraphicsObj*)> m_clicked;
};
