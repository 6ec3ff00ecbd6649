// Counters, the loop and the transition detector through the engine bench: the wrap of the
// plain counter, the up/down counter's modes, bounds and bound triggers, the loop's limits
// and its top end, and its stored bodies.
#include "components/data/primitives/CInstCounters.h"
#include "tests/components/data/primitives/PrimitiveBench.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Writes through a real CArchive, so the bytes have the layout that the components' own INT reads
// and writes use.
std::vector<BYTE> Ints(std::initializer_list<int32_t> values)
{
    return ArchiveBytes([&](CArchive& ar) {
        for (int32_t v : values)
            ar << INT(v);
    });
}

// Input 0 counts and input 1 clears, and both send a trigger on, hence three. The pulls share id 1
// and still see 2, then 0, so the count is not cached by call id.
TEST(Counter, CountsClearsAndWrapsToZero)
{
    PrimitiveBench bench;
    auto* counter = bench.Make<CInstCounter>(326);
    CProbeInst* probe = bench.Probe(counter);
    probe->triggers.clear();
    counter->L2R_TriggerId(bench.NewId(), 0);
    counter->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_EQ(counter->R2L_GetInt(1, 0), 2);
    counter->L2R_TriggerId(bench.NewId(), 1);
    EXPECT_EQ(counter->R2L_GetInt(1, 0), 0);
    EXPECT_EQ(probe->triggers.size(), 3u);

    // Loading the count is the short way to the top of the range. The next step gives 0, not the
    // negative number a plain wrap would give.
    DataBench::LoadBody(counter, Ints({INT_MAX}), 75);
    EXPECT_EQ(counter->R2L_GetInt(1, 0), INT_MAX);
    counter->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_EQ(counter->R2L_GetInt(1, 0), 0);
}

// At version 74 the four bytes are left unread and the count stays 0; at 75 they are taken. Saving
// writes the count in both cases.
TEST(Counter, StoresItsCountFromVersionSeventyFive)
{
    PrimitiveBench bench;
    auto* counter = bench.Make<CInstCounter>(326);
    EXPECT_EQ(DataBench::LoadBody(counter, Ints({41}), 74), 4u);
    EXPECT_EQ(DataBench::SaveBody(counter), Ints({0}));
    EXPECT_EQ(DataBench::LoadBody(counter, Ints({41}), 75), 0u);
    EXPECT_EQ(DataBench::SaveBody(counter), Ints({41}));
}

// An up/down counter with its parameter inputs fed and probes on every output.
struct UpDownRig {
    // Inputs 2 to 5 are maximum, minimum, mode and reset value, in the order of params. The probes
    // keep the address of order, so the rig must stay where it was built: a copy's probes would
    // still write to the first one.
    explicit UpDownRig(PrimitiveBench& bench) : bench(bench)
    {
        counter = bench.Make<CInstCounterUpDown>(257);
        for (int i = 0; i < 4; ++i)
            params[i] = bench.Feed(counter, 2 + i, ctInt);
        for (int j = 0; j < 3; ++j) {
            probes[j] = bench.Probe(counter, j);
            probes[j]->order = &order;
        }
    }
    // Triggers each parameter input after setting the sources, so that the counter takes up the
    // new values. This can already move the count: a minimum above it lifts it. The triggers that
    // causes are wiped at the end, so they do not show up in a later check.
    void Set(int max, int min, int mode, int reset)
    {
        params[0]->intValue = max;
        params[1]->intValue = min;
        params[2]->intValue = mode;
        params[3]->intValue = reset;
        for (int16_t i = 2; i < 6; ++i)
            counter->L2R_TriggerId(bench.NewId(), i);
        order.clear();
    }
    // The count after each trigger and the outputs each fired ("1" bound max, "2" bound min,
    // "0" count), as "value:outputs" items.
    std::string Run(int16_t input, int times)
    {
        std::string out;
        for (int k = 0; k < times; ++k) {
            order.clear();
            counter->L2R_TriggerId(bench.NewId(), input);
            out += std::to_string(counter->R2L_GetInt(1, 0)) + ":";
            for (CProbeInst* p : order)
                out += char('0' + (std::find(std::begin(probes), std::end(probes), p) - std::begin(probes)));
            out += " ";
        }
        return out;
    }

    PrimitiveBench& bench;
    CInstCounterUpDown* counter = nullptr;
    CValueInst* params[4] = {};
    CProbeInst* probes[3] = {};
    // Shared by the three probes, because their separate records could not show which output fired
    // first.
    std::vector<CProbeInst*> order;
};

