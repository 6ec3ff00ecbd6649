// The four ZigBee device kinds on the device base (CInstNetvox.h).
#include "components/x86/zigbee/CInstNetvox.h"

#include "catalogue/StringResources.h"
#include "engine/protocol/CConnectorOut.h"

namespace {

// The tag is also the number of the input that raises it, so the trigger methods compare it with
// the input directly. Tags 1 and 2 belong to the base's searches, which is why a kind's own start
// at 3.
constexpr int32_t kKindTag = 3;
constexpr int32_t kToggleTag = 4;
constexpr int32_t kIlluminanceCluster = 0x0400;
constexpr int32_t kTemperatureCluster = 0x0402;
constexpr uint8_t kUnsigned16 = 0x21;
constexpr uint8_t kSigned16 = 0x29;

// Indexed by the number iasZoneType returns, so the order is fixed: 0 gives "Standard CIE", 5 "Gas
// Sensor", 12 "Invalid".
constexpr const char* kZoneTypes[] = {
    "Standard CIE",   "Motion Sensor",      "Contact Switch",  "Fire Sensor", "Water Sensor",
    "Gas Sensor",     "Personal Emergence", "Movement Sensor", "Remote Control", "Key Fob",
    "KeyPad",         "Standard Warning",   "Invalid",
};

// Inputs 3 to 5 of a sensor: the report intervals (16 bits each) and the reportable change.
void ConfigureReport(const ZBDeviceApi& api, ZBEndPoint* endPoint, int32_t cluster, uint8_t dataType,
                     const std::array<int32_t, 3>& values)
{
    // The braces zero the fields not set below, among them direction, attribute and timeout, so no
    // stack contents reach the library.
    TagConfigureData data{};
    data.dataType = dataType;
    // The casts keep the low 16 bits: an input of 65546 is sent as 10, and -1 as 65535.
    data.minInterval = uint16_t(values[0]);
    data.maxInterval = uint16_t(values[1]);
    data.reportableChange = uint32_t(values[2]);
    // The count of 1 matches the single record, which lives on this stack frame and is gone once
    // the function returns.
    api.endPointConfigureReport(endPoint, cluster, 1, &data);
}

} // namespace

// ---- Zone devices ------------------------------------------------------------------------

CInstNetvoxAlarmSecurity::CInstNetvoxAlarmSecurity(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                                   int16_t y)
    : CInstNetvox(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

CString CInstNetvoxAlarmSecurity::GetTypeName() { return LoadStringResource(23701); }
CString CInstNetvoxAlarmSecurity::GetTypeDescription() { return LoadStringResource(23700); }

// Outputs 4, 5 and 6 read flags 0, 1 and 2 (alarm, tamper, trouble). The range test has to come
// first: output 3 would turn into a huge index after the cast to size_t.
bool CInstNetvoxAlarmSecurity::R2L_GetBoolean(CallId, int16_t output)
{
    return output >= 4 && output <= 6 && m_flags[size_t(output - 4)].load(std::memory_order_relaxed);
}

int CInstNetvoxAlarmSecurity::R2L_GetInt(CallId id, int16_t output)
{
    return output == 3 ? int(m_heartBeat.load(std::memory_order_relaxed)) : CInstNetvox::R2L_GetInt(id, output);
}

CString CInstNetvoxAlarmSecurity::R2L_GetString(CallId id, int16_t output)
{
    return output == 2 ? m_zoneType.Get() : CInstNetvox::R2L_GetString(id, output);
}

// The period is pulled here, on the triggering thread, and travels inside the request, so a later
// change of the input does not alter a command already posted.
void CInstNetvoxAlarmSecurity::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == kKindTag)
        Post(kKindTag, id, {InputInt(id, input), 0, 0});
    else
        CInstNetvox::L2R_TriggerId(id, input);
}

// Without a held end point or a bound library the write is dropped, and nothing is kept to send
// later.
void CInstNetvoxAlarmSecurity::OnRequest(const ZigBeeRequest& request)
{
    const ZBDeviceApi* api = m_endPoint ? GetZBDeviceApi() : nullptr;
    if (api && request.GetCode() == kKindTag)
        api->iasWriteHeartBeatPeriod(m_endPoint, uint32_t(request.values[0]));
}

void CInstNetvoxAlarmSecurity::ResetValues()
{
    CInstNetvox::ResetValues();
    m_zoneType.Set(CString("Unknown"));
    m_heartBeat.store(0, std::memory_order_relaxed);
    for (std::atomic<bool>& flag : m_flags)
        flag.store(false, std::memory_order_relaxed);
}

