/*
 * Blurs the image for the shared processor, first bringing kernel sizes and sigmas into the range
 * the library takes.
 */
#include "components/x86/vision/CInstGaussianBlur.h"

#include "components/x86/vision/OpenCvLibrary.h"

#include <algorithm>
#include <cmath>

// On a side of 480, 4 gives 5, -3 gives 1 and 900 becomes 901, then 479. Raising an even value
// can't overflow, as the largest int is odd.
int CInstGaussianBlur::KernelSize(int value, int side)
{
    int size = std::max(value, 0);
    if (size % 2 == 0)
        ++size;
    // An odd size the image holds.
    const int largest = std::max(side % 2 == 0 ? side - 1 : side, 1);
    return std::min(size, largest);
}

void CInstGaussianBlur::ProcessImage(cv::Mat* in, cv::Mat* out)
{
    const OpenCvModuleApi* api = OpenCv();
    OpenCvMatView view;
    // The image's size is needed before the kernel inputs can be limited to it.
    api->describe(in, &view);
    const CallId id = NextTriggerId();
    const int width = KernelSize(PullInt(id, 1), view.cols);
    const int height = KernelSize(PullInt(id, 2), view.rows);
    // Not-a-number counts as 0 too.
    const auto sigma = [](float value) { return value > 0 ? double(value) : 0.0; };
    const double sigmaX = sigma(PullFloat(id, 3));
    const double sigmaY = sigma(PullFloat(id, 4));
    if (const OpenCvError error = api->gaussianBlur(in, out, width, height, sigmaX, sigmaY))
        ReportOpenCVError(error);
}
