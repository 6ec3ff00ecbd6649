// The exported executable's window components: the zoom by index through the window hook
// (nothing without one), and the background colour with its stored red, green and blue.
#include "components/gui/window/CInstExeBackCol.h"
#include "components/gui/window/CInstExeZoom.h"
#include "engine/protocol/services/ExecutableWindowHook.h"
#include "engine/synth/CSynth.h"
#include "tests/components/gui/MouseTestSupport.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

namespace {

constexpr int kZoomType = 557, kBackType = 1055;

struct ZoomHook : IExecutableWindowHook {
    void ToggleFullScreen() override {}
    void SetZoom(float zoom) override { zooms.push_back(zoom); }
    std::vector<float> zooms;
};

// Index 3 is the normal size, with 0.25 at index 0 and 2.0 at index 6. The indexes 7, 9 and -1
// still call the hook, but with a zoom of 0, so the hook has to cope with that value.
TEST(ExeZoom, ATriggerAsksTheHookForTheIndexZoomAndOtherIndexesGiveNone)
{
    const struct {
        float index;
        float zoom;
    } cases[] = {{0, 0.25f}, {3, 1.0f}, {6, 2.0f}, {7, 0.0f}, {9, 0.0f}, {-1, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        MouseBench b;
        ZoomHook hook;
        b.bench.Synth().SetExecutableWindowHook(&hook);
        auto* zoom = b.Make<CInstExeZoom>(kZoomType, {ctInt, ctTrigger}, {});
        b.Source(zoom, 0, c.index);
        zoom->L2R_TriggerId(zoom->NextTriggerId(), 0); // the index alone asks nothing
        EXPECT_TRUE(hook.zooms.empty());
        zoom->L2R_TriggerId(zoom->NextTriggerId(), 1);
        EXPECT_EQ(hook.zooms, std::vector<float>{c.zoom});
        // Taking the hook away also keeps the engine from holding a pointer to it, since hook is
        // destroyed before the bench that was declared ahead of it.
        b.bench.Synth().SetExecutableWindowHook(nullptr);
        zoom->L2R_TriggerId(zoom->NextTriggerId(), 1); // without a hook nothing happens
        EXPECT_EQ(hook.zooms.size(), 1u);
    }
}

// The live colour keeps its alpha, but only three bytes are stored, in the order red, green, blue.
// 0x80123456 is saved as 12 34 56 and loads back as 0xFF123456, so a half-transparent colour does
// not survive a save.
TEST(ExeBackColour, TheColourIsStoredWithoutItsAlphaAndLoadsBackOpaque)
{
    MouseBench b;
    auto* back = b.Make<CInstExeBackCol>(kBackType, {ctColour}, {});
    EXPECT_EQ(back->GetColour(), 0xFFFFFFFFu);
    CTestValueSource* source = b.Source(back, 0);
    source->colour = 0x80123456;
    back->L2R_TriggerId(back->NextTriggerId(), 0);
    EXPECT_EQ(back->GetColour(), 0x80123456u);
    const std::vector<BYTE> bytes = SaveBody(*back);
    EXPECT_EQ(bytes, (std::vector<BYTE>{0x12, 0x34, 0x56}));
    auto* loaded = b.Make<CInstExeBackCol>(kBackType, {ctColour}, {});
    LoadBody(*loaded, bytes, 1);
    EXPECT_EQ(loaded->GetColour(), 0xFF123456u);
    // The body ends before its blue byte, and the load throws instead of filling in a value.
    EXPECT_ANY_THROW(LoadBody(*loaded, {0x12, 0x34}, 1));
}

} // namespace
