// The stream component base: where the offset walk puts slots, how often each walk
// visits a component, the order of the emitted code, type adoption and the error mark.
#include "codegen/asm/text/AsmDisassembler.h"
#include "codegen/asm/image/CVar.h"
#include "codegen/asm/text/SnippetCache.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/sound/CodeBuffer.h"
#include "stream/base/CInstStreamBase.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A stream component with a code text of the test's choosing; counts its per-lane
// initialisations.
class CTestStream : public CInstStreamBase {
public:
    using CInstStreamBase::CInstStreamBase;

    // The first text compiled under a key wins. While that key is cached, later calls take the
    // cached code and ignore their text argument, so two different texts need two different keys.
    void UseText(const char* key, const char* text)
    {
        if (!UseCachedCode(key))
            CompileAndCacheCode(key, text);
    }
    // Counts calls instead of writing data. One R2L_InitData walk is expected to bring four of
    // them per component, one a lane, so a second visit would show up as 8.
    void InitLane(CallId, CSoundProcess*, int, int16_t) override { ++laneInits; }
    // Reads the slot from this component's own image, so the result means something only after
    // R2L_AllocateOffsets. A name the text doesn't declare gives -1, which can't be mistaken for
    // offset 0 of an unlinked input. The component must have a code image.
    int VariableOffset(const char* name) const
    {
        CVar* var = GetCodeImage()->FindVariable(name);
        return var ? var->GetDataOffset() : -1;
    }

    int laneInits = 0;
};

// The connector shapes noted here are set by the Define calls in the fixture's constructor, so
// change both together. The value 900 also appears as plain text in the message expected by the
// out-of-range output test.
enum : int {
    kSource = 900,      // one Stream output
    kDoubleSource = 901, // one StreamDouble output
    kFilter = 902,      // one Stream input, one Stream output
    kMixer = 903,       // two Stream inputs, one Stream output
    kGeneric = 904,     // Stream and StreamDouble inputs, Stream and Float outputs
    kDoubleFilter = 905, // one StreamDouble input, one Stream output
};

class StreamBaseTest : public ::testing::Test {
protected:
    StreamBaseTest()
    {
        // The types are defined before any test body runs, because Make creates components by
        // these ids. Inputs come first, outputs second.
        TestCatalogue& c = bench.Catalogue();
        c.Define(kSource, {}, {ctStream});
        c.Define(kDoubleSource, {}, {ctStreamDouble});
        c.Define(kFilter, {ctStream}, {ctStream});
        c.Define(kMixer, {ctStream, ctStream}, {ctStream});
        c.Define(kGeneric, {ctStream, ctStreamDouble}, {ctStream, ctFloat});
        c.Define(kDoubleFilter, {ctStreamDouble}, {ctStream});
    }

    // Without a key the component gets no code text, which is enough for tests of connector types,
    // error marks and links.
    CTestStream* Make(int type, const char* key = nullptr, const char* text = nullptr,
                      CInstCustom* module = nullptr)
    {
        CTestStream* component = bench.Make<CTestStream>(type, module);
        if (key)
            component->UseText(key, text);
        return component;
    }

    // The mnemonics of compiled code, one an instruction.
    static std::vector<std::string> Mnemonics(const std::vector<BYTE>& code, int length)
    {
        std::istringstream lines(DisassembleCode(code.data(), length, 0, 400).GetString());
        std::vector<std::string> result;
        for (std::string line; std::getline(lines, line);) {
            // Cuts at the first space, semicolon or tab, so operands and a trailing semicolon drop
            // off and "fld1;" becomes "fld1".
            std::string first = line.substr(0, line.find_first_of(" ;\t"));
            // Blank lines and comment lines are not instructions. Searching backwards from
            // position 0 can only match a "//" at the very start of the line.
            if (!first.empty() && first.rfind("//", 0) != 0)
                result.push_back(first);
        }
        return result;
    }

    // The code of one complete walk per section, in the order given.
    std::vector<std::string> Compile(CInst* root, std::initializer_list<int> sections)
    {
        std::vector<BYTE> bytes(4096);
        CodeBuffer buffer{bytes.data(), int(bytes.size())};
        int length = 0;
        // Each section needs a fresh call id, since components already visited under an id would
        // skip the next walk. The length carries over, so each section's code lands behind the
        // previous one.
        for (int section : sections)
            root->R2L_Compile(root->NextTriggerId(), nullptr, section, &buffer, &length, 0);
        EXPECT_FALSE(buffer.overflow);
        return Mnemonics(bytes, length);
    }

