#include "stream/voices/CInstStreamPolyToMonoBase.h"

#include "codegen/asm/text/AsmDisassembler.h"
#include "codegen/asm/run/AsmFaultFilter.h"
#include "codegen/asm/run/CExecutableBuffer.h"
#include "codegen/asm/image/CVar.h"
#include "codegen/asm/run/CompiledCodeCall.h"
#include "codegen/asm/run/VoiceLoopCode.h"
#include "codegen/asm/run/VoicePairCode.h"
#include "codegen/asm/text/SnippetCache.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/sound/CodeBuffer.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/sound/ExecutableCode.h"
#include "engine/protocol/services/HostTransport.h"
#include "engine/protocol/services/IAudioOutputProcessing.h"
#include "engine/sound/IPolyStreamStartPoint.h"
#include "engine/synth/RenderSeams.h"
#include "platform/win/MessageBox.h"
#include "base/RunMode.h"
#include "stream/base/CInstStreamBase.h"
#include "stream/voices/CInstVoicesToPoly.h"
#include "stream/voices/CTimedEventSectionReport.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <iterator>

namespace {

// What a section without code of its own runs: xorps xmm0,xmm0; ret. It hands the
// summing loop a block value of zero (VoiceLoopCode.h), so its voices stay silent.
constexpr std::array<BYTE, 4> kSilentSection = {0x0F, 0x57, 0xC0, 0xC3};
constexpr int kSnippetCodeSection = 1;
constexpr int kProcessSections[] = {2, 1, 3};
constexpr int kInitSections[] = {0};
constexpr int kRow = 16;
constexpr uint8_t kBlockRow = 3; // a row kind: one value for the whole block
constexpr int kListingLines = 400;

std::atomic<bool> g_sumLoopMachineCode{true};
std::atomic<bool> g_voicePairs{true};

// The per-sample section's own frame: the block pointer into rbp, the caller's back at
// the end. Unlike the entry of code the engine calls, it leaves xmm6 and xmm7 alone: its
// only callers, the poly end points' voice loops, keep nothing in them across the call
// (as on 32-bit x86, where no frame saves them).
constexpr const char* kSectionEntry = "push rbp;mov rbp,rdx;";
constexpr const char* kSectionExit = "pop rbp;ret;";
// The section keeps the main sample counter and the block pointer across its body;
// inside it ecx counts the samples since the voice block started.
constexpr const char* kSectionHead =
    "push ecx;push edx;x86_32;mov eax,[ebp+4144];x86_64;mov eax,[rbp+4144];x86;sub ecx,eax;";
constexpr const char* kSectionTail = "pop edx;pop ecx;";

void WriteSilentSection(CExecutableBuffer& code)
{
    std::memcpy(code.Data(), kSilentSection.data(), kSilentSection.size());
}

// The end of a section that a summing loop calls: its block's value on the poly input in
// xmm0, where the loop takes it (VoiceLoopCode.h). The register carry turns the load into
// nothing where the section's last piece left that value in xmm0, as a plain chain does.
std::string SectionResultText(CConnectorIn* input, CallId id)
{
    const int poly = input ? input->R2L_GetOffset(id) : -1;
    if (poly == -1)
        return "xorps xmm0,xmm0;";
    return "x86_32;movaps xmm0,[ebp+" + std::to_string(poly) + "];x86_64;movaps xmm0,[rbp+" +
           std::to_string(poly) + "];x86;";
}

bool HasPrefix(const CString& name, const char* prefix)
{
    return std::strncmp(name.GetString(), prefix, std::strlen(prefix)) == 0;
}

void WriteLane(BYTE* data, int offset, int lane, const void* value)
{
    std::memcpy(data + offset + 4 * lane, value, 4);
}

CString SectionTooLargeText(unsigned resource)
{
    return resource == CInstStreamPolyToMonoBase::kSectionCodeTooLarge
               ? CString("The poly section code is larger than the code memory; the section stays silent.")
               : CString("The poly section init code is larger than the code memory; the section stays silent.");
}

// What the engine's compile cycle calls on every end point of its list.
void InstallEngineOperations()
{
    static const bool installed = [] {
        PolyToMonoOperations operations;
        operations.requestDataSize = [](CInstStreamPolyToMonoBase* e, CallId id, int* size) {
            e->RequestDataSize(id, size);
        };
        operations.reLink = [](CInstStreamPolyToMonoBase* e, CallId id) { e->L2R_ReLink(id, 0); };
        InstallPolyToMonoOperations(operations);
        return true;
    }();
    (void)installed;
}

} // namespace

