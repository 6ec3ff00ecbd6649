// The play-state component through the engine registry: the host's transport starting
// and stopping posts the state for output 1 at once, fires output 0 at the next tick,
// and a DSP reset long enough after the stop fires output 2.
#include "components/logic/CInstIsPlayingBool.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/EngineSeams.h"
#include "platform/win/Clock.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

enum : int {
    kIsPlaying = 475,
    kProbe = 9003,
};

struct FakeClock : IClock {
    uint64_t NowMicroseconds() override { return now; }
    void SleepMilliseconds(uint32_t ms) override { now += uint64_t(ms) * 1000u; }
    void Advance(uint32_t ms) { now += uint64_t(ms) * 1000u; }
    uint64_t now = 0;
};

class PlayBench : public EngineBench {
public:
    PlayBench()
    {
        SetClock(&clock);
        Catalogue().Define(kIsPlaying, {}, {ctBoolean, ctFloat, ctTrigger});
        Catalogue().Define(kProbe, {ctTrigger}, {});
        SetEngineSeamObserver([this](const char* seam, const void* subject) {
            if (std::string(seam) == "CSynth::PostTimedEvent")
                posted.push_back(subject);
        });
    }
    ~PlayBench()
    {
        SetEngineSeamObserver(nullptr);
        SetClock(nullptr);
    }
    CProbeInst* Probe(CInst* component, int output)
    {
        auto* probe = Make<CProbeInst>(kProbe);
        Link(component, output, probe, 0);
        probe->triggers.clear();
        return probe;
    }
    CEngineRegistry& Registry() { return *Synth().GetRegistry(); }

    FakeClock clock;
    std::vector<const void*> posted;
};

TEST(IsPlaying, StartAndStopPostTheStateAndFireAtTheNextTick)
{
    PlayBench bench;
    bench.clock.now = 5000000; // 5 s after the clock's origin
    auto* playing = bench.Make<CInstIsPlayingBool>(kIsPlaying);
    CProbeInst* changed = bench.Probe(playing, 0);
    CProbeInst* reset = bench.Probe(playing, 2);
    EXPECT_FALSE(playing->R2L_GetBoolean(playing->NextTriggerId(), 0));

    bench.Registry().SetPlaying(true);
    EXPECT_EQ(bench.posted, std::vector<const void*>{playing});
    EXPECT_TRUE(changed->triggers.empty()); // not on the audio thread
    playing->Tick();
    EXPECT_EQ(changed->triggers.size(), 1u);
    EXPECT_TRUE(playing->R2L_GetBoolean(playing->NextTriggerId(), 0));
    playing->Tick();
    EXPECT_EQ(changed->triggers.size(), 1u); // once per change

    bench.Registry().SetPlaying(false);
    EXPECT_EQ(bench.posted.size(), 2u);
    playing->Tick(); // the stop is seen here
    EXPECT_EQ(changed->triggers.size(), 2u);
    EXPECT_FALSE(playing->R2L_GetBoolean(playing->NextTriggerId(), 0));

    const struct {
        uint32_t after; // ms since the previous step
        size_t resets;
    } steps[] = {{50, 0}, {450, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.after);
        bench.clock.Advance(step.after);
        bench.Registry().UpdateRegisteredComponents();
        EXPECT_EQ(reset->triggers.size(), step.resets);
    }
}

TEST(IsPlaying, TheStopTimeHoldsAcrossTheWrapOfTheTickCount)
{
    PlayBench bench;
    bench.clock.now = (uint64_t(0xFFFFFFFFu) - 20u) * 1000u; // 20 ms before the wrap
    auto* playing = bench.Make<CInstIsPlayingBool>(kIsPlaying);
    CProbeInst* reset = bench.Probe(playing, 2);
    bench.Registry().SetPlaying(true);
    playing->Tick();
    bench.Registry().SetPlaying(false);
    playing->Tick();
    bench.clock.Advance(50); // past the wrap, 50 ms after the stop
    bench.Registry().UpdateRegisteredComponents();
    EXPECT_TRUE(reset->triggers.empty());
    bench.clock.Advance(450);
    bench.Registry().UpdateRegisteredComponents();
    EXPECT_EQ(reset->triggers.size(), 1u);
}

TEST(IsPlaying, RemovalAndUndoLeaveItListedOnceEverywhere)
{
    PlayBench bench;
    auto* playing = bench.Make<CInstIsPlayingBool>(kIsPlaying);
    CProbeInst* changed = bench.Probe(playing, 0);
    const auto ticked = [&] {
        const auto& tickers = CInstTickerBase<10>::Central::Get().Tickers();
        return std::count(tickers.begin(), tickers.end(), static_cast<IWindowsTicker<10>*>(playing));
    };
    EXPECT_EQ(ticked(), 1);
    bench.Top()->GetContents().RemoveComponent(playing);
    EXPECT_EQ(ticked(), 0);
    bench.Registry().SetPlaying(true);
    EXPECT_TRUE(bench.posted.empty());
    bench.Top()->GetContents().InsertComponent(playing);
    EXPECT_EQ(ticked(), 1);
    bench.Registry().SetPlaying(false);
    EXPECT_EQ(bench.posted.size(), 1u); // listed once
    changed->triggers.clear();
    playing->Tick();
    EXPECT_EQ(changed->triggers.size(), 1u);
}

} // namespace