// Unlike the other three kinds this does not call the base's UpdateValues: the power level comes
// from the zone status record, and one round of firing from output 0 covers the base's outputs as
// well.
void CInstNetvoxAlarmSecurity::UpdateValues()
{
    const ZBDeviceApi* api = m_endPoint ? GetZBDeviceApi() : nullptr;
    if (!api) {
        ResetValues();
    } else {
        const int32_t type = api->iasZoneType(m_endPoint);
        // A type outside 0 to 12 leaves the previous text in place; the test also keeps the index
        // inside the table.
        if (type >= 0 && type < int32_t(std::size(kZoneTypes)))
            m_zoneType.Set(CString(kZoneTypes[type]));
        // Zeroed first, so a field the library leaves alone reads as 0 and its flag as false.
        TagIASStatus status{};
        api->iasZoneStatus(m_endPoint, &status);
        // Only the value 1 sets a flag.
        m_flags[0].store(status.alarm1 == 1, std::memory_order_relaxed);
        m_flags[1].store(status.tamper == 1, std::memory_order_relaxed);
        m_flags[2].store(status.trouble == 1, std::memory_order_relaxed);
        SetPowerLevel(status.powerLevel);
        m_heartBeat.store(api->iasHeartBeatPeriod(m_endPoint), std::memory_order_relaxed);
    }
    // Fired after the stores, so whoever pulls a value in answer to the trigger gets the new one.
    FireOutputs(0, NextTriggerId());
}

// ---- Light sensors -----------------------------------------------------------------------

