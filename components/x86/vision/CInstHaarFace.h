#pragma once
// Finds objects, typically faces, with a classifier cascade read from a file (type 596).
// Inputs: 0 Bitmap image, 1 String cascade file, 2 Int minimum object size in pixels,
// 3 Boolean Canny pruning, 4 Boolean the biggest object only, 5 Boolean rough search.
// Outputs: 0 Area the first object found (while any), 1 Int how many.
// The cascade loads at the first step and stays: a later path changes nothing; a path
// that does not load is tried again at the next step. Cascades of the current format
// take no detector flags, so the biggest object is chosen here, and the pruning and rough
// search inputs change nothing.
#include "catalogue/CInstNamedComponent.h"
#include "components/x86/vision/CInstOpenCVBase.h"
#include "engine/events/UiThreadRequest.h"
#include "platform/gdiplus/GdiplusTypes.h"

#include <atomic>

struct OpenCvCascade;

class CInstHaarFaceBase : public CInstOpenCVBase, private IUiThreadRequestOwner {
public:
    using CInstOpenCVBase::CInstOpenCVBase;
    ~CInstHaarFaceBase() override;

    void L2R_TriggerId(CallId id, int16_t input) override;
    Gdiplus::RectF* R2L_GetArea(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    void OnRemove() override;
    void OnReinsert() override;

    // One detection step (UI side).
    void Detect();

private:
    void RunUiRequest() override;

    Gdiplus::RectF m_area;
    int m_count = 0;
    OpenCvCascade* m_cascade = nullptr;
    const OpenCvModuleApi* m_cascadeOwner = nullptr;
    std::atomic<bool> m_pending{false};
    UiThreadRequest m_request{this};
};

class CInstHaarFace final : public CInstNamedComponent<CInstHaarFaceBase, 22403, 22402> {
public:
    using CInstNamedComponent::CInstNamedComponent;
};
