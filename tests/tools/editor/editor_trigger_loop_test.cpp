// A trigger loop in the editor's picture: a key component starts a counter that steps itself
// through its own link until it reaches 30. Under the default trigger limit the loop is cut
// after 20 passes and its link is drawn dotted red; once the trigger-limit box is cleared the
// same loop runs its 30 passes and the link is drawn in its type's colour again.
#include "EditContainers.h"
#include "EditorPictures.h"
#include "EditorProgramSupport.h"

#include "engine/protocol/CInst.h"
#include "engine/protocol/CLink.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"
#include "tools/hostcommon/HostFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace editor_test;

constexpr int kBoolNot = 256;         // unlinked, its output is true: the key listens
constexpr int kKeyDown = 210;         // fires on every key pressed in the schematic window
constexpr int kUpDownCounter = 257;   // steps to its maximum and fires while its count changes
constexpr int16_t kCounterVersion = 150;

// The counter's stored body: count, direction, maximum, minimum, mode (up), reset value.
std::vector<BYTE> CounterBody(int count, int maximum)
{
    std::vector<BYTE> bytes;
    const auto put = [&](int v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(BYTE(uint32_t(v) >> (8 * i)));
    };
    put(count);
    bytes.push_back(1);
    for (int v : {maximum, 0, 0, 0})
        put(v);
    return bytes;
}

// Not -> key down's listen input; key down's output 0 -> the counter's reset; the counter's
// count -> its own step input. The counter starts at its maximum, so each key press resets it
// to 0 and the loop climbs back to 30.
std::string WriteLoopContainer(const ScratchFolder& folder)
{
    return WriteEditModuleContainer(folder, "loop.cvx", [](ExampleSchematic& example) {
        CInst* listen = CreateInExample(example, kBoolNot, 2, 4);
        CInst* key = CreateInExample(example, kKeyDown, 8, 4);
        CInst* counter = CreateInExample(example, kUpDownCounter, 16, 4);
        std::vector<BYTE> body = CounterBody(30, 30);
        CMemFile file(body.data(), UINT(body.size()));
        CArchive ar(&file, CArchive::load);
        counter->LoadBin(ar, kCounterVersion);
        example.module->AddLink(listen, 0, key, 0);
        example.module->AddLink(key, 0, counter, 1);
        // Bent over the counter, so the loop's link shows beside it.
        CLinkPoints& bends = example.module->AddLink(counter, 0, counter, 0)->CreatePoints();
        bends.Append(24, 1);
        bends.Append(13, 1);
    });
}

// Pixels of the limit's red (0x80FF0000 over the light canvas): red high, green and blue low.
int RedPixels(const std::string& png)
{
    const std::unique_ptr<Gdiplus::Bitmap> picture = ReadPngPicture(png);
    if (!picture)
        return -1;
    int count = 0;
    for (int y = 0; y < int(picture->GetHeight()); ++y)
        for (int x = 0; x < int(picture->GetWidth()); ++x) {
            const uint32_t c = PixelAt(*picture, x, y);
            const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
            if (r > 180 && g < 150 && b < 150 && r - g > 60)
                ++count;
        }
    return count;
}

} // namespace

TEST(EditorTriggerLoop, ALoopCutByTheLimitIsDrawnRedUntilTheClearedBoxLetsItRunItsThirtyPasses)
{
    ScratchFolder folder{"corvane-editor-trigger-loop"};
    const std::string input = WriteLoopContainer(folder);
    const std::string before = folder / "before.png", over = folder / "over.png", after = folder / "after.png";
    WriteText(folder / "script.txt", "move 300,160\npng " + before + "\nkey F9\nwait 101 1\npng " + over +
                                         "\nctrl+shift+alt+key t\nkey F9\nwait 101 1\npng " + after + "\n");
    WriteText(folder / "answers.txt", "trigger-limit cleared\n");
    const Outcome o = RunIn(folder, CORVANE_EDITOR,
                            {input, "--headless", "--size", "320x200", "--script", folder / "script.txt",
                             "--answers", folder / "answers.txt", "--log", folder / "log.txt"});
    ASSERT_EQ(o.exit, 0) << o.err;
    EXPECT_NE(ReadText(folder / "log.txt").find("dialog trigger-limit ticked -> cleared\n"), std::string::npos);
    EXPECT_EQ(RedPixels(before), 0) << "nothing has run yet";
    EXPECT_GT(RedPixels(over), 20) << "20 passes of 30: the loop's link is drawn over the limit";
    EXPECT_EQ(RedPixels(after), 0) << "under the high limit the loop ends by itself";
}
