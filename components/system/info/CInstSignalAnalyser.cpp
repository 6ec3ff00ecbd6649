#include "components/system/info/CInstSignalAnalyser.h"

#include "base/RunMode.h"
#include "codegen/asm/text/AsmDisassembler.h"
#include "codegen/asm/run/AsmFaultFilter.h"
#include "codegen/asm/run/CExecutableBuffer.h"
#include "codegen/asm/run/CompiledCodeCall.h"
#include "codegen/asm/text/SnippetCache.h"
#include "components/shared/samples/WaveData.h"
#include "engine/protocol/services/CTimedEventBase.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/sound/CodeBuffer.h"
#include "engine/protocol/services/EngineLock.h"
#include "platform/win/MessageBox.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <x86intrin.h>

namespace {

constexpr int16_t kSignalInput = 0, kCountInput = 1, kAnalyseInput = 2;
constexpr int16_t kValuesOutput = 0, kListingOutput = 1, kCyclesOutput = 2;
constexpr BYTE kReturnInstruction = 0xC3;
constexpr int kSnippetCodeSection = 1;
constexpr int kProcessStages[] = {2, 1, 3};
constexpr int kInitStages[] = {0};
constexpr int kListingLines = 400;
constexpr const char* kLargeCodeText = "CInstSignalAnalyser::PolyStreamEndPointCompileAndInit> error: using more than "
                                       "90000 bytes";

// A code buffer of the analyser's capacity holding a bare return; null without memory.
std::unique_ptr<CExecutableBuffer> MakeEmptyCode()
{
    std::unique_ptr<CExecutableBuffer> code = CExecutableBuffer::Create(CInstSignalAnalyser::kCodeCapacity);
    if (code) {
        code->Data()[0] = kReturnInstruction;
        code->Seal();
    }
    return code;
}

// Shows the analyser's large-code reports on the window path; one destroyed meanwhile
// shows nothing.
class CTimedEventLargeCodeReport final : public CTimedEventBase {
public:
    explicit CTimedEventLargeCodeReport(CInstSignalAnalyser* analyser)
        : CTimedEventBase(analyser, analyser->Engine() ? analyser->Engine()->GetEventTime() : 0.0)
    {
    }
    int GetKind() override { return kindGuiAction; }
    CString GetName() override { return CString("LargeCodeReport"); }
    void Execute() override
    {
        if (auto* analyser = dynamic_cast<CInstSignalAnalyser*>(GetTarget()))
            analyser->ReportLargeCode();
    }
};

} // namespace

CInstSignalAnalyser::CInstSignalAnalyser(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y), m_processCode(MakeEmptyCode()), m_initCode(MakeEmptyCode())
{
}

CInstSignalAnalyser::~CInstSignalAnalyser()
{
    m_compiled = false;
    // While the schematic closes, the upstream outputs that wrote into the process may be
    // gone already: it is only deleted then.
    IEngineServices* engine = Engine();
    if (m_process && engine && !engine->IsClosing())
        ReleaseProcess();
}

void CInstSignalAnalyser::ReleaseProcess()
{
    EngineLockScope lock;
    if (m_process)
        m_process.release()->Dispose(this);
}

void CInstSignalAnalyser::OnAttach()
{
    CInst::OnAttach();
    L2R_ReLinkAll(NextTriggerId(), kSignalInput);
}

void CInstSignalAnalyser::OnRemove()
{
    m_compiled = false;
    ReleaseProcess(); // while what wrote into it is still there
    CInst::OnRemove();
}

void CInstSignalAnalyser::L2R_GetPolyStreamEndPoints(CallId, PolyEndPointList* list, int16_t)
{
    IPolyStreamEndPoint* self = this;
    if (list && std::find(list->begin(), list->end(), self) == list->end())
        list->push_back(self);
}

void CInstSignalAnalyser::L2R_TriggerId(CallId, int16_t input)
{
    IEngineServices* engine = Engine();
    if (input != kAnalyseInput || !engine || !m_processCode || !m_initCode)
        return;
    CConnectorIn* count = GetInputConnector(kCountInput);
    const int asked = count ? count->R2L_GetInt(NextTriggerId()) : 0;
    const int samples = asked < 2 ? 1 : std::min(asked, kMaxSamples);
    m_nextValues.assign(size_t(samples), 0.0f);
    m_nextCycles.assign(size_t(samples), 0.0f);
    CallId id = 0;
    {
        EngineLockScope lock;
        id = NextTriggerId();
        L2R_ReLinkAll(id, kSignalInput);
        int size = kDataStart;
        if (CConnectorIn* signal = GetInputConnector(kSignalInput))
            signal->R2L_AllocateOffsets(id, &size);
        ReleaseProcess();
        m_process = std::make_unique<CSoundProcess>(nullptr, size);
        m_samples = samples;
        PolyStreamEndPointCompileAndInit(id, m_process->GetData());
    }
    if (m_pendingReports > 0)
        engine->PostWindowEvent(new CTimedEventLargeCodeReport(this));
    FireOutput(*this, kListingOutput, id);
    const CallId done = NextTriggerId();
    FireOutput(*this, kValuesOutput, done);
    FireOutput(*this, kCyclesOutput, done);
}

