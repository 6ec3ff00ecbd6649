#pragma once
// Components that act on the UI thread's timer: the custom timer fires its output
// periodically between a start and a stop trigger; the float slide moves its value towards
// a target one step per tick. Triggers may come on any thread; starting and stopping the
// timer happens on the UI side (CUiThreadTimer), and ticks run there under the engine's
// GUI mutex. Removal, the about-to-close notice, deactivation and destruction stop them.
#include "components/data/CUiThreadTimer.h"
#include "engine/protocol/CInst.h"
#include "engine/synth/IAboutToCloseListener.h"

#include <atomic>

// What both share: the timer, the about-to-close listener and the activation list.
class CInstUiTimerBase : public CInst, public IWindowsTimer, public IAboutToCloseListener {
public:
    CInstUiTimerBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstUiTimerBase() override;
    void OnRemove() override;
    void OnReinsert() override;
    // The module is removed (activation list): the timer stops.
    void Unregister() override;
    void OnAboutToClose() override;
    void OnTimer(TimerEntry* entry) override;

protected:
    // One tick, under the GUI mutex.
    virtual void Tick() = 0;
    void FireFresh();
    CUiThreadTimer m_timer{this};
};

class CInstCustomTimer : public CInstUiTimerBase {
public:
    using CInstUiTimerBase::CInstUiTimerBase;
    bool WantsValueOnLink(int16_t) override { return false; }
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    void Tick() override { FireFresh(); }
    void Restart(int32_t intervalMs);

    uint8_t m_running = 0; // UI side only
};

class CInstFloatSlide : public CInstUiTimerBase {
public:
    CInstFloatSlide(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    void OnAttach() override;
    void UpdateInputProperties(int16_t input) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    void Tick() override;
    // Starts the timer when there is somewhere to go (UI side).
    void StartIfMoving();
    void StopOnUiSide();
    void StartOnUiSide();

    // Written by triggers on their thread and by ticks on the UI thread.
    std::atomic<uint8_t> m_started{0};
    std::atomic<float> m_value{0.0f};
    std::atomic<float> m_target{0.0f};
    std::atomic<float> m_step{0.0f};
    std::atomic<int32_t> m_interval{0};
};
