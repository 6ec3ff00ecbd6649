#pragma once
// Keeps a motion history over successive images and reports the moving regions with their
// directions (type 599).
// Inputs: 0 Bitmap image, 1 Int difference threshold (30 unlinked), 2 Float history
// duration in seconds (1.0 unlinked), 3 Float minimum time delta (0.05 unlinked),
// 4 Float maximum time delta (0.5 unlinked).
// Outputs: 0 Bitmap the history (recent motion bright, in the blue channel), 1 Boolean
// motion found, 2 to 6 FloatArray centre X, centre Y, width, height, direction (degrees),
// one entry per region. Regions whose width + height is under 100, or of which under 5 %
// changed, are left out. The history is made anew when the image size changes.
#include "catalogue/CInstNamedComponent.h"
#include "components/x86/vision/CInstOpenCVProcessor.h"

#include <vector>

struct OpenCvMotion;

class CInstMotionDetectBase : public CInstOpenCVProcessor {
public:
    using CInstOpenCVProcessor::CInstOpenCVProcessor;
    ~CInstMotionDetectBase() override;

    void ProcessImage(cv::Mat* in, cv::Mat* out) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;

private:
    float FloatOr(CallId id, int16_t input, float unlinked);

    OpenCvMotion* m_motion = nullptr;
    const OpenCvModuleApi* m_motionOwner = nullptr;
    std::vector<float> m_arrays[5];
    bool m_motionFound = false;
};

class CInstMotionDetect final : public CInstNamedComponent<CInstMotionDetectBase, 23523, 23522> {
public:
    using CInstNamedComponent::CInstNamedComponent;
};
