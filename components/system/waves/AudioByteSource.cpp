/*
 * Serves positioned reads from a memory span or a regular file under one rule: the position moves
 * by what was read and a seek stays within the size. A file read copies out of one buffer window
 * and refills it when the position has left that window; seeking just moves the position.
 */
#include "components/system/waves/AudioByteSource.h"

#include "base/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr size_t kFileBufferSize = 64 * 1024;
}

size_t CMemoryByteSource::Read(void* data, size_t count)
{
    // Cannot wrap below zero: Seek refuses positions past the end and Read advances by no more
    // than what is left.
    const uint64_t left = m_bytes.size() - m_position;
    const size_t take = size_t(std::min<uint64_t>(count, left));
    if (take > 0)
        std::memcpy(data, m_bytes.data() + m_position, take);
    m_position += take;
    return take;
}

bool CMemoryByteSource::Seek(uint64_t position)
{
    if (position > m_bytes.size())
        return false;
    m_position = position;
    return true;
}

bool CFileByteSource::Open(const CString& path)
{
    m_fd.Reset(open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st{};
    if (!m_fd.IsOpen() || fstat(m_fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        m_fd.Close();
        return false;
    }
    m_size = uint64_t(st.st_size);
    // An empty window contains no position, so the first Read has to refill, even at offset 0
    // after a reopen.
    m_position = m_bufferStart = 0;
    m_buffer.clear();
    m_buffer.reserve(kFileBufferSize);
    return true;
}

bool CFileByteSource::FillBuffer()
{
    m_buffer.resize(kFileBufferSize);
    // The offset is passed explicitly, so the descriptor's own file offset plays no part. An error
    // (-1) and the end of the file (0) both leave an empty window, which Read takes as the end.
    const ssize_t n = pread(m_fd.Get(), m_buffer.data(), kFileBufferSize, off_t(m_position));
    m_bufferStart = m_position;
    m_buffer.resize(n > 0 ? size_t(n) : 0);
    return n > 0;
}

size_t CFileByteSource::Read(void* data, size_t count)
{
    if (!m_fd.IsOpen())
        return 0;
    auto* out = static_cast<uint8_t*>(data);
    size_t done = 0;
    while (done < count) {
        const bool inBuffer =
            m_position >= m_bufferStart && m_position < m_bufferStart + m_buffer.size();
        if (!inBuffer && !FillBuffer())
            break;
        // With a window starting at 65536 and a seek to 70000, at is 4464 and at most 61072 bytes
        // come from this window.
        const size_t at = size_t(m_position - m_bufferStart);
        const size_t take = std::min(count - done, m_buffer.size() - at);
        std::memcpy(out + done, m_buffer.data() + at, take);
        done += take;
        m_position += take;
    }
    return done;
}

bool CFileByteSource::Seek(uint64_t position)
{
    if (!m_fd.IsOpen() || position > m_size)
        return false;
    m_position = position;
    return true;
}
