// The code snippets of the Ruby component: the menu of the user's snippet folder, its
// command numbers, appending a snippet, the default code, saving and the first-scan copy.
#include "base/COptions.h"
#include "components/gui/draw/CTitleMenu.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/modules/ISchematicControlParent.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "platform/win/MessageBox.h"
#include "platform/window/DialogService.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/component/RubySnippets.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, so a case can name a nested path such as Util/b.txt directly.
// Binary mode keeps line breaks as given, and the temporary stream closes at the end of its
// statement, so the file is complete on return; an empty text still creates the file.
void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that can't be opened reads as an empty string, so a comparison with non-empty text then
// fails instead of throwing.
std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The menu as text: "name=id" for commands, "name[...]" for submenus, "-name" for a
// disabled item, "#title" and "#line" for the title menu's drawn title and separators.
std::string Describe(const CMenu& menu)
{
    std::string text;
    for (const CMenu::Item& item : menu.Items()) {
        if (!text.empty())
            text += ' ';
        // Owner-drawn items are tested before the other flags because only their data tells them
        // apart: the title carries some, a separator line has none.
        if (item.flags & MF_OWNERDRAW)
            text += item.data ? "#title" : "#line";
        else if (item.flags & MF_POPUP)
            text += item.text + "[" + (item.submenu ? Describe(*item.submenu) : std::string()) + "]";
        else if (item.flags & (MF_GRAYED | MF_DISABLED))
            text += "-" + item.text;
        else
            text += item.text + "=" + std::to_string(item.id);
    }
    return text;
}

// The user's product data folder in a scratch folder; the code of new components in the
// editor comes from there.
class RubySnippetsTest : public ::testing::Test {
protected:
    // The members exist before this body runs, so m_data already has a path to hand to the
    // environment. The handler answers IDOK at once and keeps each request, so a test can count
    // the boxes and read their texts without anyone clicking.
    RubySnippetsTest()
    {
        ::setenv("XDG_DATA_HOME", m_data.Path().c_str(), 1);
        m_previousBox = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            boxes.push_back(request);
            return IDOK;
        });
    }
    // The handler captures this fixture, so it has to go before the fixture does; a later message
    // box would otherwise write into a destroyed vector.
    ~RubySnippetsTest() override { SetMessageBoxHandler(m_previousBox); }

    fs::path Snippets() const { return fs::path(RubySnippetsFolder().GetString()); }

    CInstRubyEdit* MakeRuby(const char* code)
    {
        auto* ruby = m_bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
        ruby->SetCode(CString(code));
        return ruby;
    }

    // Declared first and so destroyed last: the folder outlives the bench and the components made
    // in it.
    ScratchFolder m_data{"ruby-snippets"};
    ScopedRunMode m_mode{kRunModeEditor};
    ScopedEngineSettings m_settings;
    EngineBench m_bench;
    MessageBoxHandler m_previousBox;
    std::vector<MessageBoxRequest> boxes;
};

} // namespace

