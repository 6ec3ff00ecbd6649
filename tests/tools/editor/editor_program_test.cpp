// corvane_editor run as a user runs it, with a home and XDG folders of its own: the
// exported example synth (VST 3 bundle and VST 2 library) and the containers it saves,
// headless and under a private Xvfb; what it paints, what it saves, and how each kind of
// bad input ends the run.
#include "EditorProgramSupport.h"

#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tests/platform/window/x11/XvfbServer.h"
#include "tools/hostcommon/HostFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace editor_test;

uint32_t Pixel(Gdiplus::Bitmap& picture, int x, int y)
{
    Gdiplus::Color c;
    picture.GetPixel(x, y, &c);
    return c.GetValue();
}

std::unique_ptr<Gdiplus::Bitmap> ReadPicture(const std::string& png)
{
    Gdiplus::StartGdiplusForProcess();
    const std::vector<uint8_t> bytes = ReadFileBytes(png);
    return std::unique_ptr<Gdiplus::Bitmap>(Gdiplus::Bitmap::FromMemory(bytes.data(), bytes.size()));
}

bool Exists(const std::string& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

// Nothing but the files named lies in the folder (no temporary file left behind).
std::vector<std::string> FilesIn(const ScratchFolder& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder.Path()))
        if (e.is_regular_file())
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class EditorProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(ExampleProducts().vst3.empty()) << "the example synth was not exported";
    }
    Outcome Run(const std::vector<std::string>& words) { return RunIn(folder, CORVANE_EDITOR, words); }
    std::string Script(const std::string& text)
    {
        const std::string path = folder / "script.txt";
        WriteText(path, text);
        return path;
    }
    // The picture the example bundle shows at that size, headless; null (with a failure)
    // when the run fails.
    std::unique_ptr<Gdiplus::Bitmap> Shot(const std::string& size, const std::string& png)
    {
        const Outcome o = Run({ExampleProducts().vst3, "--headless", "--size", size, "--png", folder / png});
        EXPECT_EQ(o.exit, 0) << o.err;
        return o.exit == 0 ? ReadPicture(folder / png) : nullptr;
    }
    // The example bundle saved as a container.
    std::string Container()
    {
        const std::string path = folder / "example.cvx";
        const Outcome o = Run({ExampleProducts().vst3, "--headless", "--save", path});
        EXPECT_EQ(o.exit, 0) << o.err;
        return path;
    }

    ScratchFolder folder{"corvane-editor"};
};

} // namespace

TEST_F(EditorProgram, AHeadlessPictureShowsTheCanvasAndItsGrid)
{
    const std::unique_ptr<Gdiplus::Bitmap> picture = Shot("640x480", "p.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 640u);
    EXPECT_EQ(picture->GetHeight(), 480u);
    // At the module's zoom of 8 a grid line every 8 pixels, every fifth one darker.
    EXPECT_EQ(Pixel(*picture, 1, 1), 0xFFD7D7D7u);
    EXPECT_EQ(Pixel(*picture, 8, 1), 0xFFCDCDCDu);
    EXPECT_EQ(Pixel(*picture, 600, 16), 0xFFCDCDCDu); // clear of the input module's box at the left
    EXPECT_EQ(Pixel(*picture, 40, 1), 0xFFC0C0C0u);
    EXPECT_EQ(Pixel(*picture, 1, 40), 0xFFC0C0C0u);

    // Past the canvas's 1024 squares (8192 pixels) the window's background.
    const std::unique_ptr<Gdiplus::Bitmap> strip = Shot("8300x20", "w.png");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetWidth(), 8300u);
    EXPECT_EQ(strip->GetHeight(), 20u);
    EXPECT_EQ(Pixel(*strip, 8191, 5), 0xFFD7D7D7u);
    EXPECT_EQ(Pixel(*strip, 8250, 5), 0xFFD8D8D8u);
    EXPECT_EQ(Pixel(*strip, 8299, 19), 0xFFD8D8D8u);
}