    // Declared ahead of the bench so that the settings are in place before it is built and outlive
    // it on destruction.
    ScopedEngineSettings settings;
    EngineBench bench;
};

using Strings = std::vector<std::string>;

TEST_F(StreamBaseTest, OutputsThenUpstreamThenOwnVariablesTakeSlots)
{
    CTestStream* source = Make(kDoubleSource, "StreamBaseTest:src", "streamdoubleout out0; float a;");
    CTestStream* filter = Make(kDoubleFilter, "StreamBaseTest:flt", "streamin in0; streamout out0; float b[8];");
    // The key was cached by the line above, so the text given here goes unused and the component
    // gets the same variables as the filter.
    CTestStream* unlinked = Make(kDoubleFilter, "StreamBaseTest:flt", "");
    Link(source, 0, filter, 0);

    int next = CSoundProcess::kEngineAreaSize;
    CallId id = filter->NextTriggerId();
    // Trace: the filter's output takes 12528 to 12544, the source's double output runs to 12576,
    // its variable a to 12592, and then b takes 128 bytes up to 12720. The filter's in0 gets no
    // slot of its own but the address of the source's output.
    filter->R2L_AllocateOffsets(id, &next, 0);
    EXPECT_EQ(filter->GetOutputOffsets(), std::vector<int>{12528});
    EXPECT_EQ(source->GetOutputOffsets(), std::vector<int>{12544}); // a double stream: 32 bytes
    EXPECT_EQ(source->VariableOffset("a"), 12576);
    EXPECT_EQ(filter->VariableOffset("b"), 12592);
    EXPECT_EQ(filter->VariableOffset("in0"), 12544);
    EXPECT_EQ(next, 12592 + 8 * 16); // an array takes four lanes an element

    // An unlinked input reads offset 0; each clone of one cached text has slots of its own.
    next = 20000;
    // The id has been used by the filter's walk but not on this component, so it still allocates:
    // visits are remembered per component. Output at 20000, b at 20016, end at 20144.
    unlinked->R2L_AllocateOffsets(id, &next, 0);
    EXPECT_EQ(unlinked->VariableOffset("in0"), 0);
    EXPECT_EQ(unlinked->VariableOffset("b"), 20016);
    EXPECT_EQ(next, 20016 + 8 * 16);
    EXPECT_EQ(filter->VariableOffset("b"), 12592);
    EXPECT_NE(unlinked->GetCodeImage(), filter->GetCodeImage());
    EXPECT_NE(FindCachedCodeImage("StreamBaseTest:flt"), nullptr);

    // The same call id again changes nothing.
    int again = 30000;
    filter->R2L_AllocateOffsets(id, &again, 0);
    EXPECT_EQ(again, 30000);
    EXPECT_EQ(filter->GetOutputOffsets(), std::vector<int>{12528});
}

TEST_F(StreamBaseTest, EveryWalkVisitsADiamondsSourceOncePerCallId)
{
    CTestStream* source = Make(kSource, "StreamBaseTest:dsrc", "streamout out0; stage1; cdq; stage2; rdtsc;");
    CTestStream* mixer = Make(kMixer, "StreamBaseTest:dmix", "streamin in0, in1; streamout out0; stage1; fld1; stage2; fldz;");
    Link(source, 0, mixer, 0);
    Link(source, 0, mixer, 1);

    int next = CSoundProcess::kEngineAreaSize;
    mixer->R2L_AllocateOffsets(mixer->NextTriggerId(), &next, 0);
    // One slot for the mixer's output and one for the source's, ending at 12560. A second visit
    // through the other link would add 16 more.
    EXPECT_EQ(next, 12528 + 16 + 16);
    EXPECT_EQ(mixer->VariableOffset("in0"), source->GetOutputOffsets()[0]);
    EXPECT_EQ(mixer->VariableOffset("in1"), source->GetOutputOffsets()[0]);

    // Process code: stage 1 of every component, then stage 2, upstream first, once each.
    EXPECT_EQ(Compile(mixer, {2, 1, 3}), (Strings{"cdq", "fld1", "rdtsc", "fldz"}));

    // Built after the allocation walk because next must already hold the end of the last slot.
    CSoundProcess process(&bench.Synth(), next);
    CallId id = mixer->NextTriggerId();
    mixer->R2L_InitData(id, &process, 0);
    // The repeat under the same id must do nothing, so the counts stay at 4. The source also stays
    // at 4 although two links lead to it.
    mixer->R2L_InitData(id, &process, 0);
    EXPECT_EQ(source->laneInits, 4);
    EXPECT_EQ(mixer->laneInits, 4);
    // The walk started at the mixer, so this shows that the process is handed on upstream.
    EXPECT_EQ(source->GetSoundProcess(), &process);
}

