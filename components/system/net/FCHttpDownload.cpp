#include "components/system/net/FCHttpDownload.h"

#include "components/system/net/CurlTransfer.h"

#include <algorithm>
#include <utility>

FCHttpDownload::FCHttpDownload(const HttpRequest& request, int id, FCHttpDownloadManager* manager)
    : m_id(id), m_manager(manager), m_worker([this, request] { Run(request); })
{
}

FCHttpDownload::~FCHttpDownload()
{
    m_stop.store(true);
    if (m_worker.joinable())
        m_worker.join();
}

std::vector<uint8_t> FCHttpDownload::TakeReceived()
{
    std::lock_guard lock(m_lock);
    return std::exchange(m_received, {});
}

size_t FCHttpDownload::Write(char* data, size_t size, size_t count, void* self)
{
    auto* download = static_cast<FCHttpDownload*>(self);
    const size_t length = size * count;
    std::lock_guard lock(download->m_lock);
    if (download->m_stop.load() || download->m_total + int64_t(length) > kMaxBytes)
        return 0; // curl ends the transfer as failed
    download->m_received.insert(download->m_received.end(), data, data + length);
    download->m_total += int64_t(length);
    return length;
}

int FCHttpDownload::Progress(void* self, int64_t, int64_t, int64_t, int64_t)
{
    return static_cast<FCHttpDownload*>(self)->m_stop.load() ? 1 : 0;
}

void FCHttpDownload::Run(HttpRequest request)
{
    CurlEasy curl = MakeCurlTransfer();
    bool completed = false;
    if (curl) {
        CURL* c = curl.get();
        CurlHeaders headers;
        int at = 0;
        for (CString line = request.headers.Tokenize("\r\n", at); !line.IsEmpty();
             line = request.headers.Tokenize("\r\n", at))
            headers.reset(curl_slist_append(headers.release(), line));
        curl_easy_setopt(c, CURLOPT_URL, request.url.GetString());
        curl_easy_setopt(c, CURLOPT_USERAGENT, request.userAgent.GetString());
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(c, CURLOPT_RESUME_FROM_LARGE, curl_off_t(std::max(request.start, 0)));
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxBytes));
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Write);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
        completed = curl_easy_perform(c) == CURLE_OK;
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        curl_off_t length = -1;
        curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        m_status.store(status);
        m_contentLength.store(length > 0 ? int64_t(length) : 0);
    }
    m_completed.store(completed);
    if (!m_stop.load())
        m_manager->PostDownloadNotice(m_id, FCHttpDownloadManager::noticeFinished);
}

void FCHttpDownloadManager::RemoveAllDownloads()
{
    m_downloads.clear();
}

FCHttpDownload* FCHttpDownloadManager::StartDownload(const HttpRequest& request)
{
    m_downloads.push_back(std::make_unique<FCHttpDownload>(request, ++m_counter, this));
    return m_downloads.back().get();
}

FCHttpDownload* FCHttpDownloadManager::FindDownload(int id)
{
    for (auto& download : m_downloads)
        if (download->Id() == id)
            return download.get();
    return nullptr;
}

void FCHttpDownloadManager::RemoveDownload(int id)
{
    std::erase_if(m_downloads, [id](const auto& download) { return download->Id() == id; });
}

void FCHttpDownloadManager::HandleDownloadNotice(int id, Notice notice)
{
    FCHttpDownload* download = FindDownload(id);
    if (!download || notice != noticeFinished)
        return;
    OnDownloadFinished(*download);
    RemoveDownload(id);
}
