/*
 * Keeps one layout, one record and a connected flag behind a single mutex, so a test can change
 * them while another thread reads. Publish and SetConnected wake a reader blocked in
 * WaitForDataReady, which copies a record only while connected and only when it is newer than the
 * last one copied. CTestRacing points the racing component at a connection the test supplies, and
 * Put writes values into a record before it is published.
 */
#pragma once
// A telemetry kit of the tests' own: a simulator that publishes records, goes away, or
// was never there; the racing component's readings reach it through a shared
// connection, as they reach the process's kit.
#include "components/system/info/CInstRacing.h"
#include "components/system/info/TelemetrySdk.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

namespace racing_test {

struct FakeVariable {
    TelemetryType type;
    int32_t offset;
    int32_t count;
    const char* name;
};

class CFakeTelemetrySdk final : public ITelemetrySdk {
public:
    void SetLayout(int32_t recordSize, const std::vector<FakeVariable>& variables)
    {
        std::lock_guard lock(m_lock);
        m_header = {int32_t(variables.size()), 144, recordSize};
        m_variables.clear();
        for (const FakeVariable& v : variables) {
            TelemetryVariable variable;
            variable.type = int32_t(v.type);
            variable.offset = v.offset;
            variable.count = v.count;
            // Pads the rest of the array with zeros; a name has to be shorter than the array to
            // keep its ending zero.
            std::strncpy(variable.name, v.name, sizeof(variable.name));
            m_variables.push_back(variable);
        }
    }
    void SetConnected(bool connected)
    {
        std::lock_guard lock(m_lock);
        m_connected = connected;
        // A record published while disconnected is still waiting, so connecting can complete a
        // wait.
        m_changed.notify_all();
    }
    // A newer record: the next wait copies it.
    void Publish(std::vector<uint8_t> record)
    {
        std::lock_guard lock(m_lock);
        m_record = std::move(record);
        // Only the latest record is kept: after two publishes one wait copies the second, and the
        // next wait times out.
        ++m_published;
        m_changed.notify_all();
    }
    int ShutDowns()
    {
        std::lock_guard lock(m_lock);
        return m_shutDowns;
    }
    int Waits()
    {
        std::lock_guard lock(m_lock);
        return m_waits;
    }

    bool WaitForDataReady(int timeoutMs, std::span<uint8_t> buffer) override
    {
        std::unique_lock lock(m_lock);
        ++m_waits;
        // The lock is released while waiting, which lets Publish in.
        const bool fresh = m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                              [&] { return m_connected && m_published > m_copied; });
        if (!fresh)
            return false;
        m_copied = m_published;
        // Copies no more than both sides hold and leaves the rest of the buffer as it was.
        if (const size_t size = std::min(buffer.size(), m_record.size()); size > 0)
            std::memcpy(buffer.data(), m_record.data(), size);
        return true;
    }
    std::optional<TelemetryHeader> GetHeader() override
    {
        std::lock_guard lock(m_lock);
        return m_connected ? std::optional(m_header) : std::nullopt;
    }
    std::optional<TelemetryVariable> GetVariable(int index) override
    {
        std::lock_guard lock(m_lock);
        if (index < 0 || size_t(index) >= m_variables.size())
            return std::nullopt;
        return m_variables[size_t(index)];
    }
    bool IsConnected() override
    {
        std::lock_guard lock(m_lock);
        return m_connected;
    }
    void ShutDown() override
    {
        std::lock_guard lock(m_lock);
        // Only counted: the connection and the record stay as they are.
        ++m_shutDowns;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_connected = true;
    TelemetryHeader m_header;
    std::vector<TelemetryVariable> m_variables;
    std::vector<uint8_t> m_record;
    int m_published = 0;
    int m_copied = 0;
    int m_shutDowns = 0;
    int m_waits = 0;
};

// The racing component over the tests' connection.
class CTestRacing : public CInstRacing {
public:
    using CInstRacing::CInstRacing;
    // Not owned, and has to be set before the component first asks for its telemetry.
    CSharedTelemetry* shared = nullptr;

protected:
    CSharedTelemetry& Telemetry() override { return *shared; }
};

// Copies the bytes of a plain value to any offset, aligned or not. The record must already reach
// at + sizeof(T), as it is not grown here.
template <class T>
void Put(std::vector<uint8_t>& record, size_t at, T value)
{
    std::memcpy(record.data() + at, &value, sizeof(T));
}

} // namespace racing_test
