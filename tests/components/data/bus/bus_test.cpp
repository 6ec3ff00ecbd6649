// The bus group and the bus end: member names and connectors, values, triggers and types
// by name, the stream slots and copies, persistence and the member cap, and a Mono stream
// through both on the engine's render path.
#include "components/data/bus/CInstBusEnd.h"
#include "components/data/bus/CInstBusGroup.h"
#include "engine/modules/CInstAllIn.h"
#include "engine/modules/CInstAllOut.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/CLink.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/sound/PolySectionRecord.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "engine/protocol/services/EngineListeners.h"
#include "stream/primitives/CInstStreamCode.h"
#include "engine/protocol/CMultiLineStateData.h"
#include "tests/components/data/bus/BusRenderBench.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace {

constexpr int kGroup = BusRenderBench::kGroup;
constexpr int kEnd = BusRenderBench::kEnd;
constexpr int kText = BusRenderBench::kText;
// Rows that exist only for these tests. Their ids must stay distinct from each other and from the
// text source's 970.
constexpr int kFloatSource = 971;
constexpr int kMonoSink = 972;
constexpr int kFloatSink = 973;
constexpr int kPolySink = 974;
constexpr int kMonoSource = 975;
constexpr int kIntSource = 976;
constexpr int kProbe = 977;
constexpr int kModuleInput = 138;
constexpr int kModuleOutput = 139;
constexpr int kBusModuleInput = 135;
// The version passed when loading a body that holds both count and column; the old body below is
// loaded as version 90.
constexpr int16_t kCurrent = 157;

// Keeps the ids in order of arrival and passes nothing on, so a test can tell both how often an
// output fired and with which id.
class CountingProbe : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t) override { ids.push_back(id); }
    std::vector<CallId> ids;
};

// Counts the notices sent before a compile, but only between Register and Unregister.
struct PreCompileCounter : IPreCompileListener {
    using IPreCompileListener::IPreCompileListener;
    void OnPreCompile() override { ++count; }
    int count = 0;
};

// The bus rows come from the base class, whose constructor runs first. The plain source and sink
// rows are tied to no class here: a test names the class in Make, so the same Mono source row
// serves as a plain component, a compile stub or a reset stub.
class BusTest : public ::testing::Test, protected BusRenderBench {
protected:
    BusTest()
    {
        TestCatalogue& c = bench.Catalogue();
        c.Define(kFloatSource, {}, {ctFloat});
        c.Define(kIntSource, {}, {ctInt});
        c.Define(kMonoSource, {}, {ctMono});
        c.Define(kMonoSink, {ctMono}, {});
        c.Define(kFloatSink, {ctFloat}, {});
        c.Define(kPolySink, {ctPoly}, {});
        c.Define(kProbe, {ctTrigger}, {});
        c.Define(CInstWirelessOut::kTypeId, {ctTemplate}, {});
        c.Register<CInstWirelessOut>(CInstWirelessOut::kTypeId);
        c.Define(CInstWirelessIn::kTypeId, {}, {ctTemplate});
        c.Register<CInstWirelessIn>(CInstWirelessIn::kTypeId);
        // A typed module input is built as the generic one, whose connectors it takes.
        for (int id : {kModuleInput, kBusModuleInput}) {
            c.Define(id, {}, {ctTemplate});
            c.RegisterCreate(id, &CInstAllIn::Create);
        }
        c.Define(kModuleOutput, {ctTemplate}, {});
        c.RegisterCreate(kModuleOutput, &CInstAllOut::Create);
        c.Define(CInstStreamCode::kAsmTypeId, {}, {ctString});
        c.Register<CInstStreamCode>(CInstStreamCode::kAsmTypeId);
    }
    // Compiled and rendered: host output 0 is host input 0 exactly, output 1 silent.
    void RenderExpectingInputThenSilence()
    {
        Synth().Recompile(true);
        // A failed assertion returns from this helper only, so the tests call it as their last
        // step.
        ASSERT_TRUE(hostOut->IsCompiled());
        Render(0, kBlock);
        for (int i = 0; i < kBlock; ++i) {
            // Compared without a tolerance, because a member is routed and not calculated with:
            // any difference means a wrong slot or an extra operation.
            ASSERT_EQ(out[0][size_t(i)], in[0][size_t(i)]) << i;
            ASSERT_EQ(out[1][size_t(i)], 0.0f) << i;
        }
    }
    // Applies the text as an edit would. The declarations in it create the stream connectors; the
    // row's String output stays output 0, so the first declared output is output 1.
    CInstStreamCode* Assembler(const char* text)
    {
        auto* code = bench.Make<CInstStreamCode>(CInstStreamCode::kAsmTypeId);
        CMultiLineStateData state;
        state.text = text;
        code->ApplyEditState(state);
        return code;
    }
    // Makes only the input side, with two channels, because the wireless tests put the host output
    // into a module. It has to run before GroupOverWireless, which links from hostIn.
    void MakeHostInput()
    {
        hostIn = bench.Make<CInstStreamVstInput>(CInstStreamVstInput::kTypeId);
        hostIn->AddOutput();
        hostIn->AddOutput();
    }
    // A bus group of member "a" fed by host input `channel`, sent into a Wireless Out "B".
    CInstWirelessOut* GroupOverWireless(int channel)
    {
        auto* group = Named<CInstBusGroup>(kGroup, "a");
        Connect(hostIn, channel, group, 1);
        auto* wirelessOut = bench.Make<CInstWirelessOut>(CInstWirelessOut::kTypeId);
        // The row gives this input the open template type, so it is made a Bus before the group is
        // linked to it. The name has to equal that of the Wireless In, since the two find each
        // other by it.
        wirelessOut->SetInputType(0, ctBus);
        wirelessOut->SetName("B");
        Connect(group, 0, wirelessOut, 0);
        return wirelessOut;
    }
    // In a module below: a Wireless In "B" split by a bus end of member "a" into host
    // output 0, which stands in that module.
    void EndFromWireless()
    {
        CInstCustom* below = bench.MakeModule();
        hostOut = bench.Make<CInstStreamVstOutput>(CInstStreamVstOutput::kTypeId, below);
        hostOut->AddInput();
        hostOut->AddInput();
        auto* wirelessIn = bench.Make<CInstWirelessIn>(CInstWirelessIn::kTypeId, below);
        wirelessIn->SetOutputType(0, ctBus);
        wirelessIn->SetName("B");
        auto* text = bench.Make<CValueInst>(kText, below);
        text->stringValue = "a";
        auto* end = bench.Make<CInstBusEnd>(kEnd, below);
        // The names are linked first: the end's row has no outputs, so output 0, linked to the
        // host below, exists only once "a" has been read.
        Connect(text, 0, end, 0);
        Connect(wirelessIn, 0, end, 1);
        Connect(end, 0, hostOut, 0);
    }
    // Input 0 takes the names, so member k counted from 1 is input k. The value is set before
    // linking, so whatever linking pulls already sees it.
    CValueInst* FloatMember(CInstBusGroup* group, int input, float value)
    {
        auto* source = bench.Make<CValueInst>(kFloatSource);
        source->floatValue = value;
        Connect(source, 0, group, input);
        return source;
    }
    static std::vector<std::string> Labels(CInst* c, bool inputs)
    {
        std::vector<std::string> labels;
        const int count = inputs ? c->GetInputCount() : c->GetOutputCount();
        // Inputs start at 1 to leave out the names input; the outputs of a bus end are all
        // members.
        for (int k = inputs ? 1 : 0; k < count; ++k)
            labels.push_back(std::string(LPCSTR(inputs ? c->GetInput(k)->GetLabel() : c->GetOutput(k)->GetLabel())));
        return labels;
    }
};

