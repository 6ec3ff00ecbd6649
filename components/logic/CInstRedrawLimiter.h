#pragma once
// Thins out the triggers that drive redraws: after one passes, those that follow until the
// next 10 ms tick leave as one at that tick. With the editor closed in a plug-in they are
// dropped, unless a preset manager is applying a program.
//
// A trigger leaves under the engine's GUI mutex, and only on the window thread: one that
// arrives elsewhere (inside an audio block, on the scheduler thread) is only recorded, and
// the next tick sends it, so those threads never take the GUI mutex or paint.
#include "engine/events/CInstTickerBase.h"

#include <atomic>

class CInstRedrawLimiter : public CInstTickerBase<10> {
public:
    using CInstTickerBase<10>::CInstTickerBase;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void Tick() override;

private:
    bool PassesWithEditorState(const IEngineServices* engine) const;
    // Sends at once on the window thread; answers false elsewhere (nothing sent).
    bool SendIfOnWindowThread();
    void SendNow();

    // Written by triggers on their thread and by ticks on the UI thread.
    std::atomic<uint8_t> m_blocked{0};
    std::atomic<uint8_t> m_pending{0};
};
