/*
 * Keeps the toolbox's list of modules and component types and carries out what is done with it:
 * start-up, following file changes, inserting, recent items, tags and filters. m_allItems owns the
 * listed items, while the view, the recent list, the shown list and the selected item hold plain
 * pointers to them, so an item may only be destroyed after it has left them all. Modules and types
 * have to be listed before the recent list and tag files are loaded, because these look their
 * items up by path or type. Inserting goes through the target and then updates the recent list.
 */
#include "toolbox/lists/CToolbox.h"

#include "base/CDirectoryWatcher.h"
#include "base/COptions.h"
#include "base/Files.h"
#include "base/Folders.h"
#include "base/RunMode.h"
#include "base/StringUtils.h"
#include "engine/handle/CInstHandle.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/CInst.h"
#include "platform/win/Clock.h"
#include "platform/win/DebugLog.h"
#include "toolbox/ModuleTree.h"
#include "toolbox/items/CGOToolboxItem.h"
#include "toolbox/items/ToolboxCatalogue.h"
#include "toolbox/lists/ToolboxListFiles.h"
#include "toolbox/modules/CModule.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace {

// Each module added from the selection holds the UI thread this long.
constexpr uint32_t kAddModulePauseMs = 250;

CString Lowered(CString text)
{
    text.MakeLower();
    return text;
}

// The module files below a folder, in path order; the deleted modules left out.
std::vector<CString> ModuleFilesBelow(const CString& folder)
{
    std::vector<CString> files;
    // The walk reports failures through this error code instead of exceptions: a missing folder
    // gives an empty list, and an error midway ends the walk with the files found so far.
    std::error_code error;
    const std::filesystem::path root(NativePath(folder));
    if (!std::filesystem::is_directory(root, error))
        return files;
    auto it = std::filesystem::recursive_directory_iterator(
        root, std::filesystem::directory_options::skip_permission_denied, error);
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_directory(error) && it->path().filename() == "Deleted Modules") {
            // Keeps the walk out of the folder, at whatever depth it lies; continue alone would
            // skip the folder's own entry but still visit the files inside.
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(error) && it->path().extension() == ".hom")
            files.push_back(CString(it->path().string().c_str()));
    }
    // Directory iteration has no set order, so sorting is what makes the list come out the same on
    // each start.
    std::sort(files.begin(), files.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    return files;
}

void DebugLine(const CString& text)
{
    OutputDebugStringA((text + "\n").GetString());
}

} // namespace

// A null catalogue or an empty folder selects the process's own. The catalogue is not owned and
// has to outlive the toolbox.
CToolbox::CToolbox(const IToolboxCatalogue* catalogue, const CString& modulesFolder)
    : m_catalogue(catalogue ? catalogue : &GetProcessToolboxCatalogue()),
      m_modulesFolder(modulesFolder.IsEmpty() ? ::GetModulesFolder() : modulesFolder)
{
}

CToolbox::~CToolbox() = default;

// ---- Start-up -------------------------------------------------------------------------

void CToolbox::ScanModuleFolders()
{
    std::vector<CString> files = ModuleFilesBelow(m_modulesFolder);
    const std::vector<CString> user = ModuleFilesBelow(GetUserModulesFolder() + "/User");
    // The user's modules go after those of the modules folder, and the items are appended in this
    // order, so look-ups that take the first match meet the latter first.
    files.insert(files.end(), user.begin(), user.end());
    for (const CString& path : files)
        ListModuleFile(path);
}

bool CToolbox::ListModuleFile(const CString& path)
{
    auto entry = std::make_unique<CModule>();
    // Taken before the file is read: if it is written during the load, its later stamp differs
    // from this one and the next report reads it again.
    const FileStamp stamp = StampOf(path);
    int16_t version = 0;
    entry->Load(path, true, version);
    // A file of a newer program keeps its name and is listed as one that cannot be used.
    if (!entry->HasReadHeader() && !entry->IsBadFile()) {
        DebugLine("Toolbox: the module file " + path + " does not read");
        return false;
    }
    m_fileStamps[Lowered(path).GetString()] = stamp;
    AppendItem(std::make_unique<CGOToolboxItem>(*m_catalogue, std::move(entry)));
    return true;
}

