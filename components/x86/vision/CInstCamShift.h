#pragma once
// Follows a coloured object through a stream of images (type 597). The object is marked
// once by an area; the tracker learns its hue histogram and finds it again at every track
// trigger with CamShift.
// Inputs: 0 Bitmap image, 1 Area object (read when tracking starts), 2 Trigger track,
// 3 Trigger reset, 4 Int saturation minimum, 5 Int value minimum.
// Outputs: 0 Area tracked box (while tracking), 1 Float angle in degrees, 2 Boolean tracking.
// An image of another size than the tracking started on starts again from the area input.
#include "catalogue/CInstNamedComponent.h"
#include "components/x86/vision/CInstOpenCVBase.h"
#include "engine/events/UiThreadRequest.h"
#include "platform/gdiplus/GdiplusTypes.h"

#include <atomic>

struct OpenCvTracker;

class CInstCamShiftBase : public CInstOpenCVBase, private IUiThreadRequestOwner {
public:
    using CInstOpenCVBase::CInstOpenCVBase;
    ~CInstCamShiftBase() override;

    void L2R_TriggerId(CallId id, int16_t input) override;
    Gdiplus::RectF* R2L_GetArea(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    void OnRemove() override;
    void OnReinsert() override;

    // One track step (UI side).
    void TrackImage();

private:
    void RunUiRequest() override;
    void SendAll(CallId id);
    bool StartTracking(cv::Mat* image, int saturationMin, int valueMin, CallId id);

    Gdiplus::RectF m_selection;
    Gdiplus::RectF m_box;
    float m_angle = 0;
    bool m_tracking = false;
    OpenCvTracker* m_tracker = nullptr;
    const OpenCvModuleApi* m_trackerOwner = nullptr;
    std::atomic<bool> m_trackPending{false};
    UiThreadRequest m_request{this};
};

class CInstCamShift final : public CInstNamedComponent<CInstCamShiftBase, 20630, 20629> {
public:
    using CInstNamedComponent::CInstNamedComponent;
};
