/*
 * Reads and writes copy between the caller's buffer and one byte vector, at a single position that
 * both advance. Seeking moves only that position, even past the end; the vector grows at the next
 * write. A refused call leaves the bytes and the position as they were.
 */
#include "tools/vst3host/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace vst3;

MemoryStream::MemoryStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytesRead)
        *numBytesRead = 0;
    if (numBytes < 0 || (numBytes > 0 && !buffer))
        return kInvalidArgument;
    const int64 size = int64(m_bytes.size());
    // Past the end the difference is negative and clamps to 0: of 10 bytes, asking for 4 at
    // position 8 gives 2, at position 12 none.
    const int32 count = int32(std::clamp<int64>(size - m_position, 0, numBytes));
    if (count > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, size_t(count));
    m_position += count;
    if (numBytesRead)
        *numBytesRead = count;
    return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytesWritten)
        *numBytesWritten = 0;
    if (numBytes < 0 || (numBytes > 0 && !buffer))
        return kInvalidArgument;
    const uint64 end = uint64(m_position) + uint64(numBytes);
    // Checked first because resize beyond max_size throws length_error, which the handler below
    // does not catch.
    if (end > m_bytes.max_size())
        return kOutOfMemory;
    try {
        if (end > m_bytes.size())
            m_bytes.resize(size_t(end));
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    if (numBytes > 0)
        std::memcpy(m_bytes.data() + m_position, buffer, size_t(numBytes));
    m_position = int64(end);
    if (numBytesWritten)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult MemoryStream::seek(int64 pos, int32 mode, int64* result)
{
    int64 base = 0;
    switch (mode) {
    case kIBSeekSet:
        break;
    case kIBSeekCur:
        base = m_position;
        break;
    case kIBSeekEnd:
        base = int64(m_bytes.size());
        break;
    default:
        return kInvalidArgument;
    }
    // base is never negative, so adding a negative pos cannot overflow; a positive one is compared
    // with the room left before the sum is made.
    if ((pos < 0 && base + pos < 0) || (pos > 0 && pos > INT64_MAX - base))
        return kInvalidArgument;
    m_position = base + pos;
    if (result)
        *result = m_position;
    return kResultOk;
}

tresult MemoryStream::tell(int64* pos)
{
    if (!pos)
        return kInvalidArgument;
    *pos = m_position;
    return kResultOk;
}