TEST(CounterUpDown, ModesBoundsAndTheirTriggers)
{
    struct Case {
        const char* name;
        int max, min, mode, reset;
        int16_t input;
        int times;
        const char* expected;
    };
    // In an item such as "3:10" the count is 3, and the maximum output fired before the count
    // output. A step that changes nothing fires nothing, hence the bare "3:". In mode 2 with
    // bounds 0 and 2 the count goes 1, 2, 1, 0, 1, 2: it fires a bound on reaching it and turns on
    // the next step.
    const Case cases[] = {
        {"mode 0 stops at the maximum", 3, 0, 0, 0, 0, 5, "1:0 2:0 3:10 3: 3: "},
        {"mode 1 stops at the minimum", 3, 0, 1, 0, 0, 2, "0: 0: "},
        {"mode 2 turns at both bounds", 2, 0, 2, 0, 0, 6, "1:0 2:10 1:0 0:20 1:0 2:10 "},
        {"other modes stay", 3, 0, 7, 0, 0, 2, "0: 0: "},
        {"the largest maximum saturates", INT_MAX, INT_MAX - 1, 0, INT_MAX - 1, 0, 3,
         "2147483647:10 2147483647: 2147483647: "},
        {"the smallest minimum saturates", 0, INT_MIN, 1, INT_MIN, 0, 2,
         "-2147483648: -2147483648: "},
    };
    for (const Case& c : cases) {
        PrimitiveBench bench;
        UpDownRig rig(bench);
        rig.Set(c.max, c.min, c.mode, c.reset);
        // Input 1 resets the count before the measured steps. The INT_MIN row needs this, since
        // its first step must already start from the smallest int. The INT_MAX row does not: Set
        // has lifted the count to its minimum, INT_MAX - 1.
        if (c.mode == 1 || c.min == INT_MIN)
            rig.Run(1, 1);
        EXPECT_EQ(rig.Run(c.input, c.times), c.expected) << c.name;
    }
}

// The count is 3 when the minimum becomes 9 under a maximum of 5, and taking up that change leaves
// it at 5. The next step goes to 6, is cut to 5 and then raised to 9, and fires the count output
// alone.
TEST(CounterUpDown, MinimumAboveMaximumLeavesTheMaximum)
{
    PrimitiveBench bench;
    UpDownRig rig(bench);
    rig.Set(5, 0, 0, 0);
    rig.Run(0, 3);
    rig.params[1]->intValue = 9;
    rig.counter->L2R_TriggerId(bench.NewId(), 3);
    EXPECT_EQ(rig.counter->R2L_GetInt(1, 0), 5);
    // A step limits to the maximum first and then to the minimum, so there the minimum wins.
    EXPECT_EQ(rig.Run(0, 1), "9:0 ");
}

// The reset value equals the minimum, so the reset counts as reaching that bound. The second reset
// finds the count already there and fires nothing.
TEST(CounterUpDown, ResetToTheMinimumFiresTheMinimumThenTheCount)
{
    PrimitiveBench bench;
    UpDownRig rig(bench);
    rig.Set(5, 1, 0, 1);
    rig.Run(0, 2);
    EXPECT_EQ(rig.Run(1, 1), "1:20 ");
    EXPECT_EQ(rig.Run(1, 1), "1: ");
}

TEST(CounterUpDown, UnlinkedMaximumIsOneBelowTheLargestInt)
{
    PrimitiveBench bench;
    auto* counter = bench.Make<CInstCounterUpDown>(257);
    // The link is made and then broken, so the maximum is the one the counter falls back to when
    // its input loses its source.
    CLink* link = bench.Connect(bench.Make<CValueInst>(9000 + ctInt), 0, counter, 2);
    PrimitiveBench::Disconnect(link);
    auto body = DataBench::SaveBody(counter);
    // The stored order is the count, one byte, then maximum, minimum, mode and reset value.
    std::vector<BYTE> expected = ArchiveBytes([](CArchive& ar) {
        ar << INT(0) << BYTE(1) << INT(INT_MAX - 1) << INT(0) << INT(0) << INT(0);
    });
    EXPECT_EQ(body, expected);
}

// A version 101 body ends after the count and the byte, so OnAttach pulls the four parameters from
// the links. The reset value is limited on the way: 20 is stored as 8, the maximum. From version
// 102 the body holds all six fields, and OnAttach leaves them as loaded.
TEST(CounterUpDown, OldFilesReadTheParametersOnAttach)
{
    PrimitiveBench bench;
    UpDownRig rig(bench);
    rig.params[0]->intValue = 8;
    rig.params[1]->intValue = 2;
    rig.params[2]->intValue = 1;
    rig.params[3]->intValue = 20;
    std::vector<BYTE> old = ArchiveBytes([](CArchive& ar) { ar << INT(4) << BYTE(0); });
    EXPECT_EQ(DataBench::LoadBody(rig.counter, old, 101), 0u);
    rig.counter->OnAttach();
    EXPECT_EQ(DataBench::SaveBody(rig.counter), ArchiveBytes([](CArchive& ar) {
                  ar << INT(4) << BYTE(0) << INT(8) << INT(2) << INT(1) << INT(8);
              }));

    std::vector<BYTE> current = ArchiveBytes([](CArchive& ar) {
        ar << INT(3) << BYTE(1) << INT(9) << INT(-1) << INT(2) << INT(0);
    });
    PrimitiveBench other;
    auto* loaded = other.Make<CInstCounterUpDown>(257);
    EXPECT_EQ(DataBench::LoadBody(loaded, current, 102), 0u);
    loaded->OnAttach();
    EXPECT_EQ(DataBench::SaveBody(loaded), current);
    // Four bytes cover the count alone, so reading the next field runs off the end and throws.
    EXPECT_THROW(DataBench::LoadBody(loaded, Ints({1}), 102), std::exception);
}

