#pragma once
// Sets the size of the front panel at the root of its view chain when input 3 fires:
// width and height (grid squares) from inputs 1 and 2, the position kept. The sizes are
// read on the triggering thread; the layout and what follows from it (the editor window
// follows a panel on the root) run on our UI thread, which owns the panels' geometry.
#include "engine/events/UiThreadRequest.h"
#include "engine/modules/CInstViewBase.h"

#include <atomic>

class CInstViewResize : public CInstViewBase, private IUiThreadRequestOwner {
public:
    using CInstViewBase::CInstViewBase;

    bool WantsValueOnLink(int16_t) override { return false; }
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnRemove() override;
    void OnReinsert() override;

private:
    static constexpr int16_t kTriggerInput = 3;
    void RunUiRequest() override;

    std::atomic<float> m_width{0.0f};
    std::atomic<float> m_height{0.0f};
    UiThreadRequest m_request{this};
};
