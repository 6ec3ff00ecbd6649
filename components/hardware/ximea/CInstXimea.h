#pragma once
// The XIMEA camera component (type 1024): opens a camera through the vendor's library,
// sets its image parameters from its inputs and, when triggered, grabs one picture and
// offers it on its Bitmap output. Every camera call runs on the thread that delivers the
// trigger and blocks it until the library returns (a grab waits up to 1000 ms).
//
// The picture is copied into a frame the component owns, since the library's buffer is
// gone at the next grab or close while receivers may still draw it. The frame is swapped
// in atomically; the one it replaces is deleted by work posted to our UI thread, where
// painting runs, so no paint draws a deleted bitmap and a grab takes no GUI lock.
#include "components/hardware/ximea/CXimeaFrame.h"
#include "components/hardware/ximea/M3Api.h"
#include "engine/protocol/CInst.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class CInstXimea : public CInst {
public:
    static constexpr uint32_t kGrabTimeoutMs = 1000;

    CInstXimea(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstXimea() override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    // A parameter input applies its value when its links change; the index and the
    // open, close and grab inputs never act on a link change.
    bool WantsValueOnLink(int16_t input) override;
    int GetRequiredLibraryMask() override;
    Gdiplus::Bitmap* R2L_GetBitmap(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

    // One picture into the frame; a failed or unusable grab keeps the previous one.
    virtual void Grab();
    bool IsOpen() const;

private:
    // Under m_cameraLock.
    bool BoundLocked();
    void OpenLocked(CallId id);
    void CloseLocked();
    void ApplyLocked(CallId id, int input, bool opening);

    // Swaps the frame in (null: none) and hands the old one to the UI thread.
    void ReplaceFrame(std::unique_ptr<CXimeaFrame> frame);
    void FireImage(CallId id);

    // Serialises the camera calls: triggers may come from several threads.
    mutable std::recursive_mutex m_cameraLock;
    std::optional<M3Api> m_api;
    M3Api::Handle m_camera = nullptr;
    std::atomic<CXimeaFrame*> m_frame{nullptr};
};
