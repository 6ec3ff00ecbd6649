/*
 * Supplies the edge detection step of the shared image processor, which calls ProcessImage with
 * the input and result matrices.
 */
#include "components/x86/vision/CInstCannyEdge.h"

#include "components/x86/vision/OpenCvLibrary.h"

int CInstCannyEdge::ApertureForSelector(int selector)
{
    // Selector -2 gives 3, 1 gives 5 and 9 gives 7, so no input value yields an aperture the
    // library's Canny refuses.
    return selector <= 0 ? 3 : selector == 1 ? 5 : 7;
}

void CInstCannyEdge::ProcessImage(cv::Mat* in, cv::Mat* out)
{
    const CallId id = NextTriggerId();
    const float first = PullFloat(id, 1);
    const float second = PullFloat(id, 2);
    const int aperture = ApertureForSelector(PullInt(id, 3));
    if (const OpenCvError error = OpenCv()->canny(in, out, first, second, aperture))
        ReportOpenCVError(error);
}
