// Files dropped on the editor's schematic where no component takes them become components,
// each one undo step: module files, text files and images (through the toolbox's "Bitmap"
// module); other files add nothing and the rest of the drop still counts. Shift+D and
// Shift+F save pictures of the selection in the documents folder's Clippings.
#include "EditorPictures.h"
#include "EditorProgramSupport.h"
#include "EditContainers.h"

#include "base/CLMBitmap.h"
#include "components/gui/bitmap/CInstBitmapFile.h"
#include "components/gui/controls/CInstMultiLineEdit.h"
#include "engine/modules/CInstModuleGui.h"
#include "tests/platform/window/x11/XvfbServer.h"
#include "toolbox/modules/CModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace editor_test;

// Component type numbers, taken alike by CreateInExample and FindInstanceByType: the Bitmap module
// is written with kBitmapFile and later searched for that same number.
constexpr int kMultiLineEdit = 236;
constexpr int kBitmapFile = 105;
constexpr int kFloatEdit = 11;

// The editor runs as its own process, so script, log, containers and pictures pass through the
// scratch folder under fixed names. A second Play in one test would overwrite the first one's
// script.
class EditorDrop : public ::testing::Test {
protected:
    // The tests draw, encode and decode pictures in this process too, which needs GDI+ running
    // before the first Bitmap is made.
    void SetUp() override { Gdiplus::StartGdiplusForProcess(); }

    // A module file holding a Float edit.
    void WriteModuleFile(const std::string& path, const char* name, int type)
    {
        // The path may lie in folders not made yet, as bin/Modules/System does for the Bitmap
        // module.
        fs::create_directories(fs::path(path).parent_path());
        // The container is only a means to get a live example module; the wanted file is the one
        // entry.Save writes inside the callback, and scratch.cvx is not read again.
        WriteEditModuleContainer(folder, "scratch.cvx", [&](ExampleSchematic& example) {
            CreateInExample(example, type, 2, 2);
            example.module->ShowGuiPrefab();
            CModule entry(name, example.module);
            ASSERT_TRUE(entry.Save(path.c_str()));
        });
    }
    // A PNG of that many pixels.
    std::string WriteImage(const std::string& name, int width, int height)
    {
        Gdiplus::Bitmap image(width, height, Gdiplus::PixelFormat32bppARGB);
        {
            // The Graphics lives in its own block so that it is gone, with its drawing finished,
            // before the image is encoded.
            Gdiplus::Graphics g(&image);
            g.Clear(Gdiplus::Color(0xFF3060A0));
        }
        const std::vector<BYTE> png = EncodePng(image);
        WriteFileBytes(folder / name, std::vector<uint8_t>(png.begin(), png.end()));
        return folder / name;
    }
    // The program is a parameter because the image test starts a copy in another folder. Play
    // always runs headless with a 320x200 window, a size the clipping tests rely on being smaller
    // than their pictures.
    Outcome Play(const std::string& program, const std::string& input, const std::string& script,
                 bool toolbox = true)
    {
        WriteText(folder / "script.txt", script);
        std::vector<std::string> words = {input, "--headless", "--size", "320x200", "--script", folder / "script.txt",
                                          "--log", folder / "log.txt"};
        if (toolbox)
            words.push_back("--toolbox");
        return RunIn(folder, program, words);
    }
    // The script's drop at (40, 48), saved, undone and redone over its steps.
    std::string DropScript(const std::vector<std::string>& files, int steps) const
    {
        // All files go into one drop command, each name in quotes. The steps are the components
        // expected, not the files: three files with one unknown make 2. Were a component to take
        // two steps, undoing that many would not lead back to the start.
        std::string drop = "drop 40,48";
        for (const std::string& f : files)
            drop += " \"" + f + "\"";
        const std::string n = std::to_string(steps);
        // The start is saved by the editor itself rather than taken from the input, so the undone
        // file is compared with one from the same writer.
        return "save " + (folder / "start.cvx") + "\n" + drop + "\nsave " + (folder / "dropped.cvx") + "\nundo " + n +
               "\nsave " + (folder / "undone.cvx") + "\nredo " + n + "\nsave " + (folder / "redone.cvx") + "\n";
    }
    void ExpectSteps(const std::string& expected)
    {
        // The expected container is written by this test process, so its stream is compared; the
        // other two checks compare whole files, both saved by the one editor run.
        EXPECT_EQ(StreamOf(folder / "dropped.cvx"), StreamOf(expected)) << "made as built in code";
        EXPECT_EQ(ReadFileBytes(folder / "undone.cvx"), ReadFileBytes(folder / "start.cvx")) << "undone";
        EXPECT_EQ(ReadFileBytes(folder / "redone.cvx"), ReadFileBytes(folder / "dropped.cvx")) << "redone";
    }

