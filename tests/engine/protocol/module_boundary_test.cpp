// Module inputs and outputs: the port each one serves, the calls they carry across the
// module's edge, how their types are fixed or adopted, how a removed port comes back,
// and their stored forms across file versions.
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/ModuleBoundary.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

namespace {

// Type ids used by these tests alone. SetUp gives each one its ports and its class in the
// catalogue, and the tests then create components by id.
constexpr int kFloatSource = 900; // out: Float
constexpr int kFloatProbe = 901;  // in: Float, out: Float
constexpr int kStreamProbe = 902; // in: Poly, out: Poly
constexpr int kAnswering = 903;   // out: Float

// Answers the requests whose reach differs: a point list, an image matrix, the host
// capability query, a bitmap and a plain value.
class CAnsweringInst : public CInst {
public:
    using CInst::CInst;
    PointArrayRef* R2L_GetPointArray(CallId, int16_t) override { return Points(); }
    cv::Mat* R2L_GetMat(CallId, int16_t) override { return Marker<cv::Mat>(); }
    Gdiplus::Bitmap* R2L_GetBitmap(CallId, int16_t) override { return Marker<Gdiplus::Bitmap>(); }
    bool R2L_GetVstCanDo(CallId, CString, int16_t) override { return true; }
    float R2L_GetFloat(CallId, int16_t) override { return 1.5f; }
    // Never read: only its address travels.
    static PointArrayRef* Points() { return Marker<PointArrayRef>(); }
    // Each instantiation has its own static, so the address differs from one T to the next and a
    // test can tell by comparing pointers that exactly this answer arrived. The object behind it
    // is an int and not a T, so the result must not be dereferenced.
    template <class T> static T* Marker()
    {
        static int marker = 0;
        return reinterpret_cast<T*>(&marker);
    }
};

// Counts the stream announcements and activity questions that reach it.
class CStreamProbe : public CInst {
public:
    using CInst::CInst;
    // Keeps the call id beside the type, so a test can check that an announcement crossed the
    // boundary under the id it started with.
    void R2L_SetInOutType(CallId id, int type, int16_t) override
    {
        announced.push_back({id, type});
    }
    // The constant true differs from the false that an unlinked port gives, so a true answer at
    // the boundary shows that the question got here.
    bool L2R_StreamIsActive(CallId, int16_t) override
    {
        ++activityAsked;
        return true;
    }
    std::vector<std::pair<CallId, int>> announced;
    int activityAsked = 0;
};

class ModuleBoundaryTest : public ::testing::Test {
protected:
    // The types have to be defined and registered before a test creates components from them. The
    // module comes last and starts without ports; each test adds its own through the bench.
    void SetUp() override
    {
        bench.Catalogue().Define(kFloatSource, {}, {ctFloat});
        bench.Catalogue().Register<CValueInst>(kFloatSource);
        bench.Catalogue().Define(kFloatProbe, {ctFloat}, {ctFloat});
        bench.Catalogue().Register<CProbeInst>(kFloatProbe);
        bench.Catalogue().Define(kStreamProbe, {ctPoly}, {ctPoly});
        bench.Catalogue().Register<CStreamProbe>(kStreamProbe);
        bench.Catalogue().Define(kAnswering, {}, {ctFloat});
        bench.Catalogue().Register<CAnsweringInst>(kAnswering);
        module = bench.MakeModule();
    }

    CConnectorIn* InPort(int i) { return module->GetInputConnector(int16_t(i)); }
    CConnectorOut* OutPort(int j) { return module->GetOutputConnector(int16_t(j)); }
    // The side facing the module's contents is the opposite of the component's direction: a module
    // input hands values inwards through its output connector, a module output collects them
    // through its input connector. The outer side is a connector of the module itself, reached
    // through InPort and OutPort.
    int InnerType(CInstAllIn* in) { return in->GetOutputConnector(0)->GetType(); }
    int InnerType(CInstAllOut* out) { return out->GetInputConnector(0)->GetType(); }

