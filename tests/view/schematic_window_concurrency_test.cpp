// Repaint requests from an audio block never wait for the window: while the UI thread
// holds the engine's GUI mutex (a paint or an input handler in progress), a block firing
// an immediate redraw component, an InvalidateView and a whole program change finish, and
// what they asked for shows after the next engine tick.
#include "components/gui/CInstDrawInvalidate.h"
#include "engine/events/ThreadActivity.h"
#include "engine/synth/ProgramChangeScope.h"
#include "tests/support/TestComponents.h"
#include "tests/view/SchematicWindowFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {

constexpr int kInvalidateType = 132;
constexpr int kValueType = 9130;

using SchematicWindowLocks = SchematicWindowTest;

TEST_F(SchematicWindowLocks, AudioBlockRequestsFinishWhileTheUiThreadHoldsTheGuiMutex)
{
    bench.Catalogue().Define(kInvalidateType, {ctView, ctTrigger, ctBoolean}, {ctView});
    bench.Catalogue().Define(kValueType, {}, {ctBoolean});
    auto* invalidate = bench.Make<CInstDrawInvalidate>(kInvalidateType, module);
    auto* immediate = bench.Make<CValueInst>(kValueType, module);
    immediate->boolValue = true;
    Link(panel, 0, invalidate, 0);
    Link(immediate, 0, invalidate, 2);
    invalidate->UpdateInputProperties(2);
    shapes->FillRect(panel, Gdiplus::RectF(0, 0, 2, 2), kBlue); // on the panel, not yet on screen
    const std::vector<uint32_t> before = Picture();

    CSynth& engine = bench.Synth();
    std::future<void> block;
    {
        CSingleLock gui(&engine.GetGuiMutex(), TRUE);
        block = std::async(std::launch::async, [&] {
            ThreadActivityScope audio(ThreadActivity::audioBlock);
            invalidate->L2R_TriggerId(invalidate->NextTriggerId(), 1);
            engine.InvalidateView(nullptr, false, Gdiplus::Rect(), false, false);
            ProgramChangeScope change(&engine, true, false, false);
        });
        const bool finished = block.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        EXPECT_TRUE(finished) << "the block waited for the GUI mutex";
    }
    block.get();
    SyncAndDispatch();
    EXPECT_EQ(Picture(), before) << "nothing painted off the window thread";
    Tick();
    EXPECT_EQ(At(4, 4), kBlue);
}

} // namespace
