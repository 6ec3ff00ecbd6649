// The transport and time components through the engine: the host's tempo and time
// signature as the shell hands them over in a block, the local time read on a trigger
// and kept with the schematic, and the sync component's link.
#include "components/logic/CInstTransportTime.h"
#include "engine/protocol/services/EngineLock.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum : int {
    kTempo = 474,
    kSignature = 495,
    kSystemTime = 484,
    kSync = 126,
    kProbe = 9003,
    kStringSource = 9004,
};

// The HostSync_ functions take no object, so the tempo and signature they set outlive any one
// bench. Resetting them before and after each bench keeps one test's values out of the next.
class TransportBench : public EngineBench {
public:
    explicit TransportBench(bool hostLayout = false)
    {
        HostSync_ResetForTest();
        Catalogue().Define(kTempo, {}, {ctFloat});
        // The host layout adds a third, integer output to the time signature, and the tests must
        // link a probe to each output that the chosen layout has.
        if (hostLayout)
            Catalogue().Define(kSignature, {}, {ctFloat, ctFloat, ctInt});
        else
            Catalogue().Define(kSignature, {}, {ctFloat, ctFloat});
        Catalogue().Define(kSystemTime, {ctTrigger}, {ctInt, ctInt, ctInt, ctInt, ctInt, ctInt, ctInt, ctInt});
        Catalogue().Define(kSync, {ctString}, {});
        Catalogue().Define(kProbe, {ctTrigger}, {});
        Catalogue().Define(kStringSource, {}, {ctString});
    }
    // This body runs before the base class is destroyed, so the reset happens while the bench's
    // components still exist.
    ~TransportBench() { HostSync_ResetForTest(); }
    CProbeInst* Probe(CInst* component, int output)
    {
        auto* probe = Make<CProbeInst>(kProbe);
        Link(component, output, probe, 0);
        // Making a link can itself trigger the probe, so the list is emptied and a test counts
        // only what happens after this call.
        probe->triggers.clear();
        return probe;
    }
};

// One block's hand-over of the transport, as the shell does it.
void HostBlock(double tempo, double numerator, double denominator)
{
    HostSync_SetTempo(tempo);
    HostSync_SetTimeSigNumerator(numerator);
    HostSync_SetTimeSigDenominator(denominator);
    // The three values are stored first, so a component that is notified finds the whole new
    // transport. The engine lock is taken only for the notification and held until the function
    // returns.
    EngineLockScope lock;
    HostSync_NotifyAll();
}

TEST(Tempo, FiresOnceWhenTheHostChangesItAndAnswersIt)
{
    TransportBench bench;
    auto* tempo = bench.Make<CInstTempo>(kTempo);
    CProbeInst* probe = bench.Probe(tempo, 0);
    // After the reset, and before any block, the tempo reads 120. The next block's 120 is
    // therefore no change and must not fire.
    EXPECT_EQ(tempo->R2L_GetFloat(tempo->NextTriggerId(), 0), 120.0f);
    HostBlock(120.0, 4.0, 4.0); // unchanged
    EXPECT_TRUE(probe->triggers.empty());
    HostBlock(96.0, 4.0, 4.0);
    ASSERT_EQ(probe->triggers.size(), 1u);
    EXPECT_EQ(tempo->R2L_GetFloat(tempo->NextTriggerId(), 0), 96.0f);
    HostBlock(96.0, 4.0, 4.0);
    EXPECT_EQ(probe->triggers.size(), 1u);
}

TEST(Tempo, RemovedItHearsNothingAndPutBackItHearsAgain)
{
    TransportBench bench;
    auto* tempo = bench.Make<CInstTempo>(kTempo);
    CProbeInst* probe = bench.Probe(tempo, 0);
    bench.Top()->GetContents().RemoveComponent(tempo);
    // While the component is out, the host goes to 96. The later block uses 100, which differs
    // from both 120 and 96, so one fire is due whichever value the component last held.
    HostBlock(96.0, 4.0, 4.0);
    EXPECT_TRUE(probe->triggers.empty());
    bench.Top()->GetContents().InsertComponent(tempo);
    probe->triggers.clear(); // the probe hears its link come back
    HostBlock(100.0, 4.0, 4.0);
    EXPECT_EQ(probe->triggers.size(), 1u);
    // Put back once, it is told once.
    bench.Top()->GetContents().RemoveComponent(tempo);
    // A second removal and return would leave two registrations if either step failed to undo the
    // other, and the block at 110 would then give two triggers.
    bench.Top()->GetContents().InsertComponent(tempo);
    probe->triggers.clear();
    HostBlock(110.0, 4.0, 4.0);
    EXPECT_EQ(probe->triggers.size(), 1u);
}

