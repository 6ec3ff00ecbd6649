/*
 * Turns inotify events into a list of changed paths, with one thread per watched folder. Each
 * thread sets up watches for its folder tree, reports through WatchStarted, then sleeps in poll
 * until events arrive or its stop event is written. Paths go to the owner's list under m_lock, and
 * the waiting methods are woken through m_signal. Start and Stop handle the threads themselves,
 * without holding that lock while joining.
 */
#include "base/CDirectoryWatcher.h"

#include "base/FileDescriptor.h"
#include "base/Files.h"
#include "platform/mfc/Cp1252.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <utility>

namespace {

// Names, folder names, attributes, size, last write, last access, creation and
// security: every change the watch reports.
constexpr uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                IN_MODIFY | IN_CLOSE_WRITE | IN_ACCESS;
constexpr size_t kEventBufferSize = 65536;

// The inotify watches of one folder tree: descriptor to the folder's path below the
// watched folder ("" for the folder itself, else "sub\sub2\").
class FolderTreeWatch {
public:
    // The descriptor is borrowed: Run owns it and keeps it open for as long as this object lives.
    FolderTreeWatch(int inotify, std::string root) : m_inotify(inotify), m_root(std::move(root)) {}

    // Watches the folder and every folder below it; false when the folder itself fails.
    bool Add(const std::string& relative)
    {
        // With root "/w", an empty relative gives "/w/" and "sub\" gives "/w/sub/".
        const std::string native = m_root + "/" + NativeRelative(relative);
        const int wd = inotify_add_watch(m_inotify, native.c_str(), kWatchMask | IN_ONLYDIR);
        if (wd < 0)
            return false;
        // inotify returns the same descriptor for a folder it already watches, so adding one again
        // just replaces its path here.
        m_relative[wd] = relative;
        std::vector<CString> subfolders;
        std::vector<int> depths;
        int depth = 0;
        CollectSubfolders(CString(native.c_str()), subfolders, depths, depth);
        for (const CString& sub : subfolders) {
            // Cuts the prefix off a collected path to get the part below: with native "/w/a/" and
            // relative "a\", "/w/a/b" leaves "b" and is stored as "a\b\".
            std::string below(sub.GetString() + native.size());
            while (!below.empty() && below.front() == '/')
                below.erase(0, 1);
            // A subfolder that cannot be watched, perhaps because it has just gone, is skipped and
            // the rest still stand.
            const int subWd = inotify_add_watch(m_inotify, sub.GetString(), kWatchMask | IN_ONLYDIR);
            if (subWd >= 0)
                m_relative[subWd] = relative + Backslashed(below) + "\\";
        }
        return true;
    }

    const std::string* RelativeOf(int wd) const
    {
        const auto it = m_relative.find(wd);
        return it == m_relative.end() ? nullptr : &it->second;
    }
    void Forget(int wd) { m_relative.erase(wd); }

private:
    static std::string Backslashed(std::string text)
    {
        std::replace(text.begin(), text.end(), '/', '\\');
        return text;
    }
    static std::string NativeRelative(std::string text)
    {
        std::replace(text.begin(), text.end(), '\\', '/');
        return text;
    }

    int m_inotify;
    std::string m_root;
    std::map<int, std::string> m_relative;
};

} // namespace

CDirectoryWatcherThread::CDirectoryWatcherThread(const CString& folder, CDirectoryWatcher* owner)
    : m_folder(folder), m_owner(owner)
{
}