// Time in nanoseconds, size and inode together: 2 s and 5 ns become 2000000005. The inode tells a
// file that was replaced by another of the same size and time. A failed stat gives an empty stamp.
CToolbox::FileStamp CToolbox::StampOf(const CString& path)
{
    struct stat st {};
    if (stat(NativePath(path).c_str(), &st) != 0)
        return {};
    return {int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec, int64_t(st.st_size), uint64_t(st.st_ino)};
}

// Brings the list in line with one reported path and returns whether the toolbox changed. A file
// that is gone loses its item, an unchanged one is ignored, an unlisted one is listed and a
// changed one is read again into its item.
bool CToolbox::ModuleFileChanged(const CString& reported)
{
    // The watcher reports paths with backslashes; the scan lists them natively.
    const CString path(NativePath(reported).c_str());
    if (path.Right(4).CompareNoCase(".hom") != 0 || path.Find("/Deleted Modules/") >= 0)
        return false;
    // Lower case, as in ListModuleFile and FindItemIndexByPath, so a report in another case still
    // finds the same stamp and item.
    const std::string key = Lowered(path).GetString();
    const int index = FindItemIndexByPath(path);
    CGOToolboxItem* item = index >= 0 ? m_allView[size_t(index)] : nullptr;
    if (!FileExists(path)) {
        m_fileStamps.erase(key);
        if (item)
            RemoveItem(item);
        return item != nullptr;
    }
    const FileStamp stamp = StampOf(path);
    const auto known = m_fileStamps.find(key);
    // Several reports of one write end here, since the first has stored the stamp. The item is
    // required too, so a file that is not listed gets another try even with a known stamp.
    if (item && known != m_fileStamps.end() && known->second == stamp)
        return false;
    m_fileStamps[key] = stamp;
    // A refused file stays refused for its entry: a new entry reads it again.
    if (item && item->GetEntry()->IsBadFile()) {
        RemoveItem(item);
        item = nullptr;
    }
    // The index may be that of the refused item just removed. It no longer points at that item and
    // only tells that one was there, so the result is true even if the new read fails.
    if (!item)
        return ListModuleFile(path) || index >= 0;
    // Read into the same item, so that the lists that point at it keep it.
    CModule* entry = item->GetEntry();
    entry->ForgetBrokenBody();
    int16_t version = 0;
    entry->Load(path, true, version);
    if (!entry->HasReadHeader() && !entry->IsBadFile()) {
        DebugLine("Toolbox: the module file " + path + " does not read");
        RemoveItem(item);
    }
    return true;
}

bool CToolbox::TakeWatchedChanges()
{
    if (!m_watcher)
        return false;
    bool changed = false;
    // The call stands before the || on purpose: the other way round, the first change would
    // short-circuit and the remaining paths would be taken from the watcher but never handled.
    for (const CString& path : m_watcher->TakeChangedPaths())
        changed = ModuleFileChanged(path) || changed;
    return changed;
}

// The user folder is created first, so that it exists when watching starts, and the folders are
// set before Start. The caller keeps ownership of the watcher, which later saves stop and start
// through m_watcher.
void CToolbox::WatchModuleFolders(CDirectoryWatcher& watcher)
{
    const CString user = GetUserModulesFolder() + "/User";
    std::error_code error;
    std::filesystem::create_directories(NativePath(user), error);
    watcher.Folders() = {m_modulesFolder, user};
    SetWatcher(&watcher);
    watcher.Start();
}

// The panes hear of it first, while the item is still alive. The pointer is invalid after the
// call, so callers must not use it again.
void CToolbox::RemoveItem(CGOToolboxItem* item)
{
    const auto drop = [item](std::vector<CGOToolboxItem*>& list) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    };
    if (m_panes)
        m_panes->ItemGoing(item);
    drop(m_recentItems);
    drop(m_shownItems);
    drop(m_allView);
    if (m_selectedItem == item)
        m_selectedItem = nullptr;
    // Last, because erasing the owning pointer destroys the item; done earlier, the lists above
    // would hold a dangling pointer.
    m_allItems.erase(std::remove_if(m_allItems.begin(), m_allItems.end(),
                                    [item](const std::unique_ptr<CGOToolboxItem>& owned) { return owned.get() == item; }),
                     m_allItems.end());
}