// The parameter is the names text of the group outside the module; the end inside always asks for
// "a" and "b".
class BusThroughModuleTest : public BusTest, public ::testing::WithParamInterface<const char*> {};

TEST_F(BusTest, NamesSplitAtCommasAndLineBreaksAndKeepEmptyPieces)
{
    struct Case {
        const char* text;
        std::vector<std::string> members;
    };
    // A trailing comma makes an empty last member, yet an empty text makes none. "\r\n" counts as
    // one break; as two it would leave an empty member between "a" and "b".
    const Case cases[] = {
        {" a , b ,c", {"a", "b", "c"}},
        {"a\r\nb", {"a", "b"}},
        {"a,", {"a", ""}},
        {"a,,b", {"a", "", "b"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // Both components get the same text because the end finds members by name, so the two must
        // split and trim it alike.
        auto* group = Named<CInstBusGroup>(kGroup, c.text);
        auto* end = Named<CInstBusEnd>(kEnd, c.text);
        EXPECT_EQ(Labels(group, true), c.members) << c.text;
        EXPECT_EQ(Labels(end, false), c.members) << c.text;
    }
}

TEST_F(BusTest, ValuesTravelByNameAndAnUnknownNameAnswersNeutral)
{
    auto* group = Named<CInstBusGroup>(kGroup, "a,b,a");
    FloatMember(group, 1, 1.5f);
    FloatMember(group, 2, 2.5f);
    FloatMember(group, 3, 9.0f);
    auto* end = Named<CInstBusEnd>(kEnd, "b,a,zz");
    Connect(group, 0, end, 1);
    EXPECT_EQ(end->R2L_GetFloat(end->NextTriggerId(), 0), 2.5f);
    // Duplicate names: the first member answers.
    EXPECT_EQ(end->R2L_GetFloat(end->NextTriggerId(), 1), 1.5f);
    EXPECT_EQ(end->R2L_GetFloat(end->NextTriggerId(), 2), 0.0f);
    // The end has three outputs, so index 7 is out of range and is answered with 0 like an unknown
    // name.
    EXPECT_EQ(end->R2L_GetFloat(end->NextTriggerId(), 7), 0.0f);
}

// Both members read 0 as an integer: 0.5 is cut to 0, and the two links of "pair" add up to -1 + 1
// = 0. A boolean derived from that integer would be false, so the request has to reach the sources
// as a boolean.
TEST_F(BusTest, ABooleanMemberReadsItsOwnBooleanNotItsSummedInteger)
{
    auto* group = Named<CInstBusGroup>(kGroup, "half,pair");
    FloatMember(group, 1, 0.5f);
    auto* minusOne = bench.Make<CValueInst>(kIntSource);
    minusOne->intValue = -1;
    auto* one = bench.Make<CValueInst>(kIntSource);
    one->intValue = 1;
    Connect(minusOne, 0, group, 2);
    Connect(one, 0, group, 2);
    auto* end = Named<CInstBusEnd>(kEnd, "half,pair");
    Connect(group, 0, end, 1);
    EXPECT_EQ(end->R2L_GetInt(end->NextTriggerId(), 0), 0);
    EXPECT_TRUE(end->R2L_GetBoolean(end->NextTriggerId(), 0)) << "a Float of 0.5 is true";
    EXPECT_EQ(end->R2L_GetInt(end->NextTriggerId(), 1), 0);
    EXPECT_TRUE(end->R2L_GetBoolean(end->NextTriggerId(), 1)) << "a true and a -1 link";
}

// A value request is answered by the first member of a name, but compile and init calls go to all
// of them: "a" stands at inputs 1 and 3, so stubs 0 and 2 are reached and stub 1 is not.
TEST_F(BusTest, CompileAndInitByNameReachEveryMemberOfThatName)
{
    struct StreamStub : CInst {
        using CInst::CInst;
        void R2L_Compile(CallId, CompileTarget*, int, CodeBuffer*, int*, int16_t) override { ++compiled; }
        void R2L_InitData(CallId, CSoundProcess*, int16_t) override { ++initialised; }
        int compiled = 0;
        int initialised = 0;
    };
    auto* group = Named<CInstBusGroup>(kGroup, "a,b,a");
    std::vector<StreamStub*> stubs;
    for (int k = 1; k <= 3; ++k) {
        stubs.push_back(bench.Make<StreamStub>(kMonoSource));
        Connect(stubs.back(), 0, group, k);
    }
    int length = 0;
    // The stubs only count and ignore their arguments, which is why null can stand for the target,
    // the buffer and the sound process.
    group->R2L_BusCompile("a", 7, nullptr, 0, nullptr, &length, 0);
    group->R2L_BusInitData("a", 7, nullptr, 0);
    EXPECT_EQ(stubs[0]->compiled, 1);
    EXPECT_EQ(stubs[1]->compiled, 0);
    EXPECT_EQ(stubs[2]->compiled, 1);
    EXPECT_EQ(stubs[0]->initialised, 1);
    EXPECT_EQ(stubs[1]->initialised, 0);
    EXPECT_EQ(stubs[2]->initialised, 1);
}

// The group remembers which members were asked for by name during a pass. When a later call of the
// same pass reaches all members, only those see the reset flag set again; for the others it is
// lowered during the call.
TEST_F(BusTest, InOneResetPassOnlyTheMembersAskedByNameAreResetAgain)
{
    struct InitStub : CInst {
        using CInst::CInst;
        int R2L_InitSound(CallId, PolySectionRecord* record, int16_t) override
        {
            // The flag is copied at the moment of the call, because the group changes it in the
            // shared record from member to member.
            resets.push_back(record->reset);
            return 0;
        }
        std::vector<bool> resets;
    };
    CValueInst* text = nullptr;
    auto* group = Named<CInstBusGroup>(kGroup, "a,b", &text);
    std::vector<InitStub*> stubs;
    for (int k = 1; k <= 2; ++k) {
        stubs.push_back(bench.Make<InitStub>(kMonoSource));
        Connect(stubs.back(), 0, group, k);
    }
    PolySectionRecord record;
    record.reset = true;
    // The record carries the same id as both calls below, which makes them parts of one pass.
    record.currentId = 70;
    group->R2L_BusInitSound("a", 70, &record, 0);
    // A member added after the pass began counts as clear.
    text->stringValue = "a,b,c";
    group->L2R_TriggerId(group->NextTriggerId(), 0);
    stubs.push_back(bench.Make<InitStub>(kMonoSource));
    Connect(stubs.back(), 0, group, 3);
    group->R2L_BusInitSound("", 70, &record, 0);
    // "a" was reset in each call. "b" and the late "c" were reached only by the second one, with
    // the flag lowered.
    EXPECT_EQ(stubs[0]->resets, (std::vector<bool>{true, true}));
    EXPECT_EQ(stubs[1]->resets, (std::vector<bool>{false}));
    EXPECT_EQ(stubs[2]->resets, (std::vector<bool>{false}));
    EXPECT_TRUE(record.reset) << "the record's flag is restored";
}

// Both requests carry id 5, yet each must reach the source. A value kept per call id would go
// stale if the source changed between the two.
TEST_F(BusTest, AValueRequestPullsTheMemberAfreshEveryTime)
{
    auto* group = Named<CInstBusGroup>(kGroup, "a");
    CValueInst* source = FloatMember(group, 1, 1.0f);
    source->recordPullIds = true;
    // Only the growth from here on is compared, so pulls made earlier do not matter.
    const size_t before = source->pullIds.size();
    group->R2L_BusGetFloat("a", 5, 0);
    group->R2L_BusGetFloat("a", 5, 0);
    ASSERT_EQ(source->pullIds.size(), before + 2);
    EXPECT_NE(source->pullIds[before], source->pullIds[before + 1]);
    // The group pulls under a new id each time and does not pass on the caller's 5.
    EXPECT_NE(source->pullIds[before], CallId(5));
}

// An input that loses its name stays while it or a higher input is linked, because removing it
// would shift the linked one to another index. Such a spare input loses its label and type until a
// new name takes it over.
TEST_F(BusTest, ShrinkingKeepsLinkedInputsAsNotApplicableAndGrowingReusesThem)
{
    CValueInst* text = nullptr;
    auto* group = Named<CInstBusGroup>(kGroup, "a,b,c,d", &text);
    FloatMember(group, 4, 1.0f);
    text->stringValue = "a,b";
    group->L2R_TriggerId(group->NextTriggerId(), 0);
    // The names input plus four: input 4 is linked, and the unlinked input 3 stays because it lies
    // below it.
    ASSERT_EQ(group->GetInputCount(), 5);
    for (int k : {3, 4}) {
        EXPECT_EQ(group->GetInput(k)->GetLabel(), CString(kNotApplicable)) << k;
        EXPECT_EQ(group->GetInput(k)->GetType(), ctTemplate) << k;
    }
    // The address is kept to show that growing takes over this very connector instead of putting a
    // new one in its place.
    CConnectorIn* third = group->GetInput(3);
    text->stringValue = "a,b,c,d,e";
    group->L2R_TriggerId(group->NextTriggerId(), 0);
    EXPECT_EQ(group->GetInput(3), third);
    EXPECT_EQ(Labels(group, true), (std::vector<std::string>{"a", "b", "c", "d", "e"}));

    text->stringValue = "a";
    group->L2R_TriggerId(group->NextTriggerId(), 0);
    // With "a" alone, inputs 2 to 4 are spare and 4 is still linked. The returning "b" has to take
    // 2, so that the inputs keep the order of the names.
    CConnectorIn* second = group->GetInput(2);
    text->stringValue = "a,b";
    group->L2R_TriggerId(group->NextTriggerId(), 0);
    EXPECT_EQ(group->GetInput(2), second) << "the lowest spare first";
}

// Both outputs of the end are named "a", so one bus trigger fires the two of them. The second call
// with id 42 must fire neither, or a trigger arriving by two paths would run everything behind the
// end twice.
TEST_F(BusTest, AMemberTriggerGoesDownByLabelAndFiresEachOutputOncePerCallId)
{
    auto* group = Named<CInstBusGroup>(kGroup, "a");
    auto* end = Named<CInstBusEnd>(kEnd, "a,a");
    Connect(group, 0, end, 1);
    auto* first = bench.Make<CountingProbe>(kProbe);
    auto* second = bench.Make<CountingProbe>(kProbe);
    Connect(end, 0, first, 0);
    Connect(end, 1, second, 0);
    // Linking may already have triggered the probes, so their records are emptied first.
    first->ids.clear();
    second->ids.clear();
    end->L2R_BusTriggerId("a", 42, 1);
    end->L2R_BusTriggerId("a", 42, 1);
    EXPECT_EQ(first->ids, std::vector<CallId>{42});
    EXPECT_EQ(second->ids, std::vector<CallId>{42});
    // A trigger at an input that outlived its name goes down as "*not applicable", which
    // no member of the end has.
    CValueInst* text = nullptr;
    auto* wide = Named<CInstBusGroup>(kGroup, "a,b", &text);
    // The link at input 2 is what keeps that input alive when "b" is removed from the names below.
    FloatMember(wide, 2, 1.0f);
    text->stringValue = "a";
    wide->L2R_TriggerId(wide->NextTriggerId(), 0);
    // Stands in for a bus end and is made on its row, so it has a Bus input at index 1 to link to.
    // It records the name under which a trigger comes down.
    struct BusProbe : CInst {
        using CInst::CInst;
        void L2R_BusTriggerId(CString bus, CallId, int16_t) override { names.push_back(bus); }
        std::vector<CString> names;
    };
    auto* probe = bench.Make<BusProbe>(kEnd);
    Connect(wide, 0, probe, 1);
    wide->L2R_TriggerId(50, 2);
    EXPECT_EQ(probe->names, std::vector<CString>{CString(kNotApplicable)});
}

// Only the Mono and Poly outputs take memory. From 1024 the scratch area uses 32 bytes, "m" starts
// at 1056 and "p" at 1088, and the next free offset is 1120; the Float outputs in between take
// none, so slots do not follow from the output index.
TEST_F(BusTest, StreamOutputsGetSlotsInOrderAfterTheScratchArea)
{
    auto* group = Named<CInstBusGroup>(kGroup, "f,m,g,p");
    auto* end = Named<CInstBusEnd>(kEnd, "f,m,g,p");
    Connect(group, 0, end, 1);
    // Each output takes its type from the sink it is linked to, so these links have to come before
    // the offsets are allocated.
    Connect(end, 0, bench.Make<CInst>(kFloatSink), 0);
    Connect(end, 1, bench.Make<CInst>(kMonoSink), 0);
    Connect(end, 2, bench.Make<CInst>(kFloatSink), 0);
    Connect(end, 3, bench.Make<CInst>(kPolySink), 0);
    ASSERT_EQ(end->GetOutput(1)->GetType(), ctMono);
    ASSERT_EQ(end->GetOutput(3)->GetType(), ctPoly);
    int next = 1024;
    end->R2L_AllocateOffsets(1, &next, 1);
    EXPECT_EQ(end->ScratchOffset(), 1024);
    EXPECT_EQ(next, 1024 + 96);
    EXPECT_EQ(end->R2L_GetOffset(1, 1), 1024 + 32);
    EXPECT_EQ(end->R2L_GetOffset(1, 3), 1024 + 64);
    // An output without a slot reads silence, not the next output's slot or beyond.
    for (int16_t output : {0, 2, 4})
        EXPECT_EQ(end->R2L_GetOffset(1, output), CSoundProcess::kZeroVectorOffset) << output;
}

TEST_F(BusTest, UnlinkingAMonoOutputRetypesItAndTellsTheBusItIsAStream)
{
    auto* group = Named<CInstBusGroup>(kGroup, "a");
    auto* source = bench.Make<CInst>(kMonoSource);
    Connect(source, 0, group, 1);
    auto* end = Named<CInstBusEnd>(kEnd, "a");
    Connect(group, 0, end, 1);
    auto* sink = bench.Make<CInst>(kMonoSink);
    // Linked by hand because Connect returns nothing and the link itself is needed below to detach
    // it.
    CLink* link = Link(end, 0, sink, 0);
    link->GetStart()->OnLinksChanged();
    ASSERT_EQ(end->GetOutput(0)->GetType(), ctMono);
    link->Detach(true);
    delete link; // a detached link belongs to whoever detached it
    EXPECT_EQ(end->GetOutput(0)->GetType(), ctTemplate);
    // The end's output goes back to the open template type. The group's input does not: it becomes
    // a general stream, although its Mono source is still linked.
    EXPECT_EQ(group->GetInput(1)->GetType(), ctStream);
}

// All three outputs are rebuilt by one names trigger, and each is a stream that could ask for a
// compile by itself. The requests have to be gathered into one.
TEST_F(BusTest, ANamesTriggerWithThreeStreamOutputsRecompilesOnce)
{
    auto* end = Named<CInstBusEnd>(kEnd, "a,b,c");
    for (int k = 0; k < 3; ++k)
        Connect(end, k, bench.Make<CInst>(kMonoSink), 0);
    // Registered only after the links are made, so compiles caused by linking are not counted.
    PreCompileCounter counter(&Synth());
    counter.Register();
    end->L2R_TriggerId(end->NextTriggerId(), 0);
    counter.Unregister();
    EXPECT_EQ(counter.count, 1);
}

// The name in the call does not narrow it down: "a" is passed, yet the Poly output "c" is relinked
// as well. The Float output "b" is left alone, being no stream.
TEST_F(BusTest, ABusRelinkRelinksEveryFloatStreamOutput)
{
    struct RelinkProbe : CInst {
        using CInst::CInst;
        void L2R_ReLink(CallId, int16_t) override { ++count; }
        int count = 0;
    };
    auto* end = Named<CInstBusEnd>(kEnd, "a,b,c");
    auto* mono = bench.Make<RelinkProbe>(kMonoSink);
    auto* poly = bench.Make<RelinkProbe>(kPolySink);
    auto* green = bench.Make<RelinkProbe>(kFloatSink);
    Connect(end, 0, mono, 0);
    Connect(end, 1, green, 0);
    Connect(end, 2, poly, 0);
    end->L2R_BusReLink("a", 9, 1);
    EXPECT_EQ(mono->count, 1);
    EXPECT_EQ(poly->count, 1);
    EXPECT_EQ(green->count, 0);
}

TEST_F(BusTest, BodiesStoreTheCountAndColumnAndOldOnesLoad)
{
    auto* group = Named<CInstBusGroup>(kGroup, "a,b,c");
    auto* end = Named<CInstBusEnd>(kEnd, "a,b,c");
    // One byte for the member count, then the column as a little-endian float. The names are not
    // stored; they come from the names input.
    const std::vector<BYTE> three = {0x03, 0x00, 0x00, 0xC0, 0x40}; // 3, 6.0f
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { group->SaveBin(ar); }), three);
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { end->SaveBin(ar); }), three);

    auto* loadedGroup = bench.Make<CInstBusGroup>(kGroup);
    // A version 90 body is the count alone. The column then comes from the catalogue, and the two
    // members plus the names input make three inputs.
    ReadArchive({0x02}, [&](CArchive& ar) { loadedGroup->LoadBin(ar, 90); });
    EXPECT_EQ(loadedGroup->GetInputCount(), 3);
    EXPECT_EQ(loadedGroup->OutputColumn(), 6.0f);
    auto* narrow = bench.Make<CInstBusEnd>(kEnd);
    // The stored column is 1.0, below the catalogue's 6, so the component takes 6 and saves that
    // instead.
    ReadArchive({0x02, 0x00, 0x00, 0x80, 0x3F}, [&](CArchive& ar) { narrow->LoadBin(ar, kCurrent); });
    EXPECT_EQ(narrow->GetOutputCount(), 2);
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { narrow->SaveBin(ar); }),
              (std::vector<BYTE>{0x02, 0x00, 0x00, 0xC0, 0x40}))
        << "a column below the catalogue's is raised";
}

