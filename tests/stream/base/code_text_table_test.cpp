// Every fixed code text of the stream components, assembled for this build's processor and
// run one short block on fixed inputs. The outputs are pinned in one table written from the
// x86-64 tree, so the 32-bit tree proves its forms compute the same bits.
#include "codegen/asm/image/CVar.h"
#include "codegen/asm/text/AssembleCode.h"
#include "codegen/asm/text/SnippetCache.h"
#include "engine/protocol/services/EngineLock.h"
#include "stream/io/CInstStreamMidiReader.h"
#include "stream/io/CInstStreamTransportReader.h"
#include "stream/primitives/CInstStreamCompare.h"
#include "stream/primitives/CInstStreamCounter.h"
#include "stream/primitives/CInstStreamDelay.h"
#include "stream/primitives/CInstStreamDelaySample.h"
#include "stream/primitives/CInstStreamFloatArrayRead.h"
#include "stream/primitives/CInstStreamMath.h"
#include "stream/primitives/CInstStreamPack.h"
#include "stream/primitives/CInstStreamPitchToFreq.h"
#include "stream/primitives/CInstStreamRound.h"
#include "stream/primitives/CInstStreamSelect.h"
#include "stream/primitives/CInstStreamTableRead.h"
#include "stream/primitives/CInstStreamToDouble.h"
#include "stream/primitives/CInstStreamWave.h"
#include "stream/voices/CInstStreamPolyToMono.h"
#include "tests/codegen/asm/run/CompiledCodeTestSupport.h"
#include "tests/devices/audio/DeviceEndPointTypes.h"
#include "tests/stream/voices/PolyBench.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A row: its name and the texts that run in order (a snippet that leaves its value in
// registers runs with the snippets that load before it and store after it).
struct CodeText {
    std::string name;
    std::vector<std::string> parts;
    // A text the component keeps to itself runs from the image it cached under this key.
    std::string cachedKey;
};

// What a run of one row gives: the digest of every memory its code could write, or why
// the row only assembles.
struct Expected {
    const char* name;
    uint64_t digest;
    const char* assembledOnly = nullptr;
};

// The x86-64 tree's outputs.
const Expected kExpected[] = {
#include "tests/stream/base/CodeTextDigests.inc"
};

constexpr int kExternalSize = 65536;
// The first bytes of the external memory are the cells a poly section's code reads.
constexpr int kCodeCell = 0;
constexpr int kCountCell = 16;
constexpr int kHopCell = 32;
constexpr int kBlocksCell = 48;
constexpr int kSampleCell = 80;
constexpr int kCounterCell = 96;
constexpr int kSamplesCell = 112;
constexpr int kCellsSize = 4096;
constexpr int kVoiceCount = 2;
constexpr int kBlockSamples = 4;
constexpr int kExternalStride = 4096;

// Memory the texts' external names point at; within 32-bit reach on either processor.
class ExternalMemory {
public:
    ExternalMemory()
    {
        int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#if defined(__x86_64__)
        flags |= MAP_32BIT;
#endif
        void* memory = mmap(nullptr, kExternalSize, PROT_READ | PROT_WRITE, flags, -1, 0);
        m_data = memory == MAP_FAILED ? nullptr : static_cast<BYTE*>(memory);
    }
    ~ExternalMemory()
    {
        if (m_data)
            munmap(m_data, kExternalSize);
    }
    ExternalMemory(const ExternalMemory&) = delete;
    ExternalMemory& operator=(const ExternalMemory&) = delete;
    BYTE* Data() const { return m_data; }

private:
    BYTE* m_data;
};

// Small finite floats of either sign, never zero, so that every operation has work.
void FillLanes(BYTE* memory, int bytes, int seed)
{
    for (int i = 0; i + 4 <= bytes; i += 4) {
        // The first 8 bytes are the same in every variable: comparisons of floats and of
        // doubles meet equal values.
        const int element = i / 4;
        const int shift = element % 8 < 2 ? 0 : seed * 3;
        const float value = float((element * 5 % 11 + shift) % 7 - 3) * 0.75f + 0.25f;
        std::memcpy(memory + i, &value, 4);
    }
}

