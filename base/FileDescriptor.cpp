#include "base/FileDescriptor.h"

#include <cerrno>
#include <cstdint>
#include <unistd.h>

bool FileDescriptor::Close()
{
    const bool ok = m_fd < 0 || close(m_fd) == 0;
    m_fd = -1;
    return ok;
}

bool WriteFully(int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

bool WriteFullyAt(int fd, const void* data, size_t size, uint64_t offset)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = pwrite(fd, bytes, size, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= size_t(n);
        offset += uint64_t(n);
    }
    return true;
}

ssize_t ReadFully(int fd, void* data, size_t count)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t n = read(fd, static_cast<uint8_t*>(data) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += size_t(n);
    }
    return ssize_t(done);
}