// The count is stored in a single byte, which holds at most 255. Without the cap, 300 members
// would be saved as 300 - 256 = 44.
TEST_F(BusTest, ThreeHundredNamesGiveTheCappedConnectorsAndSaveTheCappedCount)
{
    std::string names;
    // Builds "0,1,2" and so on up to "299": 300 different names, so none is dropped as a
    // duplicate.
    for (int k = 0; k < 300; ++k)
        names += (k ? "," : "") + std::to_string(k);
    auto* group = Named<CInstBusGroup>(kGroup, names.c_str());
    auto* end = Named<CInstBusEnd>(kEnd, names.c_str());
    EXPECT_EQ(group->GetInputCount(), 1 + kMaxBusMembers);
    EXPECT_EQ(end->GetOutputCount(), kMaxBusMembers);
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { group->SaveBin(ar); })[0], BYTE(255));
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { end->SaveBin(ar); })[0], BYTE(255));
    // A name beyond the cap is answered like a name no member has.
    EXPECT_EQ(group->R2L_BusGetFloat("299", 1, 0), 0.0f);
}

// A resize sets the column from the width (at least the catalogue's 8, less 2; the height
// is not used) and the bounds follow; a width that no connector offset can hold, or that
// is not a number, is held.
TEST_F(BusTest, AResizeMovesTheColumnAndTheBoundsFollow)
{
    struct Case {
        float width;
        float column;
        int16_t connectorX;
    };
    // The column is the width less 2, and the connector offset is its whole part: 20.7 gives 18.7
    // and 18. 1e9 is held at 32767, the largest 16-bit offset. NaN and minus infinity end at the
    // minimum of 6, and NaN needs care because every ordered comparison with it is false.
    const Case cases[] = {
        {0, 6, 6}, {8, 6, 6}, {20, 18, 18}, {20.7f, 18.7f, 18}, {1e9f, 32767, 32767},
        {std::numeric_limits<float>::quiet_NaN(), 6, 6}, {-std::numeric_limits<float>::infinity(), 6, 6},
    };
    auto* group = Named<CInstBusGroup>(kGroup, "a,b");
    auto* end = Named<CInstBusEnd>(kEnd, "a,b,c");
    // The same two components go through all cases in turn, so the NaN case also shows that the
    // column comes back down from 32767.
    for (const Case& c : cases) {
        group->SetSize(c.width, 99);
        end->SetSize(c.width, 99);
        EXPECT_EQ(group->OutputColumn(), c.column) << c.width;
        EXPECT_EQ(group->GetOutput(0)->GetXOffset(), c.connectorX) << c.width;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(end->GetOutput(k)->GetXOffset(), c.connectorX) << c.width << " " << k;
        Gdiplus::RectF bounds;
        group->GetBoundingRect(&bounds, 2);
        EXPECT_EQ(bounds.X, -2.0f); // at (0, 0), zoom 2
        EXPECT_EQ(bounds.Y, 0.0f);
        // The bounds begin 1 left of the component and end 1 right of the column, hence column +
        // 2. For a width of 20 that is (18 + 2) * 2 = 40 at zoom 2.
        EXPECT_EQ(bounds.Width, (c.column + 2) * 2) << c.width;
        EXPECT_EQ(bounds.Height, float(2 * 4 + 1) * 2); // three inputs
        end->GetBoundingRect(&bounds, 2);
        EXPECT_EQ(bounds.Width, (c.column + 2) * 2) << c.width;
        EXPECT_EQ(bounds.Height, float(2 * 4 + 1) * 2); // three outputs
    }
}