TEST_F(StreamBaseTest, ACodeBufferThatIsFullTakesNothingAndSaysSo)
{
    CTestStream* source = Make(kSource, "StreamBaseTest:full", "streamout out0; cdq; rdtsc; fld1;");
    BYTE bytes[4] = {0xCC, 0xCC, 0xCC, 0xCC};
    // The buffer admits 2 bytes while the code needs 5: cdq is one byte, rdtsc and fld1 two each.
    // Since cdq alone would fit, the untouched first byte shows that the code is refused whole and
    // not copied in part.
    CodeBuffer buffer{bytes, 2};
    int length = 0;
    source->R2L_Compile(source->NextTriggerId(), nullptr, 1, &buffer, &length, 0);
    EXPECT_TRUE(buffer.overflow);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(bytes[0], 0xCC);
}

TEST_F(StreamBaseTest, AComponentWithoutEngineHasNoCodeButForwardsTheWalk)
{
    CTestStream loose(kFilter, nullptr, nullptr, 0, 0);
    loose.UseText("StreamBaseTest:loose", "streamin in0; streamout out0;");
    EXPECT_EQ(loose.GetCodeImage(), nullptr);
    int next = 100;
    // The output still gets its 16 bytes although there is no image, so output slots don't depend
    // on compiled code.
    loose.R2L_AllocateOffsets(1, &next, 0);
    EXPECT_EQ(loose.GetOutputOffsets(), std::vector<int>{100});
    EXPECT_EQ(next, 116);
}

TEST_F(StreamBaseTest, SlotSizesOfConnectorTypes)
{
    // Four lanes of 8 bytes give 32, four of 4 bytes give 16. Size 0 marks types that take no
    // slot.
    const struct {
        int type;
        int size;
    } cases[] = {{ctStreamDouble, 32}, {ctPolyDouble, 32}, {ctMonoDouble, 32}, {ctMono4Double, 32},
                 {ctStream, 16},       {ctPoly, 16},       {ctMono, 16},       {ctMono4, 16},
                 {ctPolyBoolean, 16},  {ctMonoBoolean, 16}, {ctMonoInt, 16},   {ctStreamBoolean, 16},
                 {ctFloat, 0},         {ctTemplate, 0},    {ctMidi, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CInstStreamBase::ConnectorDataSize(c.type), c.size) << c.type;
}

TEST_F(StreamBaseTest, AnOutputIndexPastTheTableShowsTheMessageAndAnswersZero)
{
    CInstCustom* module = bench.MakeModule();
    module->SetName("Synth");
    CTestStream* source = Make(kSource, "StreamBaseTest:off", "streamout out0;", module);
    int next = CSoundProcess::kEngineAreaSize;
    // Fills the offset table with the single output, which makes index 1 the first one past its
    // end.
    source->R2L_AllocateOffsets(source->NextTriggerId(), &next, 0);
    // Has to exist before the failing call so that the message text is captured.
    MessageBoxCapture boxes;
    EXPECT_EQ(source->R2L_GetOffset(1, 1), 0);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "CInstStreamBase::R2L_GetOffset> error: outIndex[=1]>="
                                "m_outOffsets.GetSize()[=1]\r\nTypeId=900\r\nModule=Synth");
}

