/*
 * Binds the library's thirty C functions at run time and hands them out as one table of typed
 * pointers. The names and the Take calls in Fill are paired by position alone, so both lists must
 * change together. One binding, shared by the whole process, does the lookup and is what
 * ForgetZBDeviceApi resets.
 */
#include "components/x86/zigbee/ZBDeviceApi.h"

#include "components/hardware/VendorApiBinding.h"

#include <array>

namespace {

// In the order of ZBDeviceApi's fields.
constexpr std::array kNames{
    "zb_dev_initialize",          "zb_clear_node",
    "zb_dev_invalidate",          "zb_get_node_by_ieee",
    "zb_add_device_by_ieee",      "zb_check_device_alive",
    "zb_node_get_count",          "zb_node_get_endpoint_by_index",
    "zb_node_get_power_source_level", "zb_endpoint_add_callback",
    "zb_endpoint_del_callback",   "zb_endpoint_get_ieee",
    "zb_endpoint_second_operation", "zb_endpoint_configure_report",
    "zb_ias_zone_type",           "zb_ias_zone_status",
    "zb_ias_heartbeat_period",    "zb_ias_write_heartbeat_period",
    "zb_light_brightness",        "zb_outlet_turn_on",
    "zb_outlet_turn_off",         "zb_outlet_toggle",
    "zb_outlet_status",           "zb_outlet_current",
    "zb_outlet_voltage",          "zb_outlet_power",
    "zb_outlet_energy",           "zb_temp_temperature",
    "zb_temp_humidity",           "zb_temp_ultraviolet",
};

using Binding = VendorApiBinding<ZBDeviceApi, kNames.size()>;

// The first call creates the binding; C++ makes that initialisation happen once even when threads
// race for it.
Binding& TheBinding()
{
    // Never destroyed: a late call while the process unloads still finds it.
    static auto* const binding = new Binding;
    return *binding;
}

// F is deduced from the field, so each address takes the type declared in ZBDeviceApi. The
// compiler cannot check that the library's function really has that signature.
template <class F>
void Take(F& field, FARPROC address)
{
    TakeVendorFunction(field, address);
}

void Fill(ZBDeviceApi& api, const std::array<FARPROC, kNames.size()>& t)
{
    // Each Take uses up one address: t[3], looked up as "zb_get_node_by_ieee", lands in
    // getNodeByIeee. A line moved or left out would shift every later pointer onto the wrong
    // function.
    size_t i = 0;
    Take(api.devInitialize, t[i++]);
    Take(api.clearNode, t[i++]);
    Take(api.devInvalidate, t[i++]);
    Take(api.getNodeByIeee, t[i++]);
    Take(api.addDeviceByIeee, t[i++]);
    Take(api.checkDeviceAlive, t[i++]);
    Take(api.nodeGetCount, t[i++]);
    Take(api.nodeGetEndPointByIndex, t[i++]);
    Take(api.nodeGetPowerSourceLevel, t[i++]);
    Take(api.endPointAddCallback, t[i++]);
    Take(api.endPointDelCallback, t[i++]);
    Take(api.endPointGetIeee, t[i++]);
    Take(api.endPointSecondOperation, t[i++]);
    Take(api.endPointConfigureReport, t[i++]);
    Take(api.iasZoneType, t[i++]);
    Take(api.iasZoneStatus, t[i++]);
    Take(api.iasHeartBeatPeriod, t[i++]);
    Take(api.iasWriteHeartBeatPeriod, t[i++]);
    Take(api.lightBrightness, t[i++]);
    Take(api.outletTurnOn, t[i++]);
    Take(api.outletTurnOff, t[i++]);
    Take(api.outletToggle, t[i++]);
    Take(api.outletStatus, t[i++]);
    Take(api.outletCurrent, t[i++]);
    Take(api.outletVoltage, t[i++]);
    Take(api.outletPower, t[i++]);
    Take(api.outletEnergy, t[i++]);
    Take(api.tempTemperature, t[i++]);
    Take(api.tempHumidity, t[i++]);
    Take(api.tempUltraViolet, t[i++]);
}

} // namespace

const ZBDeviceApi* GetZBDeviceApi()
{
    return TheBinding().Get(VendorFamily::zigbee, kNames, Fill);
}

void ForgetZBDeviceApi()
{
    TheBinding().Forget();
}
