// The host's transport starting and stopping on an audio thread, as the shell sets it
// from each block's host data, while the UI side ticks the play-state components: the
// changed mark and the playing flag cross the threads, and output 0 fires on the UI side.
#include "components/logic/CInstIsPlayingBool.h"
#include "engine/events/IWindowsTicker.h"
#include "engine/synth/CEngineRegistry.h"
#include "platform/win/UiLock.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

TEST(IsPlayingAcrossThreads, TransportChangesOnTheAudioThreadFireOnTheUiSide)
{
    ScopedRunMode mode(kRunModeVst3);
    RenderBench b;
    b.bench.Catalogue().Define(475, {}, {ctBoolean, ctFloat, ctTrigger});
    b.bench.Catalogue().Define(9311, {ctTrigger}, {});
    auto* playing = b.bench.Make<CInstIsPlayingBool>(475);
    auto* probe = b.bench.Make<CProbeInst>(9311);
    Link(playing, 0, probe, 0);
    probe->triggers.clear();
    b.MakeEndPoints(2, 2);
    Link(b.hostIn, 0, b.hostOut, 0);
    b.Synth().Recompile(true);
    const auto tick = [] { IWindowsTicker<10>::CentralTicker::Get().OnTimer(nullptr); };

    std::lock_guard<UiLockMutex> ui{UiLock()};
    std::atomic<bool> done{false};
    std::thread audio([&] {
        for (int block = 0; block < 200; ++block) {
            b.Synth().GetRegistry()->SetPlaying(block % 2 == 0);
            b.Render(0, RenderBench::kBlock);
        }
        done = true;
    });
    while (!done) {
        playing->R2L_GetBoolean(playing->NextTriggerId(), 0);
        tick();
    }
    audio.join();
    tick();
    EXPECT_FALSE(probe->triggers.empty());
    for (const auto& trigger : probe->triggers)
        EXPECT_EQ(trigger.thread, std::this_thread::get_id());
    EXPECT_FALSE(playing->R2L_GetBoolean(playing->NextTriggerId(), 0)); // the last block stopped
}

} // namespace
