#include "platform/win/RegistryFile.h"

#include "platform/win/WinError.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kLockName = "registry.lock";

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    // Closes now and reports whether the close succeeded (it can carry a write error).
    bool Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return close(fd) == 0;
    }

private:
    int m_fd;
};

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

// 0 with the file's bytes in text (a missing file is empty), else the errno.
int ReadWholeFile(const std::string& path, std::string& text)
{
    text.clear();
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.Valid())
        return errno == ENOENT ? 0 : errno;
    char chunk[8192];
    for (;;) {
        const ssize_t got = read(file.Get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        text.append(chunk, size_t(got));
    }
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes.remove_prefix(size_t(put));
    }
    return true;
}

bool ReplaceFile(const std::string& path, const std::string& temporary, std::string_view bytes)
{
    FileDescriptor file(open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!file.Valid())
        return false;
    const bool written = WriteAll(file.Get(), bytes) && fsync(file.Get()) == 0;
    if (file.Close() && written && rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

bool LockExclusive(int fd)
{
    while (flock(fd, LOCK_EX) != 0)
        if (errno != EINTR)
            return false;
    return true; // released when the descriptor closes
}

} // namespace

RegistryFile::RegistryFile(std::string_view rootName) : m_name(rootName) {}

std::string RegistryFile::Folder()
{
    std::string base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        base = config;
    else if (std::string home = HomeFolder(); !home.empty())
        base = home + "/.config";
    else
        return {};
    return base + "/Corvane";
}

RegistryTree RegistryFile::Read() const
{
    const std::string folder = Folder();
    std::string text;
    if (folder.empty() || ReadWholeFile(folder + "/" + m_name + ".reg", text) != 0)
        return {};
    return RegistryTree::FromText(text);
}

LONG RegistryFile::Update(const Change& change) const
{
    const std::string folder = Folder();
    if (folder.empty())
        return ERROR_CANTWRITE;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return ERROR_CANTWRITE;

    const std::string lockPath = folder + "/" + kLockName;
    FileDescriptor lock(open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock.Valid() || !LockExclusive(lock.Get()))
        return ERROR_CANTWRITE;

    const std::string path = folder + "/" + m_name + ".reg";
    std::string text;
    if (ReadWholeFile(path, text) != 0)
        return ERROR_CANTREAD;
    RegistryTree tree = RegistryTree::FromText(text);

    bool changed = false;
    const LONG result = change(tree, changed);
    if (result != ERROR_SUCCESS || !changed)
        return result;
    // One temporary name is enough: only the holder of the lock writes it.
    if (!ReplaceFile(path, folder + "/." + m_name + ".reg.tmp", tree.ToText()))
        return ERROR_CANTWRITE;
    return ERROR_SUCCESS;
}