// Connectors beyond the names are drawn "*n/a": their tags paint as those of members
// named so. Both components are drawn at zoom 10 and their tag rows compared inside the
// tags (clear of the connectors at either side).
TEST_F(BusTest, ConnectorsBeyondTheNamesAreDrawnNotApplicable)
{
    // GDI+ has to be running before the first bitmap is created.
    ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
    constexpr float kZoom = 10;
    const auto draw = [&](CInst* component) {
        auto bitmap = std::make_unique<Gdiplus::Bitmap>(100, 140, Gdiplus::PixelFormat32bppPARGB);
        Gdiplus::Graphics graphics(bitmap.get());
        graphics.Clear(Gdiplus::Color(0xFFFFFFFF));
        component->Draw(&graphics, 0, 0, kZoom, 0);
        // Drawing may be batched, so it is finished here before pixels are read from the bitmap.
        graphics.Flush(Gdiplus::FlushIntentionSync);
        return bitmap;
    };
    // The pixels of tag rows `rows`, from x0 to x1 (pixels); whether any is the tag grey.
    const auto rows = [&](Gdiplus::Bitmap& bitmap, std::vector<int> tagRows, int x0, int x1, bool* grey) {
        std::vector<Gdiplus::ARGB> pixels;
        for (int row : tagRows) {
            const float top = 2.2f + 2.0f * float(row);
            for (int y = int(top * kZoom) + 1; y < int((top + 1.6f) * kZoom); ++y)
                for (int x = x0; x < x1; ++x) {
                    Gdiplus::Color c;
                    bitmap.GetPixel(x, y, &c);
                    pixels.push_back(c.GetValue());
                    *grey = *grey || c.GetValue() == 0xFF808080;
                }
        }
        return pixels;
    };

    CValueInst* text = nullptr;
    auto* shrunkGroup = Named<CInstBusGroup>(kGroup, "a,b,c,d", &text);
    FloatMember(shrunkGroup, 4, 1.0f);
    text->stringValue = "a,b";
    shrunkGroup->L2R_TriggerId(shrunkGroup->NextTriggerId(), 0);
    // The reference has the same number of inputs and the same link at input 4, so the two groups
    // can differ only in how the spare tags are drawn.
    auto* namedGroup = Named<CInstBusGroup>(kGroup, "a,b,*n/a,*n/a");
    FloatMember(namedGroup, 4, 1.0f);
    ASSERT_EQ(shrunkGroup->GetInputCount(), namedGroup->GetInputCount());
    bool grey = false;
    const auto shrunkGroupTags = rows(*draw(shrunkGroup), {3, 4}, 12, 50, &grey);
    // Two blank areas would compare equal too. Finding the tag grey proves that the compared area
    // really shows tags.
    EXPECT_TRUE(grey);
    EXPECT_EQ(shrunkGroupTags, rows(*draw(namedGroup), {3, 4}, 12, 50, &grey));

    auto* shrunkEnd = Named<CInstBusEnd>(kEnd, "a,b,c", &text);
    // The link at output 2 keeps outputs 1 and 2 in place after the names shrink to "a".
    Connect(shrunkEnd, 2, bench.Make<CInst>(kFloatSink), 0);
    text->stringValue = "a";
    shrunkEnd->L2R_TriggerId(shrunkEnd->NextTriggerId(), 0);
    auto* namedEnd = Named<CInstBusEnd>(kEnd, "a,*n/a,*n/a");
    ASSERT_EQ(shrunkEnd->GetOutputCount(), namedEnd->GetOutputCount());
    // rows only ever sets the flag, so it is cleared before the second component is checked.
    grey = false;
    const auto shrunkEndTags = rows(*draw(shrunkEnd), {1, 2}, 15, 50, &grey);
    EXPECT_TRUE(grey);
    EXPECT_EQ(shrunkEndTags, rows(*draw(namedEnd), {1, 2}, 15, 50, &grey));
}