CInstNetvoxLightSensor::CInstNetvoxLightSensor(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstNetvox(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

CString CInstNetvoxLightSensor::GetTypeName() { return LoadStringResource(23722); }
CString CInstNetvoxLightSensor::GetTypeDescription() { return LoadStringResource(23721); }

int CInstNetvoxLightSensor::R2L_GetInt(CallId id, int16_t output)
{
    return output == 2 ? m_brightness.load(std::memory_order_relaxed) : CInstNetvox::R2L_GetInt(id, output);
}

// A trigger on any of the three inputs sends all three values, because the report record is
// written whole. With 10, 300 and 5 on the inputs, a trigger on input 4 alone still sends minimum
// 10, maximum 300 and change 5.
void CInstNetvoxLightSensor::L2R_TriggerId(CallId id, int16_t input)
{
    if (input >= 3 && input <= 5)
        Post(kKindTag, id, {InputInt(id, 3), InputInt(id, 4), InputInt(id, 5)});
    else
        CInstNetvox::L2R_TriggerId(id, input);
}

// The tag is not tested, since this kind posts no request of its own other than tag 3.
void CInstNetvoxLightSensor::OnRequest(const ZigBeeRequest& request)
{
    if (const ZBDeviceApi* api = m_endPoint ? GetZBDeviceApi() : nullptr)
        ConfigureReport(*api, m_endPoint, kIlluminanceCluster, kUnsigned16, request.values);
}

void CInstNetvoxLightSensor::ResetValues()
{
    CInstNetvox::ResetValues();
    m_brightness.store(0, std::memory_order_relaxed);
}

// The base goes first and fires outputs 0 and 1; the brightness is then read and fired from output
// 2 under a call id of its own. With no end point or library the values fall back to their
// defaults, and the outputs still fire.
void CInstNetvoxLightSensor::UpdateValues()
{
    CInstNetvox::UpdateValues();
    if (const ZBDeviceApi* api = m_endPoint ? GetZBDeviceApi() : nullptr)
        m_brightness.store(api->lightBrightness(m_endPoint), std::memory_order_relaxed);
    else
        ResetValues();
    FireOutputs(2, NextTriggerId());
}

// ---- Mains outlets -----------------------------------------------------------------------

CInstNetvoxPowerOutlet::CInstNetvoxPowerOutlet(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstNetvox(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

CString CInstNetvoxPowerOutlet::GetTypeName() { return LoadStringResource(23749); }
CString CInstNetvoxPowerOutlet::GetTypeDescription() { return LoadStringResource(23748); }

bool CInstNetvoxPowerOutlet::R2L_GetBoolean(CallId, int16_t output)
{
    return output == 2 && m_on.load(std::memory_order_relaxed);
}

// Outputs 3 to 5 map to readings 0 to 2, so output 4 gives m_readings[1], the voltage. Other
// numbers go to the base.
int CInstNetvoxPowerOutlet::R2L_GetInt(CallId id, int16_t output)
{
    if (output >= 3 && output <= 5)
        return m_readings[size_t(output - 3)].load(std::memory_order_relaxed);
    return CInstNetvox::R2L_GetInt(id, output);
}

float CInstNetvoxPowerOutlet::R2L_GetFloat(CallId, int16_t output)
{
    return output == 6 ? m_energy.load(std::memory_order_relaxed) : 0.0f;
}

// Input 3 sets the state and carries it as 1 or 0 in the first value; input 4 toggles and needs no
// value. Requests run in posting order, so "on" followed by a toggle reaches the device in that
// order.
void CInstNetvoxPowerOutlet::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == kKindTag)
        Post(kKindTag, id, {InputBool(id, input) ? 1 : 0, 0, 0});
    else if (input == kToggleTag)
        Post(kToggleTag, id);
    else
        CInstNetvox::L2R_TriggerId(id, input);
}

void CInstNetvoxPowerOutlet::OnRequest(const ZigBeeRequest& request)
{
    const ZBDeviceApi* api = m_endPoint ? GetZBDeviceApi() : nullptr;
    // The tag test below has only two outcomes: whatever is not a toggle is taken as on or off by
    // its first value. A further tag for this kind needs its own branch before that.
    if (!api)
        return;
    // The outputs follow the device's next report, not the command.
    if (request.GetCode() == kToggleTag)
        api->outletToggle(m_endPoint);
    else if (request.values[0] != 0)
        api->outletTurnOn(m_endPoint);
    else
        api->outletTurnOff(m_endPoint);
}

void CInstNetvoxPowerOutlet::ResetValues()
{
    CInstNetvox::ResetValues();
    m_on.store(false, std::memory_order_relaxed);
    for (std::atomic<int32_t>& reading : m_readings)
        reading.store(0, std::memory_order_relaxed);
    m_energy.store(0, std::memory_order_relaxed);
}

void CInstNetvoxPowerOutlet::UpdateValues()
{
    CInstNetvox::UpdateValues();
    if (const ZBDeviceApi* api = m_endPoint ? GetZBDeviceApi() : nullptr) {
        // Only status 1 counts as on; any other number the library returns reads as off.
        m_on.store(api->outletStatus(m_endPoint) == 1, std::memory_order_relaxed);
        // The slot order must match R2L_GetInt: current, voltage, power. Each value is an atomic
        // of its own, not part of a snapshot, so a getter on another thread may see a new current
        // beside an old voltage while this runs.
        m_readings[0].store(api->outletCurrent(m_endPoint), std::memory_order_relaxed);
        m_readings[1].store(api->outletVoltage(m_endPoint), std::memory_order_relaxed);
        m_readings[2].store(api->outletPower(m_endPoint), std::memory_order_relaxed);
        m_energy.store(api->outletEnergy(m_endPoint), std::memory_order_relaxed);
    } else {
        ResetValues();
    }
    FireOutputs(2, NextTriggerId());
}

// ---- Temperature sensors -----------------------------------------------------------------

CInstNetvoxTempSensor::CInstNetvoxTempSensor(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstNetvox(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

CString CInstNetvoxTempSensor::GetTypeName() { return LoadStringResource(23774); }
CString CInstNetvoxTempSensor::GetTypeDescription() { return LoadStringResource(23773); }

int CInstNetvoxTempSensor::R2L_GetInt(CallId id, int16_t output)
{
    return output == 4 ? m_ultraViolet.load(std::memory_order_relaxed) : CInstNetvox::R2L_GetInt(id, output);
}

// Temperature and humidity are floats on outputs 2 and 3, while ultraviolet is an integer on
// output 4 and is served by R2L_GetInt; asked for as a float, it gives 0.
float CInstNetvoxTempSensor::R2L_GetFloat(CallId, int16_t output)
{
    if (output == 2)
        return m_temperature.load(std::memory_order_relaxed);
    return output == 3 ? m_humidity.load(std::memory_order_relaxed) : 0.0f;
}

void CInstNetvoxTempSensor::L2R_TriggerId(CallId id, int16_t input)
{
    if (input >= 3 && input <= 5)
        Post(kKindTag, id, {InputInt(id, 3), InputInt(id, 4), InputInt(id, 5)});
    else
        CInstNetvox::L2R_TriggerId(id, input);
}

// Only the temperature cluster is configured here, as a signed value because temperatures go below
// zero. Humidity and ultraviolet are not part of this request; UpdateValues reads them along with
// the temperature.
void CInstNetvoxTempSensor::OnRequest(const ZigBeeRequest& request)
{
    if (const ZBDeviceApi* api = m_endPoint ? GetZBDeviceApi() : nullptr)
        ConfigureReport(*api, m_endPoint, kTemperatureCluster, kSigned16, request.values);
}

void CInstNetvoxTempSensor::ResetValues()
{
    CInstNetvox::ResetValues();
    m_ultraViolet.store(0, std::memory_order_relaxed);
    m_temperature.store(0, std::memory_order_relaxed);
    m_humidity.store(0, std::memory_order_relaxed);
}

// Same order as the other sensors: the base's outputs first, then these three values, then the
// outputs from 2 on, so the pulled values are already stored when the trigger arrives.
void CInstNetvoxTempSensor::UpdateValues()
{
    CInstNetvox::UpdateValues();
    if (const ZBDeviceApi* api = m_endPoint ? GetZBDeviceApi() : nullptr) {
        m_temperature.store(api->tempTemperature(m_endPoint), std::memory_order_relaxed);
        m_humidity.store(api->tempHumidity(m_endPoint), std::memory_order_relaxed);
        m_ultraViolet.store(api->tempUltraViolet(m_endPoint), std::memory_order_relaxed);
    } else {
        ResetValues();
    }
    FireOutputs(2, NextTriggerId());
}