TEST_F(RubySnippetsTest, TheMenuNumbersTheSnippetsAndThenItsThreeCommands)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files; // path below Snippets, text
        std::vector<std::string> folders;                       // empty folders
        std::string menu;
    };
    // The placeholders %0 to %2 stand for the three command numbers, which depend on how many
    // snippets come before them.
    const std::string tail = "#line Set Default=%0 Save Snippet...=%1 Open Snippets Folder...=%2";
    const auto commands = [&](int first) {
        std::string text = tail;
        // With first = 64002 the tail reads Set Default=64002, Save Snippet...=64003 and Open
        // Snippets Folder...=64004. The inserted digits contain no percent sign, so later searches
        // still find their own placeholder.
        for (int i = 0; i < 3; ++i)
            text.replace(text.find("%" + std::to_string(i)), 2, std::to_string(first + i));
        return text;
    };
    // Numbers run on through submenus: a is 64000, b inside Util is 64001, and the commands start
    // at 64002. The {default}.txt file gets neither an item nor a number, and Bare is left out
    // because notes.md is no snippet and its subfolder is empty.
    const Case cases[] = {
        {"a file, the default and a folder",
         {{"a.txt", "puts 1"}, {"{default}.txt", "d"}, {"Util/b.txt", "puts 2"}}, {},
         "#title a=64000 Util[b=64001] " + commands(64002)},
        {"nested folders; one without snippets at any depth",
         {{"a.txt", "1"}, {"Deep/Inner/c.txt", "3"}, {"Bare/notes.md", "x"}}, {"Bare/Empty"},
         "#title a=64000 Deep[Inner[c=64001]] " + commands(64002)},
        {"no snippets folder", {}, {}, "#title " + commands(64000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a snippets folder; the last one writes nothing, so its scan
        // meets a folder that doesn't exist.
        fs::remove_all(Snippets());
        for (const auto& [path, text] : c.files)
            WriteFile(Snippets() / path, text);
        for (const std::string& folder : c.folders)
            fs::create_directories(Snippets() / folder);
        const RubySnippetList list = ScanRubySnippetFolder(RubySnippetsFolder());
        RubySnippetMenu menu(list);
        EXPECT_EQ(Describe(menu.Snippets()), c.menu);
        // The outer menu wraps the same items in a single submenu named Dummy.
        EXPECT_EQ(Describe(menu.Outer()), "Dummy[" + c.menu + "]");
        const auto* title = dynamic_cast<const CTitleMenu*>(&menu.Snippets());
        ASSERT_NE(title, nullptr) << "a title menu";
        EXPECT_EQ(title->Title(), CString("Add Code Snippets"));
    }
}

TEST_F(RubySnippetsTest, AnAppendedSnippetFollowsTwoLineBreaksAndTheCaretGoesToItsFirstLine)
{
    WriteFile(Snippets() / "s.txt", "x = 42");
    WriteFile(Snippets() / "Empty/e.txt", "");
    struct Case {
        const char* code;
        const char* snippet;
        const char* result;
        int caret;
    };
    const Case cases[] = {
        {"", "s", "x = 42", 0},
        {"a = 1\r\nb = 2\r\nc = 3", "s", "a = 1\r\nb = 2\r\nc = 3\r\n\r\nx = 42", 4},
        {"a = 1", "e", "a = 1", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CInstRubyEdit* ruby = MakeRuby(c.code);
        // The scan fills the texts whose positions serve as command indices, so it comes before
        // the command.
        ruby->Schematic().ScanSnippets();
        const std::vector<CString>& texts = ruby->Schematic().GetSnippets().texts;
        ASSERT_EQ(texts.size(), 2u);
        // Finds the index by content, so the test doesn't depend on whether files or folders are
        // scanned first.
        const int index = std::string(c.snippet) == "s" ? (texts[0] == "x = 42" ? 0 : 1) : (texts[0] == "" ? 0 : 1);
        ruby->Schematic().OnSnippetCommand(index);
        EXPECT_EQ(std::string(ruby->GetCode().GetString()), c.result);
        EXPECT_EQ(ruby->Schematic().GetSnippetCaretLine(), c.caret);
    }
}

TEST_F(RubySnippetsTest, SetDefaultGivesNewComponentsTheCodeAndAFailedWriteKeepsTheOldDefault)
{
    CInstRubyEdit* ruby = MakeRuby("y = 7");
    ruby->Schematic().ScanSnippets();
    // The commands follow the snippets, so the number of texts is the index of the first command,
    // Set Default.
    const int setDefault = int(ruby->Schematic().GetSnippets().texts.size());
    ruby->Schematic().OnSnippetCommand(setDefault);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Default code for Ruby Components has been updated");
    auto* fresh = m_bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
    EXPECT_EQ(std::string(fresh->GetCode().GetString()), "y = 7");

    // A write the file system refuses (a file size limit) leaves the old default whole.
    ruby->SetCode(CString("a longer default than the limit allows"));
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default; when it is
    // ignored, the write fails with an error that the code can report.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit is lowered, so it can be raised again without privileges. Eight bytes
    // hold the old default, "y = 7", but not the new one.
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    ruby->Schematic().OnSnippetCommand(setDefault);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    // The limit and the signal apply to the whole process, so both are put back before the next
    // ASSERT, which would leave the test on failure.
    std::signal(SIGXFSZ, previousSignal);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "There was a problem updating the default code file");
    EXPECT_TRUE(boxes[1].type & MB_ICONEXCLAMATION);
    EXPECT_EQ(ReadFile(Snippets() / "{default}.txt"), "y = 7");
}

TEST_F(RubySnippetsTest, TheInstalledSnippetsAreCopiedOnceAndNeverOverTheUsersFiles)
{
    ScratchFolder installed("ruby-installed");
    WriteFile(installed.Path() / "mine.txt", "installed");
    WriteFile(installed.Path() / "Util/new.txt", "new");
    WriteFile(Snippets() / "mine.txt", "edited by the user");
    CopyInstalledSnippetsOnce(CString(installed.Path().c_str()), RubySnippetsFolder());
    EXPECT_EQ(ReadFile(Snippets() / "mine.txt"), "edited by the user");
    EXPECT_EQ(ReadFile(Snippets() / "Util/new.txt"), "new");
    // Only the first scan of the process copies.
    WriteFile(installed.Path() / "later.txt", "later");
    // Same folders as before with one new file, so only the once-per-process rule can keep
    // later.txt out.
    CopyInstalledSnippetsOnce(CString(installed.Path().c_str()), RubySnippetsFolder());
    EXPECT_FALSE(fs::exists(Snippets() / "later.txt"));
}

namespace {

// Answers the save dialog with a path (or cancels) and keeps what it was asked.
class CSaveAnswer : public DialogHandler {
public:
    std::optional<CString> ChooseFile(const FileRequest& request) override
    {
        // Recorded before answering, so a cancelled dialog counts as asked too.
        asked.push_back(request);
        return answer ? std::optional<CString>(CString(answer->c_str())) : std::nullopt;
    }
    std::optional<std::string> answer;
    std::vector<FileRequest> asked;
};

} // namespace

TEST_F(RubySnippetsTest, SaveSnippetWritesWhereTheDialogSaysAndRemembersTheFolder)
{
    CSaveAnswer dialog;
    DialogHandler* previous = SetDialogHandler(&dialog);
    // With no remembered folder, the first dialog must open in the snippets folder.
    GetOptions().lastSnippetFolder = CString();
    CInstRubyEdit* ruby = MakeRuby("z = 3");
    ScratchFolder elsewhere("ruby-saved");
    EXPECT_FALSE(ruby->Schematic().SaveSnippet()); // cancelled
    dialog.answer = elsewhere / "Mine.txt";
    EXPECT_TRUE(ruby->Schematic().SaveSnippet());
    // The handler is a local object, so it is unregistered before any ASSERT can return from the
    // test.
    SetDialogHandler(previous);
    ASSERT_EQ(dialog.asked.size(), 2u);
    EXPECT_EQ(std::string(dialog.asked[0].title.GetString()), "Save Code Snippet");
    EXPECT_TRUE(dialog.asked[0].save);
    EXPECT_EQ(std::string(dialog.asked[0].fileName.GetString()), "New Snippet");
    EXPECT_EQ(std::string(dialog.asked[0].folder.GetString()), Snippets().string());
    EXPECT_EQ(ReadFile(elsewhere / "Mine.txt"), "z = 3");
    EXPECT_EQ(std::string(GetOptions().lastSnippetFolder.GetString()), elsewhere.Path().string());
}

namespace {

// The engine's window: shows a menu by choosing the item of a name.
class CChoosingWindow : public ISchematicControlParent, public SchematicViewServices {
public:
    bool ShowContextMenu(ITrackPopupMenu* handler, POINT, CMenu* popup) override
    {
        shown = popup ? Describe(*popup) : std::string();
        for (const CMenu::Item& item : popup->Items())
            if (item.text == choose && item.id >= 64000) {
                // Menu ids start at 64000 while the handler takes indices from zero, so 64000
                // becomes 0. The call happens inside ShowContextMenu, while the menu still counts
                // as open.
                handler->OnPopupMenuCommand(int(item.id) - 64000);
                return true;
            }
        return false;
    }
    CWnd* GetHostWindow() override { return nullptr; }
    // Returns itself for whichever window is asked about, so the component's menu request arrives
    // at ShowContextMenu above.
    ISchematicControlParent* GetControlParent(CSchematicWnd*) override { return this; }
    std::string choose, shown;
};

} // namespace

TEST_F(RubySnippetsTest, AChoiceInTheShownMenuReachesItsCommandOnlyWhileTheMenuIsOpen)
{
    WriteFile(Snippets() / "a.txt", "puts 1");
    CChoosingWindow window;
    SchematicViewServices* previous = SetSchematicViewServices(&window);
    CInstRubyEdit* ruby = MakeRuby("");
    // The code starts empty, so one delivered choice gives exactly "puts 1"; a second would add
    // two line breaks and the text again, which the later checks would notice.
    window.choose = "a";
    EXPECT_TRUE(ruby->Schematic().ShowSnippetMenu(POINT{10, 20}));
    EXPECT_EQ(std::string(ruby->GetCode().GetString()), "puts 1");
    // No item has this name, so the menu closes without a command and ShowSnippetMenu reports
    // false.
    window.choose = "nothing";
    EXPECT_FALSE(ruby->Schematic().ShowSnippetMenu(POINT{10, 20}));
    // A command from another menu of the window is no snippet command.
    ruby->OnPopupMenuCommand(0);
    SetSchematicViewServices(previous);
    EXPECT_EQ(std::string(ruby->GetCode().GetString()), "puts 1");
    // Holds the menu of the second showing, which replaced the first: one snippet at 64000, then
    // the commands from 64001.
    EXPECT_EQ(window.shown,
              "#title a=64000 #line Set Default=64001 Save Snippet...=64002 Open Snippets Folder...=64003");
}
