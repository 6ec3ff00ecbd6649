// The engine and host state components through the engine: setting and reading the sample
// rate, the offline flag, repaint suspension, the pause and the edition marker's byte.
#include "components/logic/CInstEngineStates.h"
#include "engine/events/ThreadActivity.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/services/ExecutableWindowHook.h"
#include "engine/synth/ProgramChangeScope.h"
#include "platform/win/Clock.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Each test makes one component on a StateBench, changes the engine or host state it reports or
// controls, and checks its answers and the triggers its probe received. Sample rate, program
// change and window hook belong to one engine, but the offline flag and the clock are set through
// free functions that take no engine. The tests that change those two put them back before they
// end, so that later tests are not affected.
enum : int {
    kOffline = 473,
    kSampleRate = 472,
    kSetSampleRate = 556,
    kRedrawsSuspended = 477,
    kSleep = 261,
    kMarker = 526,
    kQuitExe = 558,
    kIntSource = 9001,
    kBoolSource = 9002,
    kProbe = 9003,
};

class StateBench : public EngineBench {
public:
    StateBench()
    {
        Catalogue().Define(kOffline, {}, {ctBoolean});
        Catalogue().Define(kSampleRate, {}, {ctFloat});
        Catalogue().Define(kSetSampleRate, {ctInt, ctTrigger}, {ctTrigger});
        Catalogue().Define(kRedrawsSuspended, {}, {ctBoolean});
        Catalogue().Define(kSleep, {ctTrigger, ctInt}, {ctTrigger});
        Catalogue().Define(kMarker, {ctBoolean}, {});
        Catalogue().Define(kQuitExe, {ctTrigger}, {});
        Catalogue().Define(kIntSource, {}, {ctInt});
        Catalogue().Define(kBoolSource, {}, {ctBoolean});
        Catalogue().Define(kProbe, {ctTrigger}, {});
    }
    // Listens on output 0 whatever its type; the sample rate's float and the offline flag's
    // boolean announce their changes as triggers too.
    CProbeInst* Probe(CInst* component)
    {
        auto* probe = Make<CProbeInst>(kProbe);
        Link(component, 0, probe, 0);
        return probe;
    }
    // The value is set before the link is made, so the component never meets the source with its
    // default value.
    CValueInst* IntInto(CInst* component, int input, int value)
    {
        auto* source = Make<CValueInst>(kIntSource);
        source->intValue = value;
        Link(source, 0, component, input);
        return source;
    }
};

