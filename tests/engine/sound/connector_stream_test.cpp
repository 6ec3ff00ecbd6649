// The stream side of connectors: transparent inputs, merge slots and the code they emit
// (listed, and run on a data block), and constant slots of green outputs.
#include "codegen/asm/text/AsmDisassembler.h"
#include "codegen/asm/run/CExecutableBuffer.h"
#include "codegen/asm/run/CompiledCodeCall.h"
#include "codegen/asm/text/SnippetCache.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/sound/CodeBuffer.h"
#include "engine/sound/OffsetAllocator.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A stream source whose output lies at a fixed data offset and that contributes no code.
class CFixedStream : public CInst {
public:
    using CInst::CInst;
    int R2L_GetOffset(CallId, int16_t) override { return offset; }
    // Only counts the request and leaves the offset pointer alone, so any advance a test sees
    // comes from the connectors.
    void R2L_AllocateOffsets(CallId, int*, int16_t) override { ++allocations; }
    int offset = 0;
    int allocations = 0;
};

// A bus source that names its members and places each at a fixed offset.
class CBusSource : public CInst {
public:
    using CInst::CInst;
    void R2L_BusGetNames(CallId, BusNameList* names, int16_t) override
    {
        // Appends to the list without clearing it or looking for duplicates, so a name that two
        // sources share can be in it twice.
        names->insert(names->end(), members.begin(), members.end());
    }
    // Gives the same offset for any name, even one that is not in members.
    int R2L_BusGetOffset(CString, CallId, int16_t) override { return offset; }
    std::vector<CString> members;
    int offset = 0;
};

// A bus sink whose members are float streams.
class CBusSink : public CInst {
public:
    using CInst::CInst;
    int L2R_BusGetInputType(CString, CallId, int16_t) override { return ctStream; }
};

enum : int {
    kBusSource = 958,
    kBusSink = 959,
    kFloatSource = 950,
    kDoubleSource = 951,
    kBoolSource = 952,
    kStreamSink = 953,
    kDoubleSink = 954,
    kBoolSink = 955,
    kGreenSource = 956,
};

using Strings = std::vector<std::string>;

// The data a test writes its stream values into, above the engine area.
constexpr int kSourceA = 13008; // 16-byte aligned, as packed access needs
// 32 bytes behind kSourceA and also a multiple of 16, so four floats written to either leave the
// other alone.
constexpr int kSourceB = 13040;
// Where the tests let allocation begin. It is above both sources and a multiple of 16, as the
// packed stores into a slot need.
constexpr int kFirstSlot = 14000;

class ConnectorStreamTest : public ::testing::Test {
protected:
    ConnectorStreamTest()
    {
        // Gives each type id a single input or a single output, so connector 0 is the one that
        // every test links.
        TestCatalogue& c = bench.Catalogue();
        c.Define(kFloatSource, {}, {ctStream});
        c.Define(kDoubleSource, {}, {ctStreamDouble});
        c.Define(kBoolSource, {}, {ctStreamBoolean});
        c.Define(kStreamSink, {ctStream}, {});
        c.Define(kDoubleSink, {ctStreamDouble}, {});
        c.Define(kBoolSink, {ctStreamBoolean}, {});
        c.Define(kGreenSource, {}, {ctFloat});
        c.Define(kBusSource, {}, {ctBus});
        c.Define(kBusSink, {ctBus}, {});
    }

    CFixedStream* Source(int type, int offset)
    {
        CFixedStream* source = bench.Make<CFixedStream>(type);
        source->offset = offset;
        return source;
    }

    // Allocates from kFirstSlot and compiles section 1 of the input's merge code.
    std::vector<BYTE> CompileInput(CConnectorIn* input)
    {
        // Starts afresh on each call, so two inputs compiled this way would get the same slots.
        int next = kFirstSlot;
        // One id serves both calls. Allocation has to come first, because the store at the end of
        // the code needs the merge slot's offset.
        CallId id = input->GetOwner()->NextTriggerId();
        input->R2L_AllocateOffsets(id, &next);
        std::vector<BYTE> code(1024);
        CodeBuffer buffer{code.data(), int(code.size())};
        int length = 0;
        input->R2L_Compile(id, nullptr, 1, &buffer, &length);
        EXPECT_FALSE(buffer.overflow);
        code.resize(size_t(length));
        return code;
    }

    // Reduces a listing to its instruction names, so that tests can check the shape of the code
    // apart from registers and addresses.
    static Strings Mnemonics(const std::vector<BYTE>& code)
    {
        std::istringstream lines(DisassembleCode(code.data(), int(code.size()), 0, 400).GetString());
        Strings result;
        for (std::string line; std::getline(lines, line);) {
            std::string first = line.substr(0, line.find_first_of(" ;\t"));
            // Blank lines and lines that open with a comment are passed over; rfind with position
            // 0 matches only at the start of the line.
            if (!first.empty() && first.rfind("//", 0) != 0)
                result.push_back(first);
        }
        return result;
    }