// The callback answers whether a text is too wide; here the width is simply the number of
// characters. The three dots count as well: with room for 6, three letters remain, and with room
// for 3 only the dots do.
TEST_F(BusTest, LongTagTextsAreShortenedWithAnEllipsis)
{
    struct Case {
        const char* text;
        int fits; // characters that fit
        const char* shown;
    };
    const Case cases[] = {
        {"abc", 3, "abc"},
        {"abcdefgh", 6, "abc..."},
        {"abcdefgh", 3, "..."},
        {"abcdefgh", 100, "abcdefgh"},
    };
    for (const Case& c : cases) {
        const CString shown =
            ShortenTagText(c.text, [&](const CString& t) { return t.GetLength() > c.fits; });
        EXPECT_EQ(shown, CString(c.shown)) << c.text << " " << c.fits;
    }
}

TEST_F(BusTest, AMonoStreamThroughGroupAndEndRendersTheInputExactly)
{
    MakeEndPoints(2, 2);
    auto* group = Named<CInstBusGroup>(kGroup, "a");
    // The group has no member "missing", so output 1 is a linked stream without a source and has
    // to render as silence, not as leftover memory.
    auto* end = Named<CInstBusEnd>(kEnd, "a,missing");
    Connect(hostIn, 0, group, 1);
    Connect(group, 0, end, 1);
    Connect(end, 0, hostOut, 0);
    Connect(end, 1, hostOut, 1);
    RenderExpectingInputThenSilence();
}

