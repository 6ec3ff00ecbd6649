// corvane_editor's keys on the example synth with nothing selected: the edit-mode table's
// keys change nothing of the picture, and the one key that asks a question asks it.
#include "EditorProgramSupport.h"

#include "EngineClasses.h"
#include "base/COptions.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tools/editor/EditorDocument.h"
#include "tools/hostcommon/HostFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace editor_test;

// Each test makes its own schematic by having the editor save the exported synth headlessly, then
// drives the editor through script files. The results are judged from outside: the exit code, the
// log, the PNG files and the containers the script saves, which are loaded back here.
class EditorKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These are fatal assertions: when one fails in SetUp, gtest skips the test's body, so the
        // tests can count on the schematic being there.
        ASSERT_FALSE(ExampleProducts().vst3.empty()) << "the example synth was not exported";
        schematic = folder / "example.cvx";
        const Outcome saved = Run({ExampleProducts().vst3, "--headless", "--save", schematic});
        ASSERT_EQ(saved.exit, 0) << saved.err;
    }
    Outcome Run(const std::vector<std::string>& words) { return RunIn(folder, CORVANE_EDITOR, words); }
    // The run of the script (and answers, when given) with its log.
    Outcome Play(const std::string& script, const std::string& answers = {}, const std::string& png = {})
    {
        // The script, answers and log names are fixed, so each run overwrites the files of the one
        // before. A test must read log.txt before it calls Play again.
        WriteText(folder / "script.txt", script);
        std::vector<std::string> words = {schematic, "--headless", "--script", folder / "script.txt", "--log",
                                          folder / "log.txt"};
        // Empty answers leave the option out altogether instead of passing an empty file; the
        // tests that expect exit code 3 for an unanswered dialog run this way.
        if (!answers.empty()) {
            WriteText(folder / "answers.txt", answers);
            words.insert(words.end(), {"--answers", folder / "answers.txt"});
        }
        if (!png.empty())
            words.insert(words.end(), {"--png", folder / png});
        return Run(words);
    }

    // The zoom and view origin the saved container gives the module it shows.
    struct View {
        float zoom;
        Gdiplus::PointF origin;
    };
    View SavedView(const std::string& container)
    {
        RegisterEngineClassesOnce();
        CSynth synth;
        EditorDocument document;
        document.Load(container, synth);
        const CInstCustom* shown = synth.GetViewedModule();
        EXPECT_NE(shown, nullptr);
        // EXPECT_NE records the failure but does not return, so the null case still needs its own
        // value: a View with zoom 0. The numbers are copied out because the synth is local to this
        // call.
        return shown ? View{shown->GetZoom(), shown->GetViewOffset()} : View{};
    }
    std::unique_ptr<Gdiplus::Bitmap> Picture(const std::string& png)
    {
        // GDI+ has to be running before a bitmap is made from memory. The caller owns the result
        // and checks it for null, which is what an undecodable picture gives.
        Gdiplus::StartGdiplusForProcess();
        const std::vector<uint8_t> bytes = ReadFileBytes(folder / png);
        return std::unique_ptr<Gdiplus::Bitmap>(Gdiplus::Bitmap::FromMemory(bytes.data(), bytes.size()));
    }

    // gtest builds a new fixture object for each test, so the fixed file names of one test do not
    // meet those of another.
    ScratchFolder folder{"corvane-editor-keys"};
    std::string schematic;
};

// The colour comes back as 0xAARRGGBB, so the opaque colours compared below all begin with 0xFF.
uint32_t Pixel(Gdiplus::Bitmap& picture, int x, int y)
{
    Gdiplus::Color c;
    picture.GetPixel(x, y, &c);
    return c.GetValue();
}

} // namespace

