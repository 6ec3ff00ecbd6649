#pragma once
// Whether the host's transport plays: output 0 answers it and fires at the tick after a
// change, output 1 carries it as a timed value at the moment of the change, and output 2
// fires when the engine resets its DSP state longer than a moment after a stop.
#include "engine/events/CInstTickerBase.h"
#include "engine/protocol/services/IPlayStateListener.h"

#include <atomic>
#include <cstdint>
#include <memory>

class CTimedEventValueRoom;

class CInstIsPlayingBool final : public CInstTickerBase<10>, public IPlayStateListener {
public:
    // A reset this soon after the stop was seen belongs to the stop itself.
    static constexpr uint32_t kResetAfterStopMs = 100;

    CInstIsPlayingBool(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstIsPlayingBool() override;
    // Leave (and join again) the play-state list with the ticker; the base's removal and
    // re-insertion go through these.
    void Unregister() override;
    void Register() override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    void Tick() override;
    void OnPlayStateChanged(bool playing) override;
    void OnDspReset() override;
    // Changes whose timed value found every event of the room queued.
    int64_t CountMissedPosts() const;

private:
    // The timed values of output 1, posted on the audio thread.
    std::shared_ptr<CTimedEventValueRoom> m_room;
    // The audio thread marks a change; the tick takes the mark.
    std::atomic<bool> m_changed{false};
    // The millisecond tick count of the last stop a tick saw; read where the DSP resets.
    std::atomic<uint32_t> m_stopTime{0};
};
