// The multiplexer and the selector on the green road: which output or input a value, a
// trigger or a downstream call takes, how the index is clamped, how the spare connector
// grows, parks and comes back, and what they store.
#include "components/logic/CInstMultiplexer.h"
#include "components/logic/CInstSelector.h"
#include "tests/components/logic/LogicBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Drives the multiplexer and the selector by direct calls, without rendering audio. A LogicBench
// builds the component and links value sources to its inputs and probes or sinks to its outputs; a
// test then sets the index source's intValue and either triggers input 0 or pulls from an output.
// Answers are checked on the component itself, while forwarded triggers, offset changes and
// compile requests are read from the probes and recorders. Linking itself can send calls
// downstream, so tests that count events first bring the component to a known choice and clear
// what was recorded.
std::vector<int> OutputTypes(CInst* component)
{
    std::vector<int> types;
    for (int j = 0; j < component->GetOutputCount(); ++j)
        types.push_back(component->GetOutput(j)->GetType());
    return types;
}

// Input 0 is the index, so a selector's list starts with ctInt and its data inputs follow from
// position 1, the spare last.
std::vector<int> InputTypes(CInst* component)
{
    std::vector<int> types;
    for (int k = 0; k < component->GetInputCount(); ++k)
        types.push_back(component->GetInput(k)->GetType());
    return types;
}

// A multiplexer fed a Float with n linked outputs (probes) and its index source.
struct FloatMux {
    // Probes are linked in ascending order because output j + 1 appears only once the spare at j
    // is linked. With outputs = 3 the multiplexer ends up with four: 0 to 2 linked and 3 as the
    // spare.
    explicit FloatMux(LogicBench& bench, int outputs) : bench(bench)
    {
        mux = bench.Make<CInstMultiplexer>(LogicBench::kMultiplexer);
        index = bench.Feed(mux, 0, ctInt);
        data = bench.Feed(mux, 1, ctFloat);
        // The source holds a distinct non-neutral value for each kind of pull, so a neutral answer
        // can't be mistaken for a passed one. Its text differs from "2.5" on purpose: a string
        // pull through the Float input has to give the number's text, not this one.
        data->floatValue = 2.5f;
        data->stringValue = "text";
        data->floats = std::vector<float>{1.0f};
        for (int j = 0; j < outputs; ++j)
            probes.push_back(bench.Probe(mux, j));
    }
    // Held by reference: the bench has to outlive this struct, and the components below come from
    // it.
    LogicBench& bench;
    CInstMultiplexer* mux;
    CValueInst* index;
    CValueInst* data;
    // probes[j] listens to output j.
    std::vector<CProbeInst*> probes;
};

// The valid range is 0 to linked outputs - 1, here 0 to 2. Index 3 is the case to watch: an output
// exists there, but it is the unlinked spare, so the choice falls back to 2 just as it does for 9.
TEST(Multiplexer, ClampsTheIndexToTheLinkedOutputs)
{
    LogicBench bench;
    FloatMux m(bench, 3);
    struct Case {
        int index;
        int chosen;
    };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{-3, 0}, Case{9, 2}, Case{3, 2}}) {
        m.index->intValue = c.index;
        m.mux->L2R_TriggerId(bench.NewId(), 0);
        EXPECT_EQ(m.mux->GetSelected(), c.chosen) << c.index;
    }
}

// No trigger is sent after the index changes, so the pull itself has to read the index source.
// Output 2 is the spare and answers neutral like the unchosen output 0.
TEST(Multiplexer, AnswersOnlyTheChosenOutputAndNeutralElsewhere)
{
    LogicBench bench;
    FloatMux m(bench, 2);
    m.index->intValue = 1;
    for (int output : {0, 1, 2}) {
        const bool chosen = output == 1;
        const CallId id = bench.NewId();
        EXPECT_EQ(m.mux->R2L_GetFloat(id, int16_t(output)), chosen ? 2.5f : 0.0f) << output;
        // The data input is Float: its text is the number's.
        EXPECT_EQ(m.mux->R2L_GetString(bench.NewId(), int16_t(output)), chosen ? CString("2.5") : CString())
            << output;
        // The neutral answer for an array is a null pointer, not an empty array, so callers have
        // to test for it.
        EXPECT_EQ(m.mux->R2L_GetFloatArray(bench.NewId(), int16_t(output)) != nullptr, chosen) << output;
    }
}

