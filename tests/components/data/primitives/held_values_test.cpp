/*
 * Drives the components that keep a value between triggers and checks when they fire, what a pull
 * answers and how their state is stored. The usual path is a value source feeding the component, a
 * trigger sent into one of its inputs, and a probe on its output counting what comes through.
 * Feeding a link can itself send triggers or latch a value, so probes are cleared after linking
 * and before the step under test. Call ids matter: some components treat a repeated id as the same
 * event, so a fresh id is drawn wherever a new event is meant. The last tests loop an output back
 * into its own component to see what ends the recursion.
 */
#include "components/data/primitives/CInstAllHeldValues.h"
#include "tests/components/data/base/DataBench.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Changed, FiresOnlyWhenTheValueDiffers)
{
    DataBench bench;
    auto* changed = bench.Make<CInstAllChanged>(1058);
    CValueInst* f = bench.Feed(changed, 0, ctFloat);
    CProbeInst* probe = bench.Probe(changed);
    probe->triggers.clear();
    // Sets the source, triggers input 0 and returns how many triggers the probe gained. It counts
    // a difference, so the probe need not be cleared between steps and each step is compared with
    // the value the previous one left held.
    auto fires = [&](auto set) {
        set();
        const size_t before = probe->triggers.size();
        changed->L2R_TriggerId(bench.NewId(), 0);
        return probe->triggers.size() - before;
    };
    // The link's type change took a silent copy of 0.
    EXPECT_EQ(fires([&] { f->floatValue = 1.0f; }), 1u);
    EXPECT_EQ(fires([&] { f->floatValue = 1.0f; }), 0u);
    EXPECT_EQ(fires([&] { f->floatValue = 2.0f; }), 1u);
    EXPECT_EQ(fires([&] { f->floatValue = kNaN; }), 1u);
    EXPECT_EQ(fires([&] { f->floatValue = kNaN; }), 1u) << "a NaN never equals";
    // Two pulls that differ from each other show that the held value really is the NaN, since
    // nothing else is unequal to itself.
    EXPECT_EQ(changed->R2L_GetFloat(bench.NewId(), 0) != changed->R2L_GetFloat(bench.NewId(), 0), true);

    auto* text = bench.Make<CInstAllChanged>(1058);
    CValueInst* s = bench.Feed(text, 0, ctString);
    CProbeInst* textProbe = bench.Probe(text);
    s->stringValue = "abc";
    text->L2R_TriggerId(bench.NewId(), 0);
    textProbe->triggers.clear();
    s->stringValue = "ABC";
    text->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_EQ(textProbe->triggers.size(), 1u) << "case-sensitive";

    auto* array = bench.Make<CInstAllChanged>(1058);
    CValueInst* a = bench.Feed(array, 0, ctIntArray);
    CProbeInst* arrayProbe = bench.Probe(array);
    a->ints = std::vector<int>{1, 2, 3};
    array->L2R_TriggerId(bench.NewId(), 0);
    arrayProbe->triggers.clear();
    // The first three elements are the same as before, so a comparison that stopped at the shorter
    // length would miss this change.
    a->ints = std::vector<int>{1, 2, 3, 4};
    array->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_EQ(arrayProbe->triggers.size(), 1u);
}

TEST(Changed, ARetypeByANewLinkTakesASilentCopy)
{
    DataBench bench;
    auto* changed = bench.Make<CInstAllChanged>(1058);
    // Connected by hand instead of through Feed because the test needs the link itself, to detach
    // it later.
    CLink* floatLink = bench.Connect(bench.Make<CValueInst>(9000 + ctFloat), 0, changed, 0);
    CProbeInst* probe = bench.Probe(changed);
    floatLink->Detach(true);
    delete floatLink;  // a detached link belongs to whoever detached it
    // Linking an Int source where a Float was linked changes the input's type, and the held value
    // is replaced at that moment without a trigger.
    CValueInst* i = bench.Feed(changed, 0, ctInt);
    probe->triggers.clear();
    changed->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_TRUE(probe->triggers.empty()) << "the Int value was copied at the retype";
    i->intValue = 4;
    changed->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_EQ(probe->triggers.size(), 1u);
}

