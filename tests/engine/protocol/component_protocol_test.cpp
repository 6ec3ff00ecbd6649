// The component base: its defaults, call ids, stream type propagation and error marks.
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/protocol/CLink.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

namespace {

// Exercises CInst through small type records that the fixture defines and the tests refer to by
// number. Components made from them take their connectors from the record, and Types reads the
// connector types back so that a single comparison covers the whole component. The stream tests
// follow a type from an announcement or a link through generic connectors, and the error test
// follows a mark through nested modules. Some tests use a component without an engine to pin down
// the answers given there.
constexpr int kPlain = 130;      // Float in, Float out
constexpr int kGeneric = 131;    // Stream, StreamBoolean, StreamDouble, Float in; Stream, StreamDouble out
constexpr int kMonoSink = 132;   // Mono in
constexpr int kPassThrough = 133; // Stream in, Stream out
constexpr int kPolyBoolean = 134; // PolyBoolean in

class ComponentProtocolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestCatalogue& cat = bench.Catalogue();
        // Only this type gets bounds and flags; BoundsFlagsAndCursors reads them back through
        // GetBoundingRect and IsSuperseded.
        cat.Define(kPlain, {ctFloat}, {ctFloat}).SetBounds(Gdiplus::RectF(0, 0, 6, 4)).SetFlags(8);
        cat.Define(kGeneric, {ctStream, ctStreamBoolean, ctStreamDouble, ctFloat},
                   {ctStream, ctStreamDouble});
        cat.Define(kMonoSink, {ctMono}, {});
        cat.Define(kPassThrough, {ctStream}, {ctStream});
        cat.Define(kPolyBoolean, {ctPolyBoolean}, {});
    }

    // Inputs come first, then outputs, each in index order. The expected lists rely on this: for
    // kGeneric, entries 0 to 3 are inputs and 4 and 5 are outputs.
    std::vector<int> Types(CInst* c)
    {
        std::vector<int> types;
        for (int i = 0; i < c->GetInputCount(); ++i)
            types.push_back(c->GetInputConnector(int16_t(i))->GetType());
        for (int j = 0; j < c->GetOutputCount(); ++j)
            types.push_back(c->GetOutputConnector(int16_t(j))->GetType());
        return types;
    }

    ScopedEngineSettings settings;
    EngineBench bench;
};

TEST_F(ComponentProtocolTest, IndexesOutsideTheListsGiveNeutralAnswers)
{
    CInst* c = bench.Make<CInst>(kPlain);
    // With one connector on each side, 1 is the first index past the end, -1 lies before the start
    // and 1000 is far outside.
    for (int16_t bad : {int16_t(-1), int16_t(1), int16_t(1000)}) {
        EXPECT_EQ(c->GetInput(bad), nullptr) << bad;
        EXPECT_EQ(c->GetInputConnector(bad), nullptr) << bad;
        EXPECT_EQ(c->GetOutputConnector(bad), nullptr) << bad;
        EXPECT_FALSE(c->IsTemplateInput(bad)) << bad;
        EXPECT_FALSE(c->IsTemplateOutput(bad)) << bad;
        EXPECT_FALSE(c->IsStreamInput(bad)) << bad;
        EXPECT_FALSE(c->IsStreamBooleanOutput(bad)) << bad;
        EXPECT_FALSE(c->IsStreamDoubleInput(bad)) << bad;
        // These calls give no result to check; the type list compared after the loop shows that
        // they left both connectors alone.
        c->SetInputType(bad, ctInt);
        c->SetOutputType(bad, ctInt);
        c->L2R_ReLinkAll(c->NextTriggerId(), bad);
        c->UpdateOutputProperties(bad);
    }
    EXPECT_EQ(Types(c), (std::vector<int>{ctFloat, ctFloat}));
    EXPECT_EQ(c->R2L_BusGetString("member", 1, 0), "");
    EXPECT_EQ(c->R2L_BusGetFloatArray("member", 1, 0), nullptr);
    EXPECT_EQ(c->L2R_BusGetInputType("member", 1, 0), 0);
    EXPECT_FALSE(c->R2L_GetVstCanDo(1, "sendVstEvents", 0));
    EXPECT_EQ(c->R2L_GetColorMatrix(1, 0), nullptr);
    EXPECT_EQ(c->GetTypeName(), "");
}

TEST_F(ComponentProtocolTest, ConnectorsComeFromTheTypeRecordExceptForModules)
{
    // Type 1 gets connectors here so that the empty input list of the module below cannot be put
    // down to an empty record.
    bench.Catalogue().Define(1, {ctFloat}, {ctFloat});
    CInst* c = bench.Make<CInst>(kGeneric);
    EXPECT_EQ(Types(c), (std::vector<int>{39, 44, 45, 2, 39, 45}));
    for (int i = 0; i < c->GetInputCount(); ++i)
        EXPECT_EQ(c->GetInputConnector(int16_t(i))->GetIndex(), i);
    EXPECT_EQ(bench.MakeModule()->GetInputCount(), 0);
    // The fixture defines no type 296. The component is still made, but it has no record and
    // therefore no connectors.
    CInst* unknown = bench.Make<CInst>(296);
    EXPECT_EQ(unknown->GetTypeRecord(), nullptr);
    EXPECT_EQ(unknown->GetInputCount() + unknown->GetOutputCount(), 0);
}