// Each connector keeps its precision and takes only the family: offering ctMono4Double turns the
// Stream input into ctMono4 and the StreamDouble input into ctMono4Double. The Float output never
// changes, and an offered ctFloat changes nothing.
TEST_F(StreamBaseTest, GenericConnectorsAdoptTheOfferedFamilyOncePerCallId)
{
    const struct {
        int offered;
        int streamIn, doubleIn, streamOut;
    } cases[] = {
        {ctMono4, ctMono4, ctMono4Double, ctMono4},
        {ctMono4Double, ctMono4, ctMono4Double, ctMono4},
        {ctPolyDouble, ctPoly, ctPolyDouble, ctPoly},
        {ctMonoBoolean, ctMono, ctMonoDouble, ctMono},
        {ctStreamBoolean, ctStream, ctStreamDouble, ctStream},
        {ctFloat, ctStream, ctStreamDouble, ctStream}, // outside the stream family
    };
    for (const auto& c : cases) {
        // A new component for each case, so that none starts from types an earlier case adopted.
        CTestStream* generic = Make(kGeneric);
        CallId id = generic->NextTriggerId();
        generic->R2L_SetInOutType(id, c.offered, 0);
        EXPECT_EQ(generic->GetInputConnector(0)->GetType(), c.streamIn) << c.offered;
        EXPECT_EQ(generic->GetInputConnector(1)->GetType(), c.doubleIn) << c.offered;
        EXPECT_EQ(generic->GetOutputConnector(0)->GetType(), c.streamOut) << c.offered;
        EXPECT_EQ(generic->GetOutputConnector(1)->GetType(), ctFloat) << c.offered;
    }
    CTestStream* generic = Make(kGeneric);
    CallId id = generic->NextTriggerId();
    generic->R2L_SetInOutType(id, ctMono, 0);
    generic->R2L_SetInOutType(id, ctPoly, 0); // the same call: ignored
    EXPECT_EQ(generic->GetInputConnector(0)->GetType(), ctMono);
}

TEST_F(StreamBaseTest, AdoptionSpreadsUpstreamAcrossLinks)
{
    CTestStream* source = Make(kFilter);
    CTestStream* sink = Make(kFilter);
    Link(source, 0, sink, 0);
    // The type passes over the link to the source's output and from there through the source to
    // its input.
    sink->R2L_SetInOutType(sink->NextTriggerId(), ctPoly, 0);
    EXPECT_EQ(source->GetOutputConnector(0)->GetType(), ctPoly);
    EXPECT_EQ(source->GetInputConnector(0)->GetType(), ctPoly);
}

TEST_F(StreamBaseTest, TheCodeErrorMarkFollowsRemovalAndReinsertion)
{
    CInstCustom* module = bench.MakeModule();
    CTestStream* marked = Make(kSource, nullptr, nullptr, module);
    marked->SetCodeError();
    EXPECT_TRUE(module->IsErrorMarked());
    EXPECT_TRUE(bench.Top()->IsErrorMarked());

    marked->OnRemove();
    EXPECT_FALSE(module->IsErrorMarked());
    // The component keeps its own mark while removed, which is what lets OnReinsert mark the
    // module again.
    EXPECT_TRUE(marked->IsErrorMarked());
    marked->OnReinsert();
    EXPECT_TRUE(module->IsErrorMarked());

    marked->ClearCodeError();
    EXPECT_FALSE(module->IsErrorMarked());
    EXPECT_FALSE(bench.Top()->IsErrorMarked());
}

TEST_F(StreamBaseTest, AnotherMarkInTheModuleKeepsItMarked)
{
    CInstCustom* module = bench.MakeModule();
    CTestStream* first = Make(kSource, nullptr, nullptr, module);
    CTestStream* second = Make(kSource, nullptr, nullptr, module);
    first->SetCodeError();
    second->SetCodeError();
    first->OnRemove();
    EXPECT_TRUE(module->IsErrorMarked());
    second->ClearCodeError();
    // The first component is removed and no longer counts, so clearing the second takes away the
    // last mark in the module.
    EXPECT_FALSE(module->IsErrorMarked());
}

TEST_F(StreamBaseTest, RelinkAndEndPointWalksAreGuardedByTheirCallIds)
{
    CTestStream* a = Make(kFilter);
    CTestStream* b = Make(kFilter);
    Link(a, 0, b, 0);
    // With this link each walk comes back to its start, and only the call id check ends the
    // recursion. Each walk below therefore takes a new id.
    Link(b, 0, a, 0); // a loop
    PolyEndPointList list;
    a->L2R_GetPolyStreamEndPoints(a->NextTriggerId(), &list, 0);
    a->R2L_GetPolyStreamEndPoints(a->NextTriggerId(), &list, 0);
    a->L2R_ReLink(a->NextTriggerId(), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(a->L2R_StreamIsActive(a->NextTriggerId(), 0));
}

} // namespace