TEST_F(BusTest, ABusMemberCrossesAWirelessLinkExactly)
{
    MakeHostInput();
    CInstWirelessOut* wirelessOut = GroupOverWireless(0);
    EndFromWireless();
    // Relinked only now, because the Wireless In named "B" has to exist before the Wireless Out
    // can find it.
    wirelessOut->Relink();
    // Checked before rendering, so a failed match by name is not mistaken for a fault in the
    // stream path.
    ASSERT_EQ(wirelessOut->GetTargets().size(), 1u);
    Synth().Recompile(true);
    ASSERT_TRUE(hostOut->IsCompiled());
    Render(0, kBlock);
    for (int i = 0; i < kBlock; ++i)
        ASSERT_EQ(out[0][size_t(i)], in[0][size_t(i)]) << i;
}

// Two Wireless Outs share the name "B", each with its own group holding a member "a". The single
// end must add the two members and not let the first one answer, as it does for values of
// duplicate names.
TEST_F(BusTest, TwoBusGroupsIntoOneWirelessInRenderTheSumOfTheirMembers)
{
    MakeHostInput();
    CInstWirelessOut* first = GroupOverWireless(0);
    CInstWirelessOut* second = GroupOverWireless(1);
    EndFromWireless();
    first->Relink();
    second->Relink();
    Synth().Recompile(true);
    ASSERT_TRUE(hostOut->IsCompiled());
    Render(0, kBlock);
    for (int i = 0; i < kBlock; ++i)
        ASSERT_EQ(out[0][size_t(i)], in[0][size_t(i)] + in[1][size_t(i)]) << i;
}

