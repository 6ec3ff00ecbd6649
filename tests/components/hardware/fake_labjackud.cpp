// A fake LabJack UD driver: one simulated U3 behind any number of addresses, its inputs
// set by the tests, every call logged. Calls on a handle it never gave out are refused.
#include "tests/components/hardware/FakeLabJack.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int32_t kNoError = 0;
constexpr int32_t kInvalidHandle = 1;
constexpr int32_t kNotFound = 2;
constexpr int32_t kNotRequested = 3;
constexpr int32_t kFirstHandle = 100;

struct Request {
    int32_t ioType;
    int32_t channel;
};

struct Simulation {
    std::mutex lock;
    std::vector<std::string> addresses;
    std::vector<int32_t> handles;
    std::array<double, 20> analog{};
    std::array<int, 20> digital{};
    double kelvin = 0;
    std::array<double, 4> timerCounter{};
    std::vector<Request> pending;
    std::vector<Request> done;
    std::vector<std::string> log;
};

Simulation& Sim()
{
    static Simulation simulation;
    return simulation;
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

void Log(Simulation& sim, std::string entry)
{
    sim.log.push_back(std::move(entry));
}

bool Known(const Simulation& sim, int32_t handle)
{
    for (int32_t known : sim.handles)
        if (known == handle)
            return true;
    return false;
}

std::string Pair(const int32_t* values)
{
    return std::to_string(values[0]) + "," + std::to_string(values[1]);
}

std::string Pair(const double* values)
{
    return Number(values[0]) + "," + Number(values[1]);
}

double Read(const Simulation& sim, const Request& request)
{
    const size_t channel = size_t(request.channel);
    if (request.channel == 30 && request.ioType == 10)
        return sim.kelvin;
    if (channel >= sim.analog.size())
        return 0;
    return request.ioType == 30 ? double(sim.digital[channel]) : sim.analog[channel];
}

} // namespace

// ---- Control ----------------------------------------------------------------------------

FAKE_EXPORT void fake_lj_reset(void)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    sim.addresses.clear();
    sim.handles.clear();
    sim.analog.fill(0);
    sim.digital.fill(0);
    sim.kelvin = 0;
    sim.timerCounter.fill(0);
    sim.pending.clear();
    sim.done.clear();
    sim.log.clear();
}

FAKE_EXPORT void fake_lj_add(const char* address)
{
    std::lock_guard lock(Sim().lock);
    Sim().addresses.emplace_back(address);
}

FAKE_EXPORT void fake_lj_set_analog(int line, double volts)
{
    std::lock_guard lock(Sim().lock);
    Sim().analog.at(size_t(line)) = volts;
}

FAKE_EXPORT void fake_lj_set_digital(int line, int state)
{
    std::lock_guard lock(Sim().lock);
    Sim().digital.at(size_t(line)) = state;
}

FAKE_EXPORT void fake_lj_set_kelvin(double kelvin)
{
    std::lock_guard lock(Sim().lock);
    Sim().kelvin = kelvin;
}

FAKE_EXPORT void fake_lj_set_timer_counter(int slot, double value)
{
    std::lock_guard lock(Sim().lock);
    Sim().timerCounter.at(size_t(slot)) = value;
}

FAKE_EXPORT int fake_lj_log_count(void)
{
    std::lock_guard lock(Sim().lock);
    return int(Sim().log.size());
}

FAKE_EXPORT int fake_lj_log_entry(int index, char* text, int capacity)
{
    std::lock_guard lock(Sim().lock);
    const std::string& entry = Sim().log.at(size_t(index));
    std::snprintf(text, size_t(capacity), "%s", entry.c_str());
    return int(entry.size());
}

FAKE_EXPORT void fake_lj_clear_log(void)
{
    std::lock_guard lock(Sim().lock);
    Sim().log.clear();
}

// ---- The driver's calls -----------------------------------------------------------------

