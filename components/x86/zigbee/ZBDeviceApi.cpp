#include "components/x86/zigbee/ZBDeviceApi.h"

#include "components/hardware/VendorLibrary.h"

#include <array>
#include <atomic>
#include <mutex>

namespace {

// In the order of ZBDeviceApi's fields.
constexpr const char* kNames[] = {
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

struct Binding {
    std::mutex lock;
    ZBDeviceApi api{};
    std::atomic<bool> bound{false};
};

Binding& TheBinding()
{
    // Never destroyed: a late call while the process unloads still finds it.
    static auto* const binding = new Binding;
    return *binding;
}

template <class F>
void Take(F& field, FARPROC address)
{
    TakeVendorFunction(field, address);
}

void Fill(ZBDeviceApi& api, const std::array<FARPROC, std::size(kNames)>& t)
{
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
    Binding& binding = TheBinding();
    if (binding.bound.load(std::memory_order_acquire))
        return &binding.api;
    std::lock_guard lock(binding.lock);
    if (binding.bound.load(std::memory_order_relaxed))
        return &binding.api;
    std::array<FARPROC, std::size(kNames)> table{};
    if (!BindVendorFunctions(VendorFamily::zigbee, kNames, table))
        return nullptr;
    Fill(binding.api, table);
    binding.bound.store(true, std::memory_order_release);
    return &binding.api;
}

void ForgetZBDeviceApi()
{
    Binding& binding = TheBinding();
    std::lock_guard lock(binding.lock);
    binding.bound.store(false, std::memory_order_release);
}
