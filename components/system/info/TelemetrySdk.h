#pragma once
// The racing simulator's telemetry as the racing component reads it: the five calls of
// the simulator's telemetry kit behind an interface of our own. The simulator publishes
// its records in a named Windows mapping, which has no counterpart on Linux, so the
// process's own kit answers "not connected": a reading ends after its first wait.
// Tests put a kit of their own behind the interface.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

struct TelemetryHeader {
    int32_t variableCount = 0;
    int32_t variableHeaderOffset = 0;
    int32_t recordSize = 0; // bytes of one telemetry record
};

enum class TelemetryType : int32_t { text = 0, boolean = 1, int32 = 2, bitField = 3, float32 = 4, float64 = 5 };

struct TelemetryVariable {
    int32_t type = 0; // a TelemetryType, as the header holds it
    int32_t offset = 0;
    int32_t count = 0;
    char name[32] = {};
};

class ITelemetrySdk {
public:
    virtual ~ITelemetrySdk() = default;

    // Waits up to the time-out for a record newer than the last one copied; true with
    // it copied into the buffer (as much as fits). Without a simulator it sleeps for the
    // time-out and answers false. Called by one reader at a time.
    virtual bool WaitForDataReady(int timeoutMs, std::span<uint8_t> buffer) = 0;
    // None when not connected.
    virtual std::optional<TelemetryHeader> GetHeader() = 0;
    virtual std::optional<TelemetryVariable> GetVariable(int index) = 0;
    // The simulator marks itself connected and updated within 30 seconds.
    virtual bool IsConnected() = 0;
    // Closes the connection to the simulator.
    virtual void ShutDown() = 0;
};

// The kit's connection is one per process: every reading joins it, and the last to
// leave shuts it down, so that no reading loses the connection under another's read.
class CSharedTelemetry {
public:
    explicit CSharedTelemetry(ITelemetrySdk& sdk) : m_sdk(sdk) {}

    void Join();
    void Leave();
    ITelemetrySdk& Sdk() { return m_sdk; }
    // Readings that joined and have not left.
    int Users();

private:
    ITelemetrySdk& m_sdk;
    std::mutex m_lock;
    int m_users = 0;
};

// The process's connection, over the kit that finds no simulator.
CSharedTelemetry& ProcessTelemetry();