    // Runs the code between the frame entry and exit on the process's data block.
    static void Run(const std::vector<BYTE>& body, CSoundProcess& process)
    {
        // A failed ASSERT below leaves only Run; the calling test goes on and then finds the
        // slot's values wrong.
        std::unique_ptr<CExecutableBuffer> exe = CExecutableBuffer::Create(4096);
        ASSERT_TRUE(exe);
        CodeBuffer buffer{exe->Data(), exe->Size()};
        int length = 0;
        // Entry, body and exit have to lie in this order in one buffer. The body comes from
        // CompileInput or R2L_BusCompile and has no return of its own.
        ASSERT_TRUE(buffer.AppendSnippet(asFrameEntry, 1, &length));
        ASSERT_TRUE(buffer.Append(body.data(), int(body.size()), &length));
        ASSERT_TRUE(buffer.AppendSnippet(asFrameExit, 1, &length));
        // Comes after the last write and before the call, as the memory is to be run from then on.
        ASSERT_TRUE(exe->Seal());
        CallCompiledCode(exe->Data(), 0, process.GetData());
    }

    // The element type has to be named at the call, because it cannot be deduced from a braced
    // list. The offset is not checked against the size of the block.
    template <class T> static void Put(CSoundProcess& p, int offset, std::vector<T> values)
    {
        std::memcpy(p.GetData() + offset, values.data(), values.size() * sizeof(T));
    }
    template <class T> static std::vector<T> Get(CSoundProcess& p, int offset)
    {
        // Reads four values whatever the type, so 16 bytes for float and 32 for double.
        std::vector<T> values(4);
        std::memcpy(values.data(), p.GetData() + offset, 4 * sizeof(T));
        return values;
    }

    // Declared before bench, so it is constructed first and destroyed last.
    ScopedEngineSettings settings;
    EngineBench bench;
};

TEST_F(ConnectorStreamTest, TwoStreamLinksLoadAddAndStoreIntoTheMergeSlot)
{
    CInst* sink = bench.Make(kStreamSink);
    Link(Source(kFloatSource, kSourceA), 0, sink, 0);
    Link(Source(kFloatSource, kSourceB), 0, sink, 0);
    // Two links leave no single source offset to pass on, so the input needs a slot of its own for
    // the sum.
    CConnectorIn* input = sink->GetInputConnector(0);

    std::vector<BYTE> code = CompileInput(input);
    EXPECT_EQ(input->GetMergeOffset(), kFirstSlot);
    EXPECT_EQ(input->R2L_GetOffset(sink->NextTriggerId()), kFirstSlot);
    EXPECT_EQ(Mnemonics(code), (Strings{"movaps", "addps", "movaps"}));
    // The instruction names alone would not show which addresses are used, so the listing must
    // also contain both source offsets and the slot's.
    std::string listing = DisassembleCode(code.data(), int(code.size()), 0, 10).GetString();
    for (int offset : {kSourceA, kSourceB, kFirstSlot})
        EXPECT_NE(listing.find(std::to_string(offset)), std::string::npos) << listing;

    // 16384 bytes reach past kFirstSlot at 14000 and the slots that the tests place after it.
    CSoundProcess process(nullptr, 16384);
    Put<float>(process, kSourceA, {1, 2, 3, 4});
    Put<float>(process, kSourceB, {10, 20, 30, 40});
    Run(code, process);
    EXPECT_EQ(Get<float>(process, kFirstSlot), (std::vector<float>{11, 22, 33, 44}));
}

TEST_F(ConnectorStreamTest, ADoubleInputFedByAFloatStreamConvertsThroughScratch)
{
    CInst* sink = bench.Make(kDoubleSink);
    Link(Source(kFloatSource, kSourceA), 0, sink, 0);
    CConnectorIn* input = sink->GetInputConnector(0);
    // A single link is not enough for a direct stream: the kinds differ, so the value is converted
    // and stored in a slot.
    EXPECT_FALSE(input->IsDirectStream());

    std::vector<BYTE> code = CompileInput(input);
    std::vector<BYTE> expected;
    // The slot takes 32 bytes for four doubles, so the scratch area for the conversion starts
    // right behind it, at kFirstSlot + 32.
    std::unique_ptr<CCodeImage> pieces[] = {
        GetStreamLoadCode(ctStream, ctStreamDouble, kSourceA, kFirstSlot + 32),
        GetStreamStoreCode(ctStreamDouble, kFirstSlot)};
    for (const std::unique_ptr<CCodeImage>& piece : pieces)
        expected.insert(expected.end(), piece->GetSectionData(1),
                        piece->GetSectionData(1) + piece->GetSectionSize(1));
    // Compared as listings and not as bytes, so a mismatch can be read as instructions.
    EXPECT_EQ(std::string(DisassembleCode(code.data(), int(code.size()), 0, 400).GetString()),
              std::string(DisassembleCode(expected.data(), int(expected.size()), 0, 400).GetString()));
    EXPECT_EQ(Mnemonics(code).back(), "movapd");

    CSoundProcess process(nullptr, 16384);
    // These values are exact both as float and as double, so the result can be compared for
    // equality.
    Put<float>(process, kSourceA, {0.5f, -1, 2, 3});
    Run(code, process);
    EXPECT_EQ(Get<double>(process, kFirstSlot), (std::vector<double>{0.5, -1, 2, 3}));
}

