#include "components/hardware/alarmbox/CInstEmacsys.h"

#include "catalogue/StringResources.h"
#include "components/hardware/alarmbox/EmacsysBoxList.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

namespace {

enum Output { outOpen = 0, outFirstInput = 1, outFirstValue = 17, outNumber = 25 };
constexpr int16_t inConnect = 0;

} // namespace

CInstEmacsys::CInstEmacsys(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstIOComponentTickerBase(typeId, synth, parent, x, y), m_box(std::make_shared<CEmacsysDevice>())
{
    TrackNewInstance();
}

CInstEmacsys::~CInstEmacsys()
{
    m_box->Close();
    LeaveList();
}

CString CInstEmacsys::GetTypeName() { return LoadStringResource(21628); }
CString CInstEmacsys::GetTypeDescription() { return LoadStringResource(21627); }

void CInstEmacsys::Unregister()
{
    CInstIOComponentTickerBase::Unregister();
    m_mask = 0;
    m_box->Close();
    m_number = 0;
    m_shownOpen = false;
    LeaveList();
}

void CInstEmacsys::LeaveList()
{
    EmacsysBoxList::Get().Leave(m_box.get());
}

void CInstEmacsys::OnAttach()
{
    const CallId id = NextTriggerId();
    for (int16_t output = 0; output < GetOutputCount(); ++output)
        if (CConnectorOut* connector = GetOutputConnector(output))
            connector->L2R_TriggerId(id);
}

bool CInstEmacsys::WantsValueOnLink(int16_t input)
{
    return input != inConnect;
}

bool CInstEmacsys::R2L_GetBoolean(CallId, int16_t output)
{
    if (output == outOpen)
        return m_shownOpen;
    if (output >= outFirstInput && output < outFirstInput + CEmacsysDevice::kInputCount)
        return m_shownInputs[size_t(output - outFirstInput)];
    return false;
}

int CInstEmacsys::R2L_GetInt(CallId, int16_t output)
{
    if (output >= outFirstValue && output < outFirstValue + CEmacsysDevice::kValueCount)
        return m_shownValues[size_t(output - outFirstValue)];
    return output == outNumber ? m_number : 0;
}

void CInstEmacsys::L2R_TriggerId(CallId, int16_t input)
{
    if (input == inConnect) {
        Connect();
        return;
    }
    if (input < 1 || input > CEmacsysDevice::kInputCount)
        return;
    const uint16_t bit = uint16_t(1u << (input - 1));
    m_mask = InputState(input) ? uint16_t(m_mask | bit) : uint16_t(m_mask & ~bit);
}

bool CInstEmacsys::InputState(int input)
{
    CConnectorIn* connector = GetInputConnector(int16_t(input));
    return connector && connector->R2L_GetBoolean(NextTriggerId());
}

void CInstEmacsys::Connect()
{
    if (m_box->IsOpen())
        return;
    m_box->Close();
    if (!m_box->Start())
        return;
    m_shownOpen = true;
    m_number = EmacsysBoxList::Get().Register(m_box);
    m_mask = 0;
    for (int input = 1; input <= CEmacsysDevice::kInputCount; ++input)
        if (InputState(input))
            m_mask = uint16_t(m_mask | (1u << (input - 1)));
    Fire(outOpen);
}

void CInstEmacsys::Tick()
{
    const bool open = m_box->IsOpen();
    if (open != m_shownOpen) {
        m_shownOpen = open;
        Fire(outOpen);
        Fire(outNumber);
        if (open)
            UpdateOutputs();
        return;
    }
    if (open) {
        Fire(outNumber);
        UpdateOutputs();
    }
}

void CInstEmacsys::UpdateOutputs()
{
    m_box->ExchangeIO(m_mask);
    for (int i = 0; i < CEmacsysDevice::kInputCount; ++i) {
        const bool state = m_box->InputBit(i);
        if (state != m_shownInputs[size_t(i)]) {
            m_shownInputs[size_t(i)] = state;
            Fire(outFirstInput + i);
        }
    }
    for (int i = 0; i < CEmacsysDevice::kValueCount; ++i) {
        const int value = m_box->Value(i);
        if (value != m_shownValues[size_t(i)]) {
            m_shownValues[size_t(i)] = value;
            Fire(outFirstValue + i);
        }
    }
}

void CInstEmacsys::Fire(int output)
{
    if (CConnectorOut* connector = GetOutputConnector(int16_t(output)))
        connector->L2R_TriggerId(NextTriggerId());
}
