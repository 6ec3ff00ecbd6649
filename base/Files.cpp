#include "base/Files.h"

#include "base/FileDescriptor.h"

#include <cstring>
#include <set>
#include <utility>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

int LastSeparator(const CString& path)
{
    for (int i = path.GetLength() - 1; i >= 0; --i)
        if (IsSeparator(path[i]))
            return i;
    return -1;
}

bool StatPath(const CString& path, struct stat& st)
{
    return !path.IsEmpty() && stat(NativePath(path).c_str(), &st) == 0;
}

// A descriptor opened for reading with a shared advisory lock, the stand-in for a read
// that denies write sharing. Closed (and unlocked) when the scope ends.
class SharedReadFile {
public:
    explicit SharedReadFile(const CString& path)
    {
        m_fd.Reset(open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC));
        if (m_fd.IsOpen() && flock(m_fd.Get(), LOCK_SH | LOCK_NB) != 0)
            m_fd.Close();
    }

    bool IsOpen() const { return m_fd.IsOpen(); }
    // The size the file has now; 0 for devices and pipes, whose length is not known.
    uint64_t Size() const
    {
        struct stat st {};
        return fstat(m_fd.Get(), &st) == 0 && S_ISREG(st.st_mode) ? uint64_t(st.st_size) : 0;
    }
    // Reads until count bytes, the end of the file or an error.
    size_t Read(void* buffer, size_t count)
    {
        const ssize_t n = ReadFully(m_fd.Get(), buffer, count);
        return n < 0 ? 0 : size_t(n);
    }

private:
    FileDescriptor m_fd;
};

bool CopyOneFile(const std::string& from, const std::string& to)
{
    FileDescriptor in(open(from.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!in.IsOpen() || fstat(in.Get(), &st) != 0)
        return false;
    FileDescriptor out(open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 0777));
    if (!out.IsOpen())
        return false;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ReadFully(in.Get(), buffer, sizeof buffer);
        if (n < 0 || !WriteFully(out.Get(), buffer, size_t(n)))
            return false;
        if (size_t(n) < sizeof buffer)
            return out.Close();
    }
}

// The entries of a folder other than "." and "..", as (name, is folder).
std::vector<std::pair<std::string, bool>> ListFolder(const std::string& folder)
{
    std::vector<std::pair<std::string, bool>> entries;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return entries;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        if (stat((folder + "/" + name).c_str(), &st) != 0)
            continue;
        entries.emplace_back(name, S_ISDIR(st.st_mode));
    }
    closedir(dir);
    return entries;
}

} // namespace

std::string NativePath(const CString& path)
{
    std::string native(path.GetString());
    for (char& c : native)
        if (c == '\\')
            c = '/';
    return native;
}

