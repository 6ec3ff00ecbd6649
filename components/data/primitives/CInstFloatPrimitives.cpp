#include "components/data/primitives/CInstFloatPrimitives.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/sound/PolySectionRecord.h"
#include "engine/protocol/services/EngineLock.h"
#include "platform/mfc/CArchive.h"
#include "platform/win/Crt.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

namespace {

constexpr int kOldTanTypeId = 39;
constexpr int kTanTypeId = 412;
constexpr float kDefaultSampleRate = 44100.0f;
constexpr int kPolyLanes = 4;

float PullFloatAt(CInst& component, int input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in ? in->R2L_GetFloat(id) : 0.0f;
}

int PullIntAt(CInst& component, int input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in ? in->R2L_GetInt(id) : 0;
}

void FireAt(CInst& component, int output, CallId id)
{
    if (CConnectorOut* out = component.GetOutputConnector(int16_t(output)))
        out->L2R_TriggerId(id);
}

bool Unlinked(CInst& component, int input)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return !in || in->GetLinkCount() == 0;
}

float Log10OrZero(float x)
{
    if (std::isnan(x))
        return x;
    return x > 0.0f ? std::log10(x) : 0.0f;
}

// Arc sine and cosine answer 0 outside [-1, 1] and for NaN.
float MathsOf(int typeId, float x)
{
    bool inDomain = x >= -1.0f && x <= 1.0f;
    switch (typeId) {
    case 410: return std::sin(x);
    case 411: return std::cos(x);
    case 412: return std::tan(x);
    case 413: return inDomain ? std::asin(x) : 0.0f;
    case 414: return inDomain ? std::acos(x) : 0.0f;
    case 415: return std::atan(x);
    case 416: return std::sinh(x);
    case 417: return std::cosh(x);
    case 418: return std::tanh(x);
    default: return 0.0f;
    }
}

} // namespace

// ---- Computed on every pull ----------------------------------------------------------

void CInstPulledUnary::L2R_TriggerId(CallId id, int16_t)
{
    if (CheckNewCallId(id, &m_lastCallId))
        FireAt(*this, 0, id);
}

float CInstFloatInv::R2L_GetFloat(CallId id, int16_t)
{
    float x = PullFloatAt(*this, 0, id);
    return x == 0.0f ? 0.0f : -x;
}

float CInstFloatInvert::R2L_GetFloat(CallId id, int16_t)
{
    float x = PullFloatAt(*this, 0, id);
    return x == 0.0f ? std::numeric_limits<float>::max() : 1.0f / x;
}

int CInstIntInv::R2L_GetInt(CallId id, int16_t)
{
    return int(0u - uint32_t(PullIntAt(*this, 0, id)));
}

// ---- Kept values -----------------------------------------------------------------------

float CInstKeptFloatFunction::Compute(CallId id) { return m_value = Function(PullFloatAt(*this, 0, id)); }

void CInstKeptFloatFunction::L2R_TriggerId(CallId id, int16_t)
{
    if (!CheckNewCallId(id, &m_lastCallId))
        return;
    Compute(id);
    FireAt(*this, 0, id);
}

void CInstKeptFloatFunction::UpdateInputProperties(int16_t)
{
    if (Unlinked(*this, 0))
        Compute(NextTriggerId());
}

float CInstFloatLog::Function(float x) const { return Log10OrZero(x); }

float CInstFloatLog::R2L_GetFloat(CallId id, int16_t)
{
    if (m_lastCallId == kNotYetId) {
        m_lastCallId = id;
        Compute(id);
    }
    return m_value;
}