TEST(Multiplexer, SendsTriggersDownTheChosenOutputOnly)
{
    LogicBench bench;
    FloatMux m(bench, 2);
    // Settles the choice at 0 first; the probes are then cleared so that triggers from linking or
    // from this call don't count below.
    m.mux->L2R_TriggerId(bench.NewId(), 0);
    for (CProbeInst* probe : m.probes)
        probe->triggers.clear();

    // An index trigger that does not change the choice sends nothing.
    m.mux->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_TRUE(m.probes[0]->triggers.empty());
    EXPECT_TRUE(m.probes[1]->triggers.empty());

    // One that changes it sends its own id down the new output only.
    m.index->intValue = 1;
    // The id is kept because the multiplexer forwards the incoming one on a change of choice. The
    // selector differs here: it sends a new id.
    const CallId change = bench.NewId();
    m.mux->L2R_TriggerId(change, 0);
    EXPECT_TRUE(m.probes[0]->triggers.empty());
    ASSERT_EQ(m.probes[1]->triggers.size(), 1u);
    EXPECT_EQ(m.probes[1]->triggers[0].id, change);

    // A data trigger always goes down the chosen output, the choice unchanged.
    const CallId data = bench.NewId();
    // Input 1 is the data input. The probe now holds two triggers, the earlier change and this
    // one, which is why the checks look at position 1.
    m.mux->L2R_TriggerId(data, 1);
    ASSERT_EQ(m.probes[1]->triggers.size(), 2u);
    EXPECT_EQ(m.probes[1]->triggers[1].id, data);
    EXPECT_TRUE(m.probes[0]->triggers.empty());
}

// Stands for a bus or view-chain source: records what it is asked.
class CViewSource : public CInst {
public:
    using CInst::CInst;
    // Hands out the address of its own member, so a test can tell by pointer identity that the
    // call reached this very source.
    Gdiplus::RectF* R2L_GetViewArea(CallId, int16_t) override { return &area; }
    // Answers non-zero for one bus name only, which also shows that the name arrives unchanged.
    float R2L_BusGetFloat(CString bus, CallId, int16_t) override { return bus == "level" ? 0.75f : 0.0f; }
    Gdiplus::RectF area{1, 2, 3, 4};
};

// The index is set after linking and no trigger follows, so these calls too must read it when they
// are made. The unchosen side gives null for the view area and 0 for the bus.
TEST(Multiplexer, ViewChainAndBusCallsReachOnlyTheChosenSide)
{
    LogicBench bench;
    auto* mux = bench.Make<CInstMultiplexer>(LogicBench::kMultiplexer);
    CValueInst* index = bench.Feed(mux, 0, ctInt);
    auto* source = bench.Make<CViewSource>(9000 + ctView);
    bench.Connect(source, 0, mux, 1);
    bench.Sink(mux, 0, ctView);
    bench.Sink(mux, 1, ctView);
    index->intValue = 1;
    EXPECT_EQ(mux->R2L_GetViewArea(bench.NewId(), 0), nullptr);
    EXPECT_EQ(mux->R2L_GetViewArea(bench.NewId(), 1), &source->area);
    EXPECT_EQ(mux->R2L_BusGetFloat("level", bench.NewId(), 0), 0.0f);
    EXPECT_EQ(mux->R2L_BusGetFloat("level", bench.NewId(), 1), 0.75f);
}

