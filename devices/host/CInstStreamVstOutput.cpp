/*
 * Carries the schematic's rendered channels into the host's output buffers. A relink compiles the
 * code and resolves each input to a pointer into the process's data block. Output then goes either
 * sample by sample or as a plan for a whole run; both read the same pointers, host buffers and
 * write-or-add mode, and both take their channel count from one helper.
 */
#include "devices/host/CInstStreamVstOutput.h"

#include "catalogue/StringResources.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/EngineLock.h"

namespace {

constexpr int kMonoType = 6;
constexpr int kChannelGroup = 4;

} // namespace

CInstStreamVstOutput::CInstStreamVstOutput(int typeId, CSynth* synth, CInstCustom* parent,
                                           int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    if (synth)
        EngineServicesOf(synth)->SetPluginOutput(this);
}

CInstStreamVstOutput::~CInstStreamVstOutput()
{
    // Held until the code is released, so nothing that renders under this lock can run the code
    // while it goes away.
    EngineLockScope lock;
    if (IEngineServices* synth = Engine())
        synth->ClearPluginOutput(this);
    ReleaseCode();
}

CString CInstStreamVstOutput::GetTypeName()
{
    return LoadStringResource(26229);
}

CString CInstStreamVstOutput::GetTypeDescription()
{
    return LoadStringResource(26230);
}

CConnectorIn* CInstStreamVstOutput::AddInput()
{
    if (!GetSynth())
        return nullptr;
    // The index also sets the connector's height: the third input has index 2 and sits at 2 * 2 +
    // 2 = 6.
    const int index = GetInputCount();
    auto* input = new CConnectorIn(this, index, -1, int16_t(2 * index + 2));
    input->SetType(kMonoType);
    EngineLockScope lock; // rendering walks the inputs
    m_inputs.push_back(input);
    return input;
}

void CInstStreamVstOutput::Compile(CallId id)
{
    IAudioOutputProcessing::Compile(id);
    CSoundProcess* process = IAudioOutputProcessing::GetSoundProcess();
    if (!process)
        return;
    // Entries kept by the resize still hold pointers from the previous compile; the loop below
    // replaces every one of them.
    m_channelPointers.resize(size_t(GetInputCount()), nullptr);
    BYTE* data = process->GetData();
    for (int16_t c = 0; c < GetInputCount(); ++c) {
        const int offset = GetInputConnector(c)->R2L_GetOffset(id);
        // A pointer into an older data block must never be read: no offset, no value. A
        // four-sample pass reads the whole slot.
        const bool inside = offset >= 0 && offset + int(4 * sizeof(float)) <= process->GetDataSize();
        // In a block of 64 bytes, offset 48 is accepted because its slot ends at 64, while 52
        // would end at 68 and gives null, which both output paths treat as silence.
        m_channelPointers[size_t(c)] = inside ? reinterpret_cast<float*>(data + offset) : nullptr;
    }
}

int CInstStreamVstOutput::WrittenChannelCount(int channelCount) const
{
    if (!m_hostOutputs)
        return 0;
    // Never more channels than the host gave buffers for, nor than were bound.
    int n = channelCount < m_hostChannelCount ? channelCount : m_hostChannelCount;
    // The smallest of three counts wins: 8 channels asked for, 2 host buffers and 6 bound inputs
    // give 2. Both output paths index their arrays up to this count without further checks.
    return n < int(m_channelPointers.size()) ? n : int(m_channelPointers.size());
}

bool CInstStreamVstOutput::PlanOutputRun(int first, int, int channelCount, OutputRunPlan& plan)
{
    // A whole slot of zeros: a four-sample pass reads all four lanes of every source.
    alignas(16) static const float silence[4] = {};
    const int n = WrittenChannelCount(channelCount);
    plan.add = !m_write;
    for (int c = 0; c < n; ++c) {
        const float* source = m_channelPointers[size_t(c)];
        // A channel without a source is still added, so in write mode zeros replace whatever the
        // host's buffer held. If the plan refuses a channel, the earlier ones remain in it, so
        // after false it does not describe the full output.
        if (!plan.AddChannel(source ? source : silence, m_hostOutputs[c] + first))
            return false;
    }
    return true;
}

void CInstStreamVstOutput::WriteOutputSample(int index, int channelCount)
{
    const int n = WrittenChannelCount(channelCount);
    // Reads only the first lane of the slot. The 0.0f for a null source clears the host's sample
    // in write mode and leaves it unchanged in add mode.
    const auto value = [this](int c) {
        const float* source = m_channelPointers[size_t(c)];
        return source ? *source : 0.0f;
    };
    int c = 0;
    // Handles whole groups of four and leaves the rest to the loop below: with n = 6, channels 0
    // to 3 go here and 4 and 5 there.
    for (; c + kChannelGroup <= n; c += kChannelGroup) {
        const float v0 = value(c), v1 = value(c + 1), v2 = value(c + 2), v3 = value(c + 3);
        if (m_write) {
            m_hostOutputs[c][index] = v0;
            m_hostOutputs[c + 1][index] = v1;
            m_hostOutputs[c + 2][index] = v2;
            m_hostOutputs[c + 3][index] = v3;
        } else {
            m_hostOutputs[c][index] += v0;
            m_hostOutputs[c + 1][index] += v1;
            m_hostOutputs[c + 2][index] += v2;
            m_hostOutputs[c + 3][index] += v3;
        }
    }
    for (; c < n; ++c) {
        if (m_write)
            m_hostOutputs[c][index] = value(c);
        else
            m_hostOutputs[c][index] += value(c);
    }
}

void CInstStreamVstOutput::OnRemove()
{
    CInst::OnRemove();
    // The component still exists after removal, so the engine has to be told here rather than in
    // the destructor; OnReinsert sets it again.
    if (IEngineServices* synth = Engine())
        synth->ClearPluginOutput(this);
}

void CInstStreamVstOutput::OnReinsert()
{
    CInst::OnReinsert();
    if (IEngineServices* synth = Engine())
        synth->SetPluginOutput(this);
}

void CInstStreamVstOutput::L2R_ReLink(CallId id, int16_t)
{
    IEngineServices* synth = Engine();
    // The id is recorded only after these checks, so a relink turned away while compiling is
    // suspended can still run later under the same id.
    if (!synth || synth->IsCompileSuspended() || id == m_lastRelinkId)
        return;
    m_lastRelinkId = id;
    {
        // One lock covers compiling and the init code, so no other holder sees new code before its
        // init code has run. The overflow report waits until the lock is released.
        EngineLockScope lock;
        Compile(id);
        RunInitCode();
    }
    ReportCodeOverflow();
}
