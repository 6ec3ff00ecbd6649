#pragma once
// The edges of an image (type 650). Inputs: 0 Bitmap image, 1 Float first threshold,
// 2 Float second threshold, 3 Int aperture selector (0 or less: 3, 1: 5, 2 or more: 7).
// Output: 0 Bitmap edges, one channel.
#include "catalogue/CInstNamedComponent.h"
#include "components/x86/vision/CInstOpenCVProcessor.h"

class CInstCannyEdge final : public CInstNamedComponent<CInstOpenCVProcessor, 20654, 20653> {
public:
    using CInstNamedComponent::CInstNamedComponent;
    void ProcessImage(cv::Mat* in, cv::Mat* out) override;

    static int ApertureForSelector(int selector);
};
