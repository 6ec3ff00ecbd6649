// A Float edit in the schematic as a user works it through corvane_editor: clicked and
// typed into, or dragged by its spinner; what the saved container holds and what the
// picture shows. The input is a container made here, with the edit at a known place.
#include "EditorProgramSupport.h"
#include "EditContainers.h"

#include "catalogue/ComponentFactory.h"
#include "components/gui/controls/CInstAllEdit.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/synth/CSynth.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/mfc/CMemFile.h"
#include "shell/CSchematicArchive.h"
#include "tests/platform/window/x11/XvfbServer.h"
#include "toolbox/export/Vst3StreamWriter.h"
#include "tools/examples/ExampleSchematics.h"
#include "tools/hostcommon/HostFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace editor_test;

constexpr int kFloatEdit = 11;
// The edit's place in grid squares; the editor shows the module at 8 pixels a square, so
// its box (10 squares, 2 high) covers pixels 80..159 by 80..95 and its spinner 160..167;
// the scripts press at 100,88 and 164,88.
constexpr int kEditX = 10, kEditY = 10;

// The container of a module holding one Float edit showing text (none: as made).
std::string WriteEditContainer(const ScratchFolder& folder, const std::string& name, const char* text)
{
    return WriteEditModuleContainer(folder, name, [&](ExampleSchematic& example) {
        auto* edit = static_cast<CInstAllEdit*>(CreateInExample(example, kFloatEdit, kEditX, kEditY));
        if (text) {
            edit->SetEditText(text);
            edit->CommitEditText();
        }
    });
}

// The end of a Float edit's record: the box width 10, no properties, then the value.
std::vector<uint8_t> FloatEditTail(std::vector<uint8_t> value)
{
    std::vector<uint8_t> tail = {0, 0, 0x20, 0x41, 0, 0};
    tail.insert(tail.end(), value.begin(), value.end());
    return tail;
}

bool Holds(const std::vector<uint8_t>& stream, const std::vector<uint8_t>& part)
{
    return std::search(stream.begin(), stream.end(), part.begin(), part.end()) != stream.end();
}

std::unique_ptr<Gdiplus::Bitmap> ReadPicture(const std::string& png)
{
    Gdiplus::StartGdiplusForProcess();
    const std::vector<uint8_t> bytes = ReadFileBytes(png);
    return std::unique_ptr<Gdiplus::Bitmap>(Gdiplus::Bitmap::FromMemory(bytes.data(), bytes.size()));
}

// The pixels of the edit's box and spinner.
std::vector<uint32_t> BoxPixels(Gdiplus::Bitmap& picture)
{
    std::vector<uint32_t> pixels;
    for (int y = 80; y < 96; ++y)
        for (int x = 80; x < 168; ++x) {
            Gdiplus::Color c;
            picture.GetPixel(x, y, &c);
            pixels.push_back(c.GetValue());
        }
    return pixels;
}

class EditorEdit : public ::testing::Test {
protected:
    Outcome Run(const std::vector<std::string>& words) { return RunIn(folder, CORVANE_EDITOR, words); }
    // The script played on the input, headless or under Xvfb, saving to saved.cvx and
    // drawing picture.png; false (with a failure) when the run fails.
    bool Play(const std::string& input, const std::string& script, bool headless = true)
    {
        WriteText(folder / "script.txt", script + "save " + std::string(folder / "saved.cvx") + "\n");
        std::vector<std::string> words = {input, "--size", "320x200", "--script", folder / "script.txt", "--png",
                                          folder / "picture.png"};
        if (headless)
            words.push_back("--headless");
        const Outcome o = Run(words);
        EXPECT_EQ(o.exit, 0) << o.err;
        return o.exit == 0;
    }
    // The picture of the input as loaded.
    std::vector<uint32_t> Shown(const std::string& input)
    {
        const Outcome o = Run({input, "--headless", "--size", "320x200", "--png", folder / "shown.png"});
        EXPECT_EQ(o.exit, 0) << o.err;
        const std::unique_ptr<Gdiplus::Bitmap> picture = ReadPicture(folder / "shown.png");
        return picture ? BoxPixels(*picture) : std::vector<uint32_t>{};
    }
    std::vector<uint32_t> Played()
    {
        const std::unique_ptr<Gdiplus::Bitmap> picture = ReadPicture(folder / "picture.png");
        return picture ? BoxPixels(*picture) : std::vector<uint32_t>{};
    }

    ScratchFolder folder{"corvane-editor-edit"};
};

} // namespace

TEST_F(EditorEdit, TypedTextIsWorkedOutSavedAndShownAtReturn)
{
    const std::string input = WriteEditContainer(folder, "edit.cvx", nullptr);
    ASSERT_TRUE(Holds(StreamOf(input), FloatEditTail({0, 0, 0, 0})));
    const std::vector<uint32_t> six = Shown(WriteEditContainer(folder, "six.cvx", "6"));
    ASSERT_NE(six, Shown(input)) << "a box showing 6 looks like one showing 0";

    const auto typeSix = [&](bool headless) {
        SCOPED_TRACE(headless ? "headless" : "under Xvfb");
        // The view repaints what changed at its animation timer (100).
        ASSERT_TRUE(Play(input, "click 100,88\ntype \"2*3\"\nkey Return\nwait 100 1\n", headless));
        EXPECT_TRUE(Holds(StreamOf(folder / "saved.cvx"), FloatEditTail({0, 0, 0xC0, 0x40}))); // 6.0f
        EXPECT_EQ(Played(), six);
    };
    typeSix(true);
    REQUIRE_XVFB(SharedXvfbServer());
    typeSix(false);
}

TEST_F(EditorEdit, ASpinnerDragChangesTheValueByTheStepsTable)
{
    const std::string input = WriteEditContainer(folder, "edit.cvx", "1.5");
    const struct {
        const char* script;
        std::vector<uint8_t> value;
    } cases[] = {
        // Straight up without Ctrl: a Float keeps its value.
        {"drag 164,88 164,64 3\n", {0, 0, 0xC0, 0x3F}},      // 1.5
        // With Ctrl, 1 for each 8 pixels up.
        {"ctrl+drag 164,88 164,64 3\n", {0, 0, 0x90, 0x40}}, // 4.5
        // With Ctrl and 8 squares to the right, 100 a step: 1.5 - 2 * 100 two steps down.
        {"ctrl+drag 164,88 228,104 2\n", {0, 0x80, 0x46, 0xC3}}, // -198.5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_TRUE(Play(input, c.script));
        EXPECT_TRUE(Holds(StreamOf(folder / "saved.cvx"), FloatEditTail(c.value)));
    }
}
