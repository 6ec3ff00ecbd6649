// The VLC video input's frames on a module's front panel: its bitmap output feeds the
// panel's bitmap primitive, and the panel painted off-screen shows the decoded frame's
// pixels where the primitive's area lies, and the next frame after it is shown.
#include "components/x86/video/CInstVlcVideoStreamIn.h"
#include "components/x86/video/VlcChecks.h"
#include "engine/events/SyncEventQueue.h"
#include "tests/components/gui/views/PaintedPanel.h"
#include "tests/components/gui/views/PanelBuilder.h"
#include "tests/components/x86/video/FakeVlc.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace vlc_test;
using Gdiplus::ARGB;
using Gdiplus::RectF;

constexpr int kVideoType = CInstVlcVideoStreamIn::kTypeId;
constexpr int kValueType = 9311;
constexpr ARGB kWhite = 0xFFFFFFFF;

class VlcVideoPanelTest : public GdiplusTest {
protected:
    void SetUp() override
    {
        ResetFakeVlc();
        SetVlcApiForTests(&FakeVlcApi());
        ResetVlcCheckWarnings();
        SyncEventQueue::Get().Drain();
        bench.Catalogue().Define(kVideoType, {ctString, ctInt, ctInt, ctTrigger, ctTrigger, ctTrigger, ctTrigger,
                                              ctBoolean, ctTrigger, ctBoolean},
                                 {ctBitmap, ctInt, ctFloat});
        bench.Catalogue().Define(kValueType, {}, {ctString, ctBoolean});
        module = bench.MakeModule();
        panel = bench.Create<CInstModuleGui>(1191, module);
        ASSERT_NE(panel, nullptr);
        panel->SetPlacement(RectF(1, 1, 10, 6));
        video = bench.Make<CInstVlcVideoStreamIn>(kVideoType, module);
        path = bench.Make<CValueInst>(kValueType, module);
        path->stringValue = "/videos/clip.avi";
        Link(path, 0, video, 0);
        // The frame drawn into 4 x 3 grid squares from (2, 1) of the panel.
        PanelBuilder builder(bench, module);
        auto* image = builder.Primitive<CInstDrawBitmap>(106, panel, {ctView, ctArea, ctBitmap, ctInt});
        builder.Source(image, 1)->area = RectF(2, 1, 4, 3);
        Link(video, 0, image, 2);
    }
    void TearDown() override
    {
        SyncEventQueue::Get().Drain();
        SetVlcApiForTests(nullptr);
    }

    // Input 3 on a 16 x 12 video; the probe's answer waited for and delivered.
    void Open()
    {
        SetVideoSize(16, 12);
        video->L2R_TriggerId(video->NextTriggerId(), 3);
        video->WaitForProbe();
        SyncEventQueue::Get().Drain();
    }
    // A decoded frame of that colour, shown on the UI thread.
    static void Show(uint8_t blue, uint8_t green, uint8_t red)
    {
        ASSERT_TRUE(DeliverFrameOf(blue, green, red));
        SyncEventQueue::Get().Drain();
    }
    // Inside the frame's area, just inside each corner and at its centre, and around it.
    static void ExpectFrameOnPanel(const PaintedPanel& painted, ARGB colour)
    {
        const struct {
            float x, y;
            bool inside;
        } points[] = {{2.2f, 1.2f, true}, {5.8f, 1.2f, true}, {2.2f, 3.8f, true}, {5.8f, 3.8f, true},
                      {4.0f, 2.5f, true}, {1.5f, 2.5f, false}, {6.5f, 2.5f, false}, {4.0f, 0.5f, false},
                      {4.0f, 4.5f, false}};
        for (const auto& p : points)
            EXPECT_EQ(painted.At(p.x, p.y), p.inside ? colour : kWhite) << "grid (" << p.x << ", " << p.y << ")";
    }

    ScopedEngineSettings settings;
    ModuleBench bench;
    CInstCustom* module = nullptr;
    CInstModuleGui* panel = nullptr;
    CInstVlcVideoStreamIn* video = nullptr;
    CValueInst* path = nullptr; // also the step mode, output 1
};

TEST_F(VlcVideoPanelTest, ThePanelShowsTheFramesPixelsWhereTheBitmapSitsAndTheNextFrameAfterIt)
{
    Open();
    Show(0x20, 0x80, 0xE0);
    ASSERT_NE(video->R2L_GetBitmap(video->NextTriggerId(), 0), nullptr);
    for (float zoom : {8.0f, 16.0f}) {
        SCOPED_TRACE(zoom);
        ExpectFrameOnPanel(PaintOnWhiteCanvas(*panel, zoom, false), 0xFFE08020);
    }
    Show(0xC0, 0x40, 0x10);
    ExpectFrameOnPanel(PaintOnWhiteCanvas(*panel, 8, false), 0xFF1040C0);
}

// Before the first frame the bitmap is black; in step mode a frame decoded before the
// step stays out of sight and the one after it is shown.
TEST_F(VlcVideoPanelTest, InStepModeThePanelShowsBlackUntilTheFrameAfterTheStep)
{
    path->boolValue = true;
    Link(path, 1, video, 7);
    Open();
    ExpectFrameOnPanel(PaintOnWhiteCanvas(*panel, 8, false), 0xFF000000);
    Show(0x20, 0x80, 0xE0);
    ExpectFrameOnPanel(PaintOnWhiteCanvas(*panel, 8, false), 0xFF000000);
    video->L2R_TriggerId(video->NextTriggerId(), 8);
    Show(0xC0, 0x40, 0x10);
    ExpectFrameOnPanel(PaintOnWhiteCanvas(*panel, 8, false), 0xFF1040C0);
}

} // namespace
