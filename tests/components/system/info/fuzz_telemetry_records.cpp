// A telemetry header, its variables and a record from the kit's shared memory: the
// first 12 bytes are the header, then variable count entries of 44 bytes each (type,
// offset, count, name), then the record's bytes.
#include "components/system/info/TelemetryText.h"

#include <cstring>
#include <vector>

namespace {

class CBytesSdk final : public ITelemetrySdk {
public:
    CBytesSdk(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool WaitForDataReady(int, std::span<uint8_t>) override { return false; }
    std::optional<TelemetryHeader> GetHeader() override
    {
        TelemetryHeader header;
        if (m_size < sizeof(header))
            return std::nullopt;
        std::memcpy(&header, m_data, sizeof(header));
        return header;
    }
    std::optional<TelemetryVariable> GetVariable(int index) override
    {
        TelemetryVariable variable;
        const size_t at = sizeof(TelemetryHeader) + size_t(index) * sizeof(variable);
        if (index < 0 || at + sizeof(variable) > m_size)
            return std::nullopt;
        std::memcpy(&variable, m_data + at, sizeof(variable));
        return variable;
    }
    bool IsConnected() override { return true; }
    void ShutDown() override {}

private:
    const uint8_t* m_data;
    size_t m_size;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CBytesSdk sdk(data, size);
    const std::optional<TelemetryHeader> header = sdk.GetHeader();
    if (!header || header->recordSize <= 0 || header->recordSize > kMaxTelemetryRecord)
        return 0;
    // The record is the bytes after the variables, as long as the header says, zeros
    // where the input ends early.
    std::vector<uint8_t> record(size_t(header->recordSize), 0);
    const size_t start = sizeof(TelemetryHeader) + size_t(std::max(header->variableCount, 0)) * sizeof(TelemetryVariable);
    if (start < size)
        std::memcpy(record.data(), data + start, std::min(record.size(), size - start));
    TelemetryRecordText(sdk, record);
    return 0;
}
