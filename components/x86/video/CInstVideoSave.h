#pragma once
// Records the images arriving at input 0 into a video file (type 600). Inputs: 0 Bitmap
// image (each trigger writes one frame while recording), 1 String file name, 2 String
// codec (four characters), 3 Int frames per second, 4 Trigger start, 5 Trigger stop.
// Output: 0 Boolean recording, fired after every start and stop.
// Inputs 1 to 3 are read at the start only. A name without an extension gets ".avi"; a
// name with any other extension than ".avi" records nothing. The codec is IYUV unless
// four or more characters name another; a rate below 1 is 30. Frames are written at the
// pace of the triggers, whatever the rate.
//
// The text "-1" would let the library choose the codec; on this system that opens no file
// at all, so it counts as the default, IYUV.
//
// Recording runs on our UI thread: triggers from the audio or the scheduler's thread are
// handed there, where those that arrive before it runs them count as the last start or
// stop and one frame.
#include "catalogue/CInstNamedComponent.h"
#include "components/x86/vision/CInstOpenCVBase.h"
#include "engine/events/UiThreadRequest.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

struct OpenCvVideoWriter;

class CInstVideoSaveBase : public CInstOpenCVBase, private IUiThreadRequestOwner {
public:
    using CInstOpenCVBase::CInstOpenCVBase;
    ~CInstVideoSaveBase() override;

    bool WantsValueOnLink(int16_t) override { return false; }
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnRemove() override;
    void OnReinsert() override;

    void StartRecording(CallId id);
    void StopRecording();
    void WriteFrame(CallId id);

    // The codec's four characters for the codec text, the first in the lowest byte.
    static int FourCcOf(const CString& codec);
    // The file the name records into; none when it records nothing.
    static std::optional<std::string> FileNameOf(const CString& name);

private:
    void RunUiRequest() override;
    void Control(CallId id, int16_t input);

    OpenCvVideoWriter* m_writer = nullptr;
    const OpenCvModuleApi* m_writerOwner = nullptr; // the table that opened m_writer
    // Handed over from other threads: the last start (4) or stop (5) and a frame, each with
    // its call id.
    std::atomic<int16_t> m_pendingControl{0};
    std::atomic<CallId> m_pendingControlId{0};
    std::atomic<bool> m_pendingFrame{false};
    std::atomic<CallId> m_pendingFrameId{0};
    UiThreadRequest m_request{this};
};

class CInstVideoSave final : public CInstNamedComponent<CInstVideoSaveBase, 25884, 25883> {
public:
    using CInstNamedComponent::CInstNamedComponent;
};