TEST_F(ConnectorStreamTest, ABooleanInputOrsAMaskAndAFloatStream)
{
    CInst* sink = bench.Make(kBoolSink);
    Link(Source(kBoolSource, kSourceA), 0, sink, 0);
    Link(Source(kFloatSource, kSourceB), 0, sink, 0);
    std::vector<BYTE> code = CompileInput(sink->GetInputConnector(0));
    // The mask is loaded as it is. The float stream is compared with a zeroed register to make a
    // mask, and orps joins the two before the store.
    EXPECT_EQ(Mnemonics(code), (Strings{"movaps", "xorps", "cmpps", "orps", "movaps"}));

    CSoundProcess process(nullptr, 16384);
    Put<uint32_t>(process, kSourceA, {0xFFFFFFFFu, 0, 0, 0});
    Put<float>(process, kSourceB, {0, 0, 2, 0});
    Run(code, process);
    // Lane 0 is set by the mask and lane 2 by the float 2; lanes 1 and 3 are zero in both sources
    // and stay clear.
    EXPECT_EQ(Get<uint32_t>(process, kFirstSlot),
              (std::vector<uint32_t>{0xFFFFFFFFu, 0, 0xFFFFFFFFu, 0}));
}

TEST_F(ConnectorStreamTest, OneLinkOfTheSameKindIsTransparent)
{
    CInst* sink = bench.Make(kStreamSink);
    CFixedStream* source = Source(kFloatSource, kSourceA);
    Link(source, 0, sink, 0);
    CConnectorIn* input = sink->GetInputConnector(0);
    EXPECT_TRUE(CompileInput(input).empty());
    // No slot was taken: -1 marks that, and R2L_GetOffset answers with the source's own offset.
    EXPECT_EQ(input->GetMergeOffset(), -1);
    EXPECT_EQ(input->R2L_GetOffset(sink->NextTriggerId()), kSourceA);
    // The input takes no slot itself but still passes the request on to its source.
    EXPECT_EQ(source->allocations, 1);

    // Without links there is nothing to ask, so the input emits no code and gives offset 0.
    CInst* unlinked = bench.Make(kStreamSink);
    EXPECT_TRUE(CompileInput(unlinked->GetInputConnector(0)).empty());
    EXPECT_EQ(unlinked->GetInputConnector(0)->R2L_GetOffset(unlinked->NextTriggerId()), 0);
}

TEST_F(ConnectorStreamTest, AllocationActsOncePerCallId)
{
    CInst* sink = bench.Make(kStreamSink);
    Link(Source(kFloatSource, kSourceA), 0, sink, 0);
    Link(Source(kFloatSource, kSourceB), 0, sink, 0);
    CConnectorIn* input = sink->GetInputConnector(0);
    CallId id = sink->NextTriggerId();
    int next = kFirstSlot;
    input->R2L_AllocateOffsets(id, &next);
    // The same id again changes nothing. Without that, an input reached by two paths in one pass
    // would take a second slot.
    input->R2L_AllocateOffsets(id, &next);
    EXPECT_EQ(next, kFirstSlot + 64);
    // A new id allocates afresh from where next stands: 64 bytes more, and the merge offset moves
    // from the first slot to the second.
    input->R2L_AllocateOffsets(sink->NextTriggerId(), &next);
    EXPECT_EQ(next, kFirstSlot + 128);
    EXPECT_EQ(input->GetMergeOffset(), kFirstSlot + 64);
}