// Ids that yield no component are passed over, so an item's position in the view is not its type
// id and has to be searched for.
void CToolbox::AddComponentTypes()
{
    for (int typeId = kFirstToolboxTypeId; typeId <= kLastToolboxTypeId; ++typeId)
        if (CInst* component = CreateToolboxComponent(typeId))
            AppendItem(std::make_unique<CGOToolboxItem>(*m_catalogue, component));
}

void CToolbox::LoadRecentList()
{
    std::vector<uint8_t> bytes;
    // Without a readable file the recent list stays as it is.
    if (!ReadFileBytes(GetRecentListPath(), bytes))
        return;
    const ListFileContents<RecentRecord> contents = ReadRecentFile(bytes);
    int skipped = 0;
    m_recentItems.clear();
    for (const RecentRecord& record : contents.records) {
        // The record's stored index is not used, since positions shift as module files come and
        // go; path or type finds the item. A type id outside 0 to 1199 or without a catalogue
        // entry gives -1.
        const int index = record.kind == RecentRecord::kModule ? FindItemIndexByPath(record.path)
                          : (record.typeId >= kFirstToolboxTypeId && record.typeId <= kLastToolboxTypeId &&
                             m_catalogue->HasEntry(record.typeId))
                              ? FindItemIndexByType(record.typeId)
                              : -1;
        CGOToolboxItem* item = index >= 0 ? m_allView[size_t(index)] : nullptr;
        if (!item) {
            ++skipped;
            continue;
        }
        // Repeats and items beyond the limit are dropped quietly; only records without an item
        // count as skipped.
        if (std::find(m_recentItems.begin(), m_recentItems.end(), item) == m_recentItems.end() &&
            int(m_recentItems.size()) < RecentLimit())
            m_recentItems.push_back(item);
    }
    if (skipped || !contents.complete)
        DebugLine(FormatString("Toolbox: %s: %d records skipped%s", GetRecentListPath().GetString(), skipped,
                               contents.complete ? "" : ", the rest does not read"));
}

void CToolbox::LoadTagFiles()
{
    std::error_code error;
    const std::filesystem::path folder(NativePath(GetTagFolder()));
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        if (it->is_regular_file(error) && it->path().extension() == ".tag")
            files.push_back(it->path());
    // Sorted so that modules get their tags in the same order on each start.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        // The tag is the file name without its extension: "Audio.tag" gives "Audio" to the modules
        // recorded in it.
        const CString tag(file.stem().string().c_str());
        std::vector<uint8_t> bytes;
        if (!ReadFileBytes(CString(file.string().c_str()), bytes))
            continue;
        const ListFileContents<TagRecord> contents = ReadTagFile(bytes);
        int skipped = 0;
        for (const TagRecord& record : contents.records) {
            // A component type's tags are the catalogue's; only module entries take tags.
            const int index = record.isModule ? FindItemIndexByPath(record.path) : -1;
            // A component record always arrives here with -1. It counts as skipped only if the
            // catalogue lacks its type; otherwise it is passed over without a word.
            if (index >= 0)
                m_allView[size_t(index)]->GetEntry()->AddTag(tag);
            else if (record.isModule || !m_catalogue->HasEntry(record.typeId))
                ++skipped;
        }
        if (skipped || !contents.complete)
            DebugLine(FormatString("Toolbox: %s: %d records skipped%s", file.string().c_str(), skipped,
                                   contents.complete ? "" : ", the rest does not read"));
    }
}

// Adds to both lists at once, which keeps them in the same order; RemoveItem takes an item out of
// both. The host is set before the item becomes reachable through the view.
CGOToolboxItem* CToolbox::AppendItem(std::unique_ptr<CGOToolboxItem> item)
{
    CGOToolboxItem* raw = item.get();
    raw->SetHost(this);
    m_allItems.push_back(std::move(item));
    m_allView.push_back(raw);
    return raw;
}

// Stop and start form a pair around the toolbox's own writes of module and tag files, and both do
// nothing without a watcher.
void CToolbox::StopWatcher() const
{
    if (m_watcher)
        m_watcher->Stop();
}

void CToolbox::StartWatcher() const
{
    if (m_watcher)
        m_watcher->Start();
}

// ---- Adding modules of the schematic ----------------------------------------------------

