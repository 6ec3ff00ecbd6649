#pragma once
// The stream the host hands to a plug-in's state calls: bytes in memory with a position.
#include "platform/vst3/ComObject.h"
#include "platform/vst3/IBStream.h"

#include <cstdint>
#include <vector>

class MemoryStream : public vst3::ComObject<vst3::IBStream> {
public:
    MemoryStream() = default;
    // Reading starts at the first byte.
    explicit MemoryStream(std::vector<uint8_t> bytes);

    // A read past the end gives what there is (possibly nothing) and succeeds.
    vst3::tresult read(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesRead) override;
    // Writing past the end grows the stream, zero-filling any gap a seek left.
    vst3::tresult write(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesWritten) override;
    // A position before the start is refused; one past the end is allowed.
    vst3::tresult seek(vst3::int64 pos, vst3::int32 mode, vst3::int64* result) override;
    vst3::tresult tell(vst3::int64* pos) override;

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    vst3::int64 m_position = 0;
};
