#include "tests/support/JackServer.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <chrono>
#include <filesystem>
#include <spawn.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

pid_t Spawn(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The server's chatter stays out of the test's output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// The server dies with the test: a test killed by its time-out must not leave a server
// holding its name.
pid_t SpawnServer(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execvp(argv[0], argv.data());
    _exit(127);
}

// JACK's shared registry holds eight servers and reclaims a dead server's entry only for a
// server of the same name, so the tests share eight names, each held by a lock the kernel
// drops when its holder dies. A test finding all eight taken waits for one.
int TakeSlot(int& lockFd)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    do {
        for (int slot = 0; slot < 8; ++slot) {
            const std::string path = (folder / ("corvane-jack-slot-" + std::to_string(slot))).string();
            const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (fd < 0)
                continue;
            if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
                lockFd = fd;
                return slot;
            }
            close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < until);
    return -1;
}

int WaitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

JackServer::JackServer(int sampleRate)
{
    const int slot = TakeSlot(m_lockFd);
    if (slot < 0)
        return;
    m_name = "corvane-test-" + std::to_string(slot);
    // A loaded test machine runs clients late; the long client timeout keeps the server from
    // dropping one mid-test (a dropped client silently stops passing MIDI).
    m_pid = SpawnServer({"jackd", "--no-realtime", "-t", "10000", "-n", m_name, "-d", "dummy", "-r",
                         std::to_string(sampleRate), "-p", "256"});
    if (m_pid < 0)
        return;
    const pid_t waiter = Spawn({"jack_wait", "-s", m_name, "-w", "-t", "10"});
    m_ready = waiter >= 0 && WaitFor(waiter) == 0;
    if (m_ready)
        setenv("JACK_DEFAULT_SERVER", m_name.c_str(), 1);
}

JackServer::~JackServer()
{
    if (m_pid >= 0) {
        unsetenv("JACK_DEFAULT_SERVER");
        kill(m_pid, SIGTERM);
        WaitFor(m_pid);
    }
    if (m_lockFd >= 0)
        close(m_lockFd);
}
