#pragma once
// A private Xvfb for one test process: started with -displayfd, so no display number is
// guessed, ended by its pid and dying with the process. It never resets: a server resets
// when its last client leaves, and a client connecting meanwhile is turned away (a plug-in
// opening its editor just after the host's probe connection closed found no display).
// Tests skip with a message only when Xvfb is not installed.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

class XvfbServer {
public:
    XvfbServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(127);
            close(fds[0]);
            // Its output must not hold the test's pipes open.
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[32] = {};
        ssize_t got = 0;
        while (got < ssize_t(sizeof buf - 1)) {
            const ssize_t n = read(fds[0], buf + got, sizeof buf - 1 - size_t(got));
            if (n <= 0)
                break;
            got += n;
            if (buf[got - 1] == '\n')
                break;
        }
        close(fds[0]);
        if (got > 0) {
            m_display = ":" + std::string(buf, size_t(got - 1));
            setenv("DISPLAY", m_display.c_str(), 1);
        }
    }
    ~XvfbServer() { Kill(); }

    void Kill()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }
    bool Running() const { return !m_display.empty(); }
    static bool Installed() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// One server for a whole test program, ended when the program exits.
inline XvfbServer& SharedXvfbServer()
{
    static XvfbServer server;
    return server;
}

// Skips the test when Xvfb is absent; fails when it is installed but does not start.
#define REQUIRE_XVFB(server)                                                                        \
    do {                                                                                            \
        if (!XvfbServer::Installed())                                                               \
            GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";             \
        ASSERT_TRUE((server).Running()) << "Xvfb did not start";                                    \
    } while (0)