    ScopedEngineSettings settings;
    ModuleBench bench;
    CInstCustom* module = nullptr;
};

TEST_F(ModuleBoundaryTest, TypedIdsFixTheirTypeAndAddAPortAtTheNextIndex)
{
    // A fresh module for each id keeps the expected index the same: two generic inputs take 0 and
    // 1, so the typed one lands at 2.
    for (const TypedBoundaryId& typed : kTypedModuleInputs) {
        CInstCustom* m = bench.MakeModule();
        bench.In(m);
        bench.In(m);
        CInstAllIn* in = bench.In(m, typed.typeId);
        SCOPED_TRACE(typed.typeId);
        EXPECT_EQ(in->GetInIndex(), 2);
        EXPECT_EQ(in->GetFlags(), kBoundaryFixed);
        EXPECT_EQ(in->GetCreationId(), typed.typeId);
        // The typed id is kept only as the creation id. The component reports the generic input
        // type 138, so code that has to tell the variants apart needs GetCreationId.
        EXPECT_EQ(in->GetTypeId(), 138);
        CConnectorIn* port = m->GetInputConnector(2);
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(port->GetType(), typed.connectorType);
        // The outer connector belongs to the module, while the component is found through the same
        // index with GetModuleInput. Both lookups have to agree on that index.
        EXPECT_EQ(port->GetOwner(), m);
        EXPECT_EQ(m->GetModuleInput(2), in);
    }
    for (const TypedBoundaryId& typed : kTypedModuleOutputs) {
        CInstCustom* m = bench.MakeModule();
        CInstAllOut* out = bench.Out(m, typed.typeId);
        SCOPED_TRACE(typed.typeId);
        EXPECT_EQ(out->GetOutIndex(), 0);
        EXPECT_EQ(out->GetFlags(), kBoundaryFixed);
        EXPECT_EQ(m->GetModuleOutput(0), out);
        EXPECT_EQ(m->GetOutputCount(), 1);
    }
}

TEST_F(ModuleBoundaryTest, ANewPortSitsBelowThoseBeforeItUntilTheModuleArrangesIt)
{
    // Created straight through the create operation, as the contents reader does.
    CInstAllIn::Create(138, &bench.Synth(), module, 0, 0);
    CInstAllIn::Create(138, &bench.Synth(), module, 0, 0);
    auto* mono = static_cast<CInstAllIn*>(CInstAllIn::Create(75, &bench.Synth(), module, 0, 0));
    auto* out = static_cast<CInstAllOut*>(CInstAllOut::Create(139, &bench.Synth(), module, 0, 0));
    // The index follows the order of creation and is set by Create itself, before the component is
    // part of the contents.
    EXPECT_EQ(mono->GetInIndex(), 2);
    EXPECT_EQ(InPort(2)->GetType(), ctMono);
    EXPECT_EQ(InPort(2)->GetXOffset(), -1);
    // Both heights here fit 2 + 2 * index: the third input, index 2, sits at 6 and the first
    // output, index 0, at 2.
    EXPECT_EQ(InPort(2)->GetYOffset(), 6);
    EXPECT_EQ(OutPort(0)->GetXOffset(), 5);
    EXPECT_EQ(OutPort(0)->GetYOffset(), 2);
    // Adding them to the contents is the caller's task.
    for (int i = 0; i < 3; ++i)
        module->GetContents().AddComponent(module->GetModuleInput(i));
    module->GetContents().AddComponent(out);
}

TEST_F(ModuleBoundaryTest, ValuesAndTriggersCrossTheModuleBothWays)
{
    auto* outside = bench.Create<CValueInst>(kFloatSource);
    outside->floatValue = 2.5f;
    CInstAllIn* in = bench.In(module);
    auto* inside = bench.Create<CProbeInst>(kFloatProbe, module);
    // Two links make up the path. The outer one ends at the module's port 0, the inner one starts
    // at the input component, and a pull from inside runs back over both to the outside source.
    Connect(outside, 0, module, 0);
    Connect(in, 0, inside, 0);
    EXPECT_FLOAT_EQ(PullFloat(inside), 2.5f);
    // Linking and pulling may already have left triggers behind, so only the growth from here on
    // is checked.
    const size_t seen = inside->triggers.size();
    const CallId id = Trigger(outside);
    ASSERT_EQ(inside->triggers.size(), seen + 1);
    // The trigger arrives inside under the id it was sent with. A new id at the boundary would
    // defeat the checks that act once per call id.
    EXPECT_EQ(inside->triggers.back().id, id);

    auto* innerSource = bench.Create<CValueInst>(kFloatSource, module);
    innerSource->floatValue = 4.0f;
    CInstAllOut* out = bench.Out(module);
    auto* consumer = bench.Create<CProbeInst>(kFloatProbe);
    // The mirrored path: the producer inside links to the output component, and the consumer
    // outside links to the module's own output port.
    Connect(innerSource, 0, out, 0);
    Connect(module, 0, consumer, 0);
    EXPECT_FLOAT_EQ(PullFloat(consumer), 4.0f);
    const size_t before = consumer->triggers.size();
    Trigger(innerSource);
    EXPECT_EQ(consumer->triggers.size(), before + 1);
    // The output was created generic; its outer port became Float through the link to the Float
    // source inside.
    EXPECT_EQ(OutPort(0)->GetType(), ctFloat);
}

// Values, bitmaps and the host capability query cross the module both ways, a point list
// and an image matrix cross no port at all.
TEST_F(ModuleBoundaryTest, EachRequestTravelsAsFarAsItsReach)
{
    // One producer inside feeds a consumer outside, and one outside feeds a consumer inside, so
    // the loop below can put the same requests to both directions.
    auto* insideProducer = bench.Create<CAnsweringInst>(kAnswering, module);
    auto* outsideConsumer = bench.Create<CProbeInst>(kFloatProbe);
    Connect(insideProducer, 0, bench.Out(module), 0);
    Connect(module, 0, outsideConsumer, 0);

    auto* outsideProducer = bench.Create<CAnsweringInst>(kAnswering);
    auto* insideConsumer = bench.Create<CProbeInst>(kFloatProbe, module);
    Connect(bench.In(module), 0, insideConsumer, 0);
    Connect(outsideProducer, 0, module, 0);

    struct Case {
        const char* path;
        CInst* consumer;
        bool vstCanDo;
        // Stands for the image matrix as well as the point list, as both are expected to stop at
        // the boundary.
        bool points;
    };
    for (const Case& c : {Case{"out through an output port", outsideConsumer, true, false},
                          Case{"in through a module input", insideConsumer, true, false}}) {
        SCOPED_TRACE(c.path);
        CConnectorIn* input = c.consumer->GetInputConnector(0);
        // Each request gets a fresh call id, so that none can be taken for a repeat of the one
        // before.
        EXPECT_FLOAT_EQ(input->R2L_GetFloat(module->NextTriggerId()), 1.5f);
        EXPECT_EQ(input->R2L_GetVstCanDo(module->NextTriggerId(), "sendVstEvents"), c.vstCanDo);
        // The producer never answers null to this request, so a null here means that the request
        // was stopped on the way.
        EXPECT_EQ(input->R2L_GetPointArray(module->NextTriggerId()) != nullptr, c.points);
        EXPECT_EQ(input->R2L_GetMat(module->NextTriggerId()) != nullptr, c.points);
        // Comparing addresses shows that the producer's own pointer came through, not a copy or a
        // replacement.
        EXPECT_EQ(input->R2L_GetBitmap(module->NextTriggerId()), CAnsweringInst::Marker<Gdiplus::Bitmap>());
    }
    // Next to each other, without a module between them, the point list arrives.
    auto* neighbour = bench.Create<CProbeInst>(kFloatProbe);
    // The same producer now also feeds a direct neighbour. It answers both requests there, which
    // shows that the nulls above come from the boundary and not from the producer.
    Connect(outsideProducer, 0, neighbour, 0);
    EXPECT_EQ(neighbour->GetInputConnector(0)->R2L_GetPointArray(module->NextTriggerId()),
              CAnsweringInst::Points());
    EXPECT_EQ(neighbour->GetInputConnector(0)->R2L_GetMat(module->NextTriggerId()),
              CAnsweringInst::Marker<cv::Mat>());
}

TEST_F(ModuleBoundaryTest, AnIndexWithoutPortOrComponentAnswersNeutrally)
{
    bench.In(module);
    // Three ways to find nothing: port 0 exists but has no link, index 5 lies past the last port,
    // and -1 lies before the first. Each gives the neutral value of the requested type.
    EXPECT_FLOAT_EQ(module->R2L_GetFloat(module->NextTriggerId(), 0), 0.0f);
    EXPECT_FLOAT_EQ(module->R2L_GetFloat(module->NextTriggerId(), 5), 0.0f);
    EXPECT_EQ(module->R2L_GetString(module->NextTriggerId(), -1), CString());
    // A trigger has no answer to compare; the check is that the call returns although output 3
    // does not exist.
    module->L2R_TriggerId(module->NextTriggerId(), 3);
    EXPECT_FALSE(module->L2R_StreamIsActive(module->NextTriggerId(), 1));
}

TEST_F(ModuleBoundaryTest, AnUnsetIndexShowsWhichOperationFoundIt)
{
    // Has to exist before the first call, so that the boxes are collected as text instead of being
    // shown.
    MessageBoxCapture boxes;
    // Without a module there is no port to take an index from, so both components keep the index
    // -1.
    CInstAllIn unplacedIn(138, nullptr, nullptr, 0, 0);
    CInstAllOut unplacedOut(139, nullptr, nullptr, 0, 0);
    EXPECT_FLOAT_EQ(unplacedIn.R2L_GetFloat(1, 0), 0.0f);
    EXPECT_FALSE(unplacedIn.R2L_GetVstCanDo(6, "sendVstEvents", 0));
    unplacedOut.L2R_TriggerId(2, 0);
    // This request and the type announcement below also meet the unset index but add no text to
    // the expected list: they stay silent, and a message added to either would fail the
    // comparison.
    EXPECT_EQ(unplacedIn.R2L_GetModuleGui(3, 0), nullptr);
    unplacedOut.R2L_SetInOutType(4, ctPoly, 0);
    EXPECT_FALSE(unplacedOut.L2R_StreamIsActive(5, 0));
    // The texts are compared in call order, and each one names the class and the operation that
    // found the index unset.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"CInstAllIn::R2L_GetFloat> m_inIndex==-1",
                                                       "CInstAllIn::R2L_GetVstCanDo> m_inIndex==-1",
                                                       "CInstAllOut::L2R_TriggerId> m_outIndex==-1",
                                                       "CInstAllOut::L2R_StreamIsActive> m_outIndex==-1"}));
}