void CInstSignalAnalyser::PolyStreamEndPointCompileAndInit(CallId id, BYTE* data)
{
    m_processRuns = BuildCode(id, data, *m_processCode, kProcessStages, int(std::size(kProcessStages)), m_processSize);
    m_initRuns = BuildCode(id, data, *m_initCode, kInitStages, int(std::size(kInitStages)), m_initSize);
    m_compiled = true;
    if (m_process && data == m_process->GetData())
        RunAnalysis();
}

bool CInstSignalAnalyser::BuildCode(CallId id, BYTE* data, CExecutableBuffer& code, const int* stages,
                                    int stageCount, int& size)
{
    if (!code.BeginWrite())
        return false;
    CompileTarget target{data, m_process ? m_process->GetDataSize() : 0};
    CodeBuffer buffer;
    buffer.data = code.Data();
    buffer.capacity = code.Size();
    int length = 0;
    try {
        buffer.AppendSnippet(asFrameEntry, kSnippetCodeSection, &length);
        if (CConnectorIn* signal = GetInputConnector(kSignalInput))
            for (int s = 0; s < stageCount; ++s)
                signal->R2L_Compile(id, &target, stages[s], &buffer, &length);
        buffer.AppendSnippet(asFrameExit, kSnippetCodeSection, &length);
    } catch (...) {
        buffer.overflow = true;
    }
    if (buffer.overflow || length > kLargeCode)
        ++m_pendingReports;
    if (buffer.overflow) { // never part of the code: a bare return that is not run
        code.Data()[0] = kReturnInstruction;
        length = 1;
    }
    size = length;
    return code.Seal() && !buffer.overflow;
}

bool CInstSignalAnalyser::RunCode(const CExecutableBuffer& code, int32_t sample, BYTE* data)
{
    if (GetRunMode() == kRunModeEditor && IsAsmFaultRecorded())
        return false;
    AsmFault fault;
    const BYTE* entry = code.Data();
    if (RunWithAsmFaultRecovery([&] { CallCompiledCode(entry, sample, data); }, fault))
        return true;
    if (GetRunMode() == kRunModeEditor)
        AsmFaultFilter(fault.codeStart, fault.codeSize, fault.faultAddress);
    return false;
}

void CInstSignalAnalyser::RunAnalysis()
{
    BYTE* data = m_process->GetData();
    const int dataSize = m_process->GetDataSize();
    CConnectorIn* signal = GetInputConnector(kSignalInput);
    const CallId id = NextTriggerId();
    int offset = -1;
    if (signal) {
        signal->R2L_InitData(id, m_process.get());
        offset = signal->R2L_GetOffset(id);
    }
    const bool readable = offset >= 0 && offset <= dataSize - int(sizeof(float));
    const int32_t noVoice = -1;
    for (int lane = 0; lane < CSoundProcess::kLaneCount; ++lane) {
        std::memcpy(data + CSoundProcess::kMaskOffset + 4 * lane, &noVoice, 4);
        std::memcpy(data + CSoundProcess::kIsPolyOffset + 4 * lane, &noVoice, 4);
    }
    size_t done = 0;
    if (m_processRuns && m_initRuns && RunCode(*m_initCode, 0, data)) {
        for (; done < m_nextValues.size(); ++done) {
            const uint64_t start = __rdtsc();
            const bool ran = RunCode(*m_processCode, int32_t(done), data);
            const uint64_t end = __rdtsc();
            if (!ran)
                break; // a fault ends the analysis
            float value = 0.0f;
            if (readable)
                std::memcpy(&value, data + offset, sizeof value);
            m_nextValues[done] = value;
            m_nextCycles[done] = float(end - start);
        }
    }
    m_nextValues.resize(done);
    m_nextCycles.resize(done);
    m_values.swap(m_nextValues);
    m_cycles.swap(m_nextCycles);
}

std::vector<float>* CInstSignalAnalyser::R2L_GetFloatArray(CallId, int16_t output)
{
    if (output == kValuesOutput)
        return &m_values;
    if (output == kCyclesOutput)
        return &m_cycles;
    return nullptr;
}

CString CInstSignalAnalyser::R2L_GetString(CallId, int16_t)
{
    EngineLockScope lock; // an analysis rewrites the code
    if (!m_compiled)
        return CString();
    CString text("***** Init ***** \r\n");
    text += DisassembleCode(m_initCode->Data(), m_initSize, 0, kListingLines);
    text += "\r\n***** Sample Rate ***** \r\n";
    text += DisassembleCode(m_processCode->Data(), m_processSize, 0, kListingLines);
    return text;
}

void CInstSignalAnalyser::ReportLargeCode()
{
    for (int reports = m_pendingReports.exchange(0); reports > 0; --reports)
        AfxMessageBox(kLargeCodeText);
}
