#include "base/ProcessRunner.h"

#include "base/ChildReaper.h"
#include "platform/win/MessagePump.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kMaxCommandLine = 1024;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Owns the file actions of one spawn.
class SpawnActions {
public:
    SpawnActions() { m_ok = posix_spawn_file_actions_init(&m_actions) == 0; }
    ~SpawnActions()
    {
        if (m_ok)
            posix_spawn_file_actions_destroy(&m_actions);
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    bool Prepare(int outFd, const CString& workFolder)
    {
        if (!m_ok)
            return false;
        m_ok = posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
               posix_spawn_file_actions_adddup2(&m_actions, outFd, 1) == 0 &&
               posix_spawn_file_actions_adddup2(&m_actions, outFd, 2) == 0 &&
               AddWorkFolder(workFolder);
        return m_ok;
    }
    // Standard input, output and error all on /dev/null.
    bool PrepareSilent(const CString& workFolder)
    {
        if (!m_ok)
            return false;
        m_ok = posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
               posix_spawn_file_actions_addopen(&m_actions, 1, "/dev/null", O_WRONLY, 0) == 0 &&
               posix_spawn_file_actions_adddup2(&m_actions, 1, 2) == 0 && AddWorkFolder(workFolder);
        return m_ok;
    }
    const posix_spawn_file_actions_t* Get() const { return &m_actions; }

private:
    bool AddWorkFolder(const CString& workFolder)
    {
        return workFolder.IsEmpty() ||
               posix_spawn_file_actions_addchdir_np(&m_actions, workFolder.GetString()) == 0;
    }

    posix_spawn_file_actions_t m_actions;
    bool m_ok = false;
};

// The argument vector as posix_spawn takes it; the texts stay argv's.
std::vector<char*> SpawnArguments(const std::vector<CString>& argv)
{
    std::vector<char*> args;
    for (const CString& arg : argv)
        args.push_back(const_cast<char*>(arg.GetString()));
    args.push_back(nullptr);
    return args;
}

} // namespace

int WaitForProgram(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool FitsCommandLine(const CString& program, const CString& arguments)
{
    return program.GetLength() + 1 + arguments.GetLength() < kMaxCommandLine;
}

pid_t StartProgram(const std::vector<CString>& argv, const CString& workFolder)
{
    if (argv.empty() || argv[0].IsEmpty())
        return -1;
    SpawnActions actions;
    std::vector<char*> args = SpawnArguments(argv);
    pid_t pid = -1;
    if (!actions.PrepareSilent(workFolder) ||
        posix_spawnp(&pid, args[0], actions.Get(), nullptr, args.data(), environ) != 0)
        return -1;
    return pid;
}

bool OpenWithDesktop(const CString& target)
{
    if (target.IsEmpty())
        return false;
    const pid_t pid = StartProgram({CString("xdg-open"), target}, CString());
    if (pid < 0)
        return false;
    ChildReaper::Instance().Adopt(pid);
    return true;
}

std::vector<CString> SplitCommandLine(const CString& arguments)
{
    std::vector<CString> words;
    const std::string text = arguments.GetString();
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (i >= text.size())
            break;
        std::string word;
        bool quoted = false;
        for (; i < text.size() && (quoted || !IsBlank(text[i])); ++i) {
            if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
                word += '"';
                ++i;
            } else if (text[i] == '"') {
                quoted = !quoted;
            } else {
                word += text[i];
            }
        }
        words.push_back(word.c_str());
    }
    return words;
}

ProcessResult RunProgram(const std::vector<CString>& argv, const CString& workFolder,
                         bool pumpMessages)
{
    ProcessResult result;
    if (argv.empty() || argv[0].IsEmpty())
        return result;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return result;
    SpawnActions actions;
    std::vector<char*> args = SpawnArguments(argv);
    pid_t pid = -1;
    const bool started = actions.Prepare(fds[1], workFolder) &&
                         posix_spawnp(&pid, args[0], actions.Get(), nullptr, args.data(),
                                      environ) == 0;
    close(fds[1]);
    if (started) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            result.output += CString(buffer, int(n));
            if (pumpMessages)
                PumpWaitingMessages();
        }
    }
    close(fds[0]);
    if (started)
        result.exitCode = WaitForProgram(pid);
    return result;
}

CString RunProcessWithOutput(const CString& program, const CString& arguments,
                             const CString& workFolder, bool pumpMessages, int* exitCode)
{
    if (exitCode)
        *exitCode = -1;
    if (!FitsCommandLine(program, arguments))
        return CString();
    std::vector<CString> argv{program};
    for (CString& word : SplitCommandLine(arguments))
        argv.push_back(std::move(word));
    ProcessResult result = RunProgram(argv, workFolder, pumpMessages);
    if (exitCode)
        *exitCode = result.exitCode;
    return result.output;
}