TEST_F(ModuleBoundaryTest, AGenericInputAdoptsTheInsideTypeAndLetsGoWithTheLastLink)
{
    CInstAllIn* in = bench.In(module);
    auto* inside = bench.Create<CProbeInst>(kFloatProbe, module);
    // The inside consumer decides the type: its Float input turns the generic inner connector and
    // the module's outer port to Float together.
    CLink* link = Connect(in, 0, inside, 0);
    EXPECT_EQ(InnerType(in), ctFloat);
    EXPECT_EQ(InPort(0)->GetType(), ctFloat);
    // This was the only link on either side, so both connectors fall back to ctTemplate.
    Disconnect(link);
    EXPECT_EQ(InnerType(in), ctTemplate);
    EXPECT_EQ(InPort(0)->GetType(), ctTemplate);
    // Adopting a type does not set the fixed flag; that is what allows the input to become generic
    // again.
    EXPECT_EQ(in->GetFlags(), 0);

    // With a link outside left, the adopted type stays.
    auto* outside = bench.Create<CValueInst>(kFloatSource);
    // The outside link is made first and stays in place. When the inside link goes, the port still
    // has one link that relies on Float, so neither side may fall back.
    Connect(outside, 0, module, 0);
    link = Connect(in, 0, inside, 0);
    Disconnect(link);
    EXPECT_EQ(InnerType(in), ctFloat);
    EXPECT_EQ(InPort(0)->GetType(), ctFloat);
}

