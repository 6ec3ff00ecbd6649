/*
 * Stands in for the simulator's kit with one that finds no simulator, and counts the readings on a
 * shared connection. ProcessTelemetry ties the two together in one pair of objects, built on first
 * use.
 */
#include "components/system/info/TelemetrySdk.h"

#include <chrono>
#include <thread>

namespace {

class CNoSimulatorSdk final : public ITelemetrySdk {
public:
    bool WaitForDataReady(int timeoutMs, std::span<uint8_t>) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return false;
    }
    std::optional<TelemetryHeader> GetHeader() override { return std::nullopt; }
    std::optional<TelemetryVariable> GetVariable(int) override { return std::nullopt; }
    bool IsConnected() override { return false; }
    void ShutDown() override {}
};

} // namespace

void CSharedTelemetry::Join()
{
    std::lock_guard lock(m_lock);
    ++m_users;
}

void CSharedTelemetry::Leave()
{
    std::lock_guard lock(m_lock);
    // A Leave without a Join keeps the count at 0. ShutDown runs under the lock, so a Join made
    // meanwhile waits for it.
    if (m_users > 0 && --m_users == 0)
        m_sdk.ShutDown();
}

int CSharedTelemetry::Users()
{
    std::lock_guard lock(m_lock);
    return m_users;
}

CSharedTelemetry& ProcessTelemetry()
{
    // Never destroyed: a reading's worker may still leave while the process unloads.
    static auto* const sdk = new CNoSimulatorSdk;
    static auto* const shared = new CSharedTelemetry(*sdk);
    return *shared;
}