const float* GetNoteFrequencyTable()
{
    static const std::array<float, 128> table = [] {
        std::array<float, 128> t{};
        const double r = std::pow(2.0, 1.0 / 12.0);
        t[69] = 440.0f;
        for (int n = 70; n < 128; ++n)
            t[size_t(n)] = float(double(t[size_t(n - 1)]) * r);
        for (int n = 68; n >= 0; --n)
            t[size_t(n)] = float(double(t[size_t(n + 1)]) / r);
        return t;
    }();
    return table.data();
}

CInstStreamPolyToMonoBase::CInstStreamPolyToMonoBase(int typeId, CSynth* synth,
                                                     CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y), m_engine(EngineServicesOf(synth)),
      m_record(std::make_unique<PolySectionRecord>())
{
    int size = 0;
    MakeExecutable(m_sectionCode, size, 16);
    if (m_sectionCode) {
        WriteSilentSection(*m_sectionCode);
        m_sectionCode->Seal();
    }
    size = 0;
    MakeExecutable(m_sectionInitCode, size, 16);
    if (m_sectionInitCode) {
        WriteSilentSection(*m_sectionInitCode);
        m_sectionInitCode->Seal();
    }
    m_sectionEntry = m_sectionCode ? m_sectionCode->Data() : nullptr;
    GetNoteFrequencyTable();
    m_blocks.reserve(kMaxVoiceBlocks); // a voice block joins on the audio thread
    InstallEngineOperations();
    RegisterForActivation();
    if (m_engine)
        m_engine->AddPolyToMono(this);
}

CInstStreamPolyToMonoBase::~CInstStreamPolyToMonoBase()
{
    if (m_engine) {
        EngineLockScope lock;
        m_engine->RemovePolyToMono(this);
        // Blocks that outlive the end point must not call back into it.
        for (CSoundProcess* block : m_blocks)
            block->RemoveEndPoint(this);
        m_blocks.clear();
        m_blockCount = 0;
    }
}

void CInstStreamPolyToMonoBase::UseMonoCode(const char* key, const char* text)
{
    const CString codeKey(key);
    if (!FindCachedCodeImage(codeKey))
        AssembleIntoCache(codeKey, CString(text));
    m_monoImage = CloneCachedCodeImage(codeKey);
}

// ---- Claiming and activity ---------------------------------------------------------------

bool CInstStreamPolyToMonoBase::HasActiveConsumer()
{
    CConnectorOut* out = GetOutputCount() > 0 ? GetOutputConnector(0) : nullptr;
    return out && out->L2R_StreamIsActive(NextTriggerId());
}

bool CInstStreamPolyToMonoBase::SetVoiceSource(IPolyStreamStartPoint* start)
{
    if (!HasActiveConsumer())
        return false;
    m_voiceSource = start;
    return true;
}

bool CInstStreamPolyToMonoBase::L2R_StreamIsActive(CallId id, int16_t)
{
    if (id == m_activeQueryId)
        return m_activeAnswer;
    m_activeQueryId = id;
    CConnectorOut* out = GetOutputCount() > 0 ? GetOutputConnector(0) : nullptr;
    m_activeAnswer = out && out->L2R_StreamIsActive(id);
    return m_activeAnswer;
}

// ---- Section compilation -------------------------------------------------------------------

int CInstStreamPolyToMonoBase::RequestDataSize(CallId id, int* runningOffset)
{
    if (!runningOffset)
        return m_dataSize;
    if (GetInputCount() > 0)
        GetInputConnector(0)->R2L_AllocateOffsets(id, runningOffset);
    m_dataSize = *runningOffset;
    return m_dataSize;
}