bool FolderExists(const CString& path)
{
    struct stat st {};
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool FileExists(const CString& path)
{
    struct stat st {};
    return StatPath(path, st) && !S_ISDIR(st.st_mode);
}

bool IsFileNotLocked(const CString& path)
{
    if (!FileExists(path))
        throw std::runtime_error("Assumed existing file, actually doesn't exist");
    return SharedReadFile(path).IsOpen();
}

bool CreateFolderTree(const CString& path)
{
    struct stat st {};
    if (StatPath(path, st))
        return true;
    const std::string native = NativePath(path);
    for (size_t i = 1; i < native.size(); ++i) {
        if (native[i] != '/')
            continue;
        const std::string prefix = native.substr(0, i);
        if (stat(prefix.c_str(), &st) != 0)
            mkdir(prefix.c_str(), 0777);
    }
    if (!native.empty())
        mkdir(native.c_str(), 0777);
    return false;
}

void CopyFolderContents(const CString& source, const CString& target, bool overwrite)
{
    const std::string from = NativePath(source);
    const std::string to = NativePath(target);
    for (const auto& [name, isFolder] : ListFolder(from)) {
        const std::string src = from + "/" + name;
        const std::string dst = to + "/" + name;
        if (isFolder) {
            mkdir(dst.c_str(), 0777);
            CopyFolderContents(src.c_str(), dst.c_str(), overwrite);
        } else if (overwrite || access(dst.c_str(), F_OK) != 0) {
            CopyOneFile(src, dst);
        }
    }
}

namespace {

// The folders already walked, by (device, inode): a link back up the tree, or into a
// tree such as /proc, is walked once instead of until the stack runs out.
using WalkedFolders = std::set<std::pair<dev_t, ino_t>>;

bool FirstVisit(const std::string& folder, WalkedFolders& walked)
{
    struct stat st {};
    return stat(folder.c_str(), &st) == 0 && walked.insert({st.st_dev, st.st_ino}).second;
}

void CollectSubfoldersOnce(const std::string& base, std::vector<CString>& paths, std::vector<int>& depths,
                           int depth, WalkedFolders& walked)
{
    for (const auto& [name, isFolder] : ListFolder(base)) {
        const std::string path = base + "/" + name;
        if (!isFolder || !FirstVisit(path, walked))
            continue;
        paths.push_back(CString(path.c_str()));
        depths.push_back(depth);
        CollectSubfoldersOnce(path, paths, depths, depth + 1, walked);
    }
}

} // namespace

void CollectSubfolders(const CString& folder, std::vector<CString>& paths,
                       std::vector<int>& depths, int& depth)
{
    const std::string base = NativePath(folder);
    WalkedFolders walked;
    FirstVisit(base, walked);
    CollectSubfoldersOnce(base, paths, depths, depth + 1, walked);
    depth = depth == 0 ? -1 : depth;
}

bool IsZipFile(const CString& path)
{
    SharedReadFile file(path);
    char head[2] = {};
    return file.IsOpen() && file.Read(head, 2) == 2 && head[0] == 'P' && head[1] == 'K';
}

bool IsZipStream(CFile* file)
{
    if (!file)
        return false;
    try {
        char head[2] = {};
        file->SeekToBegin();
        const UINT n = file->Read(head, 2);
        file->SeekToBegin();
        return n == 2 && head[0] == 'P' && head[1] == 'K';
    } catch (const CException&) {
        return false;
    }
}

void ReadFileToBuffer(const CString& path, void* buffer, uint32_t& count)
{
    if (!buffer || count == 0) {
        count = 0xFFFFFFFFu;
        return;
    }
    SharedReadFile file(path);
    if (!file.IsOpen()) {
        count = 0xFFFFFFFFu;
        return;
    }
    count = uint32_t(file.Read(buffer, count));
}

bool ReadTextFile(const CString& path, CString& text)
{
    SharedReadFile file(path);
    if (!file.IsOpen() || file.Size() > kMaxTextFileBytes)
        return false;
    const int before = text.GetLength();
    // A device or a file still growing is cut off at the same length.
    for (uint64_t total = 0; total <= kMaxTextFileBytes;) {
        char chunk[101] = {};
        const size_t n = file.Read(chunk, 100);
        text += chunk; // up to the chunk's first zero byte
        total += n;
        if (n < 100)
            return true;
    }
    text.Truncate(before);
    return false;
}

bool GetFreeDiskSpace(const CString& path, int32_t& kilobytes, int32_t& megabytes,
                      float& gigabytes)
{
    struct statvfs vfs {};
    if (path.IsEmpty() || statvfs(NativePath(path).c_str(), &vfs) != 0)
        return false;
    const unsigned long long freeBytes =
        (unsigned long long)vfs.f_bfree * (unsigned long long)vfs.f_frsize;
    const unsigned long long kb = freeBytes / 1024;
    kilobytes = kb > 2147483647ull ? 2147483647 : int32_t(kb);
    megabytes = kilobytes / 1024;
    gigabytes = float(double(kilobytes) / 1048576.0);
    return true;
}

CString GetPathFolder(const CString& path)
{
    const int at = LastSeparator(path);
    return at < 0 ? CString() : path.Left(at);
}

CString GetPathFileName(const CString& path)
{
    const int at = LastSeparator(path);
    return at < 0 ? path : path.Mid(at + 1);
}

CString CutFileExtension(CString& path)
{
    const int dot = path.ReverseFind('.');
    if (dot < 0)
        return CString();
    CString extension = path.Mid(dot);
    path.Truncate(dot);
    return extension;
}