TEST_F(EditorProgram, AHeadlessPictureShowsEveryComponentsBox)
{
    const std::unique_ptr<Gdiplus::Bitmap> picture = Shot("800x600", "boxes.png");
    ASSERT_NE(picture, nullptr);
    // Inside the boxes of components the example synth places there, away from their
    // connectors and links: the body's fill, where the canvas and grid showed when the
    // components' symbols went undrawn.
    struct Inside {
        int x, y;
        uint32_t colour;
    };
    const Inside boxes[] = {
        {30, 24, 0xFF404040u}, // the input module's body
        {88, 430, 0xFF606060u},
        {120, 340, 0xFF606060u},
        {252, 220, 0xFF606060u},
        {520, 365, 0xFF606060u},
        {618, 300, 0xFF606060u},
    };
    for (const Inside& at : boxes)
        EXPECT_EQ(Pixel(*picture, at.x, at.y), at.colour) << at.x << "," << at.y;
    EXPECT_EQ(Pixel(*picture, 700, 500), 0xFFD7D7D7u); // the canvas beside them
}

TEST_F(EditorProgram, LoadSaveLoadSaveIsByteForByteFromEitherProduct)
{
    const std::string b = Container();
    const std::string c = folder / "c.cvx";
    const Outcome second = Run({b, "--headless", "--save", c});
    ASSERT_EQ(second.exit, 0) << second.err;
    EXPECT_EQ(ReadFileBytes(b), ReadFileBytes(c));

    // The VST 2 library holds the same schematic behind its own header.
    const std::string d = folder / "d.cvx";
    const Outcome vst2 = Run({ExampleProducts().vst2, "--headless", "--save", d});
    ASSERT_EQ(vst2.exit, 0) << vst2.err;
    const std::string e = folder / "e.cvx";
    ASSERT_EQ(Run({d, "--headless", "--save", e}).exit, 0);
    EXPECT_EQ(ReadFileBytes(d), ReadFileBytes(e));

    // A save line of the script writes what --save writes.
    const std::string f = folder / "f.cvx";
    const Outcome scripted = Run({b, "--headless", "--script", Script("save " + f + "\n")});
    ASSERT_EQ(scripted.exit, 0) << scripted.err;
    EXPECT_EQ(ReadFileBytes(b), ReadFileBytes(f));
}

TEST_F(EditorProgram, ABrokenSchematicEndsWithOneNamingItAndWritesNothing)
{
    const std::string b = Container();
    const std::vector<uint8_t> whole = ReadFileBytes(b);
    WriteFileBytes(folder / "truncated.cvx", std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2));
    WriteText(folder / "text.cvx", "not a schematic at all\n");
    struct Case {
        std::string input;
        const char* why;
    };
    std::vector<Case> cases = {
        {folder / "missing.cvx", "cannot be read"},
        {folder / "text.cvx", ""},
        {folder / "truncated.cvx", "cannot be unpacked"},
    };
#ifdef CORVANE_PLEXA3_LIBRARY
    cases.push_back({CORVANE_PLEXA3_LIBRARY, "carries no archive"}); // a product without schematic
#endif
    for (const Case& c : cases) {
        const Outcome o = Run({c.input, "--headless", "--save", folder / "out.cvx", "--png", folder / "out.png"});
        EXPECT_EQ(o.exit, 1) << c.input << ": " << o.err;
        EXPECT_NE(o.err.find(c.input + ": "), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(c.why), std::string::npos) << o.err;
        EXPECT_FALSE(Exists(folder / "out.cvx")) << c.input;
        EXPECT_FALSE(Exists(folder / "out.png")) << c.input;
    }
}

TEST_F(EditorProgram, ASaveThatCannotBeWrittenEndsWithOneAndLeavesNoTemporaryFile)
{
    const std::string b = Container();
    const Outcome o = Run({b, "--headless", "--save", folder / "no-such-folder/out.cvx"});
    EXPECT_EQ(o.exit, 1);
    EXPECT_NE(o.err.find("no-such-folder/out.cvx"), std::string::npos) << o.err;
    fs::create_directory(folder / "taken.cvx"); // a folder where the file would go
    EXPECT_EQ(Run({b, "--headless", "--save", folder / "taken.cvx"}).exit, 1);
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"err.txt", "example.cvx", "out.txt"}));
}