bool CInstStreamPolyToMonoBase::BuildSectionCode(CallId id, BYTE* mainData,
                                                 std::unique_ptr<CExecutableBuffer>& code,
                                                 const int* sections, int sectionCount,
                                                 int* body)
{
    const int capacity = std::max(GetMaxCodeSize(), 16);
    int size = code ? code->Size() : 0;
    if (!MakeExecutable(code, size, capacity)) {
        code.reset();
        return false;
    }
    WriteSilentSection(*code);
    CompileTarget target{mainData, 0};
    CodeBuffer buffer;
    buffer.data = code->Data();
    buffer.capacity = capacity;
    int length = 0;
    const bool process = sections[0] != 0;
    const auto appendText = [&](const char* text) {
        const CCodeImage* image = FindCachedCodeImage(CString(text));
        if (!image)
            image = AssembleIntoCache(CString(text), CString(text));
        // A frame half built would leave the stack unbalanced: none is kept.
        if (!image)
            throw "Section frame text did not assemble";
        buffer.AppendSection(*image, 1, &length);
    };
    try {
        if (process) {
            appendText(kSectionEntry);
            appendText(kSectionHead);
            if (body)
                body[0] = length;
        } else {
            buffer.AppendSnippet(asFrameEntry, kSnippetCodeSection, &length);
        }
        CConnectorIn* input = GetInputCount() > 0 ? GetInputConnector(0) : nullptr;
        for (int s = 0; s < sectionCount && input; ++s)
            input->R2L_Compile(id, &target, sections[s], &buffer, &length);
        if (process) {
            if (m_sumLoop.used)
                appendText(SectionResultText(input, id).c_str());
            if (body)
                body[1] = length;
            appendText(kSectionTail);
            appendText(kSectionExit);
        } else {
            buffer.AppendSnippet(asFrameExit, kSnippetCodeSection, &length);
        }
    } catch (...) {
        buffer.overflow = true;
    }
    if (buffer.overflow) {
        // Never half a section: a bare return that leaves every voice silent.
        WriteSilentSection(*code);
        size = code->Size();
        MakeExecutable(code, size, 16);
        if (code) {
            WriteSilentSection(*code);
            code->Seal();
        }
        return false;
    }
    if (!MakeExecutable(code, size, std::max(length, 1)) || !code->Seal()) {
        code.reset();
        return false;
    }
    return true;
}

void CInstStreamPolyToMonoBase::BuildPairCode(const int* body)
{
    if (!m_sumLoop.used || !g_voicePairs.load(std::memory_order_relaxed) || !m_sectionCode ||
        body[1] <= body[0])
        return;
    VoicePairSource source;
    source.body = m_sectionCode->Data() + body[0];
    source.length = body[1] - body[0];
    source.samplePosOffset = CSoundProcess::kSamplePosOffset;
    std::vector<BYTE> pair;
    if (!WriteVoicePairCode(source, pair))
        return;
    int size = m_pairCode ? m_pairCode->Size() : 0;
    if (!MakeExecutable(m_pairCode, size, int(pair.size()))) {
        m_pairCode.reset();
        return;
    }
    std::memcpy(m_pairCode->Data(), pair.data(), pair.size());
    if (m_pairCode->Seal())
        m_pairEntry = m_pairCode->Data();
}