FAKE_EXPORT int32_t OpenLabJack(int32_t deviceType, int32_t connectionType, const char* address, int32_t firstFound,
                                int32_t* handle)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    Log(sim, "OpenLabJack " + std::to_string(deviceType) + " " + std::to_string(connectionType) + " " +
                 address + " " + std::to_string(firstFound));
    if (deviceType != 3 || connectionType != 1 || sim.addresses.empty())
        return kNotFound;
    for (size_t i = 0; i < sim.addresses.size(); ++i) {
        if (firstFound != 0 || sim.addresses[i] == address) {
            *handle = kFirstHandle + int32_t(i);
            sim.handles.push_back(*handle);
            return kNoError;
        }
    }
    return kNotFound;
}

FAKE_EXPORT int32_t ePut(int32_t handle, int32_t ioType, int32_t channel, double value, int32_t x1)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    if (!Known(sim, handle))
        return kInvalidHandle;
    Log(sim, "ePut " + std::to_string(ioType) + " " + std::to_string(channel) + " " + Number(value) + " " +
                 std::to_string(x1));
    return kNoError;
}

FAKE_EXPORT int32_t eDAC(int32_t handle, int32_t channel, double volts, int32_t binary, int32_t, int32_t)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    if (!Known(sim, handle))
        return kInvalidHandle;
    Log(sim, "eDAC " + std::to_string(channel) + " " + Number(volts) + " " + std::to_string(binary));
    return kNoError;
}

FAKE_EXPORT int32_t eDO(int32_t handle, int32_t channel, int32_t state)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    if (!Known(sim, handle))
        return kInvalidHandle;
    Log(sim, "eDO " + std::to_string(channel) + " " + std::to_string(state));
    return kNoError;
}

FAKE_EXPORT int32_t AddRequest(int32_t handle, int32_t ioType, int32_t channel, double, int32_t x1, double)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    if (!Known(sim, handle))
        return kInvalidHandle;
    Log(sim, "AddRequest " + std::to_string(ioType) + " " + std::to_string(channel) + " " + std::to_string(x1));
    sim.pending.push_back({ioType, channel});
    return kNoError;
}

FAKE_EXPORT int32_t GoOne(int32_t handle)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    if (!Known(sim, handle))
        return kInvalidHandle;
    sim.done = std::move(sim.pending);
    sim.pending.clear();
    return kNoError;
}

FAKE_EXPORT int32_t GetResult(int32_t handle, int32_t ioType, int32_t channel, double* value)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    if (!Known(sim, handle))
        return kInvalidHandle;
    for (const Request& request : sim.done) {
        if (request.ioType == ioType && request.channel == channel) {
            *value = Read(sim, request);
            return kNoError;
        }
    }
    return kNotRequested;
}

FAKE_EXPORT int32_t eTCConfig(int32_t handle, const int32_t* enableTimers, const int32_t* enableCounters,
                              int32_t pinOffset, int32_t clockBase, int32_t divisor, const int32_t* modes,
                              const double* values, int32_t, int32_t)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    if (!Known(sim, handle))
        return kInvalidHandle;
    Log(sim, "eTCConfig " + Pair(enableTimers) + " " + Pair(enableCounters) + " " + std::to_string(pinOffset) +
                 " " + std::to_string(clockBase) + " " + std::to_string(divisor) + " " + Pair(modes) + " " +
                 Pair(values));
    return kNoError;
}

FAKE_EXPORT int32_t eTCValues(int32_t handle, const int32_t* readTimers, const int32_t* updateResetTimers,
                              const int32_t* readCounters, const int32_t* resetCounters, double* timerValues,
                              double* counterValues, int32_t, int32_t)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    if (!Known(sim, handle))
        return kInvalidHandle;
    Log(sim, "eTCValues " + Pair(readTimers) + " " + Pair(updateResetTimers) + " " + Pair(readCounters) + " " +
                 Pair(resetCounters));
    for (int k = 0; k < 2; ++k) {
        timerValues[k] = readTimers[k] ? sim.timerCounter[size_t(k)] : 0;
        counterValues[k] = readCounters[k] ? sim.timerCounter[size_t(2 + k)] : 0;
    }
    return kNoError;
}
