#pragma once
// Collects the children this process starts without waiting for them, each by its own
// pid. It never waits for any child (waitpid(-1)) and installs no SIGCHLD handler: both
// belong to the host, whose own children stay its own. One thread, started with the
// first child, looks for ended children every few milliseconds while it has any; it
// stops when the process (or the library holding it) goes. A child still running then
// is left to the system.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/types.h>
#include <thread>
#include <vector>

class ChildReaper {
public:
    // The process-wide reaper.
    static ChildReaper& Instance();

    ChildReaper() = default;
    ~ChildReaper();
    ChildReaper(const ChildReaper&) = delete;
    ChildReaper& operator=(const ChildReaper&) = delete;

    // The reaper now waits for the child.
    void Adopt(pid_t pid);
    // For tests: waits at most timeout until the child was collected (true), or is not
    // the reaper's at all.
    bool WaitUntilCollected(pid_t pid, std::chrono::milliseconds timeout);

private:
    static constexpr std::chrono::milliseconds kPollInterval{10};

    void Run();
    // Collects the ended children; the caller holds m_mutex.
    void CollectEnded();
    bool IsAdopted(pid_t pid) const;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<pid_t> m_children;
    std::thread m_thread;
    bool m_stopping = false;
};