void CInstStreamPolyToMonoBase::CompilePolySection(CallId id, BYTE* mainData)
{
    if (!m_engine || !m_record)
        return;
    m_pairEntry = nullptr; // never a pair of the section about to be replaced
    int body[2] = {0, 0};
    const bool processFits = BuildSectionCode(id, mainData, m_sectionCode, kProcessSections,
                                              int(std::size(kProcessSections)), body);
    if (processFits)
        BuildPairCode(body);
    const bool initFits = BuildSectionCode(id, mainData, m_sectionInitCode, kInitSections,
                                           int(std::size(kInitSections)));
    const unsigned report = !processFits ? kSectionCodeTooLarge
                            : !initFits  ? kSectionInitCodeTooLarge
                                         : 0;
    // A box never opens under the engine lock: the window path shows it afterwards.
    if (report && !m_pendingReport)
        m_engine->PostWindowEvent(new CTimedEventSectionReport(this));
    m_pendingReport = report ? report : m_pendingReport;
    m_sectionEntry = m_sectionCode ? m_sectionCode->Data() : nullptr;
    // Lane initialisation copies a whole block; its scratch is made here, not per note.
    m_laneScratch.assign(size_t(m_dataSize) + CSoundProcess::kAlignment, 0);
    const uintptr_t raw = reinterpret_cast<uintptr_t>(m_laneScratch.data());
    m_laneScratchData = m_laneScratch.data() + ((CSoundProcess::kAlignment -
                                                 raw % CSoundProcess::kAlignment) %
                                                CSoundProcess::kAlignment);
    m_compiled = true;
    if (GetOutputCount() > 1)
        GetOutputConnector(1)->L2R_TriggerId(m_engine->GetCallId());
}

void CInstStreamPolyToMonoBase::ReportSectionOverflow()
{
    const unsigned report = m_pendingReport;
    m_pendingReport = 0;
    if (report)
        AfxMessageBox(SectionTooLargeText(report));
}

void CInstStreamPolyToMonoBase::InitPolySection(CallId id, bool reset)
{
    if (!m_engine || !m_record)
        return;
    EngineLockScope lock;
    PolySectionRecord& record = *m_record;
    if (reset) {
        record.variables.clear();
        record.greenOutputs.clear();
        record.hooks.clear();
        record.blockRanges.clear();
        std::fill(std::begin(record.voiceOffsets), std::end(record.voiceOffsets), -1);
        record.collecting = true;
        record.currentId = id;
    }
    record.startPoint = m_voiceSource;
    record.reset = reset;
    if (GetInputCount() > 0)
        GetInputConnector(0)->R2L_InitSound(id, &record);
    BuildLaneLayout();
}

void CInstStreamPolyToMonoBase::PolyStreamEndPointCompileAndInit(CallId id, BYTE* mainData)
{
    CompilePolySection(id, mainData);
    InitPolySection(NextTriggerId(), true);
    InitPolySection(NextTriggerId(), false);
}

// Which rows hold double values: their lanes are 8 bytes wide across two rows.
void CInstStreamPolyToMonoBase::BuildLaneLayout()
{
    const int rows = std::max(m_dataSize, 0) / kRow;
    m_rowKinds.assign(size_t(rows), 0);
    for (CVar* var : m_record->variables) {
        if (!var || var->ElementSize() != 8 || var->GetDataOffset() < 0)
            continue;
        const int64_t bytes = var->SizeInBytes();
        for (int64_t at = var->GetDataOffset(); at + 2 * kRow <= var->GetDataOffset() + bytes;
             at += 2 * kRow) {
            const size_t row = size_t(at / kRow);
            if (row + 1 < m_rowKinds.size()) {
                m_rowKinds[row] = 1;
                m_rowKinds[row + 1] = 2;
            }
        }
    }
    for (const PolySectionRecord::BlockRange& range : m_record->blockRanges) {
        if (range.offset < 0 || range.bytes <= 0)
            continue;
        const size_t first = size_t(range.offset / kRow);
        const int64_t last = int64_t(range.offset) + range.bytes + kRow - 1;
        const size_t end = std::min(m_rowKinds.size(), size_t(last / kRow));
        for (size_t row = first; row < end; ++row)
            m_rowKinds[row] = kBlockRow;
    }
    // The runs of lane rows, so a starting lane copies no block row (a delay line's ring
    // may be most of the block).
    m_laneRuns.clear();
    for (size_t row = 0; row < m_rowKinds.size();) {
        if (m_rowKinds[row] == kBlockRow) {
            ++row;
            continue;
        }
        const size_t first = row;
        while (row < m_rowKinds.size() && m_rowKinds[row] != kBlockRow)
            ++row;
        m_laneRuns.push_back({first, row});
    }
}

