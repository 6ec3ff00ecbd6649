/*
 * Implements the file interface over one block of memory, with no descriptor behind it. Write and
 * SetLength call Grow before they touch the buffer. m_size stays within m_capacity, while
 * m_position may lie beyond both after a Seek. m_owned tells whether the buffer came from Grow and
 * must be freed, or belongs to the caller.
 */
#include "platform/mfc/CMemFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

CMemFile::CMemFile(UINT growBytes) : m_growBytes(growBytes) {}

CMemFile::CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes) : m_growBytes(growBytes)
{
    Attach(buffer, bufferSize, growBytes);
}

CMemFile::~CMemFile()
{
    Release();
}

void CMemFile::Release()
{
    if (m_owned)
        std::free(m_buffer);
    m_buffer = nullptr;
    m_owned = false;
    m_capacity = m_size = m_position = 0;
}

void CMemFile::Attach(BYTE* buffer, UINT bufferSize, UINT growBytes)
{
    Release();
    m_buffer = buffer;
    m_capacity = buffer ? bufferSize : 0;
    // A fixed file shows its bytes at once, while a growing one treats them as room to write. A
    // 100-byte buffer gives size 100 with growBytes 0, and size 0 with growBytes 16.
    m_size = growBytes == 0 ? m_capacity : 0;
    m_growBytes = growBytes;
}

BYTE* CMemFile::Detach()
{
    BYTE* buffer = m_buffer;
    // Cleared first so that Release resets the counters without freeing the buffer being handed
    // over. The growth size is kept.
    m_buffer = nullptr;
    m_owned = false;
    Release();
    return buffer;
}

BOOL CMemFile::Open(LPCTSTR fileName, UINT, CFileException* error)
{
    if (error)
        *error = CFileException(CFileException::genericException, -1, fileName);
    return FALSE;
}

void CMemFile::Grow(size_t needed)
{
    if (needed <= m_capacity)
        return;
    if (m_growBytes == 0)
        throw CMemoryException();
    // Rounds up to whole steps without forming needed + m_growBytes, which could overflow. With a
    // step of 1024, 2500 bytes take 2 + 1 steps, so the capacity becomes 3072.
    size_t steps = needed / m_growBytes + (needed % m_growBytes != 0);
    if (steps > std::numeric_limits<size_t>::max() / m_growBytes)
        throw CMemoryException();
    size_t capacity = steps * m_growBytes;
    BYTE* grown;
    if (m_owned) {
        grown = static_cast<BYTE*>(std::realloc(m_buffer, capacity));
    } else { // the caller's buffer is never reallocated
        grown = static_cast<BYTE*>(std::malloc(capacity));
        if (grown && m_size)
            std::memcpy(grown, m_buffer, m_size);
    }
    // After a failed realloc the old block is still valid and m_buffer still points to it, so the
    // contents survive the throw.
    if (!grown)
        throw CMemoryException();
    m_buffer = grown;
    m_capacity = capacity;
    m_owned = true;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    // A position beyond the end must stop here, as m_size - m_position would wrap to a huge count.
    if (m_position >= m_size || count == 0)
        return 0;
    size_t n = std::min<size_t>(count, m_size - m_position);
    std::memcpy(buffer, m_buffer + m_position, n);
    m_position += n;
    return UINT(n);
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    if (count > std::numeric_limits<size_t>::max() - m_position)
        throw CMemoryException();
    size_t end = m_position + count;
    Grow(end);
    // A Seek past the end left a gap, and neither malloc nor realloc clears new memory.
    if (m_position > m_size)
        std::memset(m_buffer + m_size, 0, m_position - m_size);
    std::memcpy(m_buffer + m_position, buffer, count);
    m_position = end;
    m_size = std::max(m_size, end);
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG base = from == current ? LONGLONG(m_position) : from == end ? LONGLONG(m_size) : 0;
    // Checked before adding, so the sum can neither drop below zero nor overflow: with base 10,
    // offset -10 gives 0 and -11 throws.
    if ((offset < 0 && offset < -base) ||
        (offset > 0 && ULONGLONG(offset) > std::numeric_limits<size_t>::max() - ULONGLONG(base)))
        throw CFileException(CFileException::badSeek, EINVAL);
    m_position = size_t(base + offset);
    return m_position;
}

void CMemFile::SetLength(ULONGLONG newLength)
{
    if (newLength > std::numeric_limits<size_t>::max())
        throw CMemoryException();
    size_t length = size_t(newLength);
    Grow(length);
    if (length > m_size)
        std::memset(m_buffer + m_size, 0, length - m_size);
    m_size = length;
    // The position is only pulled back to a shorter end; lengthening the file leaves it alone.
    m_position = std::min(m_position, m_size);
}

void CMemFile::Close()
{
    Release();
    // With growth size 0, a later write of any bytes throws until Attach supplies a buffer.
    m_growBytes = 0;
}