TEST_F(ModuleBoundaryTest, AGenericOutputAdoptsTheInsideProducerAndLetsGoWithTheLastLink)
{
    CInstAllOut* out = bench.Out(module);
    auto* inside = bench.Create<CValueInst>(kFloatSource, module);
    // For an output the type comes from the producer inside, and it has to reach the module's
    // outer port as well.
    CLink* link = Connect(inside, 0, out, 0);
    EXPECT_EQ(InnerType(out), ctFloat);
    EXPECT_EQ(OutPort(0)->GetType(), ctFloat);
    Disconnect(link);
    EXPECT_EQ(InnerType(out), ctTemplate);
    EXPECT_EQ(OutPort(0)->GetType(), ctTemplate);
}

struct StreamKindCase {
    int generic;   // the input's own generic stream type
    int announced; // what a consumer inside names
    int taken;     // what the input and its port take
};

TEST_F(ModuleBoundaryTest, AStreamInputMapsAnAnnouncedTypeToItsOwnKind)
{
    // A boolean or double input keeps its kind and takes only the shape of the announced type:
    // Poly becomes PolyBoolean or PolyDouble. A type already of that kind is taken as it is. Where
    // nothing fits, such as Float, or Mono4 for a double input, the generic type stays. A plain
    // ctStream input takes Mono4 unchanged.
    const StreamKindCase cases[] = {
        {ctStreamBoolean, ctPoly, ctPolyBoolean}, {ctStreamBoolean, ctMono, ctMonoBoolean},
        {ctStreamBoolean, ctPolyBoolean, ctPolyBoolean}, {ctStreamBoolean, ctFloat, ctStreamBoolean},
        {ctStreamDouble, ctMono4, ctStreamDouble}, {ctStreamDouble, ctPoly, ctPolyDouble},
        {ctStreamDouble, ctMonoDouble, ctMonoDouble}, {ctStream, ctMono4, ctMono4},
    };
    for (const StreamKindCase& c : cases) {
        // Joins both type codes into one number that identifies the row in a failure message.
        SCOPED_TRACE(c.generic * 100 + c.announced);
        CInstCustom* m = bench.MakeModule();
        auto* producer = bench.Create<CStreamProbe>(kStreamProbe);
        CInstAllIn* in = bench.In(m);
        Link(producer, 0, m, 0);
        in->SetOutputType(0, c.generic);
        // Linking and setting the type may have announced something already. Clearing here makes
        // the count of exactly one below refer to the call under test.
        producer->announced.clear();
        const CallId id = m->NextTriggerId();
        in->R2L_SetInOutType(id, c.announced, 0);
        EXPECT_EQ(InnerType(in), c.taken);
        EXPECT_EQ(m->GetInputConnector(0)->GetType(), c.taken);
        ASSERT_EQ(producer->announced.size(), 1u);
        // The producer outside hears the type the input took, not the one announced inside: for a
        // boolean input told Poly, it hears PolyBoolean, under the same call id.
        EXPECT_EQ(producer->announced[0], std::make_pair(id, c.taken));
    }
}