TEST(TSwitch, SamplesAtEveryTriggerOfInputOneAndFiresEvenWhenUnchanged)
{
    DataBench bench;
    auto* sample = bench.Make<CInstAllTSwitch>(1053);
    CValueInst* v = bench.Feed(sample, 0, ctInt);
    CProbeInst* probe = bench.Probe(sample);
    probe->triggers.clear();
    v->intValue = 3;
    // Input 0 only supplies the value, so a trigger there neither samples nor passes on. Input 1
    // is the one that samples.
    sample->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_TRUE(probe->triggers.empty());
    // Both triggers carry one call id and both fire: the sample switch does not drop repeats,
    // unlike the last-triggered switch below.
    const CallId id = bench.NewId();
    sample->L2R_TriggerId(id, 1);
    sample->L2R_TriggerId(id, 1);
    EXPECT_EQ(probe->triggers.size(), 2u);
    // The source moves to 9 after the sample of 3 was taken, and the pull still answers 3 because
    // it reads the held value, not the input.
    v->intValue = 9;
    EXPECT_EQ(sample->R2L_GetInt(bench.NewId(), 0), 3) << "the last sample answers";
}

TEST(LSwitch, AnswersTheInputTriggeredLast)
{
    DataBench bench;
    // Linked as a load links, without the triggers of editing.
    auto* sw = bench.Make<CInstAllLSwitch>(97);
    auto* a = bench.Make<CValueInst>(9000 + ctFloat);
    auto* b = bench.Make<CValueInst>(9000 + ctFloat);
    Link(a, 0, sw, 0);
    Link(b, 0, sw, 1);
    // Brings the switch to the state after a load. The sources are set only afterwards, so the 1
    // answered below shows that the value is fetched at the first pull and not during the load.
    DataBench::LoadBody(sw, {0}, 100);
    a->floatValue = 1;
    b->floatValue = 2;
    EXPECT_EQ(sw->R2L_GetFloat(bench.NewId(), 0), 1.0f) << "input 0 before any trigger";
    sw->L2R_TriggerId(bench.NewId(), 1);
    // The trigger on input 1 latched 2, so this later 5 stays unseen until input 1 is triggered
    // again.
    b->floatValue = 5;
    EXPECT_EQ(sw->R2L_GetFloat(bench.NewId(), 0), 2.0f) << "kept until the next trigger";

    CProbeInst* probe = bench.Probe(sw);
    probe->triggers.clear();
    // Under one call id, input 0 sends, input 1 sends, and the second trigger at input 1 is
    // dropped, which makes two. The last latch then holds 5 from input 1.
    const CallId id = bench.NewId();
    sw->L2R_TriggerId(id, 0);
    sw->L2R_TriggerId(id, 1);
    sw->L2R_TriggerId(id, 1);
    EXPECT_EQ(probe->triggers.size(), 2u);
    EXPECT_EQ(sw->R2L_GetFloat(bench.NewId(), 0), 5.0f);
}