TEST(TimeSignature, EachChangedPartFiresItsOwnOutput)
{
    // The signature starts at 4/4, which is why the 4/4 row fires nothing. 3/4 changes only the
    // numerator and fires output 0, 4/8 changes only the denominator and fires output 1, and 6/8
    // changes both.
    const struct {
        bool hostLayout;
        double numerator, denominator;
        std::vector<size_t> fired; // triggers at outputs 0, 1 and (host layout) 2
    } cases[] = {
        {false, 3.0, 4.0, {1, 0}},
        {false, 4.0, 8.0, {0, 1}},
        {false, 4.0, 4.0, {0, 0}},
        {true, 6.0, 8.0, {1, 1, 0}}, // nothing sets the third value
    };
    for (const auto& c : cases) {
        // The trace packs both parts into one number, so 6/8 shows as 608.
        SCOPED_TRACE(c.numerator * 100 + c.denominator);
        // Each row needs its own bench to start from 4/4 again. Going straight from 3/4 to 4/8
        // would change both parts and fire both outputs.
        TransportBench bench(c.hostLayout);
        auto* signature = bench.Make<CInstTimeSignature>(kSignature);
        std::vector<CProbeInst*> probes;
        for (size_t k = 0; k < c.fired.size(); ++k)
            probes.push_back(bench.Probe(signature, int(k)));
        HostBlock(120.0, c.numerator, c.denominator);
        for (size_t k = 0; k < c.fired.size(); ++k)
            EXPECT_EQ(probes[k]->triggers.size(), c.fired[k]) << "output " << k;
        EXPECT_EQ(signature->R2L_GetFloat(signature->NextTriggerId(), 0), float(c.numerator));
        EXPECT_EQ(signature->R2L_GetFloat(signature->NextTriggerId(), 1), float(c.denominator));
        // Output 2 reads 0 in both layouts, even where the catalogue gives the component only two
        // outputs.
        EXPECT_EQ(signature->R2L_GetInt(signature->NextTriggerId(), 2), 0);
    }
}

// A fixed moment: Sunday 8 March 2020, 10:05:30.250.
struct FixedLocalTime : ILocalTimeSource {
    SYSTEMTIME Now() override { return time; }
    // SYSTEMTIME puts the day of the week before the day of the month, so here 0 is Sunday and 8
    // is the date.
    SYSTEMTIME time{2020, 3, 0, 8, 10, 5, 30, 250};
};

// The source is held by pointer, so it must be declared before this scope and outlive it. Clearing
// the pointer on exit keeps later tests off a clock that is gone.
struct LocalTimeScope {
    explicit LocalTimeScope(ILocalTimeSource* source) { SetLocalTimeSource(source); }
    ~LocalTimeScope() { SetLocalTimeSource(nullptr); }
};

// Each value becomes two bytes, low byte first: 2020 is 0x07E4 and gives E4 07. Eight values make
// a body of 16 bytes.
std::vector<BYTE> Words(const std::vector<uint16_t>& values)
{
    std::vector<BYTE> bytes;
    for (uint16_t v : values) {
        bytes.push_back(BYTE(v & 0xFF));
        bytes.push_back(BYTE(v >> 8));
    }
    return bytes;
}

