#pragma once
// The editor's library of things to place in a schematic: one item per module file of the
// module folders and per component type the toolbox offers, the items of the schematic's
// selection, the recently inserted items (kept in recent.dat in the product data folder)
// and the favourites, with the filter that decides what the item list shows. UI thread
// only.
//
// Files: the module groups under the modules folder (the install folder's "Modules", the
// System group among them), the user's modules in the product data folder's
// "Modules/User", recent.dat and "Tags/<tag>.tag" in the product data folder. Stored
// paths are matched, ignoring case where the format says so; they are never opened.
#include "platform/mfc/CString.h"
#include "platform/window/WindowTypes.h"
#include "toolbox/filter/CToolboxFilter.h"
#include "toolbox/items/CGOToolboxItem.h"
#include "toolbox/items/IToolboxItemHost.h"
#include "view/IToolboxTarget.h"
#include "toolbox/lists/IToolboxPanes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CDirectoryWatcher;
class CToolboxItemsWnd;
class CInstHandle;
class IToolboxCatalogue;

class CToolbox : public IToolboxItemHost, public ISchematicToolbox {
public:
    // The process catalogue and the modules folder of the install folder unless given.
    explicit CToolbox(const IToolboxCatalogue* catalogue = nullptr, const CString& modulesFolder = CString());
    ~CToolbox() override;
    CToolbox(const CToolbox&) = delete;
    CToolbox& operator=(const CToolbox&) = delete;

    // Menu command ids of the recent items and the favourites (index added).
    static constexpr int kRecentCommandBase = 64000;
    static constexpr int kFavouriteCommandBase = 64100;
    static constexpr int kMenuCommandCount = 100;
    // The recent list never keeps more, whatever the option says.
    static constexpr int kMaxRecentItems = 100;

    // ---- Start-up ------------------------------------------------------------------
    // One item per module file below the modules folder (the deleted modules left out)
    // and the user's folder, read header only, in path order. A file whose header does
    // not read is not listed (one debug-log line names it).
    void ScanModuleFolders();
    // One item per type id the toolbox offers (CreateToolboxComponent).
    void AddComponentTypes();
    // Reads recent.dat and the tag files; a damaged file counts up to its first record
    // that does not read.
    void LoadRecentList();
    void LoadTagFiles();
    // A module file the watcher reports (either separator): a new file gets its item, a
    // changed one is read again (its body tried again on next need), one that is gone or
    // no longer reads loses its item, from every list. A file only read or touched since
    // it was last read (same time of last write, size and file) is left alone, so the
    // toolbox's own reads do not come back as changes. True when a list changed.
    bool ModuleFileChanged(const CString& path);
    // Every change the watcher has collected since the last call; true when a list changed.
    bool TakeWatchedChanges();
    // Watches the modules folder and the user's folder (made when missing) with the
    // watcher, which the toolbox then stops around its own writes.
    void WatchModuleFolders(CDirectoryWatcher& watcher);

    // ---- The lists ------------------------------------------------------------------
    const std::vector<CGOToolboxItem*>& GetAllItems() const { return m_allView; }
    const std::vector<CGOToolboxItem*>& GetSelectionItems() const { return m_selectionView; }
    const std::vector<CGOToolboxItem*>& GetRecentItems() const { return m_recentItems; }
    // What the item list shows, in order, after the last ApplyFilter.
    const std::vector<CGOToolboxItem*>& GetShownItems() const { return m_shownItems; }
    CGOToolboxItem* GetSelectedItem() const { return m_selectedItem; }
    void SetSelectedItem(CGOToolboxItem* item) { m_selectedItem = item; }
    // The text the item list shows without items once loading is done.
    static const char* EmptyListText() { return "<no items>"; }
    // Takes the item (tests and the start-up add theirs through here).
    CGOToolboxItem* AppendItem(std::unique_ptr<CGOToolboxItem> item);
    const IToolboxCatalogue& GetCatalogue() const { return *m_catalogue; }
    const CString& GetModulesFolder() const { return m_modulesFolder; }

    // ---- The schematic window's side (both sides told; see view/IToolboxTarget.h) --------
    void AttachSchematic(IToolboxTarget* target) override;
    IToolboxTarget* GetSchematic() const { return m_target; }
    // The item list the toolbox repaints and the window's drags look for; null: none.
    void SetItemsWindow(CToolboxItemsWnd* window) { m_itemsWindow = window; }
    CToolboxItemsWnd* GetItemsWindow() const { return m_itemsWindow; }
    void SelectItemOfType(int typeId) override;
    std::vector<CString> GetRecentNames() const override;
    std::vector<CString> GetFavouriteNames() const override;
    bool IsShowingSelectionItems() const override { return !m_selectionView.empty(); }
    void RepaintPane() override;
    bool IsOverItemsWindow(POINT screen) const override;
    std::unique_ptr<IToolboxDragImage> CreateDragImage() const override;
    std::unique_ptr<IToolboxModuleEntry> ReadModuleFile(const CString& path) const override;
    // The window showing the toolbox, or null.
    void AttachPanes(IToolboxPanes* panes) { m_panes = panes; }
    // Stopped around every write into the module folders; null: none.
    void SetWatcher(CDirectoryWatcher* watcher) { m_watcher = watcher; }

