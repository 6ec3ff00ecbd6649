/*
 * Filters incoming MIDI by status, keeps the part each component shows, and fires outputs so that
 * connected components read it back. Each handler stores its new state before firing, because a
 * reader triggered by an output may call the getter at once. Repeats are treated differently: some
 * handlers drop an unchanged value, others fire for each message.
 */
#include "devices/midi/CInstMidiValues.h"

#include "engine/events/DeferredRedraw.h"
#include "engine/protocol/CMidiMessage.h"
#include "engine/protocol/services/EngineServices.h"
#include "stream/voices/CInstStreamPolyToMonoBase.h"

#include <algorithm>
#include <string>

// ---- MIDI CC -------------------------------------------------------------------------------

void CInstMidiCC::OnAttach()
{
    CInstMidiUiValueBase::OnAttach();
    // An unlinked input 1 is not read, so the controller number keeps its present value.
    if (IsLinked(1))
        L2R_TriggerId(NextTriggerId(), 1);
}

void CInstMidiCC::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == 1)
        m_controller = ReadInt(1, id);
}

bool CInstMidiCC::Matches(const CMidiMessage& message) const
{
    // The status is compared without its channel, which is held in m_channel, so the controller
    // matches on any channel.
    return message.m_status == 0xB0 && message.m_data1 == m_controller;
}

bool CInstMidiCC::AcceptsTimedMidi(const CMidiMessage& message)
{
    return Matches(message);
}

void CInstMidiCC::L2R_Midi(CallId, CMidiMessage* message, int16_t)
{
    if (!message || !Matches(*message))
        return;
    DeferredRedrawScope deferRedraws;
    // Output 0 reports changes and output 1 every match. Starting from 0, the values 64, 64, 65
    // fire output 0 twice and output 1 three times.
    if (message->m_data2 != m_value) {
        m_value = message->m_data2;
        Fire(0);
    }
    Fire(1);
}

int CInstMidiCC::R2L_GetInt(CallId, int16_t)
{
    return m_value;
}

// ---- Aftertouch and pitch bend ---------------------------------------------------------------

void CInstMidiAftertouch::L2R_Midi(CallId, CMidiMessage* message, int16_t)
{
    // Channel pressure carries its value in the first data byte; it has no second one.
    if (!message || message->m_status != 0xD0 || message->m_data1 == m_pressure)
        return;
    m_pressure = message->m_data1;
    Fire(0);
}

void CInstMidiPitchBend::L2R_Midi(CallId, CMidiMessage* message, int16_t)
{
    if (!message || message->m_status != 0xE0)
        return;
    // The second data byte holds the upper seven bits: 64 and 0 give 64 * 128 + 0 = 8192, the
    // centre, and 127 and 127 give 16383, the top.
    const int bend = message->m_data2 * 128 + message->m_data1;
    if (bend == m_bend)
        return;
    m_bend = bend;
    Fire(0);
}

void CInstMidiPitchBend::UpdateInputProperties(int16_t input)
{
    CInstMidiUiValueBase::UpdateInputProperties(input);
    // A reset rather than a received bend: no output fires, and the value is seen at the next
    // read.
    m_bend = IsLinked(0) ? 8192 : 0;
}

// ---- MIDI To Int -----------------------------------------------------------------------------

void CInstMidiToInt::L2R_Midi(CallId, CMidiMessage* message, int16_t)
{
    if (!message)
        return;
    // System messages have no channel, so their full status byte is shown instead: a timing clock
    // gives 248 with channel 0, a note-on gives 144 with its own channel.
    const bool system = message->m_status == 0xF0;
    m_fields[0] = int16_t(system ? message->GetStatusByte() : message->m_status);
    m_fields[1] = int16_t(system ? 0 : message->m_channel);
    m_fields[2] = message->m_data1;
    m_fields[3] = message->m_data2;
    // Output 4 has no field behind it; it fires with each message and reads as 0.
    for (int output = 0; output < 5; ++output)
        Fire(output);
}

int CInstMidiToInt::R2L_GetInt(CallId, int16_t output)
{
    return output >= 0 && output < 4 ? m_fields[output] : 0;
}

// ---- MIDI Mono -------------------------------------------------------------------------------

void CInstMidiMono::L2R_Midi(CallId, CMidiMessage* message, int16_t)
{
    if (!message || (message->m_status != 0x80 && message->m_status != 0x90))
        return;
    const BYTE note = message->m_data1;
    auto held = std::find(m_held.begin(), m_held.end(), note);
    // A note-on with velocity 0 is a release, as the MIDI standard has it.
    const bool on = message->m_status == 0x90 && message->m_data2 != 0;
    if (on) {
        // A repeated press is ignored, which keeps each note in the list once, so a single erase
        // releases it.
        if (held != m_held.end())
            return;
        m_held.push_back(note);
        m_note = note;
    } else {
        if (held == m_held.end())
            return;
        m_held.erase(held);
        // The newest note still held takes over. After pressing 60, 64 and 67, releasing 64 keeps
        // 67, and releasing 67 then returns to 60. When the last key goes up the note number
        // stays, and only the count drops to 0.
        if (!m_held.empty())
            m_note = m_held.back();
    }
    FireAll();
}

void CInstMidiMono::FireAll()
{
    for (int output = 0; output < 3; ++output)
        Fire(output);
}

float CInstMidiMono::Frequency()
{
    IEngineServices* engine = Engine();
    // The frequency is given as a fraction of half the sample rate: at 44100 Hz a table entry of
    // 440 becomes 440 / 22050, about 0.02. Without an engine 44100 Hz is assumed.
    const float half = engine ? engine->GetSampleRate() / 2.0f : 22050.0f;
    return GetNoteFrequencyTable()[std::clamp(m_note, 0, 127)] / half;
}

int CInstMidiMono::R2L_GetInt(CallId, int16_t output)
{
    switch (output) {
    case 0:
        return m_note;
    case 1:
        return int(m_held.size());
    default:
        return int(Frequency());
    }
}

float CInstMidiMono::R2L_GetFloat(CallId id, int16_t output)
{
    // Output 2 bypasses R2L_GetInt, whose conversion to int would cut a fraction such as 0.02 to
    // 0.
    return output == 2 ? Frequency() : float(R2L_GetInt(id, output));
}

// ---- Sysex To String -------------------------------------------------------------------------

void CInstMidiSysexToString::L2R_Midi(CallId, CMidiMessage* message, int16_t)
{
    if (!message || !message->m_sysex || message->m_sysexLength == 0)
        return;
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(size_t(message->m_sysexLength) * 2);
    for (DWORD i = 0; i < message->m_sysexLength; ++i) {
        // High half first, without separators: the bytes F0 7E become "F07E".
        text.push_back(kHex[message->m_sysex[i] >> 4]);
        text.push_back(kHex[message->m_sysex[i] & 0x0F]);
    }
    m_text = CString(text.c_str());
    Fire(1);
}