TEST(SystemTime, SavesAndLoadsTheEightValuesOfItsLastRead)
{
    TransportBench bench;
    FixedLocalTime clock;
    LocalTimeScope scope(&clock);
    auto* time = bench.Make<CInstSystemTime>(kSystemTime);
    // The stored order is that of the outputs, not of SYSTEMTIME: day of the week, day, month,
    // year, then the time down to milliseconds.
    const std::vector<BYTE> saved = Words({0, 8, 3, 2020, 10, 5, 30, 250});
    // No trigger has been sent, yet the clock's values are expected, so the clock has to be
    // installed before the component is made.
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { time->SaveBin(ar); }), saved);

    // Moving the clock to 2031 before the second component is made means that the 2020 values
    // checked below can only come from the archive.
    clock.time = SYSTEMTIME{2031, 12, 2, 30, 23, 59, 58, 999};
    auto* loaded = bench.Make<CInstSystemTime>(kSystemTime);
    ReadArchive(saved, [&](CArchive& ar) {
        loaded->LoadBin(ar, 157);
        EXPECT_EQ(ar.GetBytesLeft(), 0u);
    });
    const int expected[] = {0, 8, 3, 2020, 10, 5, 30, 250};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(loaded->R2L_GetInt(loaded->NextTriggerId(), int16_t(k)), expected[k]) << k;
    EXPECT_EQ(loaded->R2L_GetInt(loaded->NextTriggerId(), 8), 0);

    // A short body fails and keeps the values it had.
    EXPECT_THROW(ReadArchive(Words({1, 2, 3}), [&](CArchive& ar) { loaded->LoadBin(ar, 157); }),
                 std::exception);
    EXPECT_EQ(loaded->R2L_GetInt(loaded->NextTriggerId(), 3), 2020);
}

TEST(SystemTime, ATriggerReadsTheTimeAndFiresEveryOutputOnceWithOneId)
{
    TransportBench bench;
    FixedLocalTime clock;
    LocalTimeScope scope(&clock);
    auto* time = bench.Make<CInstSystemTime>(kSystemTime);
    std::vector<CProbeInst*> probes;
    for (int k = 0; k < 8; ++k)
        probes.push_back(bench.Probe(time, k));
    clock.time = SYSTEMTIME{2021, 7, 4, 15, 9, 1, 2, 3};
    const CallId id = time->NextTriggerId();
    // A trigger at input 1 must leave the old values standing although the clock has moved on, so
    // the year is still 2020.
    time->L2R_TriggerId(id, 1); // only input 0 reads
    EXPECT_EQ(time->R2L_GetInt(id, 3), 2020);
    time->L2R_TriggerId(id, 0);
    EXPECT_EQ(time->R2L_GetInt(id, 3), 2021);
    EXPECT_EQ(time->R2L_GetInt(id, 0), 4);
    // The assertion ends the test on a wrong count, which keeps the triggers[0] reads below from
    // indexing an empty list.
    for (CProbeInst* probe : probes)
        ASSERT_EQ(probe->triggers.size(), 1u);
    // The outputs' ids are compared with one another and not with the id that was sent in.
    const CallId fired = probes[0]->triggers[0].id;
    for (CProbeInst* probe : probes)
        EXPECT_EQ(probe->triggers[0].id, fired);
}

TEST(SystemTime, ItsOwnTriggerComingBackThroughALoopDoesNothing)
{
    TransportBench bench;
    auto* time = bench.Make<CInstSystemTime>(kSystemTime);
    CProbeInst* probe = bench.Probe(time, 0);
    // Every fire now returns to the input that caused it, so the component has to recognise its
    // own id or it would go on firing itself.
    ASSERT_NE(Link(time, 7, time, 0), nullptr); // the last output back into the read input
    probe->triggers.clear();
    time->L2R_TriggerId(time->NextTriggerId(), 0);
    ASSERT_EQ(probe->triggers.size(), 1u);
    // The id the probe recorded is one the component sent out. Handing it back must do nothing,
    // while the fresh id below fires again, so the block applies to that id and not to the input.
    time->L2R_TriggerId(probe->triggers[0].id, 0);
    EXPECT_EQ(probe->triggers.size(), 1u);
    time->L2R_TriggerId(time->NextTriggerId(), 0);
    EXPECT_EQ(probe->triggers.size(), 2u);
}

TEST(Sync, TakesALinkAndNeverFires)
{
    TransportBench bench;
    auto* sync = bench.Make<CInstSync>(kSync);
    auto* source = bench.Make<CValueInst>(kStringSource);
    ASSERT_NE(Link(source, 0, sync, 0), nullptr);
    sync->L2R_TriggerId(sync->NextTriggerId(), 0);
    HostBlock(96.0, 3.0, 4.0);
    EXPECT_EQ(sync->GetOutputCount(), 0);
}

} // namespace
