#pragma once
// The toolbox's item list: the filtered items as rows, module rows with their pictures,
// scrolled by a pixel offset. Module bodies stay loaded only for the rows within a page of
// the view. A smooth scroll runs on the window's timer, one step a tick, so input between
// steps is handled by the message loop as usual.
//
// Input: a click selects the row under the pointer (a click below the rows drops the
// selection), a double-click inserts the row's item through the toolbox with the insert
// count of the selection. The window wants double-clicks (CS_DBLCLKS) when created.
// A wheel notch scrolls by one row of the list's average height. Digits typed while the
// list has the focus set the selection's insert count: the last two digits typed since
// the selection changed, at least 1. Pressing a row and moving the pointer more than a
// few pixels drags the row's picture; releasing it hands the item to the toolbox with
// the point on the screen, and the schematic inserts it there when the point is over it.
#include "toolbox/window/CPaddedWnd.h"
#include "toolbox/window/CToolboxDragImage.h"

#include <vector>

class CGOToolboxItem;
class CToolbox;

class CToolboxItemsWnd : public CPaddedWnd {
public:
    static constexpr UINT_PTR kSmoothScrollTimer = 1;
    static constexpr UINT kSmoothScrollPeriodMs = 10;

    explicit CToolboxItemsWnd(CToolbox& toolbox);
    const MessageMap* GetMessageMap() const override;

    // Takes the list (not owned), lays it out from the top and unloads the modules of the
    // items that left it.
    void SetItems(const std::vector<CGOToolboxItem*>& items, bool repaint);
    void Layout();
    // Drops an item about to be deleted from the list and the selection, without
    // repainting or touching the item.
    void ForgetItem(CGOToolboxItem* item);
    // The change made; 0 for no change or no items. Stops a smooth scroll.
    float ScrollBy(float dy);
    // 0 when the content fits, else how far down the offset is, 0..1.
    float ScrollFraction(float offset) const;
    // Scrolls so the item is in view: at once, or in ten steps when animated over more
    // than 10 pixels.
    void EnsureVisible(CGOToolboxItem* item, bool animate);
    // Moves towards the target by step pixels each timer tick until there.
    void SmoothScroll(float distance, float step);
    bool IsScrolling() const { return HasTimer(kSmoothScrollTimer); }
    void StopAnimations();
    // The item when it is the selected one or in the list; else the selection is cleared.
    void SelectItem(CGOToolboxItem* item, bool animate);
    // Visible with margin pages of room above and below the view.
    bool IsItemVisible(const CGOToolboxItem* item, float margin) const;
    // Previews for the rows within a page of the view; every other row's module unloaded.
    void UpdateVisibleModules();

    void SetScale(float scale) { m_scale = scale; }
    void SetProgress(float progress) { m_progress = progress; }
    float GetScrollOffset() const { return m_scrollOffset; }
    float GetScrollFraction() const { return m_scrollFraction; }
    float GetVisibleFraction() const { return m_visibleFraction; }
    float GetRowsPerPage() const { return m_rowsPerPage; }
    CGOToolboxItem* GetSelectedItem() const { return m_selected; }
    const std::vector<CGOToolboxItem*>& GetItems() const { return m_items; }
    // The row under a client point (the scroll offset taken into account), or null.
    CGOToolboxItem* ItemAt(POINT client) const;
    // Pixels the pointer moves with the button held before a drag starts.
    static constexpr int kDragThreshold = 4;
    const CToolboxDragImage& GetDragImage() const { return m_dragImage; }

protected:
    void Paint(Gdiplus::Graphics* graphics) override;
    void OnResized() override;

private:
    LRESULT OnTimer(WPARAM id, LPARAM);
    LRESULT OnLButtonDown(WPARAM, LPARAM point);
    LRESULT OnLButtonDblClk(WPARAM, LPARAM point);
    LRESULT OnMouseWheel(WPARAM flags, LPARAM);
    LRESULT OnMouseMove(WPARAM flags, LPARAM point);
    LRESULT OnLButtonUp(WPARAM, LPARAM point);
    LRESULT OnCaptureChanged(WPARAM, LPARAM);
    void StartDrag(POINT client);
    void EndPress();
    LRESULT OnChar(WPARAM character, LPARAM);
    // Moves the offset, clamped to the content; answers the change.
    float MoveOffset(float dy);
    float ContentBottom() const;
    void DrawItems(Gdiplus::Graphics* graphics);
    void DrawScrollBar(Gdiplus::Graphics* graphics);

    CToolbox& m_toolbox;
    float m_scrollFraction = 0;
    float m_visibleFraction = 1;
    std::vector<CGOToolboxItem*> m_items;
    float m_scrollOffset = 0;
    float m_width = 0;
    float m_height = 0;
    float m_rowsPerPage = 0;
    float m_scale = 4.75f;
    float m_progress = 1;
    CGOToolboxItem* m_selected = nullptr;
    CGOToolboxItem* m_pressed = nullptr; // the row the button went down on
    POINT m_pressPoint{0, 0};
    CToolboxDragImage m_dragImage;
    // The digits typed since the selection changed, and their value: the insert count.
    int m_typedDigits = 0;
    int m_typedValue = 0;
    float m_remaining = 0; // of the smooth scroll, signed
    float m_step = 0;
};
