#include "base/ChildReaper.h"

#include <algorithm>
#include <cerrno>
#include <sys/wait.h>

ChildReaper& ChildReaper::Instance()
{
    static ChildReaper reaper;
    return reaper;
}

ChildReaper::~ChildReaper()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void ChildReaper::Adopt(pid_t pid)
{
    if (pid <= 0)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_children.push_back(pid);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Run(); });
    }
    m_changed.notify_all();
}

bool ChildReaper::IsAdopted(pid_t pid) const
{
    return std::find(m_children.begin(), m_children.end(), pid) != m_children.end();
}

bool ChildReaper::WaitUntilCollected(pid_t pid, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return !IsAdopted(pid); });
}

void ChildReaper::CollectEnded()
{
    const auto ended = [](pid_t pid) {
        int status = 0;
        pid_t answer;
        do
            answer = waitpid(pid, &status, WNOHANG);
        while (answer < 0 && errno == EINTR);
        // A child someone else collected (answer -1, ECHILD) is no longer ours either.
        return answer != 0;
    };
    const auto before = m_children.size();
    std::erase_if(m_children, ended);
    if (m_children.size() != before)
        m_changed.notify_all();
}

void ChildReaper::Run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        CollectEnded();
        if (m_children.empty())
            m_changed.wait(lock, [&] { return m_stopping || !m_children.empty(); });
        else
            m_changed.wait_for(lock, kPollInterval, [&] { return m_stopping; });
    }
}
