/*
 * Walks the chunk headers from begin, skipping bodies unread, until the id matches or no whole
 * header fits before the end.
 */
#include "components/system/waves/RiffChunks.h"

#include <algorithm>
#include <cstring>

std::optional<RiffChunk> FindRiffChunk(IAudioByteSource& source, uint64_t begin,
                                       uint64_t end, const char (&id)[5])
{
    end = std::min(end, source.Size());
    uint64_t at = begin;
    while (at + 8 <= end) {
        uint8_t header[8];
        if (!source.Seek(at) || source.Read(header, 8) != 8)
            return std::nullopt;
        const uint32_t size = ReadLe32(header + 4);
        if (std::memcmp(header, id, 4) == 0)
            return RiffChunk{at + 8, size};
        // An odd body has a pad byte: size 5 at offset 12 leads to 12 + 8 + 5 + 1 = 26.
        at += 8 + uint64_t(size) + (size & 1u);
    }
    return std::nullopt;
}
