#pragma once
// CInstHttpGet: downloads the resource at a URL into a temporary file of its own in the
// background, decodes it as an image and outputs it as a Bitmap. Inputs: URL, download
// (ignored while a download runs). Output: the image. The component is its download
// manager: the worker's notices reach it through its sync proxy on the UI thread, and a
// 500 ms UI-thread timer moves received bytes to the file meanwhile.
#include "components/system/net/FCHttpDownload.h"
#include "engine/events/CSyncInst.h"

#include <memory>

namespace Gdiplus {
class Bitmap;
}

class CInstHttpGet : public CSyncInst, public FCHttpDownloadManager {
public:
    CInstHttpGet(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstHttpGet() override;

    void L2R_TriggerId(CallId id, int16_t input) override;
    Gdiplus::Bitmap* R2L_GetBitmap(CallId id, int16_t output) override;
    void OnSyncEvent(SyncEvent* event) override;
    void PostDownloadNotice(int id, Notice notice) override;

    bool IsBusy() const { return m_busy; }
    const CString& TempPath() const { return m_tempPath; }
    // The monitor's tick: received bytes to the file.
    void MonitorTick();

    // The completion check: status 200 or 206, and the file as long as a known content
    // length, or a completed transfer when the length is unknown.
    static bool Accepts(long status, int64_t contentLength, int64_t fileSize, bool completed);

protected:
    void OnDownloadFinished(FCHttpDownload& download) override;

private:
    void StartDownload(CallId id);
    bool AppendToFile(const std::vector<uint8_t>& bytes);
    void StopMonitor();

    CString m_tempPath;
    int m_monitoredId = 0;
    std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
    bool m_busy = false;
};