TEST_F(ModuleBoundaryTest, AFixedPlainInputIgnoresAnnouncedStreamTypes)
{
    // Id 3 creates an input fixed to Float, which has no stream kind to map the announcement to.
    CInstAllIn* in = bench.In(module, 3);
    in->R2L_SetInOutType(module->NextTriggerId(), ctPoly, 0);
    EXPECT_EQ(InnerType(in), ctFloat);
}

TEST_F(ModuleBoundaryTest, TypeAnnouncementsPassEachInputOncePerCallIdEvenAroundALoop)
{
    // The module's output feeds its own input outside; inside, the input feeds the output.
    CInstAllIn* in = bench.In(module);
    CInstAllOut* out = bench.Out(module);
    Link(in, 0, out, 0);
    Link(module, 0, module, 0);
    auto* producer = bench.Create<CStreamProbe>(kStreamProbe);
    // Port 0 now has two links, one from the module's own output and one from this producer, so an
    // announcement leaving the input takes both ways.
    Link(producer, 0, module, 0);
    in->SetOutputType(0, ctStream);
    out->SetInputType(0, ctStream);
    producer->announced.clear();
    const CallId id = module->NextTriggerId();
    // The announcement runs out through the port, over the outer link to the module's output,
    // through the output component and back to this input. There the id is already known, and the
    // round ends; without that check it would never stop.
    in->R2L_SetInOutType(id, ctPoly, 0);
    // A second announcement under the same id is dropped even though its type differs, so Poly
    // stays and the producer hears one announcement in all.
    in->R2L_SetInOutType(id, ctMono, 0);
    EXPECT_EQ(InnerType(in), ctPoly);
    EXPECT_EQ(InnerType(out), ctPoly);
    EXPECT_EQ(producer->announced.size(), 1u);
}