// Host input 0 -> group (groupNames) -> a module's Bus input -> end "a,b" in the module
// -> two module outputs -> host outputs 0 and 1: member "a" exactly, "b" silent.
TEST_P(BusThroughModuleTest, MemberATravelsExactlyAndBWithoutSourceIsSilent)
{
    MakeEndPoints(1, 2);
    auto* group = Named<CInstBusGroup>(kGroup, GetParam());
    Connect(hostIn, 0, group, 1);
    CInstCustom* module = bench.MakeModule();
    // Created through the factory function and added to the module by hand, as the id decides the
    // type of the input that the generic class represents.
    CInst* busIn = CInstAllIn::Create(kBusModuleInput, &Synth(), module, 0, 0);
    module->GetContents().AddComponent(busIn);
    auto* text = bench.Make<CValueInst>(kText, module);
    text->stringValue = "a,b";
    auto* end = bench.Make<CInstBusEnd>(kEnd, module);
    Connect(text, 0, end, 0);
    // The end must know its names before the loop below links its outputs 0 and 1.
    end->L2R_TriggerId(end->NextTriggerId(), 0);
    Connect(busIn, 0, end, 1);
    for (int c = 0; c < 2; ++c) {
        CInst* moduleOut = CInstAllOut::Create(kModuleOutput, &Synth(), module, 20, 4 * c);
        module->GetContents().AddComponent(moduleOut);
        Connect(end, c, moduleOut, 0);
    }
    Connect(group, 0, module, 0);
    // The module's outer connector has to have taken the Bus type, or the member could not be
    // found by name through it.
    ASSERT_EQ(module->GetInputConnector(0)->GetType(), ctBus);
    for (int c = 0; c < 2; ++c)
        Connect(module, c, hostOut, c);
    RenderExpectingInputThenSilence();
}