TEST_F(ConnectorStreamTest, AGreenOutputHoldsItsValueInAConstantSlot)
{
    CValueInst* value = bench.Make<CValueInst>(kGreenSource);
    value->floatValue = 0.25f;
    CInst* sink = bench.Make(kStreamSink);
    Link(value, 0, sink, 0);
    CConnectorIn* input = sink->GetInputConnector(0);
    CConnectorOut* output = value->GetOutputConnector(0);

    int next = kFirstSlot;
    CallId id = sink->NextTriggerId();
    input->R2L_AllocateOffsets(id, &next);
    // The constant takes 16 bytes, one float for each of the four lanes.
    EXPECT_EQ(next, kFirstSlot + 16);
    EXPECT_EQ(input->R2L_GetOffset(id), kFirstSlot);

    // Made with new because it ends through Release further down and not at the end of the scope.
    auto* process = new CSoundProcess(&bench.Synth(), 16384);
    input->R2L_InitData(id, process);
    // The slot is filled by R2L_InitData and needs no code: 0.25 is in all four lanes.
    EXPECT_EQ(Get<float>(*process, kFirstSlot), (std::vector<float>(4, 0.25f)));
    value->floatValue = 0.5f;
    // After R2L_InitData the output knows the process, so a trigger writes the new value straight
    // into its data.
    Trigger(value);
    EXPECT_EQ(Get<float>(*process, kFirstSlot), (std::vector<float>(4, 0.5f)));

    // Once the process is gone the slot no longer writes into it.
    process->Release();
    value->floatValue = 0.75f;
    Trigger(value);
    // The output keeps its slot after the process has gone; only the writing stops.
    EXPECT_TRUE(output->HasConstantSlot());
}

TEST_F(ConnectorStreamTest, AnInputOfAnotherKindTakesNoStreamRequest)
{
    // A plain float input, the one kind here that is neither a stream nor a bus, so a request for
    // offsets ends at it and does not reach the linked source.
    bench.Catalogue().Define(957, {ctFloat}, {});
    CInst* sink = bench.Make(957);
    CFixedStream* source = Source(kFloatSource, kSourceA);
    Link(source, 0, sink, 0);
    CConnectorIn* input = sink->GetInputConnector(0);
    int next = kFirstSlot;
    input->R2L_AllocateOffsets(sink->NextTriggerId(), &next);
    EXPECT_EQ(next, kFirstSlot);
    EXPECT_EQ(source->allocations, 0);
    EXPECT_EQ(input->R2L_GetOffset(sink->NextTriggerId()), 0);
}

TEST_F(ConnectorStreamTest, ABusInputWithTwoLinksMergesEveryMemberInASlotOfItsOwn)
{
    CBusSource* first = bench.Make<CBusSource>(kBusSource);
    CBusSource* second = bench.Make<CBusSource>(kBusSource);
    // Both sources have b, so the two lists hold four names but only three different members.
    first->members = {"a", "b"};
    first->offset = kSourceA;
    second->members = {"b", "c"};
    second->offset = kSourceB;
    CBusSink* sink = bench.Make<CBusSink>(kBusSink);
    Link(first, 0, sink, 0);
    Link(second, 0, sink, 0);
    CConnectorIn* input = sink->GetInputConnector(0);

    OffsetAllocator allocator{kFirstSlot};
    CallId id = sink->NextTriggerId();
    input->R2L_BusAllocateOffsets("b", id, &allocator);
    // Repeated with the same id, this takes nothing more. The first request for b already gave
    // slots to a and c as well.
    input->R2L_BusAllocateOffsets("b", id, &allocator);
    // Four areas of 32 bytes: the three members lie at 32, 64 and 96, and the first area belongs
    // to none of them.
    EXPECT_EQ(allocator.nextOffset, kFirstSlot + 4 * 32);
    EXPECT_EQ(input->R2L_BusGetOffset("a", id), kFirstSlot + 32);
    EXPECT_EQ(input->R2L_BusGetOffset("b", id), kFirstSlot + 64);
    EXPECT_EQ(input->R2L_BusGetOffset("c", id), kFirstSlot + 96);
    EXPECT_EQ(input->R2L_BusGetOffset("z", id), kSourceA); // the first link's answer

    std::vector<BYTE> code(256);
    CodeBuffer buffer{code.data(), int(code.size())};
    int length = 0;
    // Only b is compiled: load from kSourceA, add from kSourceB, store at kFirstSlot + 64. With 1
    // and 2 in the sources, each lane becomes 3.
    input->R2L_BusCompile("b", id, nullptr, 1, &buffer, &length);
    code.resize(size_t(length));
    EXPECT_EQ(Mnemonics(code), (Strings{"movaps", "addps", "movaps"}));
    CSoundProcess process(nullptr, 16384);
    Put<float>(process, kSourceA, {1, 1, 1, 1});
    Put<float>(process, kSourceB, {2, 2, 2, 2});
    Run(code, process);
    EXPECT_EQ(Get<float>(process, kFirstSlot + 64), (std::vector<float>(4, 3.0f)));

    // A member without a slot emits nothing rather than storing at offset 0.
    int before = length;
    input->R2L_BusCompile("z", id, nullptr, 1, &buffer, &length);
    EXPECT_EQ(length, before);
}

} // namespace
