#pragma once
// The small popup over a connector of a selected component: one button for each type the
// connector may take, grouped, the present type marked, and, for components that keep a
// connector list of their own, a column of five editing buttons (add, delete, rename,
// move up, move down). It closes after every choice, on Tab, Enter or Escape, and on a
// press outside it; Run answers what was chosen, and the schematic window turns that into
// an undoable action.
#include "components/gui/CToolTip.h"
#include "components/gui/draw/CGOButton.h"
#include "platform/window/CWnd.h"
#include "platform/window/DialogService.h"

#include <memory>
#include <optional>
#include <vector>

class CInstHandle;

class CIOModifierWnd : public CWnd {
public:
    // The type buttons' layout: 22 by 22, three to a row from x 4 (27 beside the editing
    // column); groups 7 pixels apart with a line between.
    static constexpr int kButtonSize = 22;
    static constexpr int kEditColumnX = 4;
    static constexpr int kEditWidth = 16;
    static constexpr int kTypesX = 4;
    static constexpr int kTypesXBesideEdits = 27;
    static constexpr int kGroupGap = 7;
    static constexpr int kMargin = 5;
    static constexpr POINT kNoPoint{-999, -999};
    static constexpr int kGroupEnd = -1;

    // The allowed types in the popup's fixed order, kGroupEnd closing each group that
    // offered one.
    static std::vector<int> LayoutOrder(const std::vector<int>& allowed);
    // The request for the connector (combined index) of the component, with the popup
    // ready to run in its show.
    static ConnectorRequest RequestFor(const CInstHandle& component, int index, POINT screen, CWnd* owner);
    // Shows the popup at the request's screen point and runs it until it closes: the choice,
    // or nothing. On the window thread; nothing without a window layer.
    static std::optional<ConnectorChoice> Run(const ConnectorRequest& request);

    // types as LayoutOrder gives them.
    CIOModifierWnd(const std::vector<int>& types, int currentType, bool editButtons);
    ~CIOModifierWnd() override;

    // Shows the popup, its top-left corner at the screen point moved so that it ends inside
    // the screen; a visible popup above the owner.
    BOOL CreatePopup(CWnd* owner, POINT screen);
    // Marks exactly the type buttons of that type.
    void SetCurrentType(int type);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // What the window shows, for its tests.
    const std::vector<std::unique_ptr<CGOButton>>& Buttons() const { return m_buttons; }
    const std::vector<float>& Separators() const { return m_separators; }
    int GetCurrentType() const { return m_currentType; }
    // The window's size: the largest right and bottom edge of its buttons plus 5.
    POINT GetPopupSize() const;
    const CToolTip& ToolTip() const { return m_toolTip; }
    bool IsClosed() const { return m_closed; }
    const std::optional<ConnectorChoice>& Choice() const { return m_choice; }
    // The connector command of an editing choice ("*Add", "*Delete", "*Name", "*MoveUp",
    // "*MoveDn"); null for a type.
    static const char* CommandText(ConnectorChoice::Command command);
    // The tooltip text of a button.
    static CString ToolTipText(const CGOButton& button);

private:
    void BuildEditButtons();
    void BuildTypeButtons(const std::vector<int>& types);
    void Paint();
    void UpdateHover(POINT point);
    // Hands the hover text to the owner's frame as its status texts.
    void NotifyFrame(const CString& text);
    CGOButton* ButtonAt(POINT point) const;
    void OnLeftDown(POINT point);
    void OnLeftUp(POINT point);
    void Close(std::optional<ConnectorChoice> choice);

    // The window that opened the popup (a popup has no parent), with its native handle to
    // see whether it still exists.
    bool OwnerAlive() const;
    CWnd* m_pOwner = nullptr;
    NativeWindow m_ownerNative = 0;
    bool m_bEditButtons;
    std::vector<std::unique_ptr<CGOButton>> m_buttons; // editing buttons first, then the types
    std::vector<float> m_separators;
    int m_currentType = 20;
    CToolTip m_toolTip{this};
    CGOButton* m_pPressed = nullptr;
    POINT m_pressPoint = kNoPoint;
    bool m_tracking = false;
    bool m_closed = false;
    std::optional<ConnectorChoice> m_choice;
};
