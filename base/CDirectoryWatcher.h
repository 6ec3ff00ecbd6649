#pragma once
// Watches folders, each with its subfolders, on a thread of its own and collects the
// full paths of the files that changed in them (every kind of change; each path once).
// Folders made after Start are watched from the event that makes them. A folder that
// cannot be watched lists nothing; an overflowed event queue loses those changes only.
#include "platform/mfc/CString.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CDirectoryWatcher;

// One folder's watch. The destructor stops the thread and waits for it.
class CDirectoryWatcherThread {
public:
    CDirectoryWatcherThread(const CString& folder, CDirectoryWatcher* owner);
    ~CDirectoryWatcherThread();
    CDirectoryWatcherThread(const CDirectoryWatcherThread&) = delete;
    CDirectoryWatcherThread& operator=(const CDirectoryWatcherThread&) = delete;

    // False when the stop signal could not be made (no thread then runs).
    bool Start();

private:
    void Run();

    CString m_folder;
    CDirectoryWatcher* m_owner;
    int m_stopEvent = -1;
    std::thread m_thread;
};

class CDirectoryWatcher {
public:
    CDirectoryWatcher() = default;
    ~CDirectoryWatcher() { Stop(); }
    CDirectoryWatcher(const CDirectoryWatcher&) = delete;
    CDirectoryWatcher& operator=(const CDirectoryWatcher&) = delete;

    std::vector<CString>& Folders() { return m_folders; }
    // Stops, then starts one watch per folder, in list order.
    void Start();
    // Stops every watch and waits until each thread has ended.
    void Stop();
    bool IsRunning() const { return m_running; }
    size_t ThreadCount() const { return m_threads.size(); }

    // Called by the watch threads; a path already listed is not added again.
    void AddChangedPath(const CString& path);
    // The changed paths listed so far, and the list emptied.
    std::vector<CString> TakeChangedPaths();

    // Called by each watch thread once its watches stand (or it gave up).
    void WatchStarted();
    // Waits until every watch of the last Start stands; false when the bound passed
    // first. What changes after a true answer is reported.
    bool WaitUntilWatching(std::chrono::milliseconds bound);
    // Waits until a changed path is listed; false when the bound passed first.
    bool WaitForChanges(std::chrono::milliseconds bound);

private:
    std::vector<CString> m_folders;
    std::vector<std::unique_ptr<CDirectoryWatcherThread>> m_threads;
    std::mutex m_lock;
    std::vector<CString> m_changedPaths; // under m_lock
    std::condition_variable m_signal;    // a path listed, a watch started
    size_t m_started = 0;                // under m_lock: watches standing since Start
    bool m_running = false;
};