CInstFloatMaths::CInstFloatMaths(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstKeptFloatFunction(typeId == kOldTanTypeId ? kTanTypeId : typeId, synth, parent, x, y)
{
}

float CInstFloatMaths::Function(float x) const { return MathsOf(GetTypeId(), x); }

float CInstFloatMaths::R2L_GetFloat(CallId id, int16_t)
{
    if (m_lastCallId == kNotYetId) {
        m_lastCallId = id;
        return Compute(id);
    }
    return id == m_lastCallId ? m_value : Compute(id);
}

// ---- Pitch to frequency ------------------------------------------------------------

CInstFloatPitchToFreq::CInstFloatPitchToFreq(int typeId, CSynth* synth, CInstCustom* parent,
                                             int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y), ISampleRateListener(synth)
{
    ISampleRateListener::Register();
    FireAt(*this, 0, NextTriggerId());
    RegisterForActivation();
}

CInstFloatPitchToFreq::~CInstFloatPitchToFreq()
{
    ISampleRateListener::Unregister();
    UnregisterForActivation();
}

void CInstFloatPitchToFreq::L2R_TriggerId(CallId id, int16_t) { FireAt(*this, 0, id); }

float CInstFloatPitchToFreq::R2L_GetFloat(CallId id, int16_t)
{
    const IEngineServices* engine = Engine();
    float rate = engine ? engine->GetSampleRate() : kDefaultSampleRate;
    float pitch = PullFloatAt(*this, 0, id);
    return std::pow(2.0f, (pitch - 57.0f) / 12.0f) * 440.0f / rate;
}

void CInstFloatPitchToFreq::OnRemove()
{
    CInst::OnRemove();
    ISampleRateListener::Unregister();
    UnregisterForActivation();
}

void CInstFloatPitchToFreq::OnReinsert()
{
    CInst::OnReinsert();
    ISampleRateListener::Register();
    FireAt(*this, 0, NextTriggerId());
    RegisterForActivation();
}

void CInstFloatPitchToFreq::Unregister()
{
    ISampleRateListener::Unregister();
    CInst::Unregister();
}

void CInstFloatPitchToFreq::Register()
{
    CInst::Register();
    ISampleRateListener::Register();
}

void CInstFloatPitchToFreq::OnSampleRateChanged() { FireAt(*this, 0, NextTriggerId()); }

// ---- Power ---------------------------------------------------------------------------

float CInstFloatPow::Compute(CallId id)
{
    float exponent = PullFloatAt(*this, 0, id);
    float base = PullFloatAt(*this, 1, id);
    return m_value = std::pow(base, exponent);
}

void CInstFloatPow::L2R_TriggerId(CallId id, int16_t)
{
    if (!CheckNewCallId(id, &m_lastCallId))
        return;
    Compute(id);
    FireAt(*this, 0, id);
}

float CInstFloatPow::R2L_GetFloat(CallId id, int16_t)
{
    if (m_lastCallId == kNotYetId) {
        m_lastCallId = m_lastPullId = id;
        return Compute(id);
    }
    if (id == m_lastPullId)
        return m_value;
    m_lastPullId = id;
    if (id != m_lastCallId && IsFanOutActive())
        Compute(id);
    return m_value;
}

// ---- Random ----------------------------------------------------------------------------

CInstFloatRand::CInstFloatRand(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y), m_value(crt::rand())
{
}

void CInstFloatRand::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == 1) {
        uint32_t seed = uint32_t(PullIntAt(*this, 1, id));
        crt::srand(seed ? seed : uint32_t(std::time(nullptr)));
        return;
    }
    if (input != 0 || !CheckNewCallId(id, &m_lastCallId))
        return;
    // The incoming id stays the one remembered: keeping the renewed one instead would let a
    // second trigger of the same event draw again.
    RenewCallId(&id);
    m_value = crt::rand();
    FireAt(*this, 0, id);
}

int CInstFloatRand::R2L_GetInt(CallId, int16_t) { return m_value; }

void CInstFloatRand::LoadBin(CArchive& ar, int16_t)
{
    INT value = 0;
    ar >> value;
    m_value = value;
}

void CInstFloatRand::SaveBin(CArchive& ar) { ar << INT(m_value); }

// ---- Bridges ---------------------------------------------------------------------------

void CInstFloatToPoly::SetValue(float value)
{
    m_value = value;
    for (int lane = 0; lane < kPolyLanes; ++lane)
        m_lanes.SetLane(lane, value);
}

void CInstFloatToPoly::PullValue() { SetValue(PullFloatAt(*this, 0, NextTriggerId())); }

void CInstFloatToPoly::L2R_TriggerId(CallId, int16_t)
{
    // Pulled without the engine lock, which nothing upstream may need to wait behind.
    const float value = PullFloatAt(*this, 0, NextTriggerId());
    EngineLockScope lock;
    SetValue(value);
}

void CInstFloatToPoly::R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t)
{
    if (!nextOffset || !CheckNewCallId(id, &m_lastAllocId))
        return;
    m_offset = *nextOffset;
    m_lanes.SetDataOffset(m_offset);
    *nextOffset += int(kPolyLanes * sizeof(float));
}

int CInstFloatToPoly::R2L_InitSound(CallId id, PolySectionRecord* record, int16_t)
{
    if (!record || !CheckNewCallId(id, &m_lastSoundInitId))
        return 0;
    PullValue();
    record->variables.push_back(&m_lanes);
    return 0;
}

int CInstFloatToPoly::R2L_GetOffset(CallId, int16_t) { return m_offset; }

void CInstFloatToPoly::R2L_InitData(CallId id, CSoundProcess* process, int16_t)
{
    SetSoundProcess(process);
    if (!process || !CheckNewCallId(id, &m_lastInitId))
        return;
    PullValue();
    // An offset that does not fit the block writes nothing.
    BYTE* data = process->GetData();
    if (!data || m_offset < 0 || size_t(m_offset) + kPolyLanes * sizeof(float) > size_t(process->GetDataSize()))
        return;
    for (int lane = 0; lane < kPolyLanes; ++lane)
        std::memcpy(data + m_offset + lane * int(sizeof(float)), &m_value, sizeof(float));
}

void CInstFloatToTrigger::L2R_TriggerId(CallId id, int16_t) { FireAt(*this, 0, id); }
