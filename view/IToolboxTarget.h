#pragma once
// The two sides of the toolbox and the schematic window, which know each other: the
// toolbox inserts through the window it is attached to, the window reports what it placed
// and asks the toolbox for items by name, by menu command and by type. The toolbox lies
// above the window and implements ISchematicToolbox; the window implements
// IToolboxTarget. UI thread only.
#include "platform/mfc/CString.h"
#include "platform/window/WindowTypes.h"
#include "view/IToolboxDragImage.h"

#include <memory>
#include <vector>

class CInstHandle;
class IToolboxModuleEntry;
class IToolboxPlaceable;
class ISchematicToolbox;

// The schematic window as the toolbox inserts through it.
class IToolboxTarget {
public:
    virtual ~IToolboxTarget() = default;
    // How many copies of the item may be inserted now; -1 for no limit.
    virtual int GetInsertCount(IToolboxPlaceable* item) = 0;
    // One component per listed item at the insert position, as one undoable action.
    virtual void InsertItems(const std::vector<IToolboxPlaceable*>& items) = 0;
    // The same where a drag of the items ended, a point on the screen; false (nothing
    // inserted) when it is not over the schematic.
    virtual bool InsertItemsAt(const std::vector<IToolboxPlaceable*>& items, POINT screenPoint) = 0;
    // The toolbox the window talks to from now on (null: none); the toolbox's
    // AttachSchematic calls it, and it calls AttachSchematic when given a new toolbox.
    virtual void SetToolbox(ISchematicToolbox* toolbox) = 0;
};

// The toolbox as the schematic window uses it.
class ISchematicToolbox {
public:
    virtual ~ISchematicToolbox() = default;
    // Detaches the previous window (SetToolbox with null) and attaches this one (null:
    // none), telling it SetToolbox.
    virtual void AttachSchematic(IToolboxTarget* target) = 0;
    // A module of the System group by exact name; null for none.
    virtual IToolboxPlaceable* FindItemByName(const CString& name) const = 0;
    // The list's selected item becomes the item of the component type, when listed.
    virtual void SelectItemOfType(int typeId) = 0;
    virtual void AddTypeToRecent(int typeId) = 0;
    // A recent-item (64000 + i) or favourite (64100 + i) command; false for other ids.
    virtual bool RunItemCommand(int commandId) = 0;
    // The names the schematic's menu lists under those commands, in their order.
    virtual std::vector<CString> GetRecentNames() const = 0;
    virtual std::vector<CString> GetFavouriteNames() const = 0;
    // The selection view: one item per component kind among the handles.
    virtual void SetSelectionItems(const std::vector<CInstHandle>& handles) = 0;
    virtual void ClearSelectionItems() = 0;
    virtual bool IsShowingSelectionItems() const = 0;
    // After a change of the schematic's selection: the filters cleared, the list shown
    // again.
    virtual void Refresh() = 0;
    // "Add to Toolbox" for the modules among the handles.
    virtual void AddModulesFromSelection(const std::vector<CInstHandle>& handles) = 0;
    // Repaints the item list at once when it is shown.
    virtual void RepaintPane() = 0;
    // A toolbox module file read whole into an entry; null when it does not read.
    virtual std::unique_ptr<IToolboxModuleEntry> ReadModuleFile(const CString& path) const = 0;
    // Whether the screen point lies over the toolbox's item list.
    virtual bool IsOverItemsWindow(POINT screen) const = 0;
    // A new picture for the modules a move drags over the item list; null for none.
    virtual std::unique_ptr<IToolboxDragImage> CreateDragImage() const { return nullptr; }
};
