#pragma once
// What front-panel components need of the window that hosts their panel: a context menu
// shown for them, and the window itself. A component that shows a menu implements
// ITrackPopupMenu and hears the chosen command there.
#include "engine/modules/InPanelEdit.h"
#include "platform/window/WindowTypes.h"

#include <memory>

class CMenu;
class CWnd;

class ITrackPopupMenu {
public:
    virtual ~ITrackPopupMenu() = default;
    // The chosen command id minus 64000 (an id below 64000 gives a negative index).
    virtual void OnPopupMenuCommand(int index) = 0;
};

class ISchematicControlParent {
public:
    virtual ~ISchematicControlParent() = default;
    // Shows the popup at the client point for the handler, which hears the chosen command
    // before this returns; true when a command was chosen.
    virtual bool ShowContextMenu(ITrackPopupMenu* handler, POINT clientPoint, CMenu* popup) = 0;
    virtual CWnd* GetHostWindow() = 0;
    // A new edit control on the window for `events`, not yet created; null while the
    // window makes none.
    virtual std::unique_ptr<IInPanelEditWindow> CreateInPanelEdit(const InPanelEditRequest&, IInPanelEditEvents*)
    {
        return nullptr;
    }
};
