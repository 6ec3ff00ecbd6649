#pragma once
// Finding a chunk of a RIFF file: a four-character id, a 32-bit little-endian size, the
// body and one pad byte after an odd-sized body. Every walk stays within the smaller of
// the parent's end and the source's end, in 64 bits, so no size can point outside.
#include "components/system/waves/AudioByteSource.h"

#include <cstdint>
#include <optional>

struct RiffChunk {
    uint64_t bodyOffset = 0;
    // As the chunk's header claims it: it may run past what the file holds.
    uint32_t size = 0;
};

// The first chunk with the id whose header lies within [begin, end).
std::optional<RiffChunk> FindRiffChunk(IAudioByteSource& source, uint64_t begin,
                                       uint64_t end, const char (&id)[5]);

inline uint16_t ReadLe16(const uint8_t* bytes)
{
    return uint16_t(bytes[0] | bytes[1] << 8);
}

inline uint32_t ReadLe32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}