    ScratchFolder folder{"corvane-editor-drop"};
};

TEST_F(EditorDrop, ATextFileAndAModuleFileBecomeComponentsAndAnUnknownFileAddsNothing)
{
    const std::string input = WriteEditModuleContainer(folder, "input.cvx", [](ExampleSchematic&) {});
    WriteText(folder / "notes.txt", "first line\r\nsecond");
    WriteText(folder / "take.wav", "RIFF");
    const std::string module = folder / "Amp.hom";
    WriteModuleFile(module, "Amp", kFloatEdit);
    // Three files but two steps, as take.wav adds no component; the log line still counts all
    // three.
    const Outcome o =
        Play(CORVANE_EDITOR, input, DropScript({folder / "notes.txt", folder / "take.wav", module}, 2));
    ASSERT_EQ(o.exit, 0) << o.err;
    EXPECT_NE(ReadText(folder / "log.txt").find("drop of 3 files taken\n"), std::string::npos)
        << ReadText(folder / "log.txt");
    // The drop point (40, 48) is grid (5, 6) at zoom 8.
    const std::string expected = WriteEditModuleContainer(folder, "expected.cvx", [&](ExampleSchematic& example) {
        // The components are made here in the order of the drop, text first and then the module,
        // both at the one drop point.
        auto* text = static_cast<CInstMultiLineEdit*>(CreateInExample(example, kMultiLineEdit, 5, 6));
        text->SetText("first line\r\nsecond", text->NextTriggerId());
        // The size is the same whatever the text: the four letters of the overlong test's short
        // file also get 70 by 30 squares.
        text->SetSize(70, 30);
        CModule entry;
        int16_t version = 0;
        ASSERT_TRUE(entry.Load(module.c_str(), false, version));
        // Instantiate is given the drop point in pixels with the zoom, where CreateInExample above
        // takes grid squares.
        ASSERT_NE(entry.Instantiate(example.module, 40, 48, 8), nullptr);
    });
    ExpectSteps(expected);
}

TEST_F(EditorDrop, AnOverlongTextFileAddsNothingAndSaysSoWhileTheOtherFilesCount)
{
    const std::string input = WriteEditModuleContainer(folder, "input.cvx", [](ExampleSchematic&) {});
    // 16 << 20 is 16,777,216 bytes, so this file is one byte over the limit.
    WriteText(folder / "long.txt", std::string((size_t(16) << 20) + 1, 'a'));
    WriteText(folder / "short.txt", "kept");
    // The overlong file comes first, so the short one counts only if the drop goes on after a
    // refusal. One step is expected.
    const Outcome o = Play(CORVANE_EDITOR, input, DropScript({folder / "long.txt", folder / "short.txt"}, 1));
    ASSERT_EQ(o.exit, 0) << o.err;
    const std::string log = ReadText(folder / "log.txt");
    EXPECT_NE(log.find("longer than 16 MiB"), std::string::npos) << log;
    const std::string expected = WriteEditModuleContainer(folder, "expected.cvx", [&](ExampleSchematic& example) {
        auto* text = static_cast<CInstMultiLineEdit*>(CreateInExample(example, kMultiLineEdit, 5, 6));
        text->SetText("kept", text->NextTriggerId());
        text->SetSize(70, 30);
    });
    ExpectSteps(expected);
}