TEST_F(ComponentProtocolTest, BoundsFlagsAndCursors)
{
    CInst* c = bench.Make<CInst>(kPlain, nullptr, 10, 4);
    Gdiplus::RectF r;
    // Position and size are both multiplied by the scale: 10 and 4 give 80 and 32, the size 6 by 4
    // gives 48 by 32.
    EXPECT_TRUE(c->GetBoundingRect(&r, 8)->Equals(Gdiplus::RectF(80, 32, 48, 32)));
    EXPECT_TRUE(c->IsSuperseded());
    CInst loose(999, nullptr, nullptr, 1, 1);
    // Without a type record there is no size to scale, so all four values become -999 and the
    // position 1, 1 is not used.
    EXPECT_TRUE(loose.GetBoundingRect(&r, 8)->Equals(Gdiplus::RectF(-999, -999, -999, -999)));
    EXPECT_FALSE(loose.IsSuperseded());
    EXPECT_EQ(loose.GetSynth(), nullptr);
    EXPECT_FALSE(loose.IsInModule());
    EXPECT_FALSE(loose.IsInViewedModule());
    EXPECT_TRUE(loose.IsFanOutActive());

    // Codes 1 to 14 have their own resource; 0, 15 and -3 lie outside that range and share the
    // fallback 5011.
    const int cursors[][2] = {{1, 5000}, {2, 0},    {3, 5007},  {4, 5012},  {5, 5018},  {6, 5021},
                              {7, 5008}, {8, 5022}, {9, 5023},  {10, 5006}, {11, 5005}, {12, 5003},
                              {13, 5004}, {14, 5019}, {0, 5011}, {15, 5011}, {-3, 5011}};
    for (const auto& k : cursors)
        EXPECT_EQ(CInst::GetCursorResourceId(k[0]), k[1]) << k[0];
}

TEST_F(ComponentProtocolTest, CallIdsFromTheEngineOrTheProcess)
{
    CInst* c = bench.Make<CInst>(kPlain);
    // A component in an engine advances the engine's counter, so the id it returns equals the
    // counter read afterwards.
    CallId before = bench.Synth().GetCallId();
    EXPECT_EQ(c->NextTriggerId(), before + 1);
    EXPECT_EQ(bench.Synth().GetCallId(), before + 1);

    CInst loose(kPlain, nullptr, nullptr, 0, 0);
    // Without an engine the ids come from a counter of the process. Its start depends on what ran
    // earlier, so only the steps of one are checked.
    CallId first = loose.NextTriggerId();
    EXPECT_EQ(loose.NextTriggerId(), first + 1);
    EXPECT_EQ(loose.NextTriggerId(), first + 2);

    CallId last = 5;
    // An id equal to the last one is refused. The new id 6 is accepted and also stored in the
    // variable, so it would be refused the next time.
    EXPECT_FALSE(CInst::CheckNewCallId(5, &last));
    EXPECT_TRUE(CInst::CheckNewCallId(6, &last));
    EXPECT_EQ(last, 6u);

    CallId id = 77;
    EXPECT_EQ(loose.RenewCallId(&id), 77u) << "no engine";
    // In mode 1 the id stays 77 and the engine's counter does not move. In mode 1000 a fresh id is
    // drawn and written back to the caller's variable as well as returned.
    bench.Synth().GetRegistry()->SetTriggerLimitMode(1);
    CallId counter = bench.Synth().GetCallId();
    EXPECT_EQ(c->RenewCallId(&id), 77u);
    EXPECT_EQ(bench.Synth().GetCallId(), counter);
    bench.Synth().GetRegistry()->SetTriggerLimitMode(1000);
    EXPECT_EQ(c->RenewCallId(&id), counter + 1);
    EXPECT_EQ(id, counter + 1);
}