TEST_F(EditorKeys, TheTablesKeysWithNothingSelectedLeaveThePictureAsItWas)
{
    // The reference run makes the same pointer move as the run with the keys, so whatever the
    // pointer's place draws is in both pictures.
    ASSERT_EQ(Play("move 100,100\n", {}, "before.png").exit, 0);
    const std::string keys = "move 100,100\n"
                             "key Left\nkey Up\nkey Right\nkey Down\nctrl+key Left\nshift+key Right\n"
                             "key Escape\nshift+key Escape\nkey Prior\nkey Next\nkey Home\nkey Delete\n"
                             "shift+key F3\nkey F3\nkey 1\nkey x\nshift+key x\n"
                             "ctrl+shift+key t\nkey equal\nkey minus\n";
    // Tab is left out: it opens the first edit component (editor_navigation_test).
    const Outcome o = Play(keys, {}, "after.png");
    ASSERT_EQ(o.exit, 0) << o.err;
    EXPECT_EQ(ReadFileBytes(folder / "after.png"), ReadFileBytes(folder / "before.png"));
    EXPECT_EQ(ReadText(folder / "log.txt").find("dialog"), std::string::npos) << "no key asked anything";
    // Enter hands the computer keyboard's MIDI entry to the synth's MIDI input and back.
    const Outcome enter = Play("key Return\nkey Return\n");
    EXPECT_EQ(enter.exit, 0) << enter.err;
}

TEST_F(EditorKeys, CtrlShiftSAsksBeforeItClearsTheModuleNumbers)
{
    for (const char* answer : {"yes", "no"}) {
        const Outcome o = Play("ctrl+shift+key s\n", std::string("message ") + answer + "\n");
        ASSERT_EQ(o.exit, 0) << answer << o.err;
        const std::string log = ReadText(folder / "log.txt");
        EXPECT_NE(log.find("dialog message \"Clear the module numbers of every module in the schematic?\" -> " +
                           std::string(answer) + "\n"),
                  std::string::npos)
            << log;
    }
    // With no answers the run ends with 3, so the exit code alone shows that the question was
    // asked.
    const Outcome unanswered = Play("ctrl+shift+key s\n");
    EXPECT_EQ(unanswered.exit, 3) << unanswered.err;
}

TEST_F(EditorKeys, CtrlShiftAltTAsksForTheTriggerLimitShowingTheStoredMode)
{
    // The box opens ticked (the setting's default); the second press shows what the first
    // answer left, which Cancel does not change.
    for (const char* answer : {"cleared", "ticked", "cancel"}) {
        // Both presses belong to one run, so the second sees the setting the first left. The next
        // answer starts a new run from the same schematic, where the box is ticked again.
        const Outcome o = Play("ctrl+shift+alt+key t\nctrl+shift+alt+key t\n",
                               std::string("trigger-limit ") + answer + "\ntrigger-limit cancel\n");
        ASSERT_EQ(o.exit, 0) << answer << o.err;
        const std::string log = ReadText(folder / "log.txt");
        const std::string second = std::string(answer) == "cleared" ? "cleared" : "ticked";
        const size_t first = log.find("dialog trigger-limit ticked -> " + std::string(answer) + "\n");
        EXPECT_NE(first, std::string::npos) << log;
        // For "cancel" both expected lines are identical, so the search starts one character past
        // the first match and only a second dialog can satisfy it.
        EXPECT_NE(log.find("dialog trigger-limit " + second + " -> cancel\n", first + 1), std::string::npos) << log;
    }
    EXPECT_EQ(Play("ctrl+shift+alt+key t\n").exit, 3) << "the dialog came without an answer";
}

