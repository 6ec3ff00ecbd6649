#include "components/hardware/phidgets/CInstPhidgetsOutputs.h"

#include "catalogue/StringResources.h"
#include "components/hardware/InputValues.h"
#include "engine/events/SyncEvent.h"
#include "engine/protocol/CConnectorOut.h"

#include <algorithm>

namespace {

constexpr int kAnalogNameId = 24133;
constexpr int kLedNameId = 24145;
constexpr int kFirstSetting = 2;
constexpr int kLastAnalogInput = 9;
constexpr float kMaxVolts = 10;
enum LedInput { inLed = 2, inBrightness, inVoltage, inCurrentLimit };
enum LedOutput { outCount = 1, outBrightness = 2 };

// Input values 0 to 3 select the library's codes 1 to 4.
int SettingCode(int value)
{
    return std::clamp(value + 1, 1, 4);
}

} // namespace

CInstPhidgetsAnalog::CInstPhidgetsAnalog(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstPhidgets(typeId, synth, parent, x, y)
{
}

CString CInstPhidgetsAnalog::GetTypeName() { return LoadStringResource(kAnalogNameId); }
CString CInstPhidgetsAnalog::GetTypeDescription() { return LoadStringResource(kAnalogNameId - 1); }

void CInstPhidgetsAnalog::CreateHandle()
{
    Api().CPhidgetAnalog_create(HandleCell());
}

void CInstPhidgetsAnalog::L2R_TriggerId(CallId id, int16_t input)
{
    if (input < kFirstSetting || input > kLastAnalogInput) {
        CInstPhidgets::L2R_TriggerId(id, input);
        return;
    }
    if (!GetSynth() || !IsAttached() || !Handle())
        return;
    if (input % 2 == 0)
        Api().CPhidgetAnalog_setEnabled(Handle(), input / 2 - 1, InputBoolean(*this, input));
    else
        Api().CPhidgetAnalog_setVoltage(Handle(), (input - 1) / 2 - 1,
                                        std::clamp(InputFloat(*this, input), -kMaxVolts, kMaxVolts));
}

CInstPhidgetsLED::CInstPhidgetsLED(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstPhidgets(typeId, synth, parent, x, y)
{
}

CString CInstPhidgetsLED::GetTypeName() { return LoadStringResource(kLedNameId); }
CString CInstPhidgetsLED::GetTypeDescription() { return LoadStringResource(kLedNameId - 1); }

void CInstPhidgetsLED::CreateHandle()
{
    Api().CPhidgetLED_create(HandleCell());
}

int CInstPhidgetsLED::R2L_GetInt(CallId, int16_t output)
{
    if (output == outCount)
        return m_ledCount;
    return output == outBrightness ? int(m_brightness) : 0;
}

void CInstPhidgetsLED::FireWith(CallId id, int output)
{
    if (CConnectorOut* connector = GetOutputConnector(int16_t(output)))
        connector->L2R_TriggerId(id);
}

void CInstPhidgetsLED::L2R_TriggerId(CallId id, int16_t input)
{
    if (input < inLed || input > inCurrentLimit) {
        CInstPhidgets::L2R_TriggerId(id, input);
        return;
    }
    if (!GetSynth() || !IsAttached() || !Handle())
        return;
    const Phidget21Api& api = Api();
    switch (input) {
    case inLed: {
        m_selected = InputInt(*this, inLed);
        double brightness = 0;
        if (api.CPhidgetLED_getBrightness(Handle(), m_selected, &brightness) == 0)
            m_brightness = brightness;
        FireWith(id, outBrightness);
        break;
    }
    case inBrightness:
        m_brightness = std::clamp(double(InputInt(*this, inBrightness)), 0.0, 100.0);
        api.CPhidgetLED_setBrightness(Handle(), m_selected, m_brightness);
        FireWith(id, outBrightness);
        break;
    case inVoltage: api.CPhidgetLED_setVoltage(Handle(), SettingCode(InputInt(*this, inVoltage))); break;
    default: api.CPhidgetLED_setCurrentLimit(Handle(), SettingCode(InputInt(*this, inCurrentLimit))); break;
    }
}

void CInstPhidgetsLED::OnSyncEvent(SyncEvent* event)
{
    CInstPhidgets::OnSyncEvent(event);
    if (!event || event->GetCode() != kAttachTag)
        return;
    if (Handle())
        Api().CPhidgetLED_getLEDCount(Handle(), &m_ledCount);
    Fire(outCount);
}