// Follows the outputs through a full cycle. Three links give four outputs; unlinking 2 and then 1
// leaves output 0 linked, output 1 as the spare, and 2 and 3 parked. Each relink then needs just
// one new spare, so the parked outputs return one at a time.
TEST(Multiplexer, KeepsOneSpareThatGrowsParksAndComesBack)
{
    LogicBench bench;
    auto* mux = bench.Make<CInstMultiplexer>(LogicBench::kMultiplexer);
    bench.Feed(mux, 1, ctFloat);
    std::vector<CLink*> links;
    for (int j = 0; j < 3; ++j) {
        ASSERT_EQ(mux->GetOutputCount(), j + 1);
        links.push_back(bench.Connect(mux, j, bench.Make<CInst>(9100 + ctFloat), 0));
        // Linking the spare appends a new one at y 3 + 2N.
        ASSERT_EQ(mux->GetOutputCount(), j + 2);
        // For j = 0 the new output has index 1 and y = 5; the next two sit at 7 and 9.
        EXPECT_EQ(mux->GetOutput(j + 1)->GetYOffset(), 3 + 2 * (j + 1));
        EXPECT_EQ(mux->GetOutput(j + 1)->GetType(), ctTemplate);
    }
    EXPECT_EQ(OutputTypes(mux), (std::vector<int>{ctFloat, ctFloat, ctFloat, ctTemplate}));
    // Kept to prove below that the same connector objects come back, not new ones in their places.
    CConnectorOut* third = mux->GetOutput(2);
    CConnectorOut* spare = mux->GetOutput(3);

    // Unlinking the last two parks them.
    LogicBench::Disconnect(links[2]);
    // Output 1 becomes the spare again, so the former outputs 2 and 3 are both surplus.
    LogicBench::Disconnect(links[1]);
    EXPECT_EQ(mux->GetOutputCount(), 2);
    EXPECT_EQ(mux->GetParkedOutputCount(), 2);

    // Relinking the spare brings them back with their old indexes; the surplus one is
    // parked again.
    bench.Connect(mux, 1, bench.Make<CInst>(9100 + ctFloat), 0);
    ASSERT_EQ(mux->GetOutputCount(), 3);
    EXPECT_EQ(mux->GetOutput(2), third);
    EXPECT_EQ(third->GetIndex(), 2);
    EXPECT_EQ(third->GetYOffset(), 3 + 2 * 2);
    // It was Float while linked; back as the unlinked spare it has to be a template again.
    EXPECT_EQ(third->GetType(), ctTemplate);
    bench.Connect(mux, 2, bench.Make<CInst>(9100 + ctFloat), 0);
    ASSERT_EQ(mux->GetOutputCount(), 4);
    EXPECT_EQ(mux->GetOutput(3), spare);
    EXPECT_EQ(spare->GetIndex(), 3);
    EXPECT_EQ(mux->GetParkedOutputCount(), 0);
}

// A stored link can name an output that doesn't exist yet, so asking for a connector by index may
// create it. The body holds two little-endian 32-bit values, a count of 1 and the type, which
// gives one Float output plus the spare.
TEST(Multiplexer, StoredLinksBeyondTheSpareGrowTheOutputs)
{
    LogicBench bench;
    auto* mux = bench.Make<CInstMultiplexer>(LogicBench::kMultiplexer);
    LogicBench::LoadBody(mux, {0x01, 0, 0, 0, ctFloat, 0, 0, 0});
    ASSERT_EQ(mux->GetOutputCount(), 2);
    // As the link reader asks: an index past the spare.
    CConnectorOut* far = mux->GetOutputConnector(4);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->GetIndex(), 4);
    // Indexes 0 to 4 make five outputs, and one more is needed as the spare.
    EXPECT_GE(mux->GetOutputCount(), 6);
    // Growth has an upper limit: one past the highest allowed index gives null, which the caller
    // must check.
    EXPECT_EQ(mux->GetOutputConnector(int16_t(kMaxSpareConnectorIndex + 1)), nullptr);
}

// The body is a count of 3 followed by a type that loads as ctFloat. For the multiplexer the count
// covers outputs, for the selector data inputs. The spare is not part of the stored count: four
// outputs are present after loading, yet 3 is written back.
TEST(RoutingPersistence, BodiesLoadAndSaveByteExact)
{
    const std::vector<BYTE> body = {0x03, 0, 0, 0, 0x02, 0, 0, 0};
    LogicBench bench;
    auto* mux = bench.Make<CInstMultiplexer>(LogicBench::kMultiplexer);
    EXPECT_EQ(LogicBench::LoadBody(mux, body), 0u);
    EXPECT_EQ(OutputTypes(mux), (std::vector<int>{ctFloat, ctFloat, ctFloat, ctTemplate}));
    EXPECT_EQ(mux->GetInput(1)->GetType(), ctFloat);
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { mux->SaveBin(ar); }), body);

    // Both ids build a selector that reports kSelector as its type, so one made under the old id
    // takes on the current one.
    for (int id : {LogicBench::kSelector, LogicBench::kOldSelector}) {
        auto* selector = bench.Make<CInstSelector>(id);
        EXPECT_EQ(selector->GetTypeId(), LogicBench::kSelector) << id;
        EXPECT_EQ(LogicBench::LoadBody(selector, body), 0u);
        EXPECT_EQ(InputTypes(selector), (std::vector<int>{ctInt, ctFloat, ctFloat, ctFloat, ctTemplate}));
        EXPECT_EQ(selector->GetOutput(0)->GetType(), ctFloat);
        EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { selector->SaveBin(ar); }), body);
    }
}

