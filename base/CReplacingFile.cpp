#include "base/CReplacingFile.h"

#include "base/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kBufferSize = 64 * 1024;
constexpr int kNameAttempts = 100;

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A name no other writer in this or another process picks at the same time: the
// process id, a per-process counter and the address of the writer.
std::string TemporaryNameFor(const std::string& target, const void* writer, int attempt)
{
    static std::atomic<unsigned> counter{0};
    char suffix[96];
    std::snprintf(suffix, sizeof suffix, ".%d.%u.%p.%d.tmp", int(getpid()),
                  counter.fetch_add(1, std::memory_order_relaxed), writer, attempt);
    return target + suffix;
}

void SyncFolder(const std::string& folder)
{
    FileDescriptor dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.IsOpen())
        fsync(dir.Get());
}

} // namespace

bool CReplacingFile::Open(const CString& target)
{
    Discard();
    m_target = NativePath(target);
    if (m_target.empty() || m_target.back() == '/')
        return false;
    for (int attempt = 0; attempt < kNameAttempts && !m_fd.IsOpen(); ++attempt) {
        m_tempPath = TemporaryNameFor(m_target, this, attempt);
        // 0666 under the process's umask, as a newly created target would get.
        m_fd.Reset(open(m_tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!m_fd.IsOpen() && errno != EEXIST)
            break;
    }
    if (!m_fd.IsOpen()) {
        m_tempPath.clear();
        return false;
    }
    m_buffer.reserve(kBufferSize);
    return true;
}

bool CReplacingFile::Write(const void* data, size_t size)
{
    if (!m_fd.IsOpen() || m_failed)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        if (m_buffer.size() == kBufferSize && !Flush())
            return false;
        const size_t take = std::min(size, kBufferSize - m_buffer.size());
        m_buffer.insert(m_buffer.end(), bytes, bytes + take);
        bytes += take;
        size -= take;
        m_size += take;
    }
    return true;
}

bool CReplacingFile::WriteAt(uint64_t offset, const void* data, size_t size)
{
    if (!m_fd.IsOpen() || m_failed || offset > m_size || size > m_size - offset)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The part already on disk, then the part still in the buffer.
    if (offset < m_flushed) {
        const size_t onDisk = size_t(std::min<uint64_t>(size, m_flushed - offset));
        if (!WriteFullyAt(m_fd.Get(), bytes, onDisk, offset)) {
            m_failed = true;
            return false;
        }
        bytes += onDisk;
        size -= onDisk;
        offset += onDisk;
    }
    if (size > 0)
        std::memcpy(m_buffer.data() + (offset - m_flushed), bytes, size);
    return true;
}

bool CReplacingFile::Flush()
{
    if (m_failed)
        return false;
    if (!WriteFullyAt(m_fd.Get(), m_buffer.data(), m_buffer.size(), m_flushed)) {
        m_failed = true;
        return false;
    }
    m_flushed += m_buffer.size();
    m_buffer.clear();
    return true;
}

bool CReplacingFile::Commit()
{
    if (!m_fd.IsOpen() || !Flush())
        return Discard(), false;
    struct stat existing{};
    if (stat(m_target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        fchmod(m_fd.Get(), existing.st_mode & 07777) != 0)
        return Discard(), false;
    if (fsync(m_fd.Get()) != 0 || !m_fd.Close())
        return Discard(), false;
    if (rename(m_tempPath.c_str(), m_target.c_str()) != 0)
        return Discard(), false;
    m_tempPath.clear();
    SyncFolder(FolderOf(m_target));
    m_buffer.clear();
    m_size = m_flushed = 0;
    return true;
}

void CReplacingFile::Discard()
{
    m_fd.Close();
    if (!m_tempPath.empty())
        unlink(m_tempPath.c_str());
    m_tempPath.clear();
    m_buffer.clear();
    m_size = m_flushed = 0;
    m_failed = false;
}
