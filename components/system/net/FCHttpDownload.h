#pragma once
// The HTTP download kit: FCHttpDownload runs one transfer on a worker thread of its own
// and fills a receive buffer that its manager drains; FCHttpDownloadManager owns the
// downloads, numbers them, and hears their notices on its own thread.
#include "platform/mfc/CString.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct HttpRequest {
    CString url;
    int32_t start = 0;
    CString userAgent;
    CString headers; // lines separated by "\r\n"
};

class FCHttpDownloadManager;

class FCHttpDownload {
public:
    // A body above this is stopped and the download fails.
    static constexpr int64_t kMaxBytes = int64_t(64) << 20;

    FCHttpDownload(const HttpRequest& request, int id, FCHttpDownloadManager* manager);
    // Stops the transfer and joins the worker.
    ~FCHttpDownload();
    FCHttpDownload(const FCHttpDownload&) = delete;
    FCHttpDownload& operator=(const FCHttpDownload&) = delete;

    int Id() const { return m_id; }
    // Moves the bytes received so far out; the buffer is empty afterwards.
    std::vector<uint8_t> TakeReceived();
    // Valid once the finished notice came: the status, the content length (0 unknown)
    // and whether the transfer completed.
    long Status() const { return m_status; }
    int64_t ContentLength() const { return m_contentLength; }
    bool Completed() const { return m_completed; }

private:
    void Run(HttpRequest request);
    static size_t Write(char* data, size_t size, size_t count, void* self);
    static int Progress(void* self, int64_t, int64_t, int64_t, int64_t);

    const int m_id;
    FCHttpDownloadManager* const m_manager;
    std::mutex m_lock;
    std::vector<uint8_t> m_received;
    int64_t m_total = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_status{0};
    std::atomic<int64_t> m_contentLength{0};
    std::atomic<bool> m_completed{false};
    std::thread m_worker;
};

class FCHttpDownloadManager {
public:
    FCHttpDownloadManager() = default;
    virtual ~FCHttpDownloadManager() = default;
    FCHttpDownloadManager(const FCHttpDownloadManager&) = delete;
    FCHttpDownloadManager& operator=(const FCHttpDownloadManager&) = delete;

    // Stops and deletes every download. A deriving class calls it in its destructor,
    // since the workers call its notice operation.
    void RemoveAllDownloads();
    FCHttpDownload* StartDownload(const HttpRequest& request);
    FCHttpDownload* FindDownload(int id);
    void RemoveDownload(int id);

    enum Notice { noticeConnected, noticeFinished };
    // On a download's worker: hand the notice to the manager's own thread, which then
    // calls OnDownloadNotice (unless the manager is gone).
    virtual void PostDownloadNotice(int id, Notice notice) = 0;

protected:
    // On the manager's thread. After a finished notice the download is removed.
    void HandleDownloadNotice(int id, Notice notice);
    virtual void OnDownloadFinished(FCHttpDownload&) {}

private:
    std::vector<std::unique_ptr<FCHttpDownload>> m_downloads;
    int m_counter = 0;
};