    // ---- Adding modules of the schematic -----------------------------------------------
    // An item per module among the handles, saved to the User group; each handle holds
    // the UI thread 250 ms (the process clock's sleep). Then the tag files are written.
    void AddModulesFromSelection(const std::vector<CInstHandle>& handles) override;
    // Module items only: takes the selected tags, joins the list, resets the filter but
    // the tags, and is saved to the User group.
    void AddItem(std::unique_ptr<CGOToolboxItem> item);
    // A failed save leaves the item with its previous path.
    bool SaveItemToGroup(CGOToolboxItem* item, const CString& group);

    // ---- Inserting ------------------------------------------------------------------
    void InsertItem(CGOToolboxItem* item, int count);
    // A drag of the item ended at a point on the screen: the schematic inserts the copies
    // there when the point is over it (then they join the recent list).
    bool DropItem(CGOToolboxItem* item, int count, POINT screenPoint);
    void InsertFavouriteItem(int index, int count);
    void InsertRecentItem(int index, int count);
    // A recent-item or favourite command from the schematic's menu; false for other ids.
    bool RunItemCommand(int commandId) override;
    bool CanInsert(CGOToolboxItem* item) const;
    // The rows ask through these: CanInsert, and the insert count of the selected item.
    bool CanInsertItem(const CGOToolboxItem& item) const override;
    int GetItemInsertCount(const CGOToolboxItem& item) const override;
    // The number of copies the selected item stands for (1 once the selection is dropped).
    void SetInsertCount(int count) { m_insertCount = count; }
    int GetInsertCount() const { return m_insertCount; }

    // ---- The recent list and favourites ----------------------------------------------
    void AddToRecent(const std::vector<CGOToolboxItem*>& items);
    void AddTypeToRecent(int typeId) override;
    // Replaces recent.dat through a temporary file; false when it cannot be written.
    bool SaveRecentList() const;
    static CString GetRecentListPath();
    std::vector<CGOToolboxItem*> GetFavouriteItems() const;

    // ---- Look-ups -------------------------------------------------------------------
    // A module of the System group by exact name; never a component item.
    CGOToolboxItem* FindItemByName(const CString& name) const override;
    int FindItemIndexByType(int typeId) const;
    // Ignoring case; module items only.
    int FindItemIndexByPath(const CString& path) const;

    // ---- The selection view ---------------------------------------------------------
    void SetSelectionItems(const std::vector<CInstHandle>& handles) override;
    void ClearSelectionItems() override;
    // After a change of the schematic's selection: the filters cleared; the tag bar
    // hidden while the selection view shows (when it was on), and shown again after.
    void Refresh() override;

    // ---- Filter and tag files -------------------------------------------------------
    CToolboxFilter& GetFilter() { return m_filter; }
    // Empty search text, tags, connector types and kind mask; then ApplyFilter.
    void ClearFilters();
    void ApplyFilter();
    // One file per tag of the items' entries and of the catalogue in the Tags folder;
    // the files of tags no longer carried are deleted.
    void SaveTagFiles(const std::vector<CGOToolboxItem*>& items) const;
    static CString GetTagFolder();

private:
    // What a module file was when last read.
    struct FileStamp {
        int64_t modifiedNs = 0;
        int64_t size = -1;
        uint64_t inode = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp StampOf(const CString& path);

    // The copies InsertItem hands over: none without window or item, else
    // min(limit, max(count, 1)).
    std::vector<CGOToolboxItem*> CopiesToInsert(CGOToolboxItem* item, int count) const;
    bool ListModuleFile(const CString& path);
    void RemoveItem(CGOToolboxItem* item);
    void StopWatcher() const;
    void StartWatcher() const;
    int RecentLimit() const;
    bool PassesRules(const CGOToolboxItem& item) const;

    const IToolboxCatalogue* m_catalogue;
    CString m_modulesFolder;
    IToolboxTarget* m_target = nullptr;
    CToolboxItemsWnd* m_itemsWindow = nullptr;
    CDirectoryWatcher* m_watcher = nullptr;
    CToolboxFilter m_filter;
    std::vector<std::unique_ptr<CGOToolboxItem>> m_allItems;
    std::vector<std::unique_ptr<CGOToolboxItem>> m_selectionItems;
    std::vector<CGOToolboxItem*> m_allView;
    std::vector<CGOToolboxItem*> m_selectionView;
    std::vector<CGOToolboxItem*> m_recentItems;
    std::vector<CGOToolboxItem*> m_shownItems;
    CGOToolboxItem* m_selectedItem = nullptr;
    int m_insertCount = 1;
    std::map<std::string, FileStamp> m_fileStamps; // by lower-cased path
    IToolboxPanes* m_panes = nullptr;
    bool m_tagBarHiddenForSelection = false;
};