// The rate is clamped to 1000..192000. The output fires only when the engine ends up with another
// rate than the one asked for: 500 becomes 1000 and fires, while 48000 is taken as it is and stays
// silent.
TEST(SetSampleRate, AsksForTheClampedRateAndFiresWhenNotAppliedAsGiven)
{
    const struct {
        int asked;
        float rateAfter;
        bool fires;
    } cases[] = {
        {500, 1000.0f, true},
        {250000, 192000.0f, true},
        {44100, 44100.0f, false}, // the current rate
        {48000, 48000.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        StateBench bench;
        // A known starting rate, so that the 44100 case really asks for the rate already in use.
        bench.Synth().SetSampleRate(44100.0f, true);
        auto* set = bench.Make<CInstSetSampleRate>(kSetSampleRate);
        bench.IntInto(set, 0, c.asked);
        CProbeInst* probe = bench.Probe(set);
        const CallId id = set->NextTriggerId();
        // The same id is used for both calls, so the ignored trigger on input 0 must not use it
        // up. Otherwise the clamped cases would not fire below.
        set->L2R_TriggerId(id, 0); // only input 1 acts
        set->L2R_TriggerId(id, 1);
        EXPECT_EQ(bench.Synth().GetSampleRate(), c.rateAfter);
        ASSERT_EQ(probe->triggers.size(), c.fires ? 1u : 0u);
        if (c.fires) {
            EXPECT_EQ(probe->triggers[0].id, id);
        }
    }
}

// Both engines are alive and both rates are set before either is read. A rate shared between
// engines would make the first one answer 48000.
TEST(SampleRate, EachEngineReadsItsOwnRate)
{
    StateBench first, second;
    auto* a = first.Make<CInstSampleRate>(kSampleRate);
    auto* b = second.Make<CInstSampleRate>(kSampleRate);
    CProbeInst* probe = first.Probe(a);
    first.Synth().SetSampleRate(44100.0f, true);
    second.Synth().SetSampleRate(48000.0f, true);
    EXPECT_EQ(a->R2L_GetFloat(a->NextTriggerId(), 0), 44100.0f);
    EXPECT_EQ(b->R2L_GetFloat(b->NextTriggerId(), 0), 48000.0f);
    // A rate change must be announced, but the number of triggers it takes is left open.
    EXPECT_FALSE(probe->triggers.empty());
}

// The host's offline flag as the shell sets it in a block, then the notification pass.
void NotifyOffline(bool on)
{
    // This alone tells no listener. The components hear of the change in HostSync_NotifyAll, which
    // runs here with the engine lock held.
    HostSync_SetOffline(on);
    EngineLockScope lock;
    HostSync_NotifyAll();
}

TEST(OfflineMode, FiresWhenTheHostsFlagChangesAndAnswersIt)
{
    StateBench bench;
    auto* offline = bench.Make<CInstOfflineMode>(kOffline);
    CProbeInst* probe = bench.Probe(offline);
    NotifyOffline(true);
    EXPECT_EQ(probe->triggers.size(), 1u);
    EXPECT_TRUE(offline->R2L_GetBoolean(offline->NextTriggerId(), 0));
    // Besides testing the way back, this leaves the flag off for the tests that follow.
    NotifyOffline(false);
    EXPECT_EQ(probe->triggers.size(), 2u);
    EXPECT_FALSE(offline->R2L_GetBoolean(offline->NextTriggerId(), 0));
}

// A removed listener leaves its module's activation list, so that an activation of the
// module never subscribes it again; putting it back returns it there.
TEST(OfflineMode, RemovedItHearsNothingAndPutBackItHearsAgain)
{
    StateBench bench;
    auto* offline = bench.Make<CInstOfflineMode>(kOffline);
    CProbeInst* probe = bench.Probe(offline);
    // Counts entries instead of searching for one, so the check for 1 after the reinsertion also
    // catches a component listed twice.
    const auto listed = [&] {
        const std::vector<CInst*>& list = bench.Top()->GetActivationList();
        return std::count(list.begin(), list.end(), static_cast<CInst*>(offline));
    };
    // Removing does not destroy the component: the same pointer is inserted again below.
    bench.Top()->GetContents().RemoveComponent(offline);
    EXPECT_EQ(listed(), 0);
    // The flag changes while the component is out, which also makes the later switch to false a
    // real change that it can report.
    NotifyOffline(true);
    EXPECT_EQ(probe->triggers.size(), 0u);
    bench.Top()->GetContents().InsertComponent(offline);
    probe->triggers.clear(); // the probe hears its link come back
    EXPECT_EQ(listed(), 1);
    NotifyOffline(false);
    EXPECT_EQ(probe->triggers.size(), 1u);
}

// The answer follows the lifetime of the scope object: false before it, true while it exists and
// false again once its destructor has run.
TEST(RedrawsSuspended, AnswersTrueInsideAProgramChange)
{
    StateBench bench;
    auto* suspended = bench.Make<CInstRedrawsSuspended>(kRedrawsSuspended);
    EXPECT_FALSE(suspended->R2L_GetBoolean(suspended->NextTriggerId(), 0));
    {
        ProgramChangeScope change(&bench.Synth(), false, false, false);
        EXPECT_TRUE(suspended->R2L_GetBoolean(suspended->NextTriggerId(), 0));
    }
    EXPECT_FALSE(suspended->R2L_GetBoolean(suspended->NextTriggerId(), 0));
}

// Notes what the component asks the clock to sleep.
struct SleepRecorder : IClock {
    uint64_t NowMicroseconds() override { return 0; }
    // Adds up the requests, so a pause split into several short sleeps gives the same total as one
    // long sleep.
    void SleepMilliseconds(uint32_t ms) override { slept += ms; }
    uint64_t slept = 0;
};

// The time is clamped to 0..10000 ms, so -5 sleeps 0 and 1000000000 sleeps 10000. Inside an audio
// block 500 sleeps 0, as a pause there would hold up the sound. In every case the trigger is still
// passed on once with its id.
TEST(Sleep, PausesForTheClampedTimeButNeverInsideAnAudioBlock)
{
    const struct {
        int ms;
        bool inBlock;
        uint64_t slept;
    } cases[] = {
        {0, false, 0}, {-5, false, 0}, {500, false, 500}, {1000000000, false, 10000}, {500, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        StateBench bench;
        SleepRecorder clock;
        // The recorder stands in for the real clock, so the ten-second case takes no time.
        SetClock(&clock);
        auto* sleep = bench.Make<CInstSleep>(kSleep);
        bench.IntInto(sleep, 1, c.ms);
        CProbeInst* probe = bench.Probe(sleep);
        const CallId id = sleep->NextTriggerId();
        {
            ThreadActivityScope block(c.inBlock ? ThreadActivity::audioBlock : ThreadActivity::other);
            sleep->L2R_TriggerId(id, 0);
        }
        // The recorder lives only for this case, so it is taken out before it goes out of scope.
        SetClock(nullptr);
        EXPECT_EQ(clock.slept, c.slept);
        ASSERT_EQ(probe->triggers.size(), 1u);
        EXPECT_EQ(probe->triggers[0].id, id);
    }
}

TEST(QuitExe, ATriggerAsksTheExecutablesWindowToEndAndWithoutOneDoesNothing)
{
    struct QuitHook : IExecutableWindowHook {
        void ToggleFullScreen() override {}
        void SetZoom(float) override {}
        void Quit() override { ++quits; }
        int quits = 0;
    } hook;
    // Declared after the hook and so destroyed before it; the engine never outlives the object it
    // points to.
    StateBench bench;
    auto* quit = bench.Make<CInstQuitExe>(kQuitExe);
    quit->L2R_TriggerId(quit->NextTriggerId(), 0); // a plug-in: nothing to end
    bench.Synth().SetExecutableWindowHook(&hook);
    quit->L2R_TriggerId(quit->NextTriggerId(), 0);
    // One quit from two triggers: the first came before the hook was set and reached nothing.
    EXPECT_EQ(hook.quits, 1);
    bench.Synth().SetExecutableWindowHook(nullptr);
}

// Version 114 reads nothing and leaves the flag off, while 115 and later read one byte, where any
// value but zero means true. Saving writes a plain 0 or 1, so a loaded 7 comes back out as 1.
TEST(EditionMarker, ItsByteFromVersion115)
{
    const struct {
        int16_t version;
        std::vector<BYTE> body;
        bool flag;
    } cases[] = {
        {114, {}, false},
        {115, {1}, true},
        {115, {0}, false},
        {157, {7}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        StateBench bench;
        auto* marker = bench.Make<CInstLMFP>(kMarker);
        ReadArchive(c.body, [&](CArchive& ar) {
            marker->LoadBin(ar, c.version);
            // All bytes must be used up. A byte left over or read too many would shift whatever
            // follows in a longer archive.
            EXPECT_EQ(ar.GetBytesLeft(), 0u);
        });
        EXPECT_EQ(marker->GetFlag(), c.flag);
        EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { marker->SaveBin(ar); }),
                  std::vector<BYTE>{BYTE(c.flag ? 1 : 0)});
    }
    StateBench bench;
    auto* marker = bench.Make<CInstLMFP>(kMarker);
    // A missing byte from version 115 on is an error, not a silent false.
    EXPECT_THROW(ReadArchive({}, [&](CArchive& ar) { marker->LoadBin(ar, 115); }), std::exception);

    auto* source = bench.Make<CValueInst>(kBoolSource);
    source->boolValue = true;
    Link(source, 0, marker, 0);
    // The flag is also an input: a trigger makes the component read the linked boolean and keep
    // it.
    marker->L2R_TriggerId(marker->NextTriggerId(), 0);
    EXPECT_TRUE(marker->GetFlag());
}

} // namespace