// Read as little-endian signed values, the counts are -1 and 40000 (0x9C40). After the exception
// the component still has the shape of a new one: the multiplexer its single spare output, the
// selector its index input and one spare.
TEST(RoutingPersistence, CountsOutsideTheConnectorRangeFailTheLoad)
{
    LogicBench bench;
    for (std::vector<BYTE> body : {std::vector<BYTE>{0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0},
                                   std::vector<BYTE>{0x40, 0x9C, 0, 0, 2, 0, 0, 0}}) {
        auto* mux = bench.Make<CInstMultiplexer>(LogicBench::kMultiplexer);
        EXPECT_THROW(LogicBench::LoadBody(mux, body), CArchiveException);
        EXPECT_EQ(mux->GetOutputCount(), 1);
        auto* selector = bench.Make<CInstSelector>(LogicBench::kSelector);
        EXPECT_THROW(LogicBench::LoadBody(selector, body), CArchiveException);
        EXPECT_EQ(selector->GetInputCount(), 2);
    }
}

// A selector with two linked Float inputs (2.0 and 5.0) and a probe on its output.
struct FloatSelector {
    // Every feed goes to the last input, which is the spare at that moment. GetInputCount() must
    // be asked anew each time, since the link before has added an input: 2.0 lands on input 1, 5.0
    // on input 2, and input 3 is the spare.
    explicit FloatSelector(LogicBench& bench)
    {
        selector = bench.Make<CInstSelector>(LogicBench::kSelector);
        index = bench.Feed(selector, 0, ctInt);
        for (float v : {2.0f, 5.0f})
            bench.Feed(selector, selector->GetInputCount() - 1, ctFloat)->floatValue = v;
        probe = bench.Probe(selector, 0);
    }
    CInstSelector* selector;
    CValueInst* index;
    CProbeInst* probe;
};

// Index k stands for input k + 1, because input 0 is the index. So -3 clamps to 0 and reads input
// 1 (2.0), while 9 clamps to 1 and reads input 2 (5.0). These pulls need no trigger first.
TEST(Selector, FollowsItsIndexAndPassesOnlyTheChosenInput)
{
    LogicBench bench;
    FloatSelector s(bench);
    ASSERT_EQ(s.selector->GetInputCount(), 4);
    struct Case {
        int index;
        float value;
    };
    for (Case c : {Case{0, 2.0f}, Case{1, 5.0f}, Case{-3, 2.0f}, Case{9, 5.0f}}) {
        s.index->intValue = c.index;
        EXPECT_EQ(s.selector->R2L_GetFloat(bench.NewId(), 0), c.value) << c.index;
    }

    s.index->intValue = 0;
    // The loop above left the choice at the second input; this brings it back to the first before
    // the recording is cleared.
    s.selector->L2R_TriggerId(bench.NewId(), 0);
    s.probe->triggers.clear();
    // The chosen input's trigger passes with its id; another input's is dropped.
    const CallId own = bench.NewId();
    s.selector->L2R_TriggerId(own, 1);
    s.selector->L2R_TriggerId(bench.NewId(), 2);
    ASSERT_EQ(s.probe->triggers.size(), 1u);
    EXPECT_EQ(s.probe->triggers[0].id, own);

    // An index change sends a fresh id, not the trigger's.
    s.index->intValue = 1;
    const CallId change = bench.NewId();
    s.selector->L2R_TriggerId(change, 0);
    ASSERT_EQ(s.probe->triggers.size(), 2u);
    EXPECT_NE(s.probe->triggers[1].id, change);
    // An unchanged index sends nothing.
    s.selector->L2R_TriggerId(bench.NewId(), 0);
    EXPECT_EQ(s.probe->triggers.size(), 2u);
}

// Once the type is Poly, a request for ctPolyBoolean is ignored while ctMono is taken. An accepted
// type has to reach the output, the data input and GetDataType() together.
TEST(Selector, TakesOnlyTypesOfTheSameStreamKind)
{
    LogicBench bench;
    auto* selector = bench.Make<CInstSelector>(LogicBench::kSelector);
    bench.Feed(selector, 1, ctPoly);
    bench.Sink(selector, 0, ctPoly);
    ASSERT_EQ(selector->GetOutput(0)->GetType(), ctPoly);
    selector->R2L_SetInOutType(bench.NewId(), ctPolyBoolean, 0);
    EXPECT_EQ(selector->GetOutput(0)->GetType(), ctPoly);
    selector->R2L_SetInOutType(bench.NewId(), ctMono, 0);
    EXPECT_EQ(selector->GetOutput(0)->GetType(), ctMono);
    EXPECT_EQ(selector->GetInput(1)->GetType(), ctMono);
    EXPECT_EQ(selector->GetDataType(), ctMono);
}

