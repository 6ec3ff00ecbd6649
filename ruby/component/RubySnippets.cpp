/*
 * Scans a folder tree of Ruby text files into a flat list, turns that list into a popup menu and
 * maps a chosen command back to an action. The scan gives each row a depth, and the menu
 * constructor rebuilds the nesting by comparing neighbouring depths. Texts are stored in the order
 * in which the menu numbers its snippet rows, so a command less kFirstCommand is an index into
 * texts. The remaining functions fill the user's folder once, append a snippet to code and save
 * one.
 */
#include "ruby/component/RubySnippets.h"

#include "components/gui/draw/CTitleMenu.h"

#include "base/CReplacingFile.h"
#include "base/Files.h"
#include "base/Folders.h"
#include "base/RunMode.h"
#include "ruby/component/RubyDropList.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

namespace {

constexpr const char* kDefaultName = "{default}";

bool IsPluginRunMode()
{
    // Every mode other than these two counts as a plug-in, so a run mode added later does too
    // until it is listed here.
    const int32_t mode = GetRunMode();
    return mode != kRunModeEditor && mode != kRunModeExecutable;
}

// The ".txt" files of one folder (not its subfolders), in the order the listing gives.
std::vector<std::filesystem::path> SnippetFilesIn(const CString& folder)
{
    std::vector<std::filesystem::path> files;
    // With an error code a missing or unreadable folder gives an empty list instead of an
    // exception, and an error midway ends the loop with the files found so far.
    std::error_code error;
    for (std::filesystem::directory_iterator it(NativePath(folder), error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path& path = it->path();
        // Kept apart from `error`, so that a file whose type cannot be read is skipped without
        // ending the loop.
        std::error_code typeError;
        if (path.extension() == ".txt" && !path.filename().string().starts_with('.') &&
            it->is_regular_file(typeError))
            files.push_back(path);
    }
    return files;
}

// One folder of the tree with its snippets, before folders without snippets are dropped.
struct FolderEntry {
    CString name;
    int depth = 0;
    std::vector<CString> names, texts;
    bool keep = false;
};

void ReadFolder(const CString& path, FolderEntry& entry)
{
    for (const std::filesystem::path& file : SnippetFilesIn(path)) {
        // "Chord.txt" is listed as "Chord". The default name is tested in each folder, so a
        // default file in a subfolder is left out too.
        const std::string stem = file.stem().string();
        CString text;
        if (stem == kDefaultName || !ReadTextFile(CString(file.string().c_str()), text))
            continue;
        // Names and texts grow together: index k means the same file in both.
        entry.names.emplace_back(stem.c_str());
        entry.texts.push_back(text);
    }
}

} // namespace

CString RubySnippetsFolder()
{
    return GetProductDataFolder() + "/Snippets";
}

void CopyInstalledSnippetsOnce(const CString& installed, const CString& folder)
{
    static std::atomic<bool> s_copied{false};
    // The first caller alone goes on, whatever folders later callers pass. The flag is set before
    // the work, so a copy that fails is not tried again in this process.
    if (s_copied.exchange(true))
        return;
    CreateFolderTree(folder);
    if (!IsPluginRunMode())
        CopyFolderContents(installed, folder, false);
}

RubySnippetList ScanRubySnippetFolder(const CString& folder)
{
    // Parallel vectors, seeded with the root at depth 0.
    std::vector<CString> paths{folder};
    std::vector<int> depths{0};
    int depth = 0;
    CollectSubfolders(folder, paths, depths, depth);
    std::vector<FolderEntry> entries(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        entries[i].name = GetPathFileName(paths[i]);
        entries[i].depth = depths[i];
        ReadFolder(paths[i], entries[i]);
    }
    // A folder stays when it or a folder below it (the entries that follow it deeper, up
    // to the next of its depth or less) holds a snippet.
    for (size_t i = entries.size(); i-- > 0;) {
        // Running backwards means that deeper folders already have their final flag. With depths
        // 0, 1, 2, 1 and a snippet only in the third entry, the fourth is dropped, the third kept,
        // and then the second and the first through it.
        entries[i].keep = !entries[i].texts.empty();
        for (size_t j = i + 1; j < entries.size() && entries[j].depth > entries[i].depth && !entries[i].keep; ++j)
            entries[i].keep = entries[j].keep;
    }
    RubySnippetList list;
    for (const FolderEntry& entry : entries) {
        if (!entry.keep)
            continue;
        // The root gets no row of its own.
        if (entry.depth > 0) {
            list.names.push_back(entry.name);
            list.depths.push_back(entry.depth);
        }
        for (size_t k = 0; k < entry.names.size(); ++k) {
            list.names.push_back(entry.names[k]);
            // One deeper than its folder, so the row after a kept folder is deeper than the
            // folder's row. The menu tells folders from snippets by this alone.
            list.depths.push_back(entry.depth + 1);
            list.texts.push_back(entry.texts[k]);
        }
    }
    return list;
}

RubySnippetMenu::RubySnippetMenu(const RubySnippetList& list)
{
    // Outer() and Snippets() rely on this order: the outer menu is created first, the title menu
    // second.
    CMenu& outer = NewMenu();
    auto titleMenu = std::make_unique<CTitleMenu>();
    CTitleMenu& title = *titleMenu;
    m_menus.push_back(std::move(titleMenu));
    title.CreatePopupMenu();
    title.AddMenuTitle("Add Code Snippets");
    outer.AppendMenu(MF_POPUP, UINT_PTR(&title), "Dummy");
    // A stack of the menus being filled, with the one that takes the next row at the back.
    std::vector<CMenu*> open{&title};
    UINT command = kFirstCommand;
    const size_t count = std::min(list.names.size(), list.depths.size());
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) // never closes the title menu
            CloseNestedMenus(open, list.depths[i - 1], list.depths[i]);
        const std::string name(list.names[i].GetString());
        // A folder row uses up no command number. For A (1), a1 (2), b (1), A opens a submenu, a1
        // gets 64000 and b gets 64001.
        if (i + 1 < count && list.depths[i + 1] > list.depths[i]) {
            CMenu& submenu = NewMenu();
            open.back()->AppendMenu(MF_POPUP, UINT_PTR(&submenu), name.c_str());
            open.push_back(&submenu);
        } else {
            open.back()->AppendMenu(MF_STRING, command++, name.c_str());
        }
    }
    // An owner-drawn item without data: the title menu draws it as a separator line.
    title.AppendMenu(MF_OWNERDRAW | MF_DISABLED, 0, nullptr);
    // These three must keep the order of the cases in ClassifySnippetCommand. After 3 snippets
    // they are 64003, 64004 and 64005.
    title.AppendMenu(MF_STRING, command++, "Set Default");
    title.AppendMenu(MF_STRING, command++, "Save Snippet...");
    title.AppendMenu(MF_STRING, command, "Open Snippets Folder...");
}

