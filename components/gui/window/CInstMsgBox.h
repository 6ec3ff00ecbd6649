#pragma once
// A message box asked from a front panel. Inputs: 0 Trigger show, 1 String text,
// 2 String caption (the product's name while unlinked), 3 Int icon (1 information,
// 2 question, 3 warning, 4 error), 4 Int buttons (1 OK and Cancel, 2 Yes and No, else OK).
// Output 0 Boolean: the last answer was OK or Yes (true before the first box).
// The box runs on our UI thread through the dialog service, so the thread that triggers
// it (perhaps the audio thread) never waits: output 0 goes out after the answer with a
// fresh call id. A trigger while a box is asked for or open, or while no editor shows the
// schematic, sends output 0 at once with the incoming id and the stored answer.
#include "engine/events/UiThreadRequest.h"
#include "engine/protocol/CInst.h"
#include "platform/window/DialogSession.h"

#include <atomic>

class CInstMsgBox : public CInst, private IUiThreadRequestOwner {
public:
    using CInst::CInst;
    ~CInstMsgBox() override;

    bool WantsValueOnLink(int16_t) override { return false; }
    void L2R_TriggerId(CallId id, int16_t input) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    void OnRemove() override;
    void OnReinsert() override;

    // The command id of the last button pressed (IDOK at creation; 0 when a box failed).
    int GetResult() const { return m_result.load(std::memory_order_acquire); }
    bool IsBoxPending() const { return m_pending.load(std::memory_order_acquire); }
    // The style of the inputs' icon and buttons numbers.
    static UINT StyleFor(int icon, int buttons);

private:
    void RunUiRequest() override;
    void Answered(int result);

    std::atomic<int> m_result{1};
    std::atomic<bool> m_pending{false};
    DialogSession m_session;
    UiThreadRequest m_request{this};
};