void CInstStreamPolyToMonoBase::CopyLaneColumn(BYTE* to, const BYTE* from, int lane) const
{
    for (const LaneRun& run : m_laneRuns) {
        for (size_t row = run.first; row < run.end; ++row) {
            const size_t base = row * kRow;
            if (m_rowKinds[row] == 0)
                std::memcpy(to + base + 4 * size_t(lane), from + base + 4 * size_t(lane), 4);
            else if (m_rowKinds[row] == 1)
                std::memcpy(to + base + 8 * size_t(lane), from + base + 8 * size_t(lane), 8);
            // 2, the second row of a double value, goes with the first
        }
    }
}

// ---- Running section code ------------------------------------------------------------------

bool CInstStreamPolyToMonoBase::CodeMayRun() const
{
    return GetRunMode() != kRunModeEditor || !IsAsmFaultRecorded();
}

bool CInstStreamPolyToMonoBase::RunSectionCode(const CExecutableBuffer* code, BYTE* data)
{
    if (!code || !data || !CodeMayRun())
        return false;
    AsmFault fault;
    const BYTE* entry = code->Data();
    if (RunWithAsmFaultRecovery([&] { CallCompiledCode(entry, 0, data); }, fault))
        return true;
    if (GetRunMode() == kRunModeEditor)
        AsmFaultFilter(fault.codeStart, fault.codeSize, fault.faultAddress);
    return false;
}

void CInstStreamPolyToMonoBase::WriteStartSample(CSoundProcess* block)
{
    IAudioOutputProcessing* output = m_engine ? m_engine->GetMainAudioOutput() : nullptr;
    const int32_t counter = output ? output->GetSampleCounter() : 0;
    for (int lane = 0; lane < CSoundProcess::kLaneCount; ++lane)
        WriteLane(block->GetData(), CSoundProcess::kSamplePosOffset, lane, &counter);
}

// ---- Lanes ------------------------------------------------------------------------------------

void CInstStreamPolyToMonoBase::WriteLaneValues(CSoundProcess* block, int lane)
{
    const bool hostPitch = (GetRunMode() == kRunModeFLStudio ||
                            GetRunMode() == kRunModeFLStudioAlt) &&
                           m_engine && m_engine->HasVoiceManager();
    const float rate = m_engine ? m_engine->GetSampleRate() : 44100.0f;
    const float pitch = block->GetValue1(lane);
    const int note = std::clamp(block->GetNote(lane), 0, 127);
    float frequency;
    float divisor;
    if (hostPitch) {
        frequency = float(440.0 * std::pow(2.0, (double(pitch) - 57.0) / 12.0));
        divisor = rate;
    } else {
        frequency = GetNoteFrequencyTable()[note];
        divisor = rate / 2.0f;
    }
    float laneNumber = 0.0f;
    if (auto* source = dynamic_cast<CInstVoicesToPoly*>(m_voiceSource))
        laneNumber = source->GetLaneNumber(block, lane);
    const float values[PolySectionRecord::vfCount] = {
        frequency / divisor,
        hostPitch ? pitch : float(note),
        float(block->GetVelocity(lane)) / 127.0f,
        block->GetValue3(lane),
        block->GetValue2(lane),
        laneNumber,
    };
    for (int f = 0; f < PolySectionRecord::vfCount; ++f) {
        const int offset = m_record->voiceOffsets[f];
        if (offset >= 0 && offset + kRow <= block->GetDataSize())
            WriteLane(block->GetData(), offset, lane, &values[f]);
    }
}

void CInstStreamPolyToMonoBase::StartVoiceLane(CallId id, CSoundProcess* block, int lane)
{
    if (!m_engine || !m_record || !block || lane < 0 || lane >= CSoundProcess::kLaneCount)
        return;
    EngineLockScope lock;
    WriteLaneValues(block, lane);
    for (CVar* var : m_record->variables) {
        if (var)
            var->InitLane(&m_varOwner, block->GetData(), lane);
    }
    for (CInstStreamBase* hook : m_record->hooks)
        hook->InitLane(id, block, lane, 0);
}

