#pragma once
// Shows an image in a window (type 649). Inputs: 0 Bitmap image, 1 String window name.
// Output: 0 Bitmap image, handed on as a matrix only.
// A trigger at input 0 takes the matrix of the image component linked directly to it (a
// plain bitmap gives nothing), shows it in the window of that name (ImageWindow.h) and
// fires output 0; image components linked to the output read the shown matrix, whose
// pixels it shares with the one upstream.
#include "catalogue/CInstNamedComponent.h"
#include "engine/events/UiThreadRequest.h"
#include "engine/protocol/CInst.h"

#include <atomic>

struct OpenCvModuleApi;

class CInstImShowBase : public CInst, private IUiThreadRequestOwner {
public:
    using CInst::CInst;
    ~CInstImShowBase() override;

    int GetRequiredLibraryMask() override { return 1; }
    bool WantsValueOnLink(int16_t) override { return false; }
    void L2R_TriggerId(CallId id, int16_t input) override;
    cv::Mat* R2L_GetMat(CallId id, int16_t output) override;
    void OnRemove() override;
    void OnReinsert() override;

    // Whether an image has been shown.
    bool Shown() const { return m_shown; }

private:
    void RunUiRequest() override;
    void Show(CallId id);

    cv::Mat* m_mat = nullptr;
    const OpenCvModuleApi* m_matOwner = nullptr;
    bool m_shown = false;
    std::atomic<CallId> m_pendingId{0};
    UiThreadRequest m_request{this};
};

class CInstImShow final : public CInstNamedComponent<CInstImShowBase, 22580, 22579> {
public:
    using CInstNamedComponent::CInstNamedComponent;
};