TEST_F(ComponentProtocolTest, AnnouncedStreamTypesReachGenericConnectors)
{
    struct Case {
        int arriving;
        std::vector<int> types; // inputs, then outputs
    };
    // The arriving type picks the family, and each generic connector takes that family's variant:
    // ctMono turns 39, 44, 45 into 6, 31, 47, and ctMonoInt does the same. The fourth input is a
    // plain ctFloat and stays 2 throughout. Stream types and ctFloat leave the connectors as
    // declared.
    const Case cases[] = {
        {ctPoly, {5, 25, 46, 2, 5, 46}},         {ctPolyBoolean, {5, 25, 46, 2, 5, 46}},
        {ctMono, {6, 31, 47, 2, 6, 47}},         {ctMonoInt, {6, 31, 47, 2, 6, 47}},
        {ctMono4, {28, 31, 48, 2, 28, 48}},      {ctMono4Double, {28, 31, 48, 2, 28, 48}},
        {ctStream, {39, 44, 45, 2, 39, 45}},     {ctStreamDouble, {39, 44, 45, 2, 39, 45}},
        {ctFloat, {39, 44, 45, 2, 39, 45}},
    };
    for (const Case& c : cases) {
        // A new component for each case keeps the types set by the case before from carrying over.
        CInst* generic = bench.Make<CInst>(kGeneric);
        generic->R2L_SetInOutType(generic->NextTriggerId(), c.arriving, 0);
        EXPECT_EQ(Types(generic), c.types) << c.arriving;
    }
    CInst* generic = bench.Make<CInst>(kGeneric);
    CallId id = generic->NextTriggerId();
    generic->R2L_SetInOutType(id, ctPoly, 0);
    generic->R2L_SetInOutType(id, ctMono, 0);
    EXPECT_EQ(Types(generic)[0], ctPoly) << "a repeated call id is ignored";
}

TEST_F(ComponentProtocolTest, RelinkingCarriesAStreamTypeUpstreamAndLosingTheLinkUndoesIt)
{
    CInst* first = bench.Make<CInst>(kPassThrough);
    CInst* second = bench.Make<CInst>(kPassThrough);
    CInst* sink = bench.Make<CInst>(kMonoSink);
    Link(first, 0, second, 0);
    CLink* last = Link(second, 0, sink, 0);
    // Attaching the sink starts the propagation: its Mono input announces its type to the second
    // component, which adopts it and passes it on to the first.
    sink->OnAttach();
    EXPECT_EQ(Types(second), (std::vector<int>{ctMono, ctMono}));
    EXPECT_EQ(Types(first), (std::vector<int>{ctMono, ctMono}));

    // The link between first and second is still in place, yet both go back to ctStream, so the
    // reset travels upstream like the type did. Detaching does not destroy the link, hence the
    // delete below.
    last->Detach(true);
    EXPECT_EQ(Types(second), (std::vector<int>{ctStream, ctStream}));
    EXPECT_EQ(Types(first), (std::vector<int>{ctStream, ctStream}));
    delete last;
}

TEST_F(ComponentProtocolTest, PolyInputsAreTrackedWhileTheEngineLoads)
{
    bench.Synth().SetLoading(true);
    // Two conditions must meet to be listed, a poly input and an engine that is loading. The
    // kPlain component fails the first and the one made after SetLoading(false) fails the second,
    // which leaves one entry.
    CInst* poly = bench.Make<CProbeInst>(kPolyBoolean);
    bench.Make<CInst>(kPlain);
    bench.Synth().SetLoading(false);
    bench.Make<CInst>(kPolyBoolean);
    ASSERT_EQ(bench.Synth().GetNewInstances().size(), 1u);
    EXPECT_EQ(bench.Synth().GetNewInstances().front(), poly);
    bench.Synth().AttachNewInstances();
    EXPECT_EQ(static_cast<CProbeInst*>(poly)->relinks.size(), 1u);
}

TEST_F(ComponentProtocolTest, GetDataWithoutOverrideComplains)
{
    // The capture has to exist before GetData is called, because the default reports through a
    // message box as well as returning null.
    MessageBoxCapture boxes;
    CInst* c = bench.Make<CInst>(kPlain);
    EXPECT_EQ(c->GetData(), nullptr);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Error: GetData"}));
}

TEST_F(ComponentProtocolTest, MarksClimbAndClearOnlyWhenNothingInsideIsMarked)
{
    class CFaulty : public CInst {
    public:
        using CInst::CInst;
        bool HasError() override { return faulty; }
        bool faulty = true;
    };
    CInstCustom* outer = bench.MakeModule();
    CInstCustom* inner = bench.MakeModule(outer);
    auto* faulty = bench.Make<CFaulty>(kPlain, inner);
    // The mark is set on the inner module alone and must show on each module above it, up to the
    // top.
    CInst::MarkError(inner);
    EXPECT_TRUE(inner->HasError() && outer->HasError() && bench.Top()->HasError());

    // Clearing looks at the contents first: CFaulty still reports an error, so the mark stays.
    // Once the flag is dropped, the same call clears all three levels.
    CInst::ClearError(inner);
    EXPECT_TRUE(inner->HasError()) << "a component inside is marked";
    faulty->faulty = false;
    CInst::ClearError(inner);
    EXPECT_FALSE(inner->HasError() || outer->HasError() || bench.Top()->HasError());
    EXPECT_TRUE(faulty->HasAncestor(outer));
    EXPECT_FALSE(outer->HasAncestor(inner));
}

} // namespace
