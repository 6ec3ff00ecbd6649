#pragma once
// An image processor: a trigger at input 0 runs one step (fetch the input image, process
// it into the output matrix, rebuild the output bitmap: over the matrix's own pixels for
// four-channel results, a copy of them in other formats, which the drawing library takes
// only in rows of its own) and
// then triggers output 0 with the same call id; other inputs only take effect at the next
// image. A query of the output while no output matrix exists runs a step first.
//
// The output matrix is made at the first step with an image, with the input's size and
// four channels, and made anew when the input's size changes; a step without an image
// drops it. Directly linked image components read it itself (R2L_GetMat).
#include "components/x86/vision/CInstOpenCVBase.h"
#include "engine/events/UiThreadRequest.h"
#include "platform/gdiplus/Image.h"

#include <atomic>
#include <memory>

class CInstOpenCVProcessor : public CInstOpenCVBase, private IUiThreadRequestOwner {
public:
    using CInstOpenCVBase::CInstOpenCVBase;
    ~CInstOpenCVProcessor() override;

    void L2R_TriggerId(CallId id, int16_t input) override;
    Gdiplus::Bitmap* R2L_GetBitmap(CallId id, int16_t output) override;
    cv::Mat* R2L_GetMat(CallId id, int16_t output) override;
    void OnRemove() override;
    void OnReinsert() override;

    // One step.
    virtual void UpdateImage(CallId id);
    // Whether a query of the output may run a step first.
    virtual bool CanUpdateOnRequest() { return true; }
    // The concrete image operation, from in into out; nothing here.
    virtual void ProcessImage(cv::Mat* in, cv::Mat* out);

    // The GDI+ pixel format of a result with that many channels.
    static int PixelFormatForChannels(int channels);

protected:
    // m_outBitmap anew from m_outMat (null without one).
    void UpdateOutputBitmap();
    void DropOutput();
    // A step and the trigger of output 0, here or, from the audio or scheduler thread,
    // on the UI thread.
    void StepAndSend(CallId id);
    // For classes with triggers of their own: RunUiRequest runs on the UI thread after
    // AskUiThread; StopUiRequests, first in a destructor, waits for a run in progress.
    void AskUiThread() { m_request.Ask(); }
    void StopUiRequests() { m_request.SetActive(false); }

    cv::Mat* m_outMat = nullptr;
    const OpenCvModuleApi* m_outOwner = nullptr; // the table that made m_outMat
    std::unique_ptr<Gdiplus::Bitmap> m_outBitmap;

    void RunUiRequest() override;

private:

    // Whether m_outBitmap holds rows of its own (copied in) rather than the matrix's.
    bool m_bitmapHasOwnRows = false;
    std::atomic<CallId> m_pendingId{0};
    UiThreadRequest m_request{this};
};