CDirectoryWatcherThread::~CDirectoryWatcherThread()
{
    // Not joinable when Start was not called or failed. Otherwise the write makes the stop event
    // readable, which ends the endless poll in Run; a write interrupted by a signal is repeated,
    // or the join would wait forever.
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        while (write(m_stopEvent, &one, sizeof one) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    // Closed after the join, because the thread polls this descriptor until it ends.
    if (m_stopEvent >= 0)
        close(m_stopEvent);
}

bool CDirectoryWatcherThread::Start()
{
    m_stopEvent = eventfd(0, EFD_CLOEXEC);
    if (m_stopEvent < 0)
        return false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void CDirectoryWatcherThread::Run()
{
    // Non-blocking, so a read without pending events returns at once and the loop goes back to
    // poll, where the stop event is seen.
    FileDescriptor inotify(inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    if (!inotify.IsOpen()) {
        // Reported on failure too, so WaitUntilWatching does not sit out its whole bound for a
        // watch that will not come.
        m_owner->WatchStarted();
        return;
    }
    std::string root = NativePath(m_folder);
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    FolderTreeWatch watch(inotify.Get(), root);
    const bool watching = watch.Add("");
    // Comes after Add: from here on the kernel queues changes even before the first poll.
    m_owner->WatchStarted();
    if (!watching)
        return;
    std::vector<uint8_t> buffer(kEventBufferSize);
    for (;;) {
        pollfd fds[2] = {{inotify.Get(), POLLIN, 0}, {m_stopEvent, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The stop event is looked at first, so events still queued at a stop are not reported.
        if (fds[1].revents)
            return;
        const ssize_t n = read(inotify.Get(), buffer.data(), buffer.size());
        if (n <= 0)
            continue; // an interrupted or empty read: wait again
        // Events vary in length: each is a header followed by len bytes of padded name. The
        // position advances before any continue, so a skipped event cannot be read twice.
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            // The kernel has dropped this watch, as when its folder is deleted, so the descriptor
            // no longer stands for a path.
            if (event->mask & IN_IGNORED) {
                watch.Forget(event->wd);
                continue;
            }
            const std::string* folder = watch.RelativeOf(event->wd);
            if (!folder || event->len == 0)
                continue; // an overflow, or the folder itself
            const std::string name = *folder + event->name;
            if ((event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO)))
                watch.Add(name + "\\");
            m_owner->AddChangedPath(m_folder + "\\" + Utf8ToCString(name));
        }
    }
}

void CDirectoryWatcher::Start()
{
    // The old threads are joined before m_started is cleared, so none of them can add to the new
    // count.
    Stop();
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_started = 0;
    }
    m_running = true;
    for (const CString& folder : m_folders) {
        auto thread = std::make_unique<CDirectoryWatcherThread>(folder, this);
        // A thread that did not start stays out of m_threads, so WaitUntilWatching does not count
        // on its report.
        if (thread->Start())
            m_threads.push_back(std::move(thread));
    }
}

void CDirectoryWatcher::Stop()
{
    m_running = false;
    // Destroying each entry joins its thread. m_lock must not be held here: a thread waiting for
    // it in AddChangedPath could then never end.
    m_threads.clear();
}

void CDirectoryWatcher::AddChangedPath(const CString& path)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (std::find(m_changedPaths.begin(), m_changedPaths.end(), path) == m_changedPaths.end())
        m_changedPaths.push_back(path);
    m_signal.notify_all();
}

void CDirectoryWatcher::WatchStarted()
{
    std::lock_guard<std::mutex> hold(m_lock);
    ++m_started;
    m_signal.notify_all();
}

bool CDirectoryWatcher::WaitUntilWatching(std::chrono::milliseconds bound)
{
    std::unique_lock<std::mutex> hold(m_lock);
    // With no threads this is true at once. m_threads is not under m_lock, so call this from the
    // thread that calls Start and Stop.
    return m_signal.wait_for(hold, bound, [this] { return m_started >= m_threads.size(); });
}

bool CDirectoryWatcher::WaitForChanges(std::chrono::milliseconds bound)
{
    std::unique_lock<std::mutex> hold(m_lock);
    return m_signal.wait_for(hold, bound, [this] { return !m_changedPaths.empty(); });
}

std::vector<CString> CDirectoryWatcher::TakeChangedPaths()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return std::exchange(m_changedPaths, {});
}
