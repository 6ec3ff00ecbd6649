#pragma once
// CInstVlcVideoStreamIn (type 661): plays a video file through libVLC and offers each shown
// frame as a bitmap (output 0; its pixels are the display buffer) and as an OpenCV image
// for directly linked image components, with a playback state (output 1: 0 none or
// stopped, 1 playing, 2 paused) and a position in percent (output 2). Inputs: 0 path,
// 3 open and play, 4 next frame, 5 pause or resume, 6 stop, 7 step mode, 8 step, 9 mute;
// 1 and 2 are not read.
//
// libVLC decodes on its own threads into the frame context's buffers (LockFrame and
// UnlockFrame); each shown frame posts a sync event and the UI thread copies it into the
// image and fires the outputs. The frame lock is held from LockFrame to UnlockFrame for a
// frame written into the display buffer, and on the UI thread during the copy into the
// image and while output 0 is fired (the bitmap's use): a shown frame is never two
// pictures. A video thread that finds the lock taken decodes into the scratch buffer.
//
// Before a new path plays, its size is probed by a muted playback without any output on a
// worker thread; the UI thread goes on meanwhile and the open resumes there, through a
// sync event, once the size is known. A new open or the destructor ends a running probe
// and waits for it.
#include "engine/events/CSyncInst.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class VlcPlayer;
struct OpenCvModuleApi;

class CInstVlcVideoStreamIn final : public CSyncInst {
public:
    static constexpr int kTypeId = 661;
    static constexpr int32_t kMaxWidth = 1600;
    static constexpr int32_t kMaxHeight = 1200;

    CInstVlcVideoStreamIn(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstVlcVideoStreamIn() override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    bool WantsValueOnLink(int16_t) override { return false; }
    // The VLC libraries' bit of the driver notice.
    int GetRequiredLibraryMask() override { return 8; }

    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    Gdiplus::Bitmap* R2L_GetBitmap(CallId id, int16_t output) override;
    cv::Mat* R2L_GetMat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSyncEvent(SyncEvent* event) override;

    // ---- libVLC's video thread ------------------------------------------------------------
    static void* LockFrame(void* context, void** planes);
    static void UnlockFrame(void* context, void* picture, void* const* planes);
    static void* ProbeLockFrame(void* context, void** planes);

    // ---- For tests ------------------------------------------------------------------------
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    bool IsOpen() const { return m_open; }
    bool HasPlayer() const { return m_player != nullptr; }
    bool IsProbing() const { return m_probe.joinable(); }
    // Blocks until a running probe has posted its result.
    void WaitForProbe();

    struct FrameContext;

private:
    void Open(const std::string& location);
    void FinishOpen(const std::string& location);
    void StartProbe(const std::string& location);
    void EndProbe();
    void SetUpVideoOutput();
    void FreeVideoOutput();
    void StopPlayback();
    void UpdateState();
    void UpdateOutputs();
    void Fire(int output, CallId id);
    bool InputBool(int input);
    // A flag the video thread reads, changed under the frame lock while there is one.
    void SetShared(bool& field, bool value);

    std::unique_ptr<FrameContext> m_frame;
    std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
    cv::Mat* m_image = nullptr;
    // The module table that made the image, which also frees it (the table in use may
    // have changed by then).
    const OpenCvModuleApi* m_imageApi = nullptr;
    std::unique_ptr<VlcPlayer> m_player;
    // Read by the video thread under the frame lock.
    bool m_open = false;
    bool m_stepMode = false;
    bool m_stepRequested = false;
    // A frame taken for a step reached the display buffer; the next sync event shows it.
    bool m_stepShown = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::string m_location;
    int32_t m_state = 0;
    float m_position = 0.0f;

    // The probe's worker and what it found, read once it has been joined.
    std::thread m_probe;
    std::atomic<bool> m_cancelProbe{false};
    std::string m_probeLocation;
    int32_t m_probeGeneration = 0;
    // The current probe's result has not been taken yet.
    bool m_probePending = false;
    unsigned m_probedWidth = 0;
    unsigned m_probedHeight = 0;
    bool m_probeFound = false;
};
