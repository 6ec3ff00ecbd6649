#include "components/logic/CInstTransportTime.h"

#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/ITypeRecord.h"
#include "platform/mfc/CArchive.h"

#include <array>
#include <cmath>

namespace {

constexpr int kTempoItems[] = {hsTempo};
constexpr int kSignatureItems[] = {hsTimeSigNumerator, hsTimeSigDenominator};
// The host-specific layout also follows item 1, which nothing sets.
constexpr int kHostItem = 1;
constexpr int kSignatureItemsWithHostItem[] = {hsTimeSigNumerator, hsTimeSigDenominator, kHostItem};

void FireAt(CInst& component, int output, CallId id)
{
    if (CConnectorOut* out = component.GetOutputConnector(int16_t(output)))
        out->L2R_TriggerId(id);
}

} // namespace

// ---- Following transport values ----------------------------------------------------------

CInstHostSyncFollower::CInstHostSyncFollower(int typeId, CSynth* synth, CInstCustom* parent,
                                             int16_t x, int16_t y, std::span<const int> items)
    : CInst(typeId, synth, parent, x, y), IHostSyncSubscriber(synth), m_items(items)
{
    SubscribeAll();
    RegisterForActivation();
}

CInstHostSyncFollower::~CInstHostSyncFollower()
{
    UnsubscribeAll();
    UnregisterForActivation();
}

void CInstHostSyncFollower::OnRemove()
{
    CInst::OnRemove();
    UnsubscribeAll();
    UnregisterForActivation(); // a removed component never subscribes again on activation
}

void CInstHostSyncFollower::OnReinsert()
{
    CInst::OnReinsert();
    SubscribeAll();
    RegisterForActivation();
}

void CInstHostSyncFollower::Unregister()
{
    UnsubscribeAll();
    CInst::Unregister();
}

void CInstHostSyncFollower::Register()
{
    CInst::Register();
    SubscribeAll();
}

void CInstHostSyncFollower::SubscribeAll()
{
    for (int item : m_items)
        HostSync_Subscribe(item, this);
}

void CInstHostSyncFollower::UnsubscribeAll()
{
    for (int item : m_items)
        HostSync_Unsubscribe(item, this);
}

// ---- Tempo -------------------------------------------------------------------------------

CInstTempo::CInstTempo(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstHostSyncFollower(typeId, synth, parent, x, y, kTempoItems)
{
}

void CInstTempo::OnHostSyncChanged(int, CallId id) { FireAt(*this, 0, id); }

float CInstTempo::R2L_GetFloat(CallId, int16_t) { return float(HostSync_GetValue(hsTempo)); }

// ---- Time signature ----------------------------------------------------------------------

namespace {

// The catalogue gives the host-specific layout a third output; the items follow the layout.
std::span<const int> SignatureItems(int typeId)
{
    const ITypeRecord* record = GetTypeRecord(typeId);
    if (record && record->GetOutputCount() > 2)
        return kSignatureItemsWithHostItem;
    return kSignatureItems;
}

} // namespace

CInstTimeSignature::CInstTimeSignature(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                       int16_t y)
    : CInstHostSyncFollower(typeId, synth, parent, x, y, SignatureItems(typeId))
{
}

void CInstTimeSignature::OnHostSyncChanged(int index, CallId id)
{
    switch (index) {
    case hsTimeSigNumerator: FireAt(*this, 0, id); break;
    case hsTimeSigDenominator: FireAt(*this, 1, id); break;
    case kHostItem: FireAt(*this, 2, id); break;
    default: break;
    }
}

float CInstTimeSignature::R2L_GetFloat(CallId, int16_t output)
{
    switch (output) {
    case 0: return float(HostSync_GetValue(hsTimeSigNumerator));
    case 1: return float(HostSync_GetValue(hsTimeSigDenominator));
    default: return 0.0f;
    }
}

int32_t CInstTimeSignature::R2L_GetInt(CallId, int16_t output)
{
    if (output != 2)
        return 0;
    const double value = std::trunc(HostSync_GetValue(kHostItem));
    // Out of range (or NaN) answers 0 rather than an undefined conversion.
    return value >= -2147483648.0 && value <= 2147483647.0 ? int32_t(value) : 0;
}

// ---- System time -------------------------------------------------------------------------

namespace {

// The stored order of the eight values, which is also the order of the outputs.
constexpr std::array<uint16_t SYSTEMTIME::*, 8> kTimeFields = {
    &SYSTEMTIME::wDayOfWeek, &SYSTEMTIME::wDay,    &SYSTEMTIME::wMonth,  &SYSTEMTIME::wYear,
    &SYSTEMTIME::wHour,      &SYSTEMTIME::wMinute, &SYSTEMTIME::wSecond, &SYSTEMTIME::wMilliseconds,
};

} // namespace

CInstSystemTime::CInstSystemTime(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    GetLocalTime(&m_time);
}

void CInstSystemTime::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != 0 || !CheckNewCallId(id, &m_lastCallId))
        return;
    m_lastCallId = RenewCallId(&id);
    GetLocalTime(&m_time);
    for (size_t k = 0; k < kTimeFields.size(); ++k)
        FireAt(*this, int(k), id);
}

int32_t CInstSystemTime::R2L_GetInt(CallId, int16_t output)
{
    if (output < 0 || size_t(output) >= kTimeFields.size())
        return 0;
    return m_time.*kTimeFields[size_t(output)];
}

void CInstSystemTime::LoadBin(CArchive& ar, int16_t)
{
    SYSTEMTIME loaded{};
    for (uint16_t SYSTEMTIME::*field : kTimeFields)
        ar >> loaded.*field;
    m_time = loaded; // a short body throws above and leaves the time as it was
}

void CInstSystemTime::SaveBin(CArchive& ar)
{
    for (uint16_t SYSTEMTIME::*field : kTimeFields)
        ar << m_time.*field;
}
