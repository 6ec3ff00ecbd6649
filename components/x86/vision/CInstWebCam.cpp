/*
 * Turns open, close and grab triggers into work on one camera capture and one output matrix. Where
 * the base class lets a step run, a trigger is carried out at once; elsewhere it leaves a bit in
 * m_pending for RunUiRequest to pick up on the UI thread. Both ways meet in Run, which fires
 * output 0 after a grab that leaves a matrix and an open capture.
 */
#include "components/x86/vision/CInstWebCam.h"

#include "components/x86/vision/CameraCapture.h"
#include "components/x86/vision/OpenCvLibrary.h"

namespace {

// The capture properties, by their stored numbers.
constexpr int kFrameWidth = 3, kFrameHeight = 4, kConvertRgb = 16;
constexpr int16_t kOpenInput = 1, kCloseInput = 2, kGrabInput = 3, kMirrorInput = 4;

} // namespace

CInstWebCamBase::~CInstWebCamBase()
{
    StopUiRequests();
    m_capture.reset();
}

void CInstWebCamBase::L2R_TriggerId(CallId id, int16_t input)
{
    if (input < kOpenInput || input > kGrabInput)
        return;
    if (MayStepHere()) {
        Run(input, id);
        return;
    }
    // A camera is never opened or read inside an audio block.
    if (input == kOpenInput)
        m_pendingOpenId.store(id, std::memory_order_relaxed);
    if (input == kGrabInput)
        m_pendingGrabId.store(id, std::memory_order_relaxed);
    // The id is stored before the bit is set, so the run that takes the bit finds it. Two grabs
    // that arrive before that run share one bit and become one grab with the later id.
    m_pending.fetch_or(input == kOpenInput ? kOpen : input == kCloseInput ? kClose : kGrab);
    AskUiThread();
}

void CInstWebCamBase::RunUiRequest()
{
    const unsigned pending = m_pending.exchange(0);
    if (pending & kOpen)
        Run(kOpenInput, m_pendingOpenId.load(std::memory_order_relaxed));
    if (pending & kClose)
        Run(kCloseInput, 0);
    if (pending & kGrab)
        Run(kGrabInput, m_pendingGrabId.load(std::memory_order_relaxed));
}

void CInstWebCamBase::Run(int16_t input, CallId id)
{
    if (input == kOpenInput) {
        Open(id);
    } else if (input == kCloseInput) {
        Close();
    } else {
        UpdateImage(id);
        if (m_outMat && m_capture)
            Send(id, 0);
    }
}

void CInstWebCamBase::Open(CallId id)
{
    if (m_capture || !CheckOpenCVDlls(true, true))
        return;
    m_capture = OpenCameraCapture(PullInt(id, 0));
    if (m_capture)
        m_capture->SetProperty(kConvertRgb, 1.0);
}

void CInstWebCamBase::Close()
{
    // The matrix may lie over the capture's own pixels, so it goes first.
    DropOutput();
    m_capture.reset();
}

// False with m_capture null means no camera answered; false with m_capture set means one opened
// but gave no frame. UpdateImage tells the two apart by that pointer.
bool CInstWebCamBase::Reopen()
{
    m_capture = OpenCameraCapture(-1);
    if (!m_capture)
        return false;
    m_capture->SetProperty(kConvertRgb, 1.0);
    m_capture->SetProperty(kFrameWidth, 640);
    m_capture->SetProperty(kFrameHeight, 480);
    return m_capture->Read(m_outMat);
}

void CInstWebCamBase::UpdateImage(CallId id)
{
    if (!CheckOpenCVDlls(true, true) || !m_capture)
        return;
    const OpenCvModuleApi* api = OpenCv();
    if (!m_outMat && GetSynth()) {
        m_outMat = api->newMat();
        m_outOwner = api;
    }
    if (!m_outMat)
        return;
    if (!m_capture->Read(m_outMat)) {
        m_capture.reset();
        if (!Reopen()) {
            // The frame's pixels went with the capture: nothing is left, as after a close
            // (or, with a camera that opened but gave no frame, the matrix it emptied).
            if (!m_capture)
                DropOutput();
            else
                UpdateOutputBitmap();
            return;
        }
    }
    if (PullBool(id, kMirrorInput)) {
        if (const OpenCvError error = api->mirror(m_outMat))
            ReportOpenCVError(error);
    }
    // Comes after the mirroring: a three-channel frame is copied into the bitmap's own rows, which
    // would otherwise keep the unmirrored picture.
    UpdateOutputBitmap();
}