TEST(LSwitch, AfterLoadingLatchesTheStoredInputAtTheFirstPull)
{
    DataBench bench;
    auto* sw = bench.Make<CInstAllLSwitch>(97);
    bench.Feed(sw, 0, ctFloat)->floatValue = 1;
    bench.Feed(sw, 1, ctFloat)->floatValue = 2;
    // Makes input 1 the last triggered one, so that the stored index differs from the default of
    // 0. The index is the last byte of the body.
    sw->L2R_TriggerId(bench.NewId(), 1);
    const std::vector<BYTE> body = DataBench::SaveBody(sw);
    EXPECT_EQ(body.back(), 1);

    auto* loaded = bench.Make<CInstAllLSwitch>(1054);
    bench.Feed(loaded, 0, ctFloat)->floatValue = 10;
    bench.Feed(loaded, 1, ctFloat)->floatValue = 20;
    // LoadBody returns the number of bytes left unread, so 0 means the body was consumed exactly.
    EXPECT_EQ(DataBench::LoadBody(loaded, body, kCurrentVersion), 0u);
    EXPECT_EQ(loaded->GetHeld().GetKind(), CHeldValue::Kind::floatValue)
        << "the links' triggers latched while linking";
    EXPECT_EQ(DataBench::SaveBody(loaded), body);
}

TEST(Select, PassesOnlyTheTriggersOfTheChosenSide)
{
    DataBench bench;
    auto* select = bench.Make<CInstAllSelect>(101);
    CValueInst* no = bench.Feed(select, 0, ctFloat);
    CValueInst* yes = bench.Feed(select, 1, ctFloat);
    CValueInst* selector = bench.Feed(select, 2, ctBoolean);
    DataBench::LoadBody(select, {0}, 100);
    no->floatValue = 1;
    yes->floatValue = 2;
    CProbeInst* probe = bench.Probe(select);
    probe->triggers.clear();
    // The selector is false, which chooses input 0, so a trigger at input 1 is swallowed.
    select->L2R_TriggerId(bench.NewId(), 1);
    EXPECT_TRUE(probe->triggers.empty());
    select->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_EQ(probe->triggers.size(), 1u);
    selector->boolValue = true;
    select->L2R_TriggerId(bench.NewId(), 2);
    // The selector has not changed since the trigger before, so this one sends nothing: one
    // trigger from input 0 plus one from the selector's change gives 2.
    select->L2R_TriggerId(bench.NewId(), 2);
    EXPECT_EQ(probe->triggers.size(), 2u);

    // The first pull under this id latches the chosen side's 2. The selector then turns false, but
    // the same id keeps answering 2, and only a new id sees side 0 and its 1.
    const CallId id = bench.NewId();
    EXPECT_EQ(select->R2L_GetFloat(id, 0), 2.0f);
    selector->boolValue = false;
    EXPECT_EQ(select->R2L_GetFloat(id, 0), 2.0f) << "one latch per call id";
    EXPECT_EQ(select->R2L_GetFloat(bench.NewId(), 0), 1.0f);
}

