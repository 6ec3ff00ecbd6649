#pragma once
// Components that act on the UI thread's timer: the custom timer fires its output
// periodically between a start and a stop trigger; the float slide moves its value towards
// a target one step per tick. Triggers may come on any thread; starting and stopping the
// timer happens on the UI side (CUiThreadTimer), and ticks run there under the engine's
// GUI mutex. Removal, the about-to-close notice, deactivation and destruction stop them.
#include "components/data/primitives/CUiThreadTimer.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/IAboutToCloseListener.h"

#include <atomic>

// What both share: the timer, the about-to-close listener and the activation list.
class CInstUiTimerBase : public CInst, public IUiTimerOwner, public IAboutToCloseListener {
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
    void PostStop() { m_timer.Post({CUiThreadTimer::kStopCommand, 0}); }
    CUiThreadTimer m_timer{this};
};

class CInstCustomTimer : public CInstUiTimerBase {
public:
    using CInstUiTimerBase::CInstUiTimerBase;
    bool WantsValueOnLink(int16_t) override { return false; }
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    // Stops; starts again with the value as interval when running and it is positive.
    static constexpr uint8_t kRestart = 1;
    void RunUiCommand(UiTimerCommand command) override;
    void Tick() override { FireFresh(); }

    // Between a start and a stop trigger; set on the trigger's thread.
    std::atomic<uint8_t> m_running{0};
};

class CInstFloatSlide : public CInstUiTimerBase {
public:
    CInstFloatSlide(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    void OnAttach() override;
    void UpdateInputProperties(int16_t input) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    // Starts the timer, unless it runs, when there is somewhere to go.
    static constexpr uint8_t kStartIfMoving = 1;
    // Stops, then starts when there is somewhere to go.
    static constexpr uint8_t kRestartIfMoving = 2;
    void RunUiCommand(UiTimerCommand command) override;
    void Tick() override;
    // Starts the timer when there is somewhere to go (UI side).
    void StartIfMoving();

    // Written by triggers on their thread and by ticks on the UI thread.
    std::atomic<uint8_t> m_started{0};
    std::atomic<float> m_value{0.0f};
    std::atomic<float> m_target{0.0f};
    std::atomic<float> m_step{0.0f};
    std::atomic<int32_t> m_interval{0};
};