CMenu& RubySnippetMenu::NewMenu()
{
    // Each menu lives on the heap, so references to it stay valid while m_menus grows.
    m_menus.push_back(std::make_unique<CMenu>());
    m_menus.back()->CreatePopupMenu();
    return *m_menus.back();
}

RubySnippetCommand ClassifySnippetCommand(int index, int snippetCount)
{
    // With 3 snippets, index 2 inserts, 3 sets the default, 5 opens the folder, and -1 or 6 gives
    // none.
    if (index < 0)
        return RubySnippetCommand::none;
    if (index < snippetCount)
        return RubySnippetCommand::insert;
    switch (index - snippetCount) {
    case 0: return RubySnippetCommand::setDefault;
    case 1: return RubySnippetCommand::save;
    case 2: return RubySnippetCommand::openFolder;
    default: return RubySnippetCommand::none;
    }
}

CString AppendSnippet(const CString& code, const CString& snippet, int* firstInsertedLine)
{
    *firstInsertedLine = -1;
    if (snippet.IsEmpty())
        return code;
    if (code.IsEmpty()) {
        *firstInsertedLine = 0;
        return snippet;
    }
    const std::string text(code.GetString());
    *firstInsertedLine = int(std::count(text.begin(), text.end(), '\n')) + 2;
    return code + "\r\n\r\n" + snippet;
}

bool WriteSnippetFile(const CString& path, const CString& text)
{
    CReplacingFile file;
    // Each step runs only if the one before succeeded, so an incomplete write is never committed.
    return file.Open(path) && file.Write(text.GetString(), size_t(text.GetLength())) && file.Commit();
}