// Stored bodies: the held value in the form of input 0's type, the zero form when none.
TEST(HeldValueStorage, BodiesFollowTheVersionThresholds)
{
    DataBench bench;
    auto* colour = bench.Make<CInstAllChanged>(1058);
    colour->SetInputType(0, ctColour);
    std::vector<BYTE> body = DataBench::SaveBody(colour);
    ASSERT_GE(body.size(), 4u);
    uint32_t stored = 0;
    // The held value stands at the end of the body, so its four bytes are read from there,
    // whatever comes before them.
    std::memcpy(&stored, &body[body.size() - 4], 4);
    EXPECT_EQ(stored, 0xFF000000u) << "a colour never held is stored opaque black";

    auto* loaded = bench.Make<CInstAllChanged>(1058);
    EXPECT_EQ(DataBench::LoadBody(loaded, body, kCurrentVersion), 0u);
    EXPECT_EQ(DataBench::SaveBody(loaded), body);
    // Version 131 had no held value: its 4 bytes are left; 148 and 149 read as 147.
    auto* old = bench.Make<CInstAllChanged>(1058);
    // Nine bytes: five that precede the value, then the value. Version 131 reads the five and
    // leaves four, while 149 reads all nine, and 1, 2, 3, 4 in little-endian order become
    // 0x04030201.
    EXPECT_EQ(DataBench::LoadBody(old, {1, 13, 0, 0, 0, 1, 2, 3, 4}, 131), 4u);
    EXPECT_EQ(DataBench::LoadBody(old, {1, 13, 0, 0, 0, 1, 2, 3, 4}, 149), 0u);
    EXPECT_EQ(*old->GetHeld().As<Gdiplus::ARGB>(), 0x04030201u);

    // The sample switch reads an Area only from version 128; 150 reads as 147.
    auto* area = bench.Make<CInstAllTSwitch>(129);
    // At version 127 all 16 bytes are left, so nothing was read. At 128 and at 150 the 21 bytes
    // are used up.
    EXPECT_EQ(DataBench::LoadBody(area, std::vector<BYTE>(16, 0), 127), 16u);
    EXPECT_EQ(DataBench::LoadBody(area, std::vector<BYTE>(21, 0), 128), 0u);
    EXPECT_EQ(DataBench::LoadBody(area, std::vector<BYTE>(21, 0), 150), 0u);

    // A held array count that the bytes cannot hold fails the load.
    auto* ints = bench.Make<CInstAllTSwitch>(497);
    // After the first five bytes comes the count 0x0000FFFF, that is 65535 elements, with only
    // four bytes behind it.
    std::vector<BYTE> lying = {1, 24, 0, 0, 0, 0xff, 0xff, 0, 0, 1, 2, 3, 4};
    EXPECT_THROW(DataBench::LoadBody(ints, lying, 140), CArchiveException);
    // The same layout with a count of -1 when read as a signed integer.
    std::vector<BYTE> negative = {1, 24, 0, 0, 0, 0xff, 0xff, 0xff, 0xff};
    EXPECT_THROW(DataBench::LoadBody(ints, negative, 140), CArchiveException);
}

TEST(TriggerStorms, ALastTriggeredSwitchFeedingItselfSendsOnce)
{
    ScopedEngineSettings settings;
    DataBench bench;
    bench.Bench().Synth().GetRegistry()->SetTriggerLimitMode(0);
    auto* sw = bench.Make<CInstAllLSwitch>(93);
    // The output returns to input 0 while the test triggers input 1, so the trigger comes back on
    // a different input under the same call id.
    CLink* loop = Link(sw, 0, sw, 0);
    CProbeInst* probe = bench.Probe(sw);
    probe->triggers.clear();
    sw->L2R_TriggerId(bench.NewId(), 1);
    EXPECT_EQ(probe->triggers.size(), 1u);
    // The switch ends the loop by itself, so the link never reaches its limit.
    EXPECT_FALSE(loop->IsOverLimit());
}

TEST(TriggerStorms, ASampleSwitchFeedingItsOwnTriggerIsStoppedByTheLinkLimit)
{
    struct Case {
        int mode;
        size_t fires;  // the first, then one per pass of the loop link
    };
    // The mode selects the limit: 21 is the first fire plus 20 passes of the loop, and 1010 is the
    // first plus 1009. Each case gets its own bench, so no loop state carries over.
    for (const Case& c : {Case{0, 21}, Case{1, 1010}}) {
        ScopedEngineSettings settings;
        DataBench bench;
        bench.Bench().Synth().GetRegistry()->SetTriggerLimitMode(c.mode);
        auto* sample = bench.Make<CInstAllTSwitch>(90);
        // The output feeds the sampling input, and since repeats of a call id are not dropped
        // there, only the limit on the link can end the recursion.
        CLink* loop = Link(sample, 0, sample, 1);
        CProbeInst* probe = bench.Probe(sample);
        probe->triggers.clear();
        sample->L2R_TriggerId(bench.NewId(), 1);
        EXPECT_EQ(probe->triggers.size(), c.fires) << c.mode;
        EXPECT_TRUE(loop->IsOverLimit()) << c.mode;
        // The depth has to be back at 0 once the recursion unwinds, even though the link was cut
        // off on the way.
        EXPECT_EQ(loop->GetDownstreamDepth(), 0) << c.mode;
    }
}

} // namespace
