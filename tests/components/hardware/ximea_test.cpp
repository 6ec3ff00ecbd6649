// The XIMEA camera component against the fake library: parameters as the camera takes
// them and only from linked inputs, reopening on a format change, grabs copied into
// bitmaps of every format, and the grabs that keep the previous picture.
#include "engine/protocol/CConnectorIn.h"
#include "tests/components/hardware/XimeaBench.h"

#include <cstdio>
#include <string>

namespace hardware_test {
namespace {

using Log = std::vector<std::string>;

// Inputs used by number below: 0 camera index, 1 open, 2 close, 3 grab, 4 width, 5 height, 6
// format, 7 frame rate, 8 exposure, 9 gain, 10 downsampling. The single output 0 carries the
// bitmap.
class XimeaTest : public XimeaBench {};

TEST_F(XimeaTest, ParametersAreSentAsTheCameraTakesThemFromLinkedInputsOnly)
{
    struct Case {
        int input;
        float value; // an Int input takes it whole
        const char* sent;
    };
    // Formats are limited to 0 to 3, so 7 is sent as 3 and -1 as 0. Downsampling goes out as 1, 2
    // or 4: 3 becomes 2, 9 becomes 4 and 0 becomes 1.
    const Case cases[] = {
        {4, 640, "set width 640 int"},          {5, 480, "set height 480 int"},
        {6, 7, "set imgdataformat 3 int"},      {6, -1, "set imgdataformat 0 int"},
        {6, 2, "set imgdataformat 2 int"},      {7, 25, "set framerate 25 float"},
        {8, 10000, "set exposure 10000 int"},   {9, 2.5f, "set gain 2.5 float"},
        {10, 3, "set downsampling 2 int"},      {10, 9, "set downsampling 4 int"},
        {10, 0, "set downsampling 1 int"},      {10, 4, "set downsampling 4 int"},
    };
    for (const Case& c : cases) {
        CInstXimea* camera = Camera();
        // Gain is the float input among these; the other rows need an Int source, and their values
        // convert without loss.
        if (c.input == 9)
            LinkFloat(camera, c.input, c.value);
        else
            LinkInt(camera, c.input, int(c.value));
        fake_xi_clear_log();
        TriggerInput(camera, 1);
        // Comparing the whole log also proves that the unlinked parameters send nothing.
        EXPECT_EQ(FakeXimeaLog(), (Log{"open 0", c.sent})) << c.sent;
        TriggerInput(camera, 2);
    }
}

TEST_F(XimeaTest, AParameterTriggerSendsItselfAndAFormatChangeReopensOnlyAnOpenCamera)
{
    CInstXimea* camera = Camera();
    LinkInt(camera, 0, 1);
    CValueInst* width = LinkInt(camera, 4, 64);
    LinkInt(camera, 6, 1);
    fake_xi_clear_log();
    TriggerInput(camera, 6);
    EXPECT_TRUE(FakeXimeaLog().empty()) << "closed: a format change does nothing";

    TriggerInput(camera, 1);
    ASSERT_TRUE(camera->IsOpen());
    fake_xi_clear_log();
    // Changed after opening, so the reopening below shows that the linked values are read afresh:
    // it sends 32 and not the 64 used at first.
    width->intValue = 32;
    TriggerInput(camera, 4);
    TriggerInput(camera, 5); // unlinked
    EXPECT_EQ(FakeXimeaLog(), (Log{"set width 32 int"}));

    fake_xi_clear_log();
    // On an open camera the format trigger closes, opens the same index and sends the linked
    // parameters again in input order.
    TriggerInput(camera, 6);
    EXPECT_EQ(FakeXimeaLog(), (Log{"close", "open 1", "set width 32 int", "set imgdataformat 1 int"}));

    // A new link applies a parameter's value; the open input never acts on a link.
    LinkInt(camera, 8, 500);
    LinkInt(camera, 1, 0);
    // Cleared after linking, so that only the two explicit calls below are judged.
    fake_xi_clear_log();
    for (const int input : {8, 1})
        camera->GetInputConnector(int16_t(input))->OnLinksChanged();
    EXPECT_EQ(FakeXimeaLog(), (Log{"set exposure 500 int"}));
    for (int input = 0; input <= 10; ++input)
        EXPECT_EQ(camera->WantsValueOnLink(int16_t(input)), input >= 4) << input;
}

TEST_F(XimeaTest, EachGrabFiresAndItsBitmapHoldsThePicture)
{
    struct Case {
        int format;
        Gdiplus::PixelFormat pixelFormat;
    };
    const Case cases[] = {
        {0, Gdiplus::PixelFormat8bppIndexed},
        {1, Gdiplus::PixelFormat8bppIndexed},
        {2, Gdiplus::PixelFormat32bppRGB},
        {3, Gdiplus::PixelFormat32bppRGB},
    };
    constexpr int kWidth = 5; // rows of our copy are padded to four bytes
    constexpr int kHeight = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        CInstXimea* camera = Camera();
        LinkInt(camera, 4, kWidth);
        LinkInt(camera, 5, kHeight);
        LinkInt(camera, 6, c.format);
        CProbeInst* probe = Probe(camera, 1);
        TriggerInput(camera, 1);
        // Discards whatever opening fired, so the loop counts the grabs alone.
        Fired(probe);
        // The second round checks that a picture replacing an earlier one is complete too.
        for (int grab = 0; grab < 2; ++grab) {
            TriggerInput(camera, 3);
            EXPECT_EQ(Fired(probe), std::vector<int>{0});
            Gdiplus::Bitmap* bitmap = camera->R2L_GetBitmap(0, 0);
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(bitmap->GetPixelFormat(), c.pixelFormat);
            const uint8_t* b = nullptr;
            // A pixel takes format + 1 bytes: format 2 gives 5 * 3 * 3 = 45.
            ASSERT_EQ(fake_xi_last_image(&b), uint32_t(kWidth * kHeight * (c.format + 1)));
            std::vector<Gdiplus::ARGB> expected;
            for (int i = 0; i < kWidth * kHeight; ++i) {
                // Evaluated for the colour formats too, where it is not used; the highest index, 2
                // * 14 + 1 = 29, still lies within their 45 or 60 bytes.
                const uint32_t grey = c.format == 0 ? b[i] : b[2 * i + 1]; // 16 bits: the high byte
                const uint8_t* p = b + i * (c.format + 1);
                // Multiplying by 0x010101 repeats the grey in all three channels: 0x7F gives
                // 0xFF7F7F7F. Colour bytes lie in the order blue, green, red, and a fourth byte is
                // ignored because the result is opaque.
                expected.push_back(c.format < 2 ? 0xFF000000u + grey * 0x010101u
                                                : 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
            }
            EXPECT_EQ(Pixels(*bitmap), expected);
        }
    }
}

TEST_F(XimeaTest, AGrabThatBringsNoUsablePictureKeepsThePreviousOneAndStillFires)
{
    struct Case {
        const char* name;
        int mode; // of the fake's grab
        int format, width, height, bufferSize;
    };
    // A format of -1 leaves the fake's image as it is. Each overridden row breaks one rule: 64
    // bytes would do for 4 by 4 at four bytes a pixel, 16385 bytes are enough for the long row,
    // and 47 is one short of 4 * 4 * 3 = 48.
    const Case cases[] = {
        {"time-out", 1, -1, 0, 0, 0},
        {"no buffer", 2, -1, 0, 0, 0},
        {"another format", 0, 7, 4, 4, 64},
        {"a side beyond 16384", 0, 0, 16385, 1, 16385},
        {"a buffer smaller than the picture", 0, 2, 4, 4, 47},
    };
    for (const Case& c : cases) {
        CInstXimea* camera = Camera();
        CProbeInst* probe = Probe(camera, 1);
        TriggerInput(camera, 1);
        // A good grab first, so that there is a picture to keep.
        TriggerInput(camera, 3);
        Gdiplus::Bitmap* before = camera->R2L_GetBitmap(0, 0);
        ASSERT_NE(before, nullptr) << c.name;
        // Pixel values are saved as well as the pointer, because an unchanged pointer alone would
        // not show that the contents were left alone.
        const std::vector<Gdiplus::ARGB> pixels = Pixels(*before);
        Fired(probe);
        fake_xi_set_grab_mode(c.mode);
        fake_xi_override_image(c.format, uint32_t(c.width), uint32_t(c.height), uint32_t(c.bufferSize));
        TriggerInput(camera, 3);
        EXPECT_EQ(Fired(probe), std::vector<int>{0}) << c.name;
        EXPECT_EQ(camera->R2L_GetBitmap(0, 0), before) << c.name;
        EXPECT_EQ(Pixels(*before), pixels) << c.name << ": our copy outlives the library's buffer";
        // The fake's settings outlast the camera, and the next row needs its first grab to
        // succeed.
        fake_xi_set_grab_mode(0);
        fake_xi_override_image(-1, 0, 0, 0);
        TriggerInput(camera, 2);
    }
}

TEST_F(XimeaTest, AReplacedBitmapLivesUntilTheUiThreadRunsAndCloseDropsThePicture)
{
    CInstXimea* camera = Camera();
    CProbeInst* probe = Probe(camera, 1);
    TriggerInput(camera, 1);
    TriggerInput(camera, 3);
    Gdiplus::Bitmap* first = camera->R2L_GetBitmap(0, 0);
    ASSERT_NE(first, nullptr);
    const std::vector<Gdiplus::ARGB> shown = Pixels(*first);
    TriggerInput(camera, 3);
    // The first bitmap still exists here, so the new one cannot share its address and the
    // comparison is sound.
    EXPECT_NE(camera->R2L_GetBitmap(0, 0), first);
    // A paint under way still draws the first picture (the sanitizer watches).
    EXPECT_EQ(Pixels(*first), shown);
    // Runs the deferred deletion; the pointer in first must not be used after this.
    UiThread::RunOneDrain();

    Fired(probe);
    fake_xi_clear_log();
    TriggerInput(camera, 2);
    EXPECT_EQ(Fired(probe), std::vector<int>{0}) << "receivers pull the empty picture";
    // Closing drops the picture as well as firing, so a receiver that pulls on the trigger gets
    // null.
    EXPECT_EQ(camera->R2L_GetBitmap(0, 0), nullptr);
    EXPECT_EQ(FakeXimeaLog(), (Log{"close"}));
    EXPECT_FALSE(camera->IsOpen());
}

TEST_F(XimeaTest, WithoutACameraOrTheLibraryNothingIsCalled)
{
    struct Case {
        const char* name;
        int index;
        bool library;
        Log calls;
    };
    // Index 5 reaches the library and fails there, while -1 is refused before the call. The row
    // without a library stays last, as the loop does not restore the library path after it.
    const Case cases[] = {
        {"no camera at the index", 5, true, {"open 5"}},
        {"a negative index names none", -1, true, {}},
        {"no library", 0, false, {}},
    };
    for (const Case& c : cases) {
        if (!c.library)
            SetVendorLibraryFiles(VendorFamily::ximea, {"/nonexistent/libm3api.so.2"});
        CInstXimea* camera = Camera();
        LinkInt(camera, 0, c.index);
        LinkInt(camera, 4, 64);
        fake_xi_clear_log();
        // Open, grab and a linked width in turn: with no camera open, the last two must add
        // nothing to the log.
        TriggerInput(camera, 1);
        TriggerInput(camera, 3);
        TriggerInput(camera, 4);
        EXPECT_EQ(FakeXimeaLog(), c.calls) << c.name;
        EXPECT_FALSE(camera->IsOpen()) << c.name;
        EXPECT_EQ(camera->R2L_GetBitmap(0, 0), nullptr) << c.name;
    }
}

} // namespace
} // namespace hardware_test