// Records, in one shared order, the offset changes that reach it and the compile requests
// it answers.
class CStreamRecorder : public CInst {
public:
    using CInst::CInst;
    void L2R_OffsetChange(CallId, CInst*, int16_t) override { order->push_back("offset change"); }
    // The offset in the text tells which source was compiled: 0x200 appears as "compile 512". No
    // argument is used, so tests may pass null for the target and buffers.
    void R2L_Compile(CallId, CompileTarget*, int, CodeBuffer*, int*, int16_t) override
    {
        order->push_back("compile " + std::to_string(offset));
    }
    int R2L_GetOffset(CallId, int16_t) override { return offset; }
    // Not owned, and dereferenced without a check: it has to be set before the component is linked
    // or called.
    std::vector<std::string>* order = nullptr;
    int offset = 0;
};

// The offset change must come first, so that downstream readers know the new stream position
// before code for it is generated. The index changes without a trigger, which leaves the compile
// call itself to notice the new choice.
TEST(Selector, SectionTwoSendsOneOffsetChangeBeforeTheChosenInputCompiles)
{
    LogicBench bench;
    std::vector<std::string> order;
    auto* selector = bench.Make<CInstSelector>(LogicBench::kSelector);
    CValueInst* index = bench.Feed(selector, 0, ctInt);
    // Different offsets make the two sources distinguishable, both in the selector's answer and in
    // the recorded text.
    for (int offset : {0x100, 0x200}) {
        auto* source = bench.Make<CStreamRecorder>(9000 + ctPoly);
        source->order = &order;
        source->offset = offset;
        bench.Connect(source, 0, selector, selector->GetInputCount() - 1);
    }
    auto* sink = bench.Make<CStreamRecorder>(9100 + ctPoly);
    sink->order = &order;
    bench.Connect(selector, 0, sink, 0);
    int next = 0x2000;
    selector->R2L_AllocateOffsets(bench.NewId(), &next, 0);
    EXPECT_EQ(selector->R2L_GetOffset(bench.NewId(), 0), 0x100);

    index->intValue = 1;
    order.clear();
    selector->R2L_Compile(bench.NewId(), nullptr, 2, nullptr, nullptr, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"offset change", "compile 512"}));
    EXPECT_EQ(selector->R2L_GetOffset(bench.NewId(), 0), 0x200);
    // Other sections compile the chosen input only.
    order.clear();
    selector->R2L_Compile(bench.NewId(), nullptr, 1, nullptr, nullptr, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"compile 512"}));
}

// Switching needs no new allocation: the chosen output answers the source's offset, the other one
// the offset of a block reserved for zeros, and a change of index swaps the two.
TEST(Multiplexer, AStreamChoiceMovesTheOffsetsAndTheOthersReadZeros)
{
    LogicBench bench;
    std::vector<std::string> order;
    auto* mux = bench.Make<CInstMultiplexer>(LogicBench::kMultiplexer);
    CValueInst* index = bench.Feed(mux, 0, ctInt);
    auto* source = bench.Make<CStreamRecorder>(9000 + ctPoly);
    source->offset = 0x100;
    source->order = &order;
    bench.Connect(source, 0, mux, 1);
    for (int j = 0; j < 2; ++j) {
        auto* sink = bench.Make<CStreamRecorder>(9100 + ctPoly);
        sink->order = &order;
        bench.Connect(mux, j, sink, 0);
    }
    int next = 0x2000;
    mux->R2L_AllocateOffsets(bench.NewId(), &next, 0);
    EXPECT_EQ(mux->GetZeroOffset(), 0x2000);
    // The allocation advances the running offset by 0x20, so the zero block takes 32 bytes from
    // 0x2000.
    EXPECT_EQ(next, 0x2020);
    EXPECT_EQ(mux->R2L_GetOffset(bench.NewId(), 0), 0x100);
    EXPECT_EQ(mux->R2L_GetOffset(bench.NewId(), 1), 0x2000);

    order.clear();
    index->intValue = 1;
    mux->L2R_TriggerId(bench.NewId(), 0);
    // Every output hears of the move (the spare has no reader).
    EXPECT_EQ(std::count(order.begin(), order.end(), "offset change"), 2);
    EXPECT_EQ(mux->R2L_GetOffset(bench.NewId(), 0), 0x2000);
    EXPECT_EQ(mux->R2L_GetOffset(bench.NewId(), 1), 0x100);
}

} // namespace
