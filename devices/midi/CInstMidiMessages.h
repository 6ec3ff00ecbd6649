#pragma once
// The MIDI components that build, filter and buffer messages: Channel Filter (367), Note
// Equal (212), MIDI Event (199), Note Event (263), String To Sysex (506) and MIDI Buffer
// (339). None saves anything of its own.
#include "devices/midi/CInstMidiComponent.h"

#include <array>
#include <vector>

class CInstMidiChannelFilter final : public CInstMidiComponent {
public:
    using CInstMidiComponent::CInstMidiComponent;
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
};

// Its matches leave from the scheduler, at the engine's event time.
class CInstMidiNoteEqual final : public CInstMidiComponent {
public:
    using CInstMidiComponent::CInstMidiComponent;
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
};

class CInstMidiEvent final : public CInstMidiComponent {
public:
    using CInstMidiComponent::CInstMidiComponent;
    void L2R_TriggerId(CallId id, int16_t input) override;
};

// A note of its duration: the note-on is a timed event at the engine's event time and the
// note-off another at that time plus the duration, both leaving from the scheduler. No
// thread of its own: deleting the component drops a pending note-off with its events.
class CInstMidiNoteEvent final : public CInstMidiComponent {
public:
    using CInstMidiComponent::CInstMidiComponent;
    void OnAttach() override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    void Read(int input, CallId id);
    void Play();
    int m_channel = 1;
    int m_note = 64;
    int m_velocity = 127;
    int m_durationMs = 500;
};

class CInstMidiStringToSysex final : public CInstMidiComponent {
public:
    using CInstMidiComponent::CInstMidiComponent;
    void L2R_TriggerId(CallId id, int16_t input) override;
};

// The bytes of a text as String To Sysex sends them: F0 and F7 added where the trimmed text
// lacks them, pairs of hexadecimal digits, the first byte F0 and the last F7 whatever the
// text held there. Empty when the text is shorter than 4 characters.
std::vector<BYTE> SysexFromText(const CString& text);

class CInstMidiBuffer final : public CInstMidiComponent {
public:
    using CInstMidiComponent::CInstMidiComponent;
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    std::vector<std::array<int32_t, 4>> m_stored; // status, channel, data1, data2
};
