#include "shell/CEmbeddedArchiveWriter.h"

#include "shell/EmbeddedArchiveFormat.h"
#include "base/FileDescriptor.h"
#include "base/Files.h"

#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace embedded_archive;

constexpr size_t kChunk = 1 << 16;

void AppendInt32(std::vector<uint8_t>& out, int32_t value)
{
    const auto v = uint32_t(value);
    out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

// The product under construction: a temporary file beside the destination, removed
// unless it was put in place.
class WorkingCopy {
public:
    explicit WorkingCopy(const std::string& destination) : m_destination(destination)
    {
        const size_t slash = destination.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : destination.substr(0, slash + 1);
        const std::string file = slash == std::string::npos ? destination : destination.substr(slash + 1);
        m_path = (slash == std::string::npos ? std::string() : folder) + "." + file + ".XXXXXX";
        m_fd.Reset(mkostemp(m_path.data(), O_CLOEXEC));
        if (!m_fd.IsOpen())
            m_path.clear();
    }
    ~WorkingCopy()
    {
        m_fd.Close();
        if (!m_path.empty())
            unlink(m_path.c_str());
    }
    WorkingCopy(const WorkingCopy&) = delete;
    WorkingCopy& operator=(const WorkingCopy&) = delete;

    bool IsOpen() const { return m_fd.IsOpen(); }
    int Fd() const { return m_fd.Get(); }
    uint64_t Position() const { return m_position; }

    bool Write(const void* data, size_t size)
    {
        if (!WriteFully(m_fd.Get(), data, size))
            return false;
        m_position += size;
        return true;
    }
    // Makes the written bytes durable and closes the file.
    bool Finish() { return fsync(m_fd.Get()) == 0 && m_fd.Close(); }
    bool PutInPlace()
    {
        if (rename(m_path.c_str(), m_destination.c_str()) != 0)
            return false;
        m_path.clear();
        return true;
    }

private:
    std::string m_destination;
    std::string m_path;
    FileDescriptor m_fd;
    uint64_t m_position = 0;
};

// Copies the template and gives the copy its mode.
bool CopyTemplate(const std::string& templatePath, WorkingCopy& copy)
{
    FileDescriptor in(open(templatePath.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!in.IsOpen() || fstat(in.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    std::vector<uint8_t> buffer(kChunk);
    for (;;) {
        const ssize_t n = ReadFully(in.Get(), buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (!copy.Write(buffer.data(), size_t(n)))
            return false;
    }
    return fchmod(copy.Fd(), st.st_mode & 07777) == 0;
}

// The next payload must start at an offset the archive can hold.
bool FitsAt(uint64_t position, int32_t size)
{
    return position + uint64_t(size) <= uint64_t(INT32_MAX);
}

int WriteObjectEntry(CEmbeddedArchiveEntry& entry, WorkingCopy& copy)
{
    std::vector<uint8_t> buffer(kChunk);
    uint32_t done = 0;
    try {
        while (done < uint32_t(entry.size)) {
            const UINT want = UINT(std::min<size_t>(buffer.size(), uint32_t(entry.size) - done));
            if (entry.source->Read(buffer.data(), want) != want)
                return CEmbeddedArchiveWriter::kWriteFailed; // the object is shorter than it was
            TransformPayload(buffer.data(), want, done);
            if (!copy.Write(buffer.data(), want))
                return CEmbeddedArchiveWriter::kWriteFailed;
            done += want;
        }
    } catch (const CException&) {
        return CEmbeddedArchiveWriter::kWriteFailed;
    }
    return CEmbeddedArchiveWriter::kWritten;
}

int WritePathEntry(const CEmbeddedArchiveEntry& entry, WorkingCopy& copy)
{
    FileDescriptor in(open(NativePath(entry.name).c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.IsOpen())
        return CEmbeddedArchiveWriter::kEntryFileMissing;
    std::vector<uint8_t> buffer(kChunk);
    uint32_t done = 0;
    while (done < uint32_t(entry.size)) {
        const size_t want = std::min<size_t>(buffer.size(), uint32_t(entry.size) - done);
        const ssize_t n = ReadFully(in.Get(), buffer.data(), want);
        if (n != ssize_t(want) || !copy.Write(buffer.data(), want))
            return CEmbeddedArchiveWriter::kWriteFailed;
        done += uint32_t(want);
    }
    return CEmbeddedArchiveWriter::kWritten;
}

} // namespace

CEmbeddedArchiveWriter::CEmbeddedArchiveWriter(const CString& templatePath,
                                               const CString& /*workFolder*/)
    : m_templatePath(templatePath)
{
}

bool CEmbeddedArchiveWriter::AddFilePath(const CString& path)
{
    FileDescriptor in(open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!in.IsOpen() || fstat(in.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > INT32_MAX)
        return false;
    m_entries.push_back({path, int32_t(st.st_size), 0, nullptr});
    return true;
}

bool CEmbeddedArchiveWriter::AddFileObject(CFile* file, const CString& name)
{
    if (!file)
        return false;
    ULONGLONG length = 0;
    try {
        length = file->GetLength();
    } catch (const CException&) {
        return false;
    }
    if (length > ULONGLONG(INT32_MAX))
        return false;
    m_entries.push_back({name, int32_t(length), 0, file});
    return true;
}

int CEmbeddedArchiveWriter::Write(const CString& destination)
{
    if (m_entries.empty())
        return kNoEntries;
    WorkingCopy copy(NativePath(destination));
    if (!copy.IsOpen() || !CopyTemplate(NativePath(m_templatePath), copy))
        return kCopyFailed;
    for (CEmbeddedArchiveEntry& entry : m_entries) {
        if (!FitsAt(copy.Position(), entry.size))
            return kWriteFailed;
        entry.offset = int32_t(copy.Position());
        const int result = entry.source ? WriteObjectEntry(entry, copy) : WritePathEntry(entry, copy);
        if (result != kWritten)
            return result;
    }
    std::vector<uint8_t> directory;
    for (const CEmbeddedArchiveEntry& entry : m_entries) {
        AppendInt32(directory, entry.offset);
        AppendInt32(directory, entry.size);
        const char* name = entry.name.GetString();
        directory.insert(directory.end(), name, name + entry.name.GetLength());
        AppendInt32(directory, entry.name.GetLength());
    }
    AppendInt32(directory, int32_t(m_entries.size()));
    directory.insert(directory.end(), kMagic, kMagic + 4);
    if (copy.Position() + directory.size() > uint64_t(INT32_MAX) ||
        !copy.Write(directory.data(), directory.size()) || !copy.Finish())
        return kWriteFailed;
    return copy.PutInPlace() ? kWritten : kCopyFailed;
}