TEST_F(EditorDrop, DroppedImagesBecomeBitmapModulesSizedToTheirImages)
{
    // The toolbox's "Bitmap" module stands in the System group beside the program.
    const std::string bin = folder / "bin";
    fs::create_directories(bin);
    const std::string program = bin + "/corvane_editor";
    // A hard link gives the program a path of its own in bin, with no link leading back to the
    // built one, so the modules beside it are those written here. Both names must lie on one file
    // system.
    fs::create_hard_link(CORVANE_EDITOR, program);
    const std::string bitmapModule = bin + "/Modules/System/Bitmap.hom";
    WriteModuleFile(bitmapModule, "Bitmap", kBitmapFile);
    const std::string input = WriteEditModuleContainer(folder, "input.cvx", [](ExampleSchematic&) {});
    // One image for each case of the sizing: too wide, too tall, and small enough to keep its
    // size.
    const std::vector<std::string> images = {WriteImage("wide.png", 1024, 512), WriteImage("tall.png", 200, 800),
                                             WriteImage("small.png", 80, 40)};
    const Outcome o = Play(program, input, DropScript(images, 3));
    ASSERT_EQ(o.exit, 0) << o.err;
    const std::string expected = WriteEditModuleContainer(folder, "expected.cvx", [&](ExampleSchematic& example) {
        CModule entry;
        int16_t version = 0;
        ASSERT_TRUE(entry.Load(bitmapModule.c_str(), false, version));
        // In squares of 8 pixels, less 6 in width and 2 in height, the panels leave the picture
        // its proportions: 1024x512 gets 64 by 32, 200x800 gets 10.75 by 43, and 80x40 keeps its
        // own 10 by 5.
        const Gdiplus::SizeF panels[] = {{70, 34}, {16.75f, 45}, {16, 7}};
        for (size_t i = 0; i < images.size(); ++i) {
            auto* made = static_cast<CInstCustom*>(entry.Instantiate(example.module, 40, 48, 8));
            ASSERT_NE(made, nullptr);
            static_cast<CInstBitmapFile*>(made->FindInstanceByType(kBitmapFile))->LoadFromFile(images[i].c_str());
            ASSERT_NE(made->GetCurrentGui(), nullptr);
            // The face size is set before AutoSize, which then works from the new size.
            made->GetCurrentGui()->SetFaceSize(panels[i].Width, panels[i].Height);
            made->GetCurrentGui()->AutoSize();
        }
    });
    // Undone, the modules let go of their images, so the pool saves none of them.
    ExpectSteps(expected);
}

TEST_F(EditorDrop, ClippingsOfTheWholeSelectionAreSavedUnderNumberedNames)
{
    // The clippings take their name from this file: Synth.cvx gives "Synth clip".
    const std::string input = WriteEditModuleContainer(folder, "Synth.cvx", [](ExampleSchematic&) {});
    WriteText(folder / "notes.txt", "text");
    fs::create_directories(folder / "home/config");
    // The documents folder is read from this file, so it must be there before the editor starts;
    // $HOME has to come out as the scratch folder's home for the paths below to hold.
    WriteText(folder / "home/config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    // The dropped text stands selected, reaching past the window's right and bottom edges.
    const std::string script = "drop 40,48 \"" + std::string(folder / "notes.txt") + "\"\n"
                               "shift+key d\nshift+key d\nshift+key f\n";
    const Outcome o = Play(CORVANE_EDITOR, input, script, false);
    ASSERT_EQ(o.exit, 0) << o.err;
    const std::string clippings = folder / "home/Documents/Corvane/Clippings";
    ASSERT_TRUE(fs::exists(clippings + "/Synth clip.png")) << ReadText(folder / "log.txt");
    // Shift+D keeps the selection with its marks; Shift+F then pictures it without.
    ASSERT_NE(ReadPngPicture(clippings + "/Synth clip.png"), nullptr) << "the first clipping";
    // Both keys share one numbering: the first name has no number, the second Shift+D gets -1 and
    // Shift+F gets -2.
    ASSERT_NE(ReadPngPicture(clippings + "/Synth clip-1.png"), nullptr) << "the second, numbered";
    const std::unique_ptr<Gdiplus::Bitmap> plain = ReadPngPicture(clippings + "/Synth clip-2.png");
    ASSERT_NE(plain, nullptr) << "the third";
    // (40, 48)-(600, 288) grown by four squares: (8, 16)-(632, 320).
    EXPECT_EQ(plain->GetWidth(), 624u);
    // The text is 30 squares high, 240 pixels, and four squares above and below add 64.
    EXPECT_EQ(plain->GetHeight(), 304u);
    // Drawn beyond the window too: the canvas, not transparency.
    EXPECT_EQ(PixelAt(*plain, 600, 290) >> 24, 0xFFu);
    // The top byte of a pixel is its alpha. Pixel (2, 2) is canvas point (10, 18), in the margin
    // outside the text.
    EXPECT_EQ(PixelAt(*plain, 2, 2) >> 24, 0xFFu);
}

} // namespace

