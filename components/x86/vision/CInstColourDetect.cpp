/*
 * Finds the regions in a colour range and keeps the count, box and centre for the pull methods.
 * The base class calls ProcessImage during its step; outputs 1 to 4 fire from here, before the
 * base refreshes its bitmap and fires output 0.
 */
#include "components/x86/vision/CInstColourDetect.h"

#include "components/x86/vision/OpenCvLibrary.h"

#include <algorithm>
#include <cmath>

void CInstColourDetect::Bounds(const float given[3], bool upper, double bounds[3])
{
    for (int i = 0; i < 3; ++i) {
        double value = std::isnan(given[i]) ? 0.0 : double(given[i]);
        // A byte can't hold 360 degrees, so the library's hue counts in steps of two: 240 degrees
        // become 120.
        if (i == 0)
            value *= 0.5;
        if (upper)
            value += 1;
        // The top is 256, not 255, so an upper value of 255 becomes 256 and still includes 255.
        bounds[i] = std::clamp(value, 0.0, 256.0);
    }
}

void CInstColourDetect::ProcessImage(cv::Mat* in, cv::Mat* out)
{
    const CallId id = NextTriggerId();
    const std::vector<float>* lower = PullFloats(id, 1);
    const std::vector<float>* upper = PullFloats(id, 2);
    const int minArea = PullInt(id, 3);
    // Cleared before the checks, so a step with missing bounds or a library error reports no blob
    // instead of the previous one.
    m_count = 0;
    m_centreX = 0;
    m_centreY = 0;
    if (!lower || !upper || lower->size() < 3 || upper->size() < 3)
        return;
    double low[3], high[3];
    Bounds(lower->data(), false, low);
    Bounds(upper->data(), true, high);
    OpenCvBlobResult result;
    if (const OpenCvError error = OpenCv()->detectColour(in, out, low, high, minArea, &result)) {
        ReportOpenCVError(error);
        return;
    }
    m_count = result.count;
    m_box = result.count > 0 ? Gdiplus::RectF(result.x, result.y, result.width, result.height) : Gdiplus::RectF();
    m_centreX = result.centreX;
    m_centreY = result.centreY;
    for (int16_t output = 1; output <= 4; ++output)
        Send(id, output);
}

Gdiplus::RectF* CInstColourDetect::R2L_GetArea(CallId, int16_t)
{
    // The count decides, since m_box may still hold the box of an earlier step.
    return m_count > 0 ? &m_box : nullptr;
}

int CInstColourDetect::R2L_GetInt(CallId, int16_t output)
{
    switch (output) {
    case 2:
        return m_count;
    case 3:
        return m_centreX;
    case 4:
        return m_centreY;
    default:
        return 0;
    }
}