void CToolbox::AddModulesFromSelection(const std::vector<CInstHandle>& handles)
{
    for (const CInstHandle& handle : handles) {
        if (handle.IsModule()) {
            CString name = handle.GetName();
            if (name.IsEmpty())
                name = "New Module";
            auto entry = std::make_unique<CModule>(name, static_cast<CInstCustom*>(handle.Get()));
            // The plain pointer stays good after the move: AddItem passes the item, and the entry
            // with it, on to m_allItems.
            CModule* raw = entry.get();
            raw->SetKeepLoaded(true);
            AddItem(std::make_unique<CGOToolboxItem>(*m_catalogue, std::move(entry)));
            raw->SetKeepLoaded(false);
        }
        // The UI thread is held, as it always was, so the user sees each module arrive.
        Sleep(kAddModulePauseMs);
    }
    // The tag files are written once, after all modules are in, rather than once for each module.
    StopWatcher();
    SaveTagFiles(m_allView);
    StartWatcher();
}

void CToolbox::AddItem(std::unique_ptr<CGOToolboxItem> item)
{
    if (!item || !item->IsModuleItem())
        return;
    // The new module takes on the tags being filtered by, and that filter stays; without them it
    // would be hidden as soon as it was added.
    if (!m_filter.m_tags.empty())
        item->AddTags(m_filter.m_tags);
    CGOToolboxItem* raw = AppendItem(std::move(item));
    // Search text, connector types and kinds could hide the new item, so they are cleared. The
    // tags stay, and the panes get true for it, where ClearFilters drops the tags and passes
    // false.
    m_filter.m_searchText.Empty();
    m_filter.m_connectorTypes.clear();
    m_filter.m_kindMask = 0;
    if (m_panes)
        m_panes->FilterReset(true);
    ApplyFilter();
    // Selected only after the filter has run, when the shown list has been brought up to date with
    // the new item.
    if (m_panes)
        m_panes->SelectItem(raw);
    m_selectedItem = raw;
    SaveItemToGroup(raw, "User");
}

bool CToolbox::SaveItemToGroup(CGOToolboxItem* item, const CString& group)
{
    if (!item || !item->IsModuleItem())
        return false;
    StopWatcher();
    // The result is kept rather than returned at once, so the watcher starts again after a failed
    // save too.
    const bool saved = item->GetEntry()->Save(MakeModuleFilePath(item->GetName(), group));
    StartWatcher();
    return saved;
}

// ---- Inserting --------------------------------------------------------------------------

std::vector<CGOToolboxItem*> CToolbox::CopiesToInsert(CGOToolboxItem* item, int count) const
{
    if (!m_target || !item)
        return {};
    const int limit = m_target->GetInsertCount(item);
    const int wanted = std::max(count, 1);
    // A negative limit means no limit. With a limit of 3, a count of 5 gives 3 copies; with -1, a
    // count of 0 still gives one; a limit of 0 gives none.
    const int n = limit < 0 ? wanted : std::min(limit, wanted);
    return std::vector<CGOToolboxItem*>(size_t(std::max(n, 0)), item);
}

void CToolbox::InsertItem(CGOToolboxItem* item, int count)
{
    const std::vector<CGOToolboxItem*> items = CopiesToInsert(item, count);
    // An empty list also covers a missing target, so m_target can be used below without a check of
    // its own.
    if (items.empty())
        return;
    // A vector of item pointers does not convert to one of base pointers, so a new one is built
    // element by element.
    m_target->InsertItems(std::vector<IToolboxPlaceable*>(items.begin(), items.end()));
    AddToRecent(items);
}

bool CToolbox::DropItem(CGOToolboxItem* item, int count, POINT screenPoint)
{
    const std::vector<CGOToolboxItem*> items = CopiesToInsert(item, count);
    // The recent list is left alone when the target turns the drop down.
    if (items.empty() || !m_target->InsertItemsAt(std::vector<IToolboxPlaceable*>(items.begin(), items.end()), screenPoint))
        return false;
    AddToRecent(items);
    return true;
}

void CToolbox::InsertFavouriteItem(int index, int count)
{
    const std::vector<CGOToolboxItem*> favourites = GetFavouriteItems();
    if (index >= 0 && index < int(favourites.size()))
        InsertItem(favourites[size_t(index)], count);
}

void CToolbox::InsertRecentItem(int index, int count)
{
    // A copy, because the insertion ends in AddToRecent, which reorders m_recentItems.
    const std::vector<CGOToolboxItem*> recent = m_recentItems;
    if (index >= 0 && index < int(recent.size()))
        InsertItem(recent[size_t(index)], count);
}