TEST_F(EditorKeys, WithThePathBarPlusMovesTheStatusBarsZoomSliderInThePicture)
{
    // Both pictures are taken inside one run, on either side of the key.
    WriteText(folder / "script.txt", "move 100,200\npng " + (folder / "before.png") + "\nkey plus\npng " +
                                         (folder / "after.png") + "\n");
    const Outcome o = Run({schematic, "--headless", "--path-bar", "--script", folder / "script.txt"});
    ASSERT_EQ(o.exit, 0) << o.err;
    // The slider's thumb: its first pixel from the left on the status bar's middle row.
    const auto thumbAt = [&](const std::string& png) {
        const std::unique_ptr<Gdiplus::Bitmap> picture = Picture(png);
        if (!picture)
            return -1;
        const int y = int(picture->GetHeight()) - 12;
        for (int x = 0; x < int(picture->GetWidth()); ++x)
            if (Pixel(*picture, x, y) == 0xFF6496DCu)
                return x;
        return -1;
    };
    const int before = thumbAt("before.png"), after = thumbAt("after.png");
    ASSERT_GT(before, 0) << "the status bar shows the slider";
    EXPECT_GT(after, before) << "a larger zoom moves the slider to the right";
    const std::unique_ptr<Gdiplus::Bitmap> picture = Picture("before.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(Pixel(*picture, 2, 2), 0xFFF0F0F0u) << "the path bar at the top";
    EXPECT_EQ(Pixel(*picture, 2, int(picture->GetHeight()) - 2), 0xFFF0F0F0u) << "the status bar at the bottom";
}

TEST_F(EditorKeys, PlusTwiceZoomsTheShownModuleToTenAndHomeGoesBackToTheDefaultAtTheCorner)
{
    ASSERT_EQ(Play("move 100,100\n", {}, "start.png").exit, 0);
    const View start = SavedView(schematic);
    // The 10 expected below rests on this start: two presses of plus take 8 to 10.
    ASSERT_EQ(start.zoom, 8);
    const std::string zoomed = folder / "zoomed.cvx", home = folder / "home.cvx";
    const Outcome o = Play("move 100,100\nkey plus\nkey plus\nsave " + zoomed + "\npng " + (folder / "zoomed.png") +
                           "\nkey Home\nsave " + home + "\npng " + (folder / "home.png") + "\n");
    ASSERT_EQ(o.exit, 0) << o.err;

    const View z = SavedView(zoomed);
    EXPECT_EQ(z.zoom, 10);
    EXPECT_EQ(z.origin.X, std::round(z.origin.X)) << "origins are stored in whole pixels";
    // The picture shows grid lines ten pixels apart, every fifth one darker, in the empty
    // corner at the bottom right.
    const std::unique_ptr<Gdiplus::Bitmap> zoomedPicture = Picture("zoomed.png");
    ASSERT_NE(zoomedPicture, nullptr);
    const int ox = int(z.origin.X), oy = int(z.origin.Y);
    // Picks a row near the bottom that lies midway between two horizontal grid lines, so only
    // vertical lines cross it. With height 480 and oy 0: 472 - 2 + 5 = 475, and 475 % 10 is 5.
    const int y = int(zoomedPicture->GetHeight()) - 8 - ((int(zoomedPicture->GetHeight()) - 8 + oy) % 10) + 5;
    for (int x = 470; x < 630; ++x) {
        const int at = x + ox;
        // The grid is fixed to the module, so the window's x is shifted by the origin first. At
        // 503 there is background, at 510 a plain line (51 % 5 is 1), at 500 a darker one (50 % 5
        // is 0). The 160 pixels tested hold at least three darker lines.
        const uint32_t expected = at % 10 != 0 ? 0xFFD7D7D7u : (at / 10) % 5 == 0 ? 0xFFC0C0C0u : 0xFFCDCDCDu;
        ASSERT_EQ(Pixel(*zoomedPicture, x, y), expected) << x << "," << y;
    }

    const View h = SavedView(home);
    // Taken from freshly built options, so this check follows a changed default, while the start
    // zoom above is fixed at 8.
    EXPECT_EQ(h.zoom, std::round(COptions().defaultZoom));
    EXPECT_EQ(h.origin.X, 0);
    EXPECT_EQ(h.origin.Y, 0);
    EXPECT_EQ(ReadFileBytes(folder / "home.png"), ReadFileBytes(folder / "start.png"))
        << "at the default zoom and the corner the picture is the one the schematic opened with";
}