void CInstStreamPolyToMonoBase::UpdateVoiceLane(CallId, CSoundProcess* block, int lane)
{
    if (!m_engine || !m_record || !block || lane < 0 || lane >= CSoundProcess::kLaneCount)
        return;
    EngineLockScope lock;
    WriteLaneValues(block, lane);
    WriteStartSample(block);
}

void CInstStreamPolyToMonoBase::InitVoiceBlock(CallId, CSoundProcess* block)
{
    if (!m_engine || !m_record || !block)
        return;
    EngineLockScope lock;
    if (block->GetDataSize() >= m_dataSize)
        RunSectionCode(m_sectionInitCode.get(), block->GetData());
    WriteStartSample(block);
}

void CInstStreamPolyToMonoBase::InitVoiceLane(CallId, CSoundProcess* block, int lane)
{
    if (!m_engine || !m_record || !block || lane < 0 || lane >= CSoundProcess::kLaneCount)
        return;
    EngineLockScope lock;
    const size_t size = size_t(std::min(block->GetDataSize(), m_dataSize));
    if (m_laneScratchData && size + (m_laneScratchData - m_laneScratch.data()) <= m_laneScratch.size()) {
        for (const LaneRun& run : m_laneRuns) {
            const size_t first = std::min(run.first * kRow, size);
            const size_t end = std::min(run.end * kRow, size);
            std::memcpy(m_laneScratchData + first, block->GetData() + first, end - first);
        }
        if (RunSectionCode(m_sectionInitCode.get(), m_laneScratchData))
            CopyLaneColumn(block->GetData(), m_laneScratchData, lane);
    }
    WriteStartSample(block);
}

void CInstStreamPolyToMonoBase::ReinitBusyLanes(CallId id)
{
    if (!m_record)
        return;
    for (CSoundProcess* block : m_blocks) {
        for (int lane = 0; lane < CSoundProcess::kLaneCount; ++lane) {
            if (block->IsLaneFree(lane))
                continue;
            for (CInstStreamBase* hook : m_record->hooks)
                hook->InitLane(id, block, lane, 0);
        }
    }
}

void CInstStreamPolyToMonoBase::ForwardToSection(BYTE* templateData)
{
    if (!m_record || !templateData)
        return;
    for (CConnectorOut* output : m_record->greenOutputs)
        output->FillConstantSlot(templateData, true);
}

// ---- Voice blocks -------------------------------------------------------------------------------

bool CInstStreamPolyToMonoBase::AddVoiceBlock(CSoundProcess* block)
{
    if (!block)
        return false;
    if (std::find(m_blocks.begin(), m_blocks.end(), block) != m_blocks.end())
        return true;
    if (int(m_blocks.size()) >= kMaxVoiceBlocks)
        return false;
    m_blocks.push_back(block);
    RebuildVoiceBlockTable();
    block->AddEndPoint(this);
    return true;
}

void CInstStreamPolyToMonoBase::SoundProcessEnded(CSoundProcess* block)
{
    auto it = std::find(m_blocks.begin(), m_blocks.end(), block);
    if (it == m_blocks.end())
        return;
    m_blocks.erase(it);
    // While the engine closes, the section's components may already be gone with their
    // variables; nothing will run the section again.
    if (m_record && !(m_engine && m_engine->IsClosing())) {
        for (CVar* var : m_record->variables) {
            if (var)
                var->ClearStorage();
        }
    }
    RebuildVoiceBlockTable();
}

bool CInstStreamPolyToMonoBase::HoldsVariable(const CVar* var) const
{
    return m_record && std::find(m_record->variables.begin(), m_record->variables.end(), var) !=
                           m_record->variables.end();
}

void CInstStreamPolyToMonoBase::RebuildVoiceBlockTable()
{
    const size_t count = std::min(m_blocks.size(), size_t(kMaxVoiceBlocks));
    for (size_t i = 0; i < count; ++i)
        m_voiceData[i] = m_blocks[i]->GetData();
    m_blockCount = int32_t(count);
}