// Input 0 is the number of values, 1 the first value, 2 the start and 3 lifts the limit. Output 0
// gives the current value, 1 fires for each value and 2 once at the end.
struct LoopRig {
    explicit LoopRig(PrimitiveBench& bench)
    {
        loop = bench.Make<CInstIntLoop>(272);
        count = bench.Feed(loop, 0, ctInt);
        first = bench.Feed(loop, 1, ctInt);
        unlimited = bench.Feed(loop, 3, ctBoolean);
        perValue = bench.Probe(loop, 1);
        finished = bench.Probe(loop, 2);
        perValue->triggers.clear();
        finished->triggers.clear();
    }
    CInstIntLoop* loop = nullptr;
    CValueInst* count = nullptr;
    CValueInst* first = nullptr;
    CValueInst* unlimited = nullptr;
    CProbeInst* perValue = nullptr;
    CProbeInst* finished = nullptr;
};

TEST(IntLoop, RunsItsValuesWithinItsLimits)
{
    struct Case {
        int first, count;
        bool unlimited;
        size_t values;
        int last;
    };
    // Without the unlimited flag 5000 values are cut to 1000, so a run from 10 ends at 1009. With
    // it the run still stops at the largest int: 2147483647 - 2147483000 + 1 = 648 values. A count
    // of zero or less gives no value, but the finished output fires all the same.
    const Case cases[] = {
        {10, 5000, false, 1000, 1009},
        {10, 5000, true, 5000, 5009},
        {2147483000, 5000, true, 648, INT_MAX},
        {INT_MAX, 5, false, 1, INT_MAX},
        {0, 0, false, 0, 0},
        {0, -3, true, 0, 0},
    };
    for (const Case& c : cases) {
        PrimitiveBench bench;
        LoopRig rig(bench);
        rig.first->intValue = c.first;
        rig.count->intValue = c.count;
        rig.unlimited->boolValue = c.unlimited;
        rig.loop->L2R_TriggerId(bench.NewId(), 2);
        EXPECT_EQ(rig.perValue->triggers.size(), c.values) << c.first << " " << c.count;
        EXPECT_EQ(rig.finished->triggers.size(), 1u);
        EXPECT_EQ(rig.loop->R2L_GetInt(1, 0), c.last) << c.first << " " << c.count;
    }
}

TEST(IntLoop, IgnoresAStartThatComesBackThroughItsOutputs)
{
    PrimitiveBench bench;
    LoopRig rig(bench);
    rig.count->intValue = 3;
    // A relaying probe passes its triggers on, so linking it to input 2 sends each value's trigger
    // back as a start. If the loop accepted those, it would begin again from inside its own run.
    rig.perValue->relay = true;
    Link(rig.perValue, 0, rig.loop, 2);
    rig.loop->L2R_TriggerId(bench.NewId(), 2);
    EXPECT_EQ(rig.perValue->triggers.size(), 3u);
    EXPECT_EQ(rig.finished->triggers.size(), 1u);
    // Input 0 only supplies the count. A trigger there does not start a run, so the finished
    // output stays at one.
    rig.loop->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_EQ(rig.finished->triggers.size(), 1u);
}

TEST(IntTransition, FiresOnlyFromTheGivenValueToTheOther)
{
    PrimitiveBench bench;
    auto* transition = bench.Make<CInstIntTransition>(266);
    CValueInst* value = bench.Feed(transition, 0, ctInt);
    bench.Feed(transition, 1, ctInt)->intValue = 1;
    bench.Feed(transition, 2, ctInt)->intValue = 2;
    CProbeInst* probe = bench.Probe(transition);
    transition->OnAttach();
    probe->triggers.clear();
    // It fires when 2 comes directly after 1. The step 1, 2 does so at the second and the last
    // place; the 2 that follows 0 and the repeated 2 do not.
    const int sequence[] = {1, 2, 0, 2, 2, 1, 2};
    std::string fired;
    for (int v : sequence) {
        value->intValue = v;
        size_t before = probe->triggers.size();
        transition->L2R_TriggerId(bench.NewId(), 0);
        fired += probe->triggers.size() > before ? 'x' : '.';
    }
    EXPECT_EQ(fired, ".x....x");
    value->intValue = 1;
    transition->L2R_TriggerId(bench.NewId(), 0);
    // The value moves from 1 to 2 again, but the triggers come in on the inputs that hold the two
    // compared numbers, and these do not fire.
    value->intValue = 2;
    transition->L2R_TriggerId(bench.NewId(), 1);
    transition->L2R_TriggerId(bench.NewId(), 2);
    EXPECT_EQ(probe->triggers.size(), 2u);
}

} // namespace