TEST_F(EditorProgram, BadInputEndsWithTwoAndNamesTheLine)
{
    const std::string b = Container();
    const Outcome script = Run({b, "--headless", "--script", Script("move 1,1\n\nclick 5,x\n"), "--save",
                                folder / "out.cvx"});
    EXPECT_EQ(script.exit, 2);
    EXPECT_NE(script.err.find("line 3: \"5,x\" is not a point"), std::string::npos) << script.err;
    EXPECT_FALSE(Exists(folder / "out.cvx"));

    WriteText(folder / "answers.txt", "message yes\nmessage perhaps\n");
    const Outcome answers = Run({b, "--headless", "--answers", folder / "answers.txt"});
    EXPECT_EQ(answers.exit, 2);
    EXPECT_NE(answers.err.find("answers line 2: unknown message answer \"perhaps\""), std::string::npos)
        << answers.err;

    const Outcome words = Run({b, "--headless", "--size", "0x0"});
    EXPECT_EQ(words.exit, 2);
    EXPECT_NE(words.err.find("usage: corvane_editor"), std::string::npos) << words.err;
}

TEST_F(EditorProgram, WhatFindsNoAnswerEndsWithThree)
{
    const std::string b = Container();
    struct Case {
        std::string script;
        std::string answers;
        const char* error;
    };
    const Case cases[] = {
        {"menu 17005\n", "", "line 1: the menu answer was left over"},
        {"move 1,1\n", "message ok\n", "answers line 1: the message answer was left over"},
        {"advance 100\nwait 7 1\n", "", "line 2: the window's timer 7 is not running"},
        {"click 640,10\n", "", "line 1: the point 640,10 lies in no window"},
        {"click toolbox:1,1\n", "", "line 1: there is no window \"toolbox\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {b, "--headless", "--script", Script(c.script)};
        if (!c.answers.empty()) {
            WriteText(folder / "answers.txt", c.answers);
            words.insert(words.end(), {"--answers", folder / "answers.txt"});
        }
        const Outcome o = Run(words);
        EXPECT_EQ(o.exit, 3) << c.script << o.err;
        EXPECT_NE(o.err.find(c.error), std::string::npos) << o.err;
    }
}

TEST_F(EditorProgram, EveryInputVerbPlaysAndTheCursorIsLoggedAsItChanges)
{
    const std::string b = Container();
    // Timers fire only as the script moves the time: five ticks of the engine's 10 ms
    // timer, then half a minute of them; the crash-report timer runs in the editor's run
    // mode, and the animation timer in every one.
    const std::string script = "wait 101 5\nadvance 30000\nwait 101 1\nwait 5 2\nwait 100 2\n"
                               "move 100,100\nwheel 2 100,100\n"
                               "ctrl+key a\nkeydown Shift_L\nkeyup Shift_L\ntype \"Az!\\n\"\n"
                               "double-click 50,50\nmenu cancel\nalt+drag 10,10 200,150 right 3\nrelease 1,1 middle\n";
    const Outcome o = Run({b, "--headless", "--script", Script(script), "--log", folder / "log.txt"});
    ASSERT_EQ(o.exit, 0) << o.err;
    const std::string log = ReadText(folder / "log.txt");
    EXPECT_EQ(log.rfind("cursor 0\n", 0), 0u) << log;
    EXPECT_NE(log.find("cursor 32512\n"), std::string::npos) << log; // the arrow over the canvas

    // A character no key of the keyboard types is a bad line.
    const Outcome untypable = Run({b, "--headless", "--script", Script("type \"\\t\xe9\x01\"\n")});
    EXPECT_EQ(untypable.exit, 2);
    EXPECT_NE(untypable.err.find("line 1: no key of the keyboard types the character 233"), std::string::npos)
        << untypable.err;
}

TEST_F(EditorProgram, UnderXvfbThePictureIsTheHeadlessOne)
{
    REQUIRE_XVFB(SharedXvfbServer());
    const std::string b = Container();
    const std::string script =
        Script("move 100,100\nclick 20,20\nctrl+shift+drag 30,30 60,60\nkey Escape\ntype \"Ab\"\nadvance 200\n");
    ASSERT_EQ(Run({b, "--headless", "--script", script, "--png", folder / "headless.png"}).exit, 0);
    const Outcome x11 = Run({b, "--script", script, "--png", folder / "x11.png"});
    ASSERT_EQ(x11.exit, 0) << x11.err;
    const std::unique_ptr<Gdiplus::Bitmap> headless = ReadPicture(folder / "headless.png");
    const std::unique_ptr<Gdiplus::Bitmap> server = ReadPicture(folder / "x11.png");
    ASSERT_TRUE(headless && server);
    ASSERT_EQ(server->GetWidth(), headless->GetWidth());
    ASSERT_EQ(server->GetHeight(), headless->GetHeight());
    int differing = 0;
    for (UINT y = 0; y < server->GetHeight(); ++y)
        for (UINT x = 0; x < server->GetWidth(); ++x)
            differing += Pixel(*server, int(x), int(y)) != Pixel(*headless, int(x), int(y));
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(Pixel(*server, 40, 1), 0xFFC0C0C0u);
}

TEST_F(EditorProgram, TheClipboardFocusAndScreenVerbsPlayHeadless)
{
    const std::string b = Container();
    const std::string script = "print-clipboard\nclipboard \"0.5 \xe9\\nsecond\"\nprint-clipboard\nfocus-away\n"
                               "png-screen \"" + std::string(folder / "screen.png") + "\" -10,-5 120x90\n"
                               "png \"" + std::string(folder / "view.png") + "\"\n";
    const Outcome o = Run({b, "--headless", "--size", "200x150", "--script", Script(script), "--log",
                           folder / "log.txt"});
    ASSERT_EQ(o.exit, 0) << o.err;
    const std::string log = ReadText(folder / "log.txt");
    EXPECT_NE(log.find("clipboard none\n"), std::string::npos) << log;
    EXPECT_NE(log.find("clipboard \"0.5 \xe9\\nsecond\"\n"), std::string::npos)
        << "what another program offers, in the code page: " << log;

    const std::unique_ptr<Gdiplus::Bitmap> screen = ReadPicture(folder / "screen.png");
    const std::unique_ptr<Gdiplus::Bitmap> view = ReadPicture(folder / "view.png");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(screen->GetWidth(), 120u);
    EXPECT_EQ(screen->GetHeight(), 90u);
    // The window's own pixels where it lies on the screen, the empty screen beside it.
    EXPECT_EQ(Pixel(*screen, 10 + 1, 5 + 1), Pixel(*view, 1, 1));
    EXPECT_EQ(Pixel(*screen, 10 + 40, 5 + 40), Pixel(*view, 40, 40));
    EXPECT_EQ(Pixel(*screen, 10 + 109, 5 + 84), Pixel(*view, 109, 84));
}

TEST_F(EditorProgram, AFileDraggedOntoTheEditorIsAcceptedWhereEditingIsAllowed)
{
    // Where no component takes the files the editor accepts the drag, as editing may
    // insert what is dropped; until the insertion is built the drop adds nothing.
    const std::string b = Container();
    const Outcome o = Run({b, "--headless", "--size", "200x150", "--script",
                           Script("drop 5,5 \"" + std::string(folder / "take.wav") + "\"\nsave " +
                                  std::string(folder / "after.cvx") + "\n"),
                           "--log", folder / "log.txt"});
    ASSERT_EQ(o.exit, 0) << o.err;
    EXPECT_NE(ReadText(folder / "log.txt").find("drop of 1 file not taken\n"), std::string::npos)
        << ReadText(folder / "log.txt");
    EXPECT_EQ(ReadFileBytes(folder / "after.cvx"), ReadFileBytes(b));
}