// The group lacks "b", or holds it without a source.
INSTANTIATE_TEST_SUITE_P(GroupNames, BusThroughModuleTest, ::testing::Values("a", "a,b"));

// Assembler components write the input into a double stream and read it back: once linked
// directly into output 0, once through a bus member into output 1.
TEST_F(BusTest, ADoubleStreamMemberRendersAsWhenLinkedDirectly)
{
    // The writer moves a single-precision stream into a double stream and the reader moves it
    // back, with no arithmetic in between.
    const char* kWrite = "streamin a; streamdoubleout d;\r\nmovaps xmm0,a;\r\nmovaps d,xmm0;\r\n";
    const char* kRead = "streamdoublein x; streamout o;\r\nmovaps xmm0,x;\r\nmovaps o,xmm0;\r\n";
    MakeEndPoints(1, 2);
    // Channel 0 links writer and reader directly and serves as the reference; channel 1 puts a
    // group and an end between them.
    for (int channel : {0, 1}) {
        CInstStreamCode* writer = Assembler(kWrite);
        CInstStreamCode* reader = Assembler(kRead);
        Connect(hostIn, 0, writer, 0);
        if (channel == 1) {
            auto* group = Named<CInstBusGroup>(kGroup, "d");
            auto* end = Named<CInstBusEnd>(kEnd, "d");
            Connect(writer, 1, group, 1);
            Connect(group, 0, end, 1);
            Connect(end, 0, reader, 0);
        } else {
            Connect(writer, 1, reader, 0);
        }
        Connect(reader, 1, hostOut, channel);
    }
    Synth().Recompile(true);
    ASSERT_TRUE(hostOut->IsCompiled());
    Render(0, kBlock);
    // The direct path is compared with the input first, so a failure of only the second check
    // points to the bus and not to the double stream itself.
    EXPECT_EQ(out[0], in[0]);
    EXPECT_EQ(out[1], out[0]);
}

} // namespace
