/*
 * Collects the two channels of the compiled stream code in sample buffers. Compile turns each
 * input's offset into a pointer into the process's data block, and WriteOutputSample or a planned
 * run copies from those pointers, so they hold only until the next compile. A re-link compiles and
 * runs the init code under the engine lock, then triggers the listing output after releasing it.
 * The constructor and Register make the component the engine's buffered output; Unregister gives
 * that up.
 */
#include "stream/io/CInstFPOut.h"

#include "catalogue/types/ConnectorType.h"
#include "codegen/asm/run/CExecutableBuffer.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/EngineLock.h"

CInstFPOut::CInstFPOut(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    if (IEngineServices* engine = Engine()) {
        EngineLockScope lock;
        CreateSoundProcess(kProvisionalDataSize);
        engine->SetBufferedOutput(this);
    }
    RegisterForActivation();
    TrackNewInstance();
}

CInstFPOut::~CInstFPOut()
{
    IEngineServices* engine = Engine();
    // A closing engine is left alone; otherwise it must let go of this output before the code is
    // released.
    if (engine && !engine->IsClosing())
        Unregister();
    EngineLockScope lock;
    ReleaseCode();
}

// ---- The output end point ----------------------------------------------------------------

void CInstFPOut::Compile(CallId id)
{
    IAudioOutputProcessing::Compile(id);
    CSoundProcess* process = GetSoundProcess();
    for (int i = 0; i < kInputs; ++i) {
        // Cleared first, so that an input without a usable offset is skipped by the copies instead
        // of reading from an old block.
        m_inputData[i] = nullptr;
        if (!process || i >= GetInputCount())
            continue;
        // With a data block of 120000 bytes the last offset accepted is 119984, 16 bytes before
        // the end.
        int offset = m_inputs[size_t(i)]->R2L_GetOffset(id);
        // A four-sample pass reads the whole slot: it must lie inside the block.
        if (offset >= 0 && offset <= process->GetDataSize() - int(4 * sizeof(float)))
            m_inputData[i] = reinterpret_cast<const float*>(process->GetData() + offset);
    }
}

void CInstFPOut::Recompile()
{
    IAudioOutputProcessing::Recompile();
    if (GetSynth())
        SendListingTrigger();
}

void CInstFPOut::WriteOutputSample(int index, int)
{
    if (index < 0 || index >= kBufferSamples)
        return;
    if (m_inputData[0])
        m_left[size_t(index)] = *m_inputData[0];
    if (m_inputData[1])
        m_right[size_t(index)] = *m_inputData[1];
}

bool CInstFPOut::PlanOutputRun(int first, int count, int, OutputRunPlan& plan)
{
    // Subtracting from the buffer size keeps the test from overflowing: from first 8000, 192
    // samples fit and 193 make it refuse the run.
    if (first < 0 || count > kBufferSamples - first)
        return false;
    float* buffers[kInputs] = {m_left.data() + first, m_right.data() + first};
    // An input without a pointer adds no channel, and its buffer keeps what it held.
    for (int i = 0; i < kInputs; ++i) {
        if (m_inputData[i])
            plan.AddChannel(m_inputData[i], buffers[i]);
    }
    return true;
}

void CInstFPOut::SendListingTrigger()
{
    IEngineServices* engine = Engine();
    if (engine && GetOutputCount() > 0)
        m_outputs[0]->L2R_TriggerId(engine->GetCallId());
}

// ---- The component -------------------------------------------------------------------------

void CInstFPOut::OnRemove()
{
    CInst::OnRemove();
    Unregister();
    UnregisterForActivation();
}

void CInstFPOut::OnReinsert()
{
    CInst::OnReinsert();
    Register();
    RegisterForActivation();
}

void CInstFPOut::Unregister()
{
    if (IEngineServices* engine = Engine()) {
        EngineLockScope lock;
        engine->ClearBufferedOutput(this);
    }
    CInst::Unregister();
}

void CInstFPOut::Register()
{
    if (IEngineServices* engine = Engine()) {
        EngineLockScope lock;
        engine->SetBufferedOutput(this);
    }
    CInst::Register();
}

void CInstFPOut::OnAttach()
{
    if (GetSynth())
        L2R_ReLinkAll(NextTriggerId(), 0);
}

void CInstFPOut::L2R_ReLinkAll(CallId id, int16_t)
{
    if (!CheckNewCallId(id, &m_reLinkAllId))
        return;
    CallId typeId = NextTriggerId();
    for (CConnectorIn* input : m_inputs)
        input->R2L_SetInOutType(typeId, ctMono);
}

void CInstFPOut::L2R_ReLink(CallId id, int16_t)
{
    IEngineServices* engine = Engine();
    // The id check comes last, so a re-link refused while compiling is suspended leaves m_reLinkId
    // untouched and the same id can still pass later.
    if (!engine || engine->IsCompileSuspended() || !CheckNewCallId(id, &m_reLinkId))
        return;
    {
        EngineLockScope lock;
        Compile(id);
        RunInitCode();
    }
    // Code that did not fit is reported only now, with the engine lock released.
    ReportCodeOverflow();
    SendListingTrigger();
}

CString CInstFPOut::R2L_GetString(CallId, int16_t)
{
    return GetCodeListing(NextTriggerId(), kListingLines);
}
