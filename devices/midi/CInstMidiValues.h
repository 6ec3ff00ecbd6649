/*
 * Each class pairs a test with a handler: AcceptsTimedMidi says which timed messages concern the
 * component, and L2R_Midi takes what it needs from a message and fires the outputs. The R2L
 * getters answer from the state left by the last accepted message. The handlers check for
 * themselves what they depend on, so a change to what a component accepts usually belongs in both
 * places.
 */
#pragma once
// The MIDI components that turn messages into values and take the MIDI of timed events on
// the UI thread: MIDI CC (166), Aftertouch (234), Pitch Bend (228), MIDI To Int (235),
// MIDI Mono (239) and Sysex To String (505). None saves anything of its own.
#include "devices/midi/CInstMidiComponent.h"
#include "engine/protocol/CMidiMessage.h"

#include <vector>

// Derived classes inherit the constructors through this one, so their own state starts from the
// member initialisers alone.
class CInstMidiUiValueBase : public CInstMidiComponent {
public:
    using CInstMidiComponent::CInstMidiComponent;
    bool QueuesMidi() override { return true; }
};

class CInstMidiCC final : public CInstMidiUiValueBase {
public:
    using CInstMidiUiValueBase::CInstMidiUiValueBase;
    void OnAttach() override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
    int R2L_GetInt(CallId id, int16_t output) override;

protected:
    bool AcceptsTimedMidi(const CMidiMessage& message) override;

private:
    bool Matches(const CMidiMessage& message) const;
    // Compared with the first data byte; a number outside 0 to 127 matches no valid controller
    // message.
    int m_controller = 0;
    // Starts at 0, so a first message carrying 0 fires output 1 but not output 0.
    int m_value = 0;
};

class CInstMidiAftertouch final : public CInstMidiUiValueBase {
public:
    using CInstMidiUiValueBase::CInstMidiUiValueBase;
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
    int R2L_GetInt(CallId, int16_t) override { return m_pressure; }
    float R2L_GetFloat(CallId, int16_t) override { return float(m_pressure); }

protected:
    // Unchanged pressure is accepted here as well; L2R_Midi is where repeats are dropped.
    bool AcceptsTimedMidi(const CMidiMessage& message) override { return message.m_status == 0xD0; }

private:
    int m_pressure = 0;
};

class CInstMidiPitchBend final : public CInstMidiUiValueBase {
public:
    using CInstMidiUiValueBase::CInstMidiUiValueBase;
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
    void UpdateInputProperties(int16_t input) override;
    int R2L_GetInt(CallId, int16_t) override { return m_bend; }
    float R2L_GetFloat(CallId, int16_t) override { return float(m_bend); }

protected:
    bool AcceptsTimedMidi(const CMidiMessage& message) override { return message.m_status == 0xE0; }

private:
    // Ranges from 0 to 16383 for valid data bytes and starts at the centre, so a first message at
    // the centre fires nothing.
    int m_bend = 8192;
};

class CInstMidiToInt final : public CInstMidiUiValueBase {
public:
    using CInstMidiUiValueBase::CInstMidiUiValueBase;
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override { return float(R2L_GetInt(id, output)); }

protected:
    // SysEx is left out because four numbers cannot hold a message of variable length. L2R_Midi
    // itself tests only for null.
    bool AcceptsTimedMidi(const CMidiMessage& message) override
    {
        return message.m_status != 0 && !message.m_sysex;
    }

private:
    // The index is the output number, so reordering the fields would change what the outputs show.
    int16_t m_fields[4] = {}; // status, channel, data1, data2
};

class CInstMidiMono final : public CInstMidiUiValueBase {
public:
    using CInstMidiUiValueBase::CInstMidiUiValueBase;
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;

protected:
    // Note-on is accepted whatever its velocity; L2R_Midi decides whether it presses or releases.
    bool AcceptsTimedMidi(const CMidiMessage& message) override
    {
        return message.m_status == 0x80 || message.m_status == 0x90;
    }

private:
    void FireAll();
    float Frequency();
    // Keeps the last note after all keys are up, so the pitch outputs hold their value; the held
    // count tells whether a key is down.
    int m_note = 0;
    // Holds each note once; the last element is the one that sounds.
    std::vector<BYTE> m_held; // in pressing order
};

class CInstMidiSysexToString final : public CInstMidiUiValueBase {
public:
    using CInstMidiUiValueBase::CInstMidiUiValueBase;
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
    CString R2L_GetString(CallId, int16_t) override { return m_text; }

protected:
    // The same condition as in L2R_Midi, so an empty SysEx never replaces the text.
    bool AcceptsTimedMidi(const CMidiMessage& message) override
    {
        return message.m_sysex && message.m_sysexLength > 0;
    }

private:
    // Upper-case hex of the last SysEx, two characters a byte; empty until one arrives.
    CString m_text;
};
