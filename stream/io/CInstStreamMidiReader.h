#pragma once
// The MIDI stream readers: CInstStreamMidiAftertouch (channel pressure),
// CInstStreamMidiCC (one controller, its number from input 1) and
// CInstStreamMidiPitchBend. Messages of every channel count. The latest value lives in a
// block the component owns, so it survives recompilation; the code copies the block to
// all four lanes every sample.
//
// Threads: the handler runs on whatever thread delivers the message while the audio
// thread's code reads the block, so each lane is stored with a relaxed atomic store and
// no lock is taken.
#include "stream/base/CInstStreamPrimitive.h"

#include <atomic>

class CInstStreamMidiReader : public CInstStreamPrimitive {
public:
    CInstStreamMidiReader(const PrimitiveFamily& family, int typeId, CSynth* synth,
                          CInstCustom* parent, int16_t x, int16_t y);

    // Timed MIDI (the host's input, delivered between sub-blocks) takes the handler's road.
    void T_Event(CTimedEventBase* event, int16_t input) override;

    // The value the code copies to its output.
    float GetValue() const { return m_value[0].load(std::memory_order_relaxed); }

protected:
    void SetValue(float value);

private:
    static_assert(sizeof(std::atomic<float>) == sizeof(float) &&
                  std::atomic<float>::is_always_lock_free);
    alignas(16) std::atomic<float> m_value[4] = {};
};

class CInstStreamMidiAftertouch : public CInstStreamMidiReader {
public:
    CInstStreamMidiAftertouch(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
};

class CInstStreamMidiPitchBend : public CInstStreamMidiReader {
public:
    CInstStreamMidiPitchBend(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
};

class CInstStreamMidiCC : public CInstStreamMidiReader {
public:
    CInstStreamMidiCC(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
    // A trigger at input 1 reads the controller number (the sum of its links).
    void L2R_TriggerId(CallId id, int16_t input) override;
    // After loading, a linked input 1 is read once.
    void OnAttach() override;

private:
    // Compared with data1 as a whole number: one outside 0..127 never matches.
    std::atomic<int32_t> m_controller{0};
};
