#include "tests/support/JackServer.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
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

int WaitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

JackServer::JackServer()
{
    static std::atomic<int> counter{0};
    m_name = "corvane-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    // A loaded test machine runs clients late; the long client timeout keeps the server from
    // dropping one mid-test (a dropped client silently stops passing MIDI).
    m_pid = Spawn({"jackd", "--no-realtime", "-t", "10000", "-n", m_name, "-d", "dummy", "-r",
                   "48000", "-p", "256"});
    if (m_pid < 0)
        return;
    const pid_t waiter = Spawn({"jack_wait", "-s", m_name, "-w", "-t", "10"});
    m_ready = waiter >= 0 && WaitFor(waiter) == 0;
    if (m_ready)
        setenv("JACK_DEFAULT_SERVER", m_name.c_str(), 1);
}

JackServer::~JackServer()
{
    if (m_pid < 0)
        return;
    unsetenv("JACK_DEFAULT_SERVER");
    kill(m_pid, SIGTERM);
    WaitFor(m_pid);
}
