#pragma once
// The largest region of an image whose colour lies in an HSV range (type 598).
// Inputs: 0 Bitmap image, 1 String lower bound, 2 String upper bound (each read as three
// numbers: hue in degrees, saturation, value), 3 Int minimum blob area in pixels.
// Outputs: 0 Bitmap the blobs white on black, 1 Area box of the largest blob, 2 Int blob
// count, 3 Int centre X, 4 Int centre Y (the mean of the largest blob's outline).
#include "catalogue/CInstNamedComponent.h"
#include "components/x86/vision/CInstOpenCVProcessor.h"
#include "platform/gdiplus/GdiplusTypes.h"

class CInstColourDetect final : public CInstNamedComponent<CInstOpenCVProcessor, 20925, 20924> {
public:
    using CInstNamedComponent::CInstNamedComponent;
    void ProcessImage(cv::Mat* in, cv::Mat* out) override;
    Gdiplus::RectF* R2L_GetArea(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;

    // The library's bounds [lower, upper) of the numbers given: hue halved to 0 to 180,
    // the upper end raised by 1 so the value given is kept; each clamped to a byte's range
    // (not-a-number counts as 0).
    static void Bounds(const float given[3], bool upper, double bounds[3]);

private:
    Gdiplus::RectF m_box;
    int m_count = 0;
    int m_centreX = 0;
    int m_centreY = 0;
};
