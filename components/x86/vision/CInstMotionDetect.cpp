/*
 * Feeds successive images into a motion history held by the library and keeps the regions found in
 * five parallel arrays. The base class calls ProcessImage during its step; outputs 1 to 6 fire
 * from there once the update succeeds.
 */
#include "components/x86/vision/CInstMotionDetect.h"

#include "components/x86/vision/OpenCvLibrary.h"
#include "platform/win/Clock.h"

CInstMotionDetectBase::~CInstMotionDetectBase()
{
    if (m_motion)
        m_motionOwner->deleteMotion(m_motion);
}

float CInstMotionDetectBase::FloatOr(CallId id, int16_t input, float unlinked)
{
    // The link decides, not the value: a linked input that gives 0 really means 0.
    return IsLinked(input) ? PullFloat(id, input) : unlinked;
}

void CInstMotionDetectBase::ProcessImage(cv::Mat* in, cv::Mat* out)
{
    const OpenCvModuleApi* api = OpenCv();
    const CallId id = NextTriggerId();
    const double duration = FloatOr(id, 2, 1.0f);
    const double minDelta = FloatOr(id, 3, 0.05f);
    const double maxDelta = FloatOr(id, 4, 0.5f);
    const int threshold = IsLinked(1) ? PullInt(id, 1) : 30;
    if (!m_motion) {
        m_motion = api->newMotion();
        m_motionOwner = api;
    }
    // The process clock, in seconds.
    const double timestamp = double(timeGetTime()) / 1000.0;
    // The order here fixes the outputs: array 0 is output 2 and array 4 is output 6.
    OpenCvMotionRegions regions{{&m_arrays[0], &m_arrays[1], &m_arrays[2], &m_arrays[3], &m_arrays[4]}};
    // The call takes the maximum delta before the minimum, the reverse of the input order.
    if (const OpenCvError error =
            m_motionOwner->updateMotion(m_motion, in, out, threshold, timestamp, duration, maxDelta, minDelta, &regions)) {
        ReportOpenCVError(error);
        return;
    }
    // There is one entry per region, so a single array tells whether there was any.
    m_motionFound = !m_arrays[0].empty();
    for (int16_t output = 1; output <= 6; ++output)
        Send(id, output);
}

bool CInstMotionDetectBase::R2L_GetBoolean(CallId, int16_t output)
{
    return output == 1 && m_motionFound;
}

std::vector<float>* CInstMotionDetectBase::R2L_GetFloatArray(CallId, int16_t output)
{
    return output >= 2 && output <= 6 ? &m_arrays[output - 2] : nullptr;
}