TEST_F(ModuleBoundaryTest, AStreamOutputAsksWhetherItIsActiveOncePerCallId)
{
    CInstAllOut* out = bench.Out(module);
    auto* consumer = bench.Create<CStreamProbe>(kStreamProbe);
    Link(module, 0, consumer, 0);
    const CallId id = module->NextTriggerId();
    EXPECT_TRUE(out->L2R_StreamIsActive(id, 0));
    // The repeated question gets the same answer without another call to the consumer, whose count
    // stays at 1. A new call id asks again.
    EXPECT_TRUE(out->L2R_StreamIsActive(id, 0));
    EXPECT_EQ(consumer->activityAsked, 1);
    out->L2R_StreamIsActive(module->NextTriggerId(), 0);
    EXPECT_EQ(consumer->activityAsked, 2);
}

TEST_F(ModuleBoundaryTest, ARemovedPortComesBackAtItsIndexWithItsLinks)
{
    std::vector<CInstAllIn*> ins;
    std::vector<CValueInst*> sources;
    for (int i = 0; i < 3; ++i) {
        ins.push_back(bench.In(module, 138, 0, int16_t(10 * i)));
        sources.push_back(bench.Create<CValueInst>(kFloatSource));
        // The sources hold 1, 2 and 3, so the value pulled inside tells which of them is
        // connected.
        sources.back()->floatValue = float(i + 1);
        Connect(sources.back(), 0, module, i);
    }
    auto* inside = bench.Create<CProbeInst>(kFloatProbe, module);
    Connect(ins[0], 0, inside, 0);
    ASSERT_FLOAT_EQ(PullFloat(inside), 1.0f);
    // Remembered to show later that the same connector object returns, not a new one at the same
    // index.
    CConnectorIn* firstPort = InPort(0);

    ModuleContents& contents = module->GetContents();
    // Removal takes the port out of the module, moves the later ports down by one, unhooks the
    // outer link and parks the connector with the removed component.
    contents.RemoveComponent(ins[0]);
    EXPECT_EQ(module->GetInputCount(), 2);
    EXPECT_EQ(ins[1]->GetInIndex(), 0);
    EXPECT_EQ(ins[0]->GetRemovedConnector(), firstPort);
    EXPECT_EQ(sources[0]->GetOutputConnector(0)->GetLinkCount(), 0);
    // With its port gone the component has nowhere to ask, so the inside consumer reads 0.
    EXPECT_FLOAT_EQ(PullFloat(inside), 0.0f);

    // Insertion has to use the remembered index: placed at the end, the port would come back as 2,
    // and the links of the others would belong to different inputs.
    contents.InsertComponent(ins[0]);
    EXPECT_EQ(module->GetInputCount(), 3);
    EXPECT_EQ(InPort(0), firstPort);
    EXPECT_EQ(ins[0]->GetInIndex(), 0);
    EXPECT_EQ(ins[1]->GetInIndex(), 1);
    // The connector is handed back to the module, and the component lets go of it, so that only
    // one of them holds it.
    EXPECT_EQ(ins[0]->GetRemovedConnector(), nullptr);
    ASSERT_EQ(firstPort->GetLinkCount(), 1);
    EXPECT_EQ(firstPort->GetLink(0)->GetStart(), sources[0]->GetOutputConnector(0));
    EXPECT_FLOAT_EQ(PullFloat(inside), 1.0f);
}