namespace {

TEST_F(EditorDrop, AClippingGoesToTheClipboardWithWhiteBehindTheEmptyParts)
{
    const std::string input = WriteEditModuleContainer(folder, "input.cvx", [](ExampleSchematic&) {});
    WriteText(folder / "notes.txt", "text");
    // The text at grid (1, 1), 70 x 30 squares: (8, 8)-(568, 248) grown to (-24, -24)-(600, 280),
    // which starts left of and above the canvas.
    const std::string script = "drop 8,8 \"" + std::string(folder / "notes.txt") + "\"\n"
                               "shift+key c\nprint-clipboard-image \"" + std::string(folder / "copied.png") + "\"\n";
    const Outcome o = Play(CORVANE_EDITOR, input, script, false);
    ASSERT_EQ(o.exit, 0) << o.err;
    const std::unique_ptr<Gdiplus::Bitmap> copied = ReadPngPicture(folder / "copied.png");
    ASSERT_NE(copied, nullptr) << ReadText(folder / "log.txt");
    // From -24 to 600 is 624: the part off the canvas is kept in the picture, not cut away.
    EXPECT_EQ(copied->GetWidth(), 624u);
    EXPECT_EQ(copied->GetHeight(), 304u);
    // Pixel (2, 2) is canvas point (-22, -22). The whole value is compared, so the white must be
    // opaque as well.
    EXPECT_EQ(PixelAt(*copied, 2, 2), 0xFFFFFFFFu) << "white off the canvas";
    // Pixel (100, 290) is canvas point (76, 266), under the text's bottom edge at 248.
    EXPECT_NE(PixelAt(*copied, 100, 290), 0xFFFFFFFFu) << "the canvas below the text";
    // Pixel (610, 150) is canvas point (586, 126), past the text's right edge at 568 and the
    // window's 320 pixels.
    EXPECT_NE(PixelAt(*copied, 610, 150), 0xFFFFFFFFu) << "the canvas right of it, beyond the window";
}

TEST_F(EditorDrop, UnderXvfbAClippingOfTheSelectedEditGoesToTheClipboard)
{
    REQUIRE_XVFB(SharedXvfbServer());
    const std::string input = WriteEditModuleContainer(folder, "input.cvx", [](ExampleSchematic& example) {
        // At grid (1, 1) the edit starts 8 pixels from the canvas edges, less than the 32 pixels
        // of margin, so the picture's corner falls off the canvas.
        CreateInExample(example, kFloatEdit, 1, 1);
    });
    // Tab selects the edit and opens its box; Escape closes the box, the edit stays selected.
    WriteText(folder / "script.txt", "key Tab\nkey Escape\nshift+key c\nprint-clipboard-image \"" +
                                         std::string(folder / "copied.png") + "\"\n");
    // Run directly, since Play would add --headless and the clipboard of the X server would not be
    // used.
    const Outcome o = RunIn(folder, CORVANE_EDITOR,
                            {input, "--size", "320x200", "--script", folder / "script.txt", "--log", folder / "log.txt"});
    ASSERT_EQ(o.exit, 0) << o.err;
    const std::unique_ptr<Gdiplus::Bitmap> copied = ReadPngPicture(folder / "copied.png");
    ASSERT_NE(copied, nullptr) << ReadText(folder / "log.txt");
    EXPECT_EQ(PixelAt(*copied, 2, 2), 0xFFFFFFFFu) << "white off the canvas";
}

} // namespace