uint64_t Digest(const BYTE* bytes, int count, uint64_t hash)
{
    for (int i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

void AddFamily(std::vector<CodeText>& texts, const PrimitiveFamily& family)
{
    // Rows that share a key share one text: the key names it once.
    std::set<std::string> keys;
    for (const PrimitiveVariant& row : family.variants) {
        const char* text = kAsmBuildTarget == 1 && row.text32 ? row.text32 : row.text;
        const std::string key = PrimitiveCodeKey(family, row).GetString();
        if (keys.insert(key).second)
            texts.push_back({key, {text}});
    }
}

std::vector<CodeText> EveryCodeText()
{
    std::vector<CodeText> texts;
    const PrimitiveFamily* families[] = {
        &CInstStreamCompare::Family(),         &CInstStreamCompareDouble::Family(),
        &CInstStreamCounter::Family(),         &CInstStreamCounterDouble::Family(),
        &CInstStreamDelay::Family(),           &CInstStreamDelayDouble::Family(),
        &CInstStreamDelaySample::Family(),     &CInstStreamDelaySampleDouble::Family(),
        &CInstStreamFloatArrayRead::Family(),  &CInstStreamMath::Family(),
        &CInstStreamMathDouble::Family(),      &CInstStreamPack::Family(),
        &CInstStreamPackDouble::Family(),      &CInstStreamUnpack::Family(),
        &CInstStreamUnpackDouble::Family(),    &CInstStreamPitchToFreq::Family(),
        &CInstStreamPitchToFreqDouble::Family(), &CInstStreamRound::Family(),
        &CInstStreamRoundDouble::Family(),     &CInstStreamSelect::Family(),
        &CInstStreamSelectDouble::Family(),    &CInstStreamTableRead::Family(),
        &CInstStreamToDouble::Family(),        &CInstStreamDoubleToStream::Family(),
        &CInstStreamWaveRead::Family(),        &CInstStreamWaveReadHop::Family(),
        &CInstStreamWaveWriteMono::Family(),   &CInstStreamWaveWriteStereo::Family(),
        &CInstStreamWaveArrayRead::Family(),
    };
    for (const PrimitiveFamily* family : families)
        AddFamily(texts, *family);

    // The readers keep their families to themselves; a detached component shows its row.
    CInstStreamTempo tempo(470, nullptr, nullptr, 0, 0);
    CInstStreamTimeSignature signature(469, nullptr, nullptr, 0, 0);
    CInstStreamTimeSignatureDouble signatureDouble(1155, nullptr, nullptr, 0, 0);
    CInstStreamPPQPosDouble position(1153, nullptr, nullptr, 0, 0);
    CInstStreamIsPlaying playing(1142, nullptr, nullptr, 0, 0);
    CInstStreamMidiCC cc(1186, nullptr, nullptr, 0, 0);
    const CInstStreamPrimitive* readers[] = {&tempo, &signature, &signatureDouble, &position, &playing, &cc};
    for (const CInstStreamPrimitive* reader : readers) {
        const PrimitiveVariant& row = reader->Variant();
        const char* text = kAsmBuildTarget == 1 && row.text32 ? row.text32 : row.text;
        texts.push_back({"reader " + std::to_string(row.typeId), {text}});
    }

    const auto snippet = [](int id) { return std::string(GetBuiltInSnippetText(id).GetString()); };
    for (const int id : {int(asFrameEntry), int(asFrameExit), int(asValueProbe)})
        texts.push_back({"snippet " + std::to_string(id), {snippet(id)}});
    // A load is seen through the store of its destination kind; an add adds to a value
    // of that kind loaded before it.
    for (int from = 0; from < 3; ++from) {
        for (int to = 0; to < 3; ++to) {
            const int load = asLoadBase + 3 * from + to;
            const int add = asAddBase + 3 * from + to;
            const std::string store = snippet(asStoreBase + to);
            texts.push_back({"snippet " + std::to_string(load), {snippet(load), store}});
            texts.push_back({"snippet " + std::to_string(add),
                             {snippet(asLoadBase + 4 * to), snippet(add), store}});
        }
    }
    for (int kind = 0; kind < 3; ++kind)
        texts.push_back({"snippet " + std::to_string(asStoreBase + kind),
                         {snippet(asLoadBase + 4 * kind), snippet(asStoreBase + kind)}});
    // Components that keep their text to themselves cache its image when they are built.
    for (const char* key : {"CInstStreamSamplePos", "CInstStreamSamplePosDouble", "CInstStreamToFloat",
                            "CInstStreamToFloatArray1", "CInstStreamPolyImpulse", "CInstStreamEnvelope",
                            "CInstStreamMonoToPolyM", "CInstStreamMonoToPolyP", "CInstStreamAsioIn",
                            "CInstStreamDirectSoundIn"})
        texts.push_back({key, {}, key});
    using Poly = CInstStreamPolyToMono;
    for (int variant = Poly::kSum; variant <= Poly::kSelective; ++variant)
        texts.push_back({"poly " + std::to_string(variant), {Poly::CodeText(variant, kAsmBuildTarget)}});
    return texts;
}

// The frame's and the probe's fields lie below this; the variables above it.
constexpr int kFirstVariable = 16384;
constexpr int kChannelMask = 4176; // the lanes in use, a mask per lane
constexpr int kSavedRegisters = 4208;
constexpr int kSavedRegistersSize = 32;

size_t Rounded(int64_t bytes)
{
    return size_t((std::max<int64_t>(bytes, 64) + 15) / 16 * 16);
}

using Block = std::unique_ptr<BYTE, decltype(&std::free)>;

Block NewBlock(size_t size)
{
    Block block(static_cast<BYTE*>(std::aligned_alloc(16, size)), &std::free);
    std::memset(block.get(), 0, size);
    return block;
}

// Gives every variable of the parts its own slot from kFirstVariable on; the block size.
size_t PlaceVariables(const std::vector<std::unique_ptr<CCodeImage>>& parts)
{
    size_t size = kFirstVariable;
    for (const auto& image : parts) {
        for (int i = 0; i < image->GetVariableCount(); ++i) {
            CVar* var = image->GetVariable(i);
            image->SetVariableAddress(var->GetName(), int(size));
            size += Rounded(var->SizeInBytes()) + 16;
        }
    }
    return size;
}

// Fills the inputs (and a snippet's value "io") with lanes and gives every other variable its initial value; a memory
// reference holds addresses and is left empty, as when no memory is connected.
void FillVariables(const CCodeImage& image, BYTE* block, int* seed)
{
    std::set<std::string> inputs;
    for (const CCodeImage::ConnectorDecl& input : image.GetInputs())
        inputs.insert(input.name.GetString());
    for (int i = 0; i < image.GetVariableCount(); ++i) {
        CVar* var = image.GetVariable(i);
        const bool memory = var->GetTypeCode() == vtMemRef || var->GetTypeCode() == vtMemArrayRef;
        if (memory)
            continue;
        FillLanes(block + var->GetDataOffset(), int(Rounded(var->SizeInBytes())), (*seed)++);
        const char* name = var->GetName().GetString();
        const bool input = inputs.count(name) != 0 || std::strncmp(name, "in", 2) == 0 ||
                           std::strcmp(name, "io") == 0;
        if (!input)
            for (int lane = 0; lane < 4; ++lane)
                var->InitLane(nullptr, block, lane);
    }
}

// The external memory and what a poly section's mono code walks: two voices whose code
// only returns, each with a block of its own lanes.
class RunWorld {
public:
    RunWorld(const BYTE* block, size_t size) : m_size(size)
    {
        m_voiceCode = CExecutableBuffer::Create(1);
        if (!m_voiceCode || !m_external.Data())
            return;
        m_voiceCode->Data()[0] = 0xc3; // ret
        m_voiceCode->Seal();
        BYTE* cells = m_external.Data();
        FillLanes(cells + kCellsSize, kExternalSize - kCellsSize, 1);
        const BYTE* entry = m_voiceCode->Data();
        std::memcpy(cells + kCodeCell, &entry, sizeof entry);
        // The sample position's cell points at the filled memory.
        const BYTE* position = cells + kCellsSize;
        std::memcpy(cells + kSampleCell, &position, sizeof position);
        // The buffered output's write position and length.
        const int32_t counter = 1, samples = 4;
        std::memcpy(cells + kCounterCell, &counter, sizeof counter);
        std::memcpy(cells + kSamplesCell, &samples, sizeof samples);
        // A hopping sum skips every odd sample.
        const int32_t hopMask = 1;
        std::memcpy(cells + kHopCell, &hopMask, sizeof hopMask);
        const int32_t voiceCount = kVoiceCount;
        std::memcpy(cells + kCountCell, &voiceCount, sizeof voiceCount);
        for (int voice = 0; voice < kVoiceCount; ++voice) {
            m_voices.push_back(NewBlock(size));
            BYTE* data = m_voices.back().get();
            std::memcpy(data, block, size);
            FillLanes(data + kFirstVariable, int(size) - kFirstVariable, 5 + voice);
            // The first voice plays on every lane, the second on lanes 0 and 2.
            const uint32_t lanes[4] = {~0u, voice == 0 ? ~0u : 0u, ~0u, voice == 0 ? ~0u : 0u};
            std::memcpy(data + kChannelMask, lanes, sizeof lanes);
            std::memcpy(cells + kBlocksCell + voice * int(sizeof data), &data, sizeof data);
        }
    }
    bool IsReady() const { return m_voiceCode && m_external.Data(); }

    void Bind(CCodeImage& image)
    {
        const std::map<std::string, int> cellOf = {{"p_codeMem", kCodeCell},
                                                   {"p_nProcesses", kCountCell},
                                                   {"p_dataMems", kBlocksCell},
                                                   {"p_hopSamples", kHopCell},
                                                   {"p_sampleIndexAddress", kSampleCell},
                                                   {"p_counter", kCounterCell},
                                                   {"p_nSamples", kSamplesCell}};
        // Every other name has memory of its own, in the order of the names.
        std::set<std::string> names;
        for (const CCodeImage::Relocation& relocation : image.GetRelocations())
            names.insert(relocation.name.GetString());
        int own = kExternalSize / 4;
        for (const std::string& name : names) {
            const auto cell = cellOf.find(name);
            const int at = cell == cellOf.end() ? own : cell->second;
            if (cell == cellOf.end())
                own += kExternalStride;
            image.BindExternal(CString(name.c_str()), uint64_t(uintptr_t(m_external.Data())) + uint64_t(at));
        }
    }

    // The cells that hold addresses of this run are cleared first.
    uint64_t Digest(uint64_t hash)
    {
        for (const Block& voice : m_voices)
            hash = ::Digest(voice.get() + kFirstVariable, int(m_size) - kFirstVariable, hash);
        BYTE* cells = m_external.Data();
        for (const int cell : {kCodeCell, kSampleCell})
            std::memset(cells + cell, 0, sizeof(void*));
        std::memset(cells + kBlocksCell, 0, kVoiceCount * sizeof(void*));
        return ::Digest(cells, kExternalSize, hash);
    }

private:
    size_t m_size;
    ExternalMemory m_external;
    std::unique_ptr<CExecutableBuffer> m_voiceCode;
    std::vector<Block> m_voices;
};

// Section 1 of each part between the frame entry and exit, sealed for running.
std::unique_ptr<CExecutableBuffer> Link(const std::vector<std::unique_ptr<CCodeImage>>& parts)
{
    std::vector<BYTE> code;
    const auto append = [&](const CCodeImage* image) {
        const BYTE* data = image->GetSectionData(1);
        code.insert(code.end(), data, data + image->GetSectionSize(1));
    };
    append(GetBuiltInCodeSnippet(asFrameEntry));
    for (const auto& part : parts)
        append(part.get());
    append(GetBuiltInCodeSnippet(asFrameExit));
    std::unique_ptr<CExecutableBuffer> buffer = CExecutableBuffer::Create(int(code.size()));
    if (buffer) {
        std::memcpy(buffer->Data(), code.data(), code.size());
        if (!buffer->Seal())
            buffer.reset();
    }
    return buffer;
}

// Assembles the parts, runs them for each sample of a short block and digests the data
// block and every memory the code could write.
uint64_t RunOnce(const CodeText& code, std::string* why)
{
    std::vector<std::unique_ptr<CCodeImage>> parts;
    if (!code.cachedKey.empty()) {
        parts.push_back(CloneCachedCodeImage(CString(code.cachedKey.c_str())));
        if (!parts.back() || parts.back()->IsFailed()) {
            *why = "not cached";
            return 0;
        }
    }
    for (const std::string& text : code.parts) {
        parts.push_back(AssembleCode(CString(text.c_str()), kAsmBuildTarget));
        if (parts.back()->IsFailed()) {
            *why = "does not assemble";
            return 0;
        }
    }
    const size_t size = PlaceVariables(parts);
    Block block = NewBlock(size);
    std::memset(block.get() + kChannelMask, 0xff, 16);
    int seed = 0;
    for (const auto& part : parts)
        FillVariables(*part, block.get(), &seed);
    RunWorld world(block.get(), size);
    if (!world.IsReady()) {
        *why = "no memory to run in";
        return 0;
    }
    for (const auto& part : parts) {
        world.Bind(*part);
        if (part->IsFailed()) {
            *why = "an external name out of reach";
            return 0;
        }
    }
    const std::unique_ptr<CExecutableBuffer> run = Link(parts);
    if (!run) {
        *why = "no executable memory";
        return 0;
    }
    for (int sample = 0; sample < kBlockSamples; ++sample)
        CallCompiledCode(run->Data(), sample, block.get());
    // The frame keeps the caller's xmm6 and xmm7 there: not an output of the text.
    std::memset(block.get() + kSavedRegisters, 0, kSavedRegistersSize);
    return world.Digest(Digest(block.get(), int(size), 0xcbf29ce484222325ull));
}

// Builds one of each component that caches a text of its own.
void BuildTheOwnTextComponents(PolyBench& bench)
{
    bench.Catalogue().Define(CInstStreamSamplePos::kDoubleTypeId, {}, {ctStreamDouble});
    bench.Catalogue().Register<CInstStreamSamplePos>(CInstStreamSamplePos::kDoubleTypeId);
    bench.Create<CInstStreamSamplePos>(CInstStreamSamplePos::kTypeId);
    bench.Create<CInstStreamSamplePos>(CInstStreamSamplePos::kDoubleTypeId);
    bench.Create<CInstStreamToFloat>(CInstStreamToFloat::kTypeId);
    bench.Create<CInstStreamToFloatArray>(PolyBench::kFloatArrayType);
    bench.Create<CInstStreamPolyImpulse>(CInstStreamPolyImpulse::kTypeId);
    bench.Envelope();
    bench.Create<CInstStreamMonoToPoly>(CInstStreamMonoToPoly::kTypeId);
    DefineDeviceEndPoints(bench.Catalogue());
    bench.Catalogue().Register<CInstStreamDirectSoundIn>(CInstStreamDirectSoundIn::kTypeId);
    bench.Create<CInstStreamAsioIn>(CInstStreamAsioIn::kTypeId);
    bench.Create<CInstStreamDirectSoundIn>(CInstStreamDirectSoundIn::kTypeId);
}

TEST(CodeTextTableTest, EveryCodeTextRunsOneBlockWithTheX8664Outputs)
{
    ScopedEngineSettings settings;
    PolyBench bench;
    BuildTheOwnTextComponents(bench);
    EngineLockScope lock;
    std::map<std::string, const Expected*> expected;
    for (const Expected& row : kExpected)
        expected[row.name] = &row;
    std::string table;
    for (const CodeText& code : EveryCodeText()) {
        SCOPED_TRACE(code.name);
        const auto found = expected.find(code.name);
        const bool known = found != expected.end();
        EXPECT_TRUE(known) << "a text without a row";
        std::string why;
        if (known && found->second->assembledOnly) {
            if (!code.cachedKey.empty()) {
                const CCodeImage* cached = FindCachedCodeImage(CString(code.cachedKey.c_str()));
                ASSERT_NE(cached, nullptr);
                EXPECT_FALSE(cached->IsFailed());
            }
            for (const std::string& text : code.parts)
                EXPECT_FALSE(AssembleCode(CString(text.c_str()), kAsmBuildTarget)->IsFailed());
            continue;
        }
        const uint64_t digest = RunOnce(code, &why);
        EXPECT_EQ(why, "");
        if (known) {
            EXPECT_EQ(digest, found->second->digest);
        }
        char line[160];
        std::snprintf(line, sizeof line, "{\"%s\", 0x%016llxull},\n", code.name.c_str(),
                      static_cast<unsigned long long>(digest));
        table += line;
    }
    if (HasFailure())
        std::printf("%s", table.c_str());
}

} // namespace
