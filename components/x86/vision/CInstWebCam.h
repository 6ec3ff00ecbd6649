#pragma once
// A camera (type 648). Inputs: 0 Int camera index, 1 Trigger open, 2 Trigger close,
// 3 Trigger grab, 4 Boolean mirror. Output: 0 Bitmap frame.
// Nothing runs by itself: a grab trigger reads one frame, which becomes the output matrix
// over the capture's own pixels (mirrored left to right in place when input 4 says so)
// and then output 0 fires. A capture that gives no frame is replaced by the first camera
// there is at 640 x 480, or closed when there is none. Queries never grab.
#include "catalogue/CInstNamedComponent.h"
#include "components/x86/vision/CInstOpenCVProcessor.h"
#include "components/x86/vision/CameraCapture.h"

#include <atomic>
#include <memory>

class CInstWebCamBase : public CInstOpenCVProcessor {
public:
    using CInstOpenCVProcessor::CInstOpenCVProcessor;
    ~CInstWebCamBase() override;

    void L2R_TriggerId(CallId id, int16_t input) override;
    // Linking never opens or reads the camera.
    bool WantsValueOnLink(int16_t) override { return false; }
    bool CanUpdateOnRequest() override { return false; }
    // One grab.
    void UpdateImage(CallId id) override;

    bool IsOpen() const { return m_capture != nullptr; }

private:
    enum Pending : unsigned { kOpen = 1, kClose = 2, kGrab = 4 };

    void RunUiRequest() override;
    void Run(int16_t input, CallId id);
    void Open(CallId id);
    void Close();
    // The first camera there is, at 640 x 480, in place of one that gave no frame.
    bool Reopen();

    std::unique_ptr<CameraCapture> m_capture;
    // Triggers from the audio or scheduler thread, carried out on the UI thread.
    std::atomic<unsigned> m_pending{0};
    std::atomic<CallId> m_pendingOpenId{0};
    std::atomic<CallId> m_pendingGrabId{0};
};

class CInstWebCam final : public CInstNamedComponent<CInstWebCamBase, 20668, 20667> {
public:
    using CInstNamedComponent::CInstNamedComponent;
};