// ---- Main walks -------------------------------------------------------------------------------------

void CInstStreamPolyToMonoBase::R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t)
{
    if (!nextOffset)
        return;
    if (ForwardsThroughSecondInput() && GetInputCount() > 1)
        GetInputConnector(1)->R2L_AllocateOffsets(id, nextOffset);
    if (!CheckNewCallId(id, &m_offsetsId))
        return;
    m_monoOutputOffset = *nextOffset;
    *nextOffset += kRow;
    if (!m_monoImage)
        return;
    m_monoImage->SetVariableAddress("outMono", m_monoOutputOffset);
    BindExtraInputs(id);
    for (int v = 0; v < m_monoImage->GetVariableCount(); ++v) {
        CVar* var = m_monoImage->GetVariable(v);
        if (!var || HasPrefix(var->GetName(), "in") || HasPrefix(var->GetName(), "out"))
            continue;
        m_monoImage->SetVariableAddress(var->GetName(), *nextOffset);
        *nextOffset += int((var->SizeInBytes() + kRow - 1) / kRow * kRow);
    }
}

void CInstStreamPolyToMonoBase::R2L_Compile(CallId id, CompileTarget* target, int section,
                                            CodeBuffer* buffer, int* codeLength, int16_t)
{
    if (ForwardsThroughSecondInput() && GetInputCount() > 1)
        GetInputConnector(1)->R2L_Compile(id, target, section, buffer, codeLength);
    if (!CheckNewCallId(id, &m_compileId) || !m_monoImage || !buffer)
        return;
    const int polyOffset = GetInputCount() > 0 ? GetInputConnector(0)->R2L_GetOffset(id) : -1;
    if (polyOffset == -1)
        return;
    BindExtraInputs(id);
    m_monoImage->BindExternal("p_codeMem", uint64_t(reinterpret_cast<uintptr_t>(&m_sectionEntry)));
    m_monoImage->BindExternal("p_dataMems", uint64_t(reinterpret_cast<uintptr_t>(m_voiceData.data())));
    m_monoImage->BindExternal("p_nProcesses", uint64_t(reinterpret_cast<uintptr_t>(&m_blockCount)));
    BindHopMask(*m_monoImage);
    m_monoImage->SetVariableAddress("inPoly", polyOffset);
    if (!AppendSumLoop(buffer, codeLength))
        buffer->AppendSection(*m_monoImage, 1, codeLength);
}

void CInstStreamPolyToMonoBase::UseSumLoop(bool combineLanes, const int32_t* hopMask)
{
    m_sumLoop = SumLoop{true, combineLanes, hopMask};
}

bool CInstStreamPolyToMonoBase::SetSumLoopMachineCode(bool enabled)
{
    return g_sumLoopMachineCode.exchange(enabled);
}

bool CInstStreamPolyToMonoBase::SetVoicePairs(bool enabled)
{
    return g_voicePairs.exchange(enabled);
}

bool CInstStreamPolyToMonoBase::AppendSumLoop(CodeBuffer* buffer, int* codeLength) const
{
#if defined(__x86_64__)
    if (!m_sumLoop.used || !g_sumLoopMachineCode.load(std::memory_order_relaxed))
        return false;
    VoiceLoopTargets targets;
    targets.sectionEntry = &m_sectionEntry;
    targets.pairEntry = &m_pairEntry;
    targets.blockCount = &m_blockCount;
    targets.blocks = m_voiceData.data();
    targets.hopMask = m_sumLoop.hopMask;
    targets.maskOffset = CSoundProcess::kMaskOffset;
    targets.outOffset = m_monoOutputOffset;
    targets.combineLanes = m_sumLoop.combineLanes;
    std::array<BYTE, kVoiceLoopCodeRoom> code;
    buffer->Append(code.data(), WriteVoiceLoopCode(targets, code.data()), codeLength);
    return true;
#else
    (void)buffer;
    (void)codeLength;
    return false;
#endif
}

