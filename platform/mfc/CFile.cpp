/*
 * Reads, writes and positions files through unbuffered POSIX calls and turns their errno values
 * into CFileException causes. Open translates the name and flags, and m_hFile then holds the
 * descriptor until Close, Abort or the destructor gives it up. The transfer and position methods
 * begin with CheckOpen, so using a closed file throws invalidFile instead of handing -1 to the
 * system. The position lives in the descriptor, not in the object, so Read, Write and Seek share
 * it.
 */
#include "platform/mfc/CFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Indexed by the cause enum of CFileException, so the order must follow it: diskFull is 13 and
// finds "disk full".
constexpr std::array<const char*, 15> kCauseText = {
    "no error",           "unspecified file error", "file not found",
    "bad path",           "too many open files",    "access denied",
    "invalid file",       "cannot remove folder",   "folder full",
    "bad seek",           "hardware I/O error",     "sharing violation",
    "lock violation",     "disk full",              "end of file",
};

// The path the system understands: both separators are accepted.
std::string SystemPath(const char* name)
{
    std::string path(name);
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

// A missing folder is reported apart from a missing file, as the callers expect.
int CauseOfOpenError(const std::string& path, int osError)
{
    int cause = CFileException::OsErrorToCause(osError);
    size_t slash = path.rfind('/');
    // Only ENOENT is ambiguous. A name without a slash lies in the current folder and "/x" lies in
    // the root, so neither needs the extra look.
    if (osError != ENOENT || slash == std::string::npos || slash == 0)
        return cause;
    struct stat info {};
    std::string folder = path.substr(0, slash);
    // For "data/a.bin", a missing "data" gives badPath, while an existing one keeps fileNotFound.
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? cause
                                                                       : CFileException::badPath;
}

int OpenFlagsFor(UINT openFlags)
{
    // The descriptor is closed on exec whether or not modeNoInherit is given.
    int flags = O_CLOEXEC;
    switch (openFlags & 3) {
    case CFile::modeWrite: flags |= O_WRONLY; break;
    case CFile::modeReadWrite: flags |= O_RDWR; break;
    // Takes modeRead (0) and also 3, which names no mode.
    default: flags |= O_RDONLY; break;
    }
    // modeNoTruncate has an effect only together with modeCreate; without modeCreate an existing
    // file keeps its contents anyway.
    if (openFlags & CFile::modeCreate)
        flags |= O_CREAT | ((openFlags & CFile::modeNoTruncate) ? 0 : O_TRUNC);
    return flags;
}

} // namespace