TEST_F(ModuleBoundaryTest, ARemovedOutputComesBackAtItsIndexWithItsLinks)
{
    CInstAllOut* first = bench.Out(module, 139, 0, 0);
    CInstAllOut* second = bench.Out(module, 139, 0, 10);
    auto* consumer = bench.Create<CProbeInst>(kFloatProbe);
    Connect(module, 0, consumer, 0);
    CConnectorOut* firstPort = OutPort(0);
    // The same round for outputs: the second output moves from index 1 to 0 while the first is
    // away and back to 1 when it returns.
    module->GetContents().RemoveComponent(first);
    EXPECT_EQ(second->GetOutIndex(), 0);
    EXPECT_EQ(consumer->GetInputConnector(0)->GetLinkCount(), 0);
    module->GetContents().InsertComponent(first);
    EXPECT_EQ(OutPort(0), firstPort);
    EXPECT_EQ(consumer->GetInputConnector(0)->GetLinkCount(), 1);
    EXPECT_EQ(second->GetOutIndex(), 1);
}

TEST_F(ModuleBoundaryTest, AClonedInputIsGenericAgainUnlessItWasFixed)
{
    CInstAllIn* adopted = bench.In(module);
    Connect(adopted, 0, bench.Create<CProbeInst>(kFloatProbe, module), 0);
    ASSERT_EQ(InnerType(adopted), ctFloat);
    CInstAllIn* stream = bench.In(module);
    stream->SetOutputType(0, ctStream);
    // Turns the generic stream into Poly, so the clone below has a choice between the adopted type
    // and the stream's own generic type.
    stream->R2L_SetInOutType(module->NextTriggerId(), ctPoly, 0);
    ASSERT_EQ(InnerType(stream), ctPoly);
    CInstAllIn* fixed = bench.In(module, 3);

    CInstCustom* target = bench.MakeModule();
    // A clone starts without links, so an adopted type has nothing to rest on. The plain input
    // returns to ctTemplate and the stream input to ctStream, while the fixed one keeps Float and
    // its flag.
    EXPECT_EQ(InnerType(static_cast<CInstAllIn*>(adopted->Clone(target))), ctTemplate);
    EXPECT_EQ(InnerType(static_cast<CInstAllIn*>(stream->Clone(target))), ctStream);
    auto* fixedCopy = static_cast<CInstAllIn*>(fixed->Clone(target));
    EXPECT_EQ(InnerType(fixedCopy), ctFloat);
    EXPECT_EQ(fixedCopy->GetFlags(), kBoundaryFixed);
    // Cloning into a module also adds a port for each clone.
    EXPECT_EQ(target->GetInputCount(), 3);
}

// ---- Stored forms ---------------------------------------------------------------------

