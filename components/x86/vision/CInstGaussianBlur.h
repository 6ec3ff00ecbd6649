#pragma once
// A Gaussian blur (type 595). Inputs: 0 Bitmap image, 1 Int kernel width, 2 Int kernel
// height, 3 Float sigma X, 4 Float sigma Y. Output: 0 Bitmap blurred image.
// A kernel size is odd and at least 1 (a negative one counts as 0, an even one is raised
// by 1) and no larger than the image; a negative sigma counts as 0 (derived from the size).
#include "catalogue/CInstNamedComponent.h"
#include "components/x86/vision/CInstOpenCVProcessor.h"

class CInstGaussianBlur final : public CInstNamedComponent<CInstOpenCVProcessor, 22169, 22168> {
public:
    using CInstNamedComponent::CInstNamedComponent;
    void ProcessImage(cv::Mat* in, cv::Mat* out) override;

    // The kernel size for an input value along an image side of that many pixels.
    static int KernelSize(int value, int side);
};