void CInstStreamPolyToMonoBase::R2L_InitData(CallId id, CSoundProcess* process, int16_t)
{
    if (ForwardsThroughSecondInput() && GetInputCount() > 1)
        GetInputConnector(1)->R2L_InitData(id, process);
    SetSoundProcess(process);
    if (!CheckNewCallId(id, &m_initDataId) || !m_monoImage || !process)
        return;
    for (int v = 0; v < m_monoImage->GetVariableCount(); ++v) {
        CVar* var = m_monoImage->GetVariable(v);
        if (!var || HasPrefix(var->GetName(), "in"))
            continue;
        for (int lane = 0; lane < CSoundProcess::kLaneCount; ++lane)
            var->InitLane(&m_varOwner, process->GetData(), lane);
    }
}

int CInstStreamPolyToMonoBase::R2L_GetOffset(CallId, int16_t)
{
    return m_monoOutputOffset;
}

CString CInstStreamPolyToMonoBase::R2L_GetString(CallId, int16_t)
{
    if (!m_compiled)
        return CString("No compiled yet");
    auto size = [](const std::unique_ptr<CExecutableBuffer>& b) { return b ? b->Size() : 0; };
    CString text;
    text.Format("Data Size=%d\r\nInit Code Size=%d\r\nCode Size=%d\r\n", m_dataSize,
                size(m_sectionInitCode), size(m_sectionCode));
    text += "***** Init ***** \r\n";
    if (m_sectionInitCode)
        text += DisassembleCode(m_sectionInitCode->Data(), m_sectionInitCode->Size(), 0, kListingLines);
    text += "\r\n***** Sample Rate ***** \r\n";
    if (m_sectionCode)
        text += DisassembleCode(m_sectionCode->Data(), m_sectionCode->Size(), 0, kListingLines);
    return text;
}

// ---- Re-link, offsets, end point walks ----------------------------------------------------------------

void CInstStreamPolyToMonoBase::L2R_ReLink(CallId id, int16_t)
{
    if (m_engine && !m_engine->IsCompileSuspended() && CheckNewCallId(id, &m_offsetsId)) {
        if (m_engine->IsNotifyingCompile() && m_voiceSource)
            m_voiceSource->OnPolyStreamsRelinked(id);
        if (GetOutputCount() > 0)
            GetOutputConnector(0)->L2R_ReLink(id);
    }
    if (GetOutputCount() > 1)
        GetOutputConnector(1)->L2R_TriggerId(NextTriggerId());
}

void CInstStreamPolyToMonoBase::L2R_OffsetChange(CallId id, CInst*, int16_t input)
{
    if (!m_monoImage || !CheckNewCallId(id, &m_offsetChangeId))
        return;
    if (input == 0 && GetInputCount() > 0) {
        const int offset = GetInputConnector(0)->R2L_GetOffset(id);
        if (offset != -1)
            m_monoImage->SetVariableAddress("inPoly", offset);
    }
    BindExtraInputs(id);
}

void CInstStreamPolyToMonoBase::L2R_GetPolyStreamEndPoints(CallId, PolyEndPointList* list, int16_t)
{
    IPolyStreamEndPoint* self = this;
    if (list && std::find(list->begin(), list->end(), self) == list->end())
        list->push_back(self);
}

// ---- Leaving and re-joining ------------------------------------------------------------------------------

void CInstStreamPolyToMonoBase::OnRemove()
{
    CInst::OnRemove();
    Unregister();
}

void CInstStreamPolyToMonoBase::OnReinsert()
{
    CInst::OnReinsert();
    Register();
}

void CInstStreamPolyToMonoBase::Unregister()
{
    if (m_engine)
        m_engine->RemovePolyToMono(this);
}

void CInstStreamPolyToMonoBase::Register()
{
    if (m_engine)
        m_engine->AddPolyToMono(this);
}

void CInstStreamPolyToMonoBase::OnAttach()
{
    CInst::OnAttach();
    if (!m_engine)
        return;
    L2R_ReLinkAll(NextTriggerId(), 0);
    L2R_TriggerId(NextTriggerId(), 1);
}
