// Repaint requests from an audio block never wait for the window: while the UI thread
// holds the engine's GUI mutex (a paint or an input handler in progress), a block firing
// an immediate redraw component, an InvalidateView and a whole program change finish, and
// what they asked for shows after the next engine tick.
#include "components/gui/views/CInstDrawInvalidate.h"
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

namespace {

using SchematicWindowCapture = SchematicWindowTest;

// Capture and release asked on another thread (a trigger of an audio block reaching a
// capture component) wait for the UI thread; the newest one counts, the UI thread's own
// request supersedes a posted one, and an engine gone before the UI thread runs drops it.
TEST_F(SchematicWindowCapture, RequestsFromAnotherThreadReachTheWindowOnTheUiThread)
{
    CSynth& engine = bench.Synth();
    const auto onAnotherThread = [&](const std::vector<bool>& requests) {
        std::async(std::launch::async, [&] {
            for (bool capture : requests) {
                if (capture)
                    engine.SetMouseCapture();
                else
                    engine.ReleaseMouseCapture();
            }
        }).get();
    };
    struct Case {
        const char* what;
        std::vector<bool> requests;
        bool uiReleasesFirst;
        bool captured;
    };
    const Case cases[] = {
        {"a capture", {true}, false, true},
        {"a capture, then a release", {true, false}, false, false},
        {"a release, then a capture", {false, true}, false, true},
        {"a capture the UI thread's release supersedes", {true}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        onAnotherThread(c.requests);
        EXPECT_EQ(CWnd::GetCapture(), nullptr) << "nothing before the UI thread runs";
        if (c.uiReleasesFirst)
            engine.ReleaseMouseCapture();
        UiThread::RunOneDrain();
        EXPECT_EQ(CWnd::GetCapture(), c.captured ? &wnd : nullptr);
        CWnd::ReleaseCapture();
    }
}

TEST_F(SchematicWindowCapture, ARequestPostedByAnEngineThatIsGoneIsDropped)
{
    {
        ModuleBench other;
        other.Synth().SetView(&wnd);
        std::async(std::launch::async, [&] { other.Synth().SetMouseCapture(); }).get();
        other.Synth().SetView(nullptr);
    }
    UiThread::RunOneDrain();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

} // namespace