// The offset from the base is the position in the list, so base + 2 inserts the third item. A
// command within either range counts as handled even when no item stands at that position.
bool CToolbox::RunItemCommand(int commandId)
{
    if (commandId >= kRecentCommandBase && commandId < kRecentCommandBase + kMenuCommandCount) {
        InsertRecentItem(commandId - kRecentCommandBase, 1);
        return true;
    }
    if (commandId >= kFavouriteCommandBase && commandId < kFavouriteCommandBase + kMenuCommandCount) {
        InsertFavouriteItem(commandId - kFavouriteCommandBase, 1);
        return true;
    }
    return false;
}

bool CToolbox::CanInsert(CGOToolboxItem* item) const
{
    if (!m_target)
        return false;
    const int count = m_target->GetInsertCount(item);
    // -1 stands for no limit, so testing for a positive count alone would refuse items that can be
    // inserted freely.
    return count == -1 || count > 0;
}

bool CToolbox::CanInsertItem(const CGOToolboxItem& item) const
{
    // The host interface passes a const item while the target's query takes a plain pointer.
    return CanInsert(const_cast<CGOToolboxItem*>(&item));
}

int CToolbox::GetItemInsertCount(const CGOToolboxItem& item) const
{
    return &item == m_selectedItem ? m_insertCount : 0;
}

// ---- The recent list and favourites -------------------------------------------------------

int CToolbox::RecentLimit() const
{
    // An option below zero counts as 0, which leaves the recent list empty.
    return std::clamp(GetOptions().recentToolboxItems, 0, kMaxRecentItems);
}

// Moves the items to the front in their given order. With A, B, C as the list, inserting two
// copies of B first leaves A, C and then gives B, A, C.
void CToolbox::AddToRecent(const std::vector<CGOToolboxItem*>& items)
{
    for (CGOToolboxItem* item : items)
        m_recentItems.erase(std::remove(m_recentItems.begin(), m_recentItems.end(), item), m_recentItems.end());
    // The same item listed twice (several copies inserted) is one recent item.
    std::vector<CGOToolboxItem*> front;
    for (CGOToolboxItem* item : items)
        if (std::find(front.begin(), front.end(), item) == front.end())
            front.push_back(item);
    m_recentItems.insert(m_recentItems.begin(), front.begin(), front.end());
    if (int(m_recentItems.size()) > RecentLimit())
        m_recentItems.resize(size_t(RecentLimit()));
    SaveRecentList();
    // Only the recent mode shows this list, so in the other modes no new filtering is needed.
    if (m_filter.m_mode == CToolboxFilter::kRecent)
        ApplyFilter();
}

void CToolbox::AddTypeToRecent(int typeId)
{
    const int index = FindItemIndexByType(typeId);
    if (index >= 0)
        AddToRecent({m_allView[size_t(index)]});
}

CString CToolbox::GetRecentListPath()
{
    return GetProductDataFolder() + "/recent.dat";
}

bool CToolbox::SaveRecentList() const
{
    std::vector<RecentRecord> records;
    for (CGOToolboxItem* item : m_recentItems) {
        RecentRecord record;
        if (item->IsModuleItem()) {
            record.kind = RecentRecord::kModule;
            record.path = item->GetEntry()->GetPath();
            record.index = FindItemIndexByPath(record.path);
        } else {
            record.kind = RecentRecord::kComponent;
            record.typeId = item->GetComponentTypeId();
            record.index = FindItemIndexByType(record.typeId);
        }
        // Items are looked up by path or type, not by address, so a component of the selection
        // view is written too if its type is listed. Those without a match are left out.
        if (record.index >= 0)
            records.push_back(record);
    }
    return ReplaceFileBytes(GetRecentListPath(), WriteRecentFile(records));
}

// Built anew on each call in view order; InsertFavouriteItem counts its index in this same order.
std::vector<CGOToolboxItem*> CToolbox::GetFavouriteItems() const
{
    std::vector<CGOToolboxItem*> favourites;
    for (CGOToolboxItem* item : m_allView)
        if (item->IsFavourite())
            favourites.push_back(item);
    return favourites;
}

// ---- Look-ups ---------------------------------------------------------------------------

