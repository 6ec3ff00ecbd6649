/*
 * Collects a download in a temporary file and decodes it once it is complete. StartDownload
 * empties the file and starts the timer, MonitorTick appends what has arrived, and
 * OnDownloadFinished appends the rest, checks the length and replaces the bitmap. The finish
 * notice travels as a sync event from PostDownloadNotice to OnSyncEvent. m_busy turns further
 * triggers away until the finish is handled, and m_monitoredId names the download that the timer
 * serves.
 */
#include "components/system/net/CInstHttpGet.h"

#include "engine/events/SyncEvent.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/win/UiThread.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

enum Input : int16_t { inUrl, inDownload };
constexpr int16_t kOutBitmap = 0;
constexpr int32_t kFinishedTag = 1;
constexpr UINT kMonitorMs = 500;
constexpr UINT_PTR kMonitorTimer = 1;

// An Internet Explorer 7 agent on 64-bit Windows 7, as servers expect of this component.
constexpr char kUserAgent[] =
    "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 6.1; Win64; x64; Trident/4.0; .NET CLR "
    "2.0.50727; SLCC2; .NET CLR 3.5.30729; .NET CLR 3.0.30729; Media Center PC 6.0; .NET4.0C; "
    ".NET4.0E)";
constexpr char kExtraHeaders[] = "Referer: http://localhost/\r\nAccept: */*";

CString MakeTempFile()
{
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/tXXXXXX";
    // mkstemp writes the final name over the X characters, so the pattern must be a writable
    // string. The file stays after the close and keeps the name reserved.
    const int fd = mkstemp(pattern.data()); // mode 0600
    if (fd < 0)
        return CString();
    close(fd);
    return CString(pattern.c_str());
}

bool ReadWhole(const CString& path, std::vector<uint8_t>* out)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    // The size is checked before the resize, so a file above the limit is never loaded into
    // memory.
    bool ok = fstat(fd, &info) == 0 && info.st_size <= FCHttpDownload::kMaxBytes;
    if (ok) {
        out->resize(size_t(info.st_size));
        size_t done = 0;
        while (ok && done < out->size()) {
            const ssize_t count = read(fd, out->data() + done, out->size() - done);
            // A read may return fewer bytes than asked, so the loop goes on. A count of 0 before
            // the end means the file became shorter, and counts as a failure.
            ok = count > 0;
            done += ok ? size_t(count) : 0;
        }
    }
    close(fd);
    return ok;
}

} // namespace

CInstHttpGet::CInstHttpGet(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CSyncInst(typeId, synth, parent, x, y), m_tempPath(MakeTempFile())
{
}

CInstHttpGet::~CInstHttpGet()
{
    // The timer's callback captures this, so it must not outlive the object.
    StopMonitor();
    // The workers post through this object: stop them before any part of it goes.
    RemoveAllDownloads();
    if (!m_tempPath.IsEmpty())
        unlink(m_tempPath);
}

void CInstHttpGet::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == inDownload && !m_busy)
        StartDownload(id);
}

Gdiplus::Bitmap* CInstHttpGet::R2L_GetBitmap(CallId, int16_t output)
{
    // The component keeps ownership: the pointer holds until a later download replaces the bitmap
    // or the component is destroyed.
    return output == kOutBitmap ? m_bitmap.get() : nullptr;
}

void CInstHttpGet::StartDownload(CallId id)
{
    RemoveAllDownloads();
    StopMonitor();
    // One file serves all downloads. Bytes left from the last one would be appended to and would
    // spoil the length that Accepts compares.
    if (!m_tempPath.IsEmpty())
        truncate(m_tempPath, 0);
    HttpRequest request;
    CConnectorIn* url = GetInputConnector(inUrl);
    request.url = url ? url->R2L_GetString(id) : CString();
    request.userAgent = kUserAgent;
    request.headers = kExtraHeaders;
    m_busy = true;
    m_monitoredId = FCHttpDownloadManager::StartDownload(request)->Id();
    SetTimer(this, kMonitorTimer, kMonitorMs, [this](UINT_PTR) { MonitorTick(); });
}

void CInstHttpGet::StopMonitor()
{
    KillTimer(this, kMonitorTimer);
    m_monitoredId = 0;
}

void CInstHttpGet::MonitorTick()
{
    FCHttpDownload* download = FindDownload(m_monitoredId);
    if (!download) {
        StopMonitor();
        return;
    }
    AppendToFile(download->TakeReceived());
}

bool CInstHttpGet::AppendToFile(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return true;
    // Opened in append mode for each batch, so no descriptor or write position has to be kept
    // between ticks.
    const int fd = open(m_tempPath, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
        if (count <= 0)
            break;
        done += size_t(count);
    }
    close(fd);
    return done == bytes.size();
}

void CInstHttpGet::PostDownloadNotice(int id, Notice notice)
{
    // Other notices are dropped. The event carries the id, not a pointer to the download.
    if (notice == noticeFinished)
        PostSyncEvent(new SyncEventInt(id, kFinishedTag));
}

void CInstHttpGet::OnSyncEvent(SyncEvent* event)
{
    if (event->GetCode() == kFinishedTag && event->GetInt())
        HandleDownloadNotice(*event->GetInt(), noticeFinished);
}

bool CInstHttpGet::Accepts(long status, int64_t contentLength, int64_t fileSize, bool completed)
{
    if (status != 200 && status != 206)
        return false;
    // A length of 0 or less counts as unknown. With 1000 bytes announced, a file of 999 is refused
    // even if the transfer completed.
    return contentLength > 0 ? contentLength == fileSize : completed;
}

void CInstHttpGet::OnDownloadFinished(FCHttpDownload& download)
{
    // Cleared before the checks below can return, so that a failed download does not block the
    // next trigger.
    m_busy = false;
    if (download.Id() == m_monitoredId)
        StopMonitor();
    // Bytes that came after the last tick belong to the file before it is measured.
    const bool written = AppendToFile(download.TakeReceived());
    struct stat info {};
    // The -1 for a file that cannot be measured equals no announced length.
    const int64_t size = stat(m_tempPath, &info) == 0 ? int64_t(info.st_size) : -1;
    std::vector<uint8_t> bytes;
    // On failure the former bitmap stays and no trigger is sent.
    if (!written || !download.Completed() ||
        !Accepts(download.Status(), download.ContentLength(), size, download.Completed()) ||
        !ReadWhole(m_tempPath, &bytes))
        return;
    Gdiplus::StartGdiplusForProcess();
    // The new bitmap is in place before the trigger goes out, since a receiver may fetch it
    // through R2L_GetBitmap while handling it.
    m_bitmap.reset(Gdiplus::Bitmap::FromMemory(bytes.data(), bytes.size()));
    if (CConnectorOut* out = GetOutputConnector(kOutBitmap))
        out->L2R_TriggerId(NextTriggerId());
}