CFileException::CFileException(int cause, LONG osError, LPCTSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
{
}

const char* CFileException::what() const noexcept
{
    // A cause outside the table, negative ones included, reads as the generic text.
    if (m_cause >= 0 && size_t(m_cause) < kCauseText.size())
        return kCauseText[size_t(m_cause)];
    return kCauseText[genericException];
}

int CFileException::OsErrorToCause(int osError)
{
    switch (osError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return accessDenied;
    case EBADF: return invalidFile;
    case EINVAL:
    case ESPIPE: return badSeek;
    case EIO: return hardIO;
    case EBUSY:
    case ETXTBSY: return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    default: return genericException;
    }
}

CFile::CFile(LPCTSTR fileName, UINT openFlags)
{
    CFileException error;
    // During construction this call reaches CFile::Open even when a derived class overrides it.
    if (!Open(fileName, openFlags, &error))
        throw error;
}

CFile::~CFile()
{
    // An error is dropped here, since an exception leaving a destructor would end the program.
    // Call Close first to learn of it.
    if (m_hFile != hFileNull)
        ::close(m_hFile);
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    // The previous file is given up first, so it is closed even when the new open fails.
    if (m_hFile != hFileNull)
        Abort();
    // A null name becomes an empty path and fails below as fileNotFound.
    std::string path = fileName ? SystemPath(fileName) : std::string();
    auto fail = [&](int osError) {
        if (error)
            *error = CFileException(CauseOfOpenError(path, osError), osError, fileName);
        return FALSE;
    };
    if (path.empty())
        return fail(ENOENT);
    int fd = ::open(path.c_str(), OpenFlagsFor(openFlags), 0666);
    if (fd < 0)
        return fail(errno);
    struct stat info {};
    // The error is kept in osError because the ::close below may overwrite errno.
    int osError = ::fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (osError) { // a folder opens on this system, not on the one the callers expect
        ::close(fd);
        return fail(osError);
    }
    m_hFile = fd;
    m_strFileName = fileName;
    return TRUE;
}

void CFile::ThrowOsError(int osError) const
{
    throw CFileException(CFileException::OsErrorToCause(osError), osError, m_strFileName);
}

void CFile::CheckOpen() const
{
    if (m_hFile == hFileNull)
        ThrowOsError(EBADF);
}

UINT CFile::Read(void* buffer, UINT count)
{
    CheckOpen();
    UINT done = 0;
    while (done < count) {
        ssize_t n = ::read(m_hFile, static_cast<char*>(buffer) + done, count - done);
        // A signal arrived before any byte was transferred, so the call is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ThrowOsError(errno);
        // Zero means the end of the file: the short count is returned and nothing is thrown.
        if (n == 0)
            break;
        done += UINT(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count)
{
    CheckOpen();
    UINT done = 0;
    while (done < count) {
        // One call may take only part of the bytes, so the loop goes on from done. An exception
        // can therefore leave the first part of the data written.
        ssize_t n = ::write(m_hFile, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing yet reports no error counts as diskFull, which also keeps the
        // loop from spinning.
        if (n <= 0)
            ThrowOsError(n < 0 ? errno : ENOSPC);
        done += UINT(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    CheckOpen();
    // Any value other than current and end counts from the start.
    int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    off_t pos = ::lseek(m_hFile, off_t(offset), whence);
    if (pos < 0)
        ThrowOsError(errno);
    return ULONGLONG(pos);
}

ULONGLONG CFile::GetLength() const
{
    CheckOpen();
    struct stat info;
    if (::fstat(m_hFile, &info) != 0)
        ThrowOsError(errno);
    return ULONGLONG(info.st_size);
}

void CFile::SetLength(ULONGLONG newLength)
{
    CheckOpen();
    // A larger length would not fit the signed off_t in the call below.
    if (newLength > ULONGLONG(INT64_MAX))
        ThrowOsError(EFBIG);
    if (::ftruncate(m_hFile, off_t(newLength)) != 0)
        ThrowOsError(errno);
    // ftruncate leaves the position where it was, so it is moved separately.
    Seek(LONGLONG(newLength), begin);
}

ULONGLONG CFile::GetPosition() const
{
    CheckOpen();
    off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0)
        ThrowOsError(errno);
    return ULONGLONG(pos);
}

void CFile::Flush()
{
    // EINVAL means the descriptor is of a kind that cannot be synchronised, such as a pipe, and is
    // let pass. A closed file is ignored.
    if (m_hFile != hFileNull && ::fsync(m_hFile) != 0 && errno != EINVAL)
        ThrowOsError(errno);
}

void CFile::Close()
{
    if (m_hFile == hFileNull)
        return;
    // The handle is cleared before the call, so a throw leaves the object closed and the
    // destructor does not close the same number again, which might by then belong to another file.
    int fd = m_hFile;
    m_hFile = hFileNull;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowOsError(errno);
}

void CFile::Abort()
{
    if (m_hFile != hFileNull)
        ::close(m_hFile);
    m_hFile = hFileNull;
}

CString CFile::GetFileName() const
{
    // Both separators are searched because the stored name keeps the caller's spelling. For
    // "a\b/c.txt" the positions are 3 and 1, giving "c.txt"; with neither found both are -1, and
    // Mid(0) returns the whole name.
    int slash = m_strFileName.ReverseFind('/');
    int backslash = m_strFileName.ReverseFind('\\');
    return m_strFileName.Mid(std::max(slash, backslash) + 1);
}
