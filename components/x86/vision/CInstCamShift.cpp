/*
 * Tracks a coloured object in steps that stay off the audio and scheduler threads. A track trigger
 * steps at once where it may, or else leaves a flag and a request that RunUiRequest answers later.
 * With tracking off, a step learns from the area input and reports that area as the box; the steps
 * after it move the box. A start that fails leaves tracking off, so the next trigger tries to
 * start again.
 */
#include "components/x86/vision/CInstCamShift.h"

#include "components/x86/vision/OpenCvLibrary.h"

#include <algorithm>
#include <cmath>

namespace {

// A whole pixel count of an area's float, truncated towards zero; not-a-number is 0 and
// what lies beyond any image is held to a range the library's rectangles take.
int WholePixels(float value)
{
    // Clamping keeps not-a-number as it is, and converting that to int is undefined, so it is
    // caught first.
    if (std::isnan(value))
        return 0;
    // For example 12.9 gives 12 and -3.7 gives -3. The limits lie well inside int, so the
    // conversion can't overflow.
    return int(std::clamp(value, -1.0e8f, 1.0e8f));
}

} // namespace

CInstCamShiftBase::~CInstCamShiftBase()
{
    m_request.SetActive(false);
    // The tracker goes back through the table that made it; both pointers are set together in
    // TrackImage.
    if (m_tracker)
        m_trackerOwner->deleteTracker(m_tracker);
}

void CInstCamShiftBase::OnRemove()
{
    m_request.SetActive(false);
    CInstOpenCVBase::OnRemove();
}

void CInstCamShiftBase::OnReinsert()
{
    m_request.SetActive(true);
    CInstOpenCVBase::OnReinsert();
}

void CInstCamShiftBase::L2R_TriggerId(CallId, int16_t input)
{
    if (input == 2) {
        if (MayStepHere()) {
            TrackImage();
        } else {
            // Set before asking, because RunUiRequest steps only when it finds the flag. Several
            // triggers before it runs become one step.
            m_trackPending.store(true, std::memory_order_relaxed);
            m_request.Ask();
        }
    } else if (input == 3) {
        // Stops tracking; what was learnt stays until the next start replaces it.
        m_tracking = false;
        SendAll(NextTriggerId());
    }
}

void CInstCamShiftBase::RunUiRequest()
{
    // Cleared before the step, so a trigger arriving while it runs sets the flag again and isn't
    // lost.
    if (m_trackPending.exchange(false, std::memory_order_relaxed))
        TrackImage();
}

void CInstCamShiftBase::TrackImage()
{
    if (!CheckOpenCVDlls(true, true))
        return;
    const OpenCvModuleApi* api = OpenCv();
    const CallId id = NextTriggerId();
    InputImage input = GetInputMat(id, 0);
    if (input) {
        const int saturationMin = PullInt(id, 4);
        const int valueMin = PullInt(id, 5);
        if (!m_tracker) {
            m_tracker = api->newTracker();
            m_trackerOwner = api;
        }
        // The learnt histogram belongs to an image of the size tracking started on.
        if (m_tracking && !api->trackerFits(m_tracker, input.Mat()))
            m_tracking = false;
        if (!m_tracking) {
            StartTracking(input.Mat(), saturationMin, valueMin, id);
        } else {
            OpenCvTrackedBox box;
            if (const OpenCvError error = api->trackStep(m_tracker, input.Mat(), saturationMin, valueMin, &box)) {
                ReportOpenCVError(error);
            } else {
                m_angle = box.angle;
                // The library gives the centre, the area its top left corner: centre (100, 80)
                // with size 40 x 20 becomes X 80, Y 70. The box itself isn't turned; the angle
                // goes out separately.
                m_box = Gdiplus::RectF(box.centreX - box.width / 2, box.centreY - box.height / 2, box.width,
                                       box.height);
            }
        }
    }
    // Reached without an image or after an error too: the outputs then fire with the values they
    // had.
    SendAll(id);
}

bool CInstCamShiftBase::StartTracking(cv::Mat* image, int saturationMin, int valueMin, CallId id)
{
    const Gdiplus::RectF* area = PullArea(id, 1);
    if (!area)
        return false;
    m_selection = *area;
    // Truncated towards zero, as the window of whole pixels.
    const int window[4] = {WholePixels(area->X), WholePixels(area->Y), WholePixels(area->Width),
                           WholePixels(area->Height)};
    if (const OpenCvError error = OpenCv()->startTracking(m_tracker, image, window, saturationMin, valueMin)) {
        ReportOpenCVError(error);
        return false;
    }
    m_box = m_selection;
    m_angle = 0;
    // Set only once the library has learnt the area, so trackStep never runs on a tracker whose
    // start failed.
    m_tracking = true;
    return true;
}

void CInstCamShiftBase::SendAll(CallId id)
{
    for (int16_t output = 0; output < 3; ++output)
        Send(id, output);
}

Gdiplus::RectF* CInstCamShiftBase::R2L_GetArea(CallId, int16_t output)
{
    return output == 0 && m_tracking ? &m_box : nullptr;
}

float CInstCamShiftBase::R2L_GetFloat(CallId, int16_t output)
{
    // The last angle stays readable after a reset, unlike the box, which is null while not
    // tracking.
    return output == 1 ? m_angle : 0.0f;
}

bool CInstCamShiftBase::R2L_GetBoolean(CallId, int16_t output)
{
    return output == 2 && m_tracking;
}
