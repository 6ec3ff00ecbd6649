#pragma once
// Code snippets of the Ruby component: text files of Ruby code in the user's snippets
// folder (product data folder + "/Snippets"), grouped by subfolders, shown as a menu whose
// command numbers from 64000 on are the snippets' indexes, followed by three commands.
#include "platform/mfc/CString.h"
#include "platform/window/CMenu.h"

#include <memory>
#include <vector>

// What a scan found, in menu order: names and depths hold the folders below the snippets
// folder and the snippet files; texts hold one entry per snippet file. A file of the
// snippets folder itself has depth 1. A folder with no readable snippet at any depth is
// left out, so that no empty submenu shifts the command numbers.
struct RubySnippetList {
    std::vector<CString> names;
    std::vector<int> depths;
    std::vector<CString> texts;
};

// The snippets folder of the user's product data.
CString RubySnippetsFolder();
// The folder's tree as a list. "{default}.txt" is no snippet; files that cannot be read
// are left out.
RubySnippetList ScanRubySnippetFolder(const CString& folder);
// Once per process: creates the folder and copies the installed snippets into it,
// never over a file of the user's. Not in the plug-in run modes, which install none.
void CopyInstalledSnippetsOnce(const CString& installed, const CString& folder);

// The menu: an outer menu whose one item "Dummy" holds the snippet menu (the snippets
// from 64000 on, submenus for folders, a disabled title item, then "Set Default",
// "Save Snippet..." and "Open Snippets Folder..."). It owns every submenu.
class RubySnippetMenu {
public:
    static constexpr UINT kFirstCommand = 64000;
    explicit RubySnippetMenu(const RubySnippetList& list);
    CMenu& Outer() { return *m_menus.front(); }
    CMenu& Snippets() { return *m_menus[1]; }

private:
    CMenu& NewMenu();
    std::vector<std::unique_ptr<CMenu>> m_menus;
};

// The commands after the snippets, as indexes past the snippet count.
enum class RubySnippetCommand { insert, setDefault, save, openFolder, none };
RubySnippetCommand ClassifySnippetCommand(int index, int snippetCount);

// The code with a snippet appended: two line breaks between a code that is not empty and
// the snippet. `firstInsertedLine` becomes the zero-based line where the snippet starts
// (-1 when nothing is appended: an empty snippet).
CString AppendSnippet(const CString& code, const CString& snippet, int* firstInsertedLine);
// Writes the text to the file through a temporary file renamed over it, so that a failed
// write keeps the old file.
bool WriteSnippetFile(const CString& path, const CString& text);