CGOToolboxItem* CToolbox::FindItemByName(const CString& name) const
{
    for (CGOToolboxItem* item : m_allView)
        if (item->IsModuleItem() && item->GetEntry()->IsInSystemFolder(m_modulesFolder) &&
            item->GetName() == name)
            return item;
    return nullptr;
}

// The result is a position in m_allView, good only until an item is removed, or -1.
int CToolbox::FindItemIndexByType(int typeId) const
{
    for (size_t i = 0; i < m_allView.size(); ++i)
        if (CInst* component = m_allView[i]->GetComponent(); component && component->GetTypeId() == typeId)
            return int(i);
    return -1;
}

int CToolbox::FindItemIndexByPath(const CString& path) const
{
    const CString wanted = Lowered(path);
    for (size_t i = 0; i < m_allView.size(); ++i)
        if (m_allView[i]->IsModuleItem() && Lowered(m_allView[i]->GetEntry()->GetPath()) == wanted)
            return int(i);
    return -1;
}

// ---- The selection view -------------------------------------------------------------------

void CToolbox::SetSelectionItems(const std::vector<CInstHandle>& handles)
{
    ClearSelectionItems();
    for (const CInstHandle& handle : handles) {
        std::unique_ptr<CGOToolboxItem> item;
        if (handle.IsModule()) {
            auto entry = std::make_unique<CModule>(handle.GetName(), static_cast<CInstCustom*>(handle.Get()));
            // Stays on for as long as the item lives, whereas AddModulesFromSelection turns it off
            // once the module has been added.
            entry->SetKeepLoaded(true);
            item = std::make_unique<CGOToolboxItem>(*m_catalogue, std::move(entry));
        } else if (CInst* component = CreateToolboxComponent(handle.GetTypeId())) {
            item = std::make_unique<CGOToolboxItem>(*m_catalogue, component);
        }
        if (item) {
            item->SetHost(this);
            m_selectionView.push_back(item.get());
            m_selectionItems.push_back(std::move(item));
        }
    }
}

void CToolbox::ClearSelectionItems()
{
    const auto isSelectionItem = [this](CGOToolboxItem* item) {
        return std::find(m_selectionView.begin(), m_selectionView.end(), item) != m_selectionView.end();
    };
    if (m_panes)
        for (CGOToolboxItem* item : m_selectionView)
            m_panes->ItemGoing(item);
    // Emptied as a whole instead of being searched; the next ApplyFilter fills it again.
    m_shownItems.clear();
    m_recentItems.erase(std::remove_if(m_recentItems.begin(), m_recentItems.end(), isSelectionItem),
                        m_recentItems.end());
    if (m_selectedItem && isSelectionItem(m_selectedItem))
        m_selectedItem = nullptr;
    // The view goes only now because isSelectionItem searches it, and the owning list goes last
    // because that destroys the items.
    m_selectionView.clear();
    m_selectionItems.clear();
}

// ---- Filter -----------------------------------------------------------------------------

void CToolbox::ClearFilters()
{
    m_filter.m_searchText.Empty();
    m_filter.m_tags.clear();
    m_filter.m_connectorTypes.clear();
    m_filter.m_kindMask = 0;
    if (m_panes)
        m_panes->FilterReset(false);
    ApplyFilter();
}

void CToolbox::Refresh()
{
    ClearFilters();
    COptions& options = GetOptions();
    // Both are worked out before the flag below changes, because show depends on its old value. A
    // shown bar is hidden when a selection view appears and comes back when that view is empty; a
    // bar the user had hidden leaves the flag false and stays hidden.
    const bool hide = !m_selectionView.empty() && options.showTagBar;
    const bool show = m_selectionView.empty() && m_tagBarHiddenForSelection && !options.showTagBar;
    // Set before the option is saved: a bar hidden only for the selection view is saved
    // as shown.
    m_tagBarHiddenForSelection = hide || (!m_selectionView.empty() && m_tagBarHiddenForSelection);
    options.tagBarHiddenForNow = m_tagBarHiddenForSelection;
    if (!hide && !show)
        return;
    // Without panes there is no bar to switch, so the option is set directly.
    if (m_panes)
        m_panes->ShowTagBar(show);
    else
        options.showTagBar = show;
    m_filter.m_tags.clear();
    ApplyFilter();
}