std::vector<BYTE> Record(int16_t version, const CString& name,
                         const std::function<void(CArchive&)>& rest)
{
    // Builds the part that all stored components share: two numbers, one byte each before version
    // 121 and 16 bits each from then on, then the name. What follows is written by rest. The type
    // id is not included, as loading a component starts after it.
    return ArchiveBytes([&](CArchive& ar) {
        if (version < 121)
            ar << BYTE(3) << BYTE(4);
        else
            ar << SHORT(3) << SHORT(4);
        ar << name;
        rest(ar);
    });
}

TEST_F(ModuleBoundaryTest, TheStoredFormRoundTrips)
{
    CInstAllIn* in = bench.In(module);
    // Setting a stream type by hand fixes the input and marks its boolean kind; these are the two
    // flags expected after loading.
    in->SetOutputType(0, ctStreamBoolean);
    in->SetLabel("Gate");
    CInstAllIn* copy = bench.In(module);
    std::vector<BYTE> bytes = SaveToBytes(*in);
    bytes.erase(bytes.begin(), bytes.begin() + 2); // the type id, read by the contents
    LoadFromBytes(*copy, bytes, 157);
    EXPECT_EQ(InnerType(copy), ctStreamBoolean);
    EXPECT_EQ(copy->GetFlags(), kBoundaryFixed | kBoundaryBooleanStream);
    EXPECT_EQ(copy->GetLabel(), CString("Gate"));
}

TEST_F(ModuleBoundaryTest, OldStoredFormsLoad)
{
    // Version 100, generic input: one-byte type code (26, a removed type read as Poly),
    // flags and label; the label and the name change places.
    CInstAllIn* in = bench.In(module);
    LoadFromBytes(*in, Record(100, "Pitch", [](CArchive& ar) { ar << BYTE(26) << BYTE(1) << CString("In 1"); }),
                  100);
    EXPECT_EQ(InnerType(in), ctPoly);
    EXPECT_EQ(in->GetFlags(), kBoundaryFixed);
    EXPECT_EQ(in->GetName(), CString("In 1"));
    EXPECT_EQ(in->GetLabel(), CString("Pitch"));

    // Version 40: flags other than 0 read as fixed. Version 8: no label yet.
    CInstAllIn* early = bench.In(module);
    LoadFromBytes(*early, Record(40, "", [](CArchive& ar) { ar << BYTE(ctFloat) << BYTE(6) << CString(); }),
                  40);
    EXPECT_EQ(early->GetFlags(), kBoundaryFixed);
    EXPECT_EQ(InnerType(early), ctFloat);
    // The record ends after the flags. Reading a label for this version would run past the end of
    // the bytes.
    LoadFromBytes(*early, Record(8, "", [](CArchive& ar) { ar << BYTE(ctFloat) << BYTE(6); }), 8);
    EXPECT_EQ(early->GetFlags(), kBoundaryFixed);
    EXPECT_EQ(InnerType(early), ctFloat);

    // Version 120, typed input 75: nothing after the common record.
    CInstAllIn* typed = bench.In(module, 75);
    // The type can come only from the id 75 the input was created with, as the record holds none.
    LoadFromBytes(*typed, Record(120, "Mono", [](CArchive&) {}), 120);
    EXPECT_EQ(InnerType(typed), ctMono);

    // Version 140, generic output: int32 type code, flags; the label follows "{$ss$}" in
    // the name.
    CInstAllOut* out = bench.Out(module);
    // Type code 10 loads as ctFloatArray. The name is split at the marker, so "Level" stays the
    // name and "Gain" becomes the label.
    LoadFromBytes(*out, Record(140, "Level{$ss$}Gain", [](CArchive& ar) { ar << INT(10) << BYTE(0); }), 140);
    EXPECT_EQ(out->GetName(), CString("Level"));
    EXPECT_EQ(out->GetLabel(), CString("Gain"));
    EXPECT_EQ(InnerType(out), ctFloatArray);
}

} // namespace
