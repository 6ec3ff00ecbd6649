/*
 * Builds, filters and stores MIDI messages on their way from inputs to outputs. Channel Filter,
 * MIDI Event, String To Sysex and MIDI Buffer send within the call that reaches them; Note Equal
 * and Note Event hand timed work to the scheduler and so need an engine. Most values are pulled at
 * the moment of use, but Note Event keeps its four inputs in members and plays from those.
 */
#include "devices/midi/CInstMidiMessages.h"

#include "devices/midi/MidiOutputEvents.h"
#include "engine/protocol/services/CTimedEventMIDI.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CMidiMessage.h"
#include "engine/protocol/services/EngineServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

// ---- Filters -------------------------------------------------------------------------------

void CInstMidiChannelFilter::L2R_Midi(CallId id, CMidiMessage* message, int16_t)
{
    if (message && message->m_channel == ReadInt(1, id))
        Send(0, id, *message);
}

void CInstMidiNoteEqual::L2R_Midi(CallId, CMidiMessage* message, int16_t)
{
    if (!message || !Engine())
        return;
    // Only the first data byte is compared, whatever the status of the message.
    if (message->m_data1 == ReadInt(1, NextTriggerId()))
        PostMidiOnOutput(*this, 0, *message);
}

// ---- MIDI Event ----------------------------------------------------------------------------

void CInstMidiEvent::L2R_TriggerId(CallId id, int16_t input)
{
    // Input 4 is the trigger; a change at the value inputs sends nothing by itself.
    if (input != 4)
        return;
    int values[4];
    for (int i = 0; i < 4; ++i)
        values[i] = ReadInt(i, NextTriggerId());
    const BYTE status = BYTE(values[0] & 0xFF);
    CMidiMessage message;
    if (status < 0xF0) {
        // The channel is cut to a byte and then held to 1..16: 0 becomes 1, 20 becomes 16, and 257
        // wraps to 1. It replaces the low four bits of the status, so status 0x93 with channel 5
        // goes out as 0x90 on channel 5.
        const int low = values[1] & 0xFF;
        message.InitFields(status & 0xF0, std::min(low >= 1 ? low : 1, 16), values[2], values[3]);
    } else if (status == 0xF0 || status == 0xF7) {
        // These two statuses frame a system exclusive message, which four integers cannot carry,
        // so nothing is sent.
        return;
    } else {
        // The other statuses from 0xF1 up are system messages without a channel, so the channel
        // input is ignored.
        message.InitShort(status, BYTE(values[2]), BYTE(values[3]));
    }
    Send(0, id, message);
}

// ---- Note Event ----------------------------------------------------------------------------

void CInstMidiNoteEvent::Read(int input, CallId id)
{
    const int value = ReadInt(input, id);
    switch (input) {
    case 0:
        // An unlinked channel input means channel 1. The other three inputs have no such fallback
        // and take whatever ReadInt returns.
        m_channel = IsLinked(0) ? value : 1;
        break;
    case 1:
        m_note = value;
        break;
    case 2:
        m_velocity = value;
        break;
    case 3:
        m_durationMs = value;
        break;
    default:
        break;
    }
}

void CInstMidiNoteEvent::OnAttach()
{
    CInstMidiComponent::OnAttach();
    // Replaces the members' initial values with those at the inputs, so the first Play needs no
    // earlier change at an input.
    for (int input = 0; input < 4; ++input)
        Read(input, NextTriggerId());
}

void CInstMidiNoteEvent::L2R_TriggerId(CallId, int16_t input)
{
    if (input < 4)
        Read(input, NextTriggerId());
    else if (input == 4)
        Play();
}

void CInstMidiNoteEvent::Play()
{
    IEngineServices* engine = Engine();
    CConnectorOut* output = GetOutputConnector(0);
    if (!engine || !output)
        return;
    const double start = engine->GetEventTime();
    // In whole samples of the event clock, which steps by the float sample period, so the
    // note-off falls on the sample the duration names.
    const float rate = engine->GetSampleRate();
    // At 44100 Hz, 500 ms gives 22050 samples and 1 ms gives 44.1, rounded to 44. A negative
    // duration counts as 0, which puts the note-off at the note-on's time, posted after it.
    const double samples = std::llround(double(std::max(m_durationMs, 0)) * rate / 1000.0);
    // The test of the rate keeps a zero rate from dividing by zero.
    const double duration = rate > 0 ? samples * double(1.0f / rate) : 0.0;
    const struct {
        int status;
        int velocity;
        double time;
    } notes[] = {{0x90, m_velocity, start}, {0x80, 0, start + duration}};
    for (const auto& note : notes) {
        // Not deleted here: the scheduler disposes of posted events.
        auto* event = new CTimedEventMIDI(this);
        event->GetMessage().InitFields(note.status, m_channel, m_note, note.velocity);
        event->SetTime(note.time);
        event->SetConnector(output);
        engine->PostTimedEvent(event);
    }
}

// ---- String To Sysex -----------------------------------------------------------------------

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.erase(text.begin());
    while (!text.empty() && IsSpace(text.back()))
        text.pop_back();
    return text;
}

// A pair of characters read as a hexadecimal number (leading white space allowed);
// false when it holds no digit.
bool ReadPair(char first, char second, int& value)
{
    const char pair[2] = {first, second};
    size_t at = 0;
    while (at < 2 && IsSpace(pair[at]))
        ++at;
    // A failed read returns before value is touched. "1F" gives 31, " 5" and "5G" give 5, and "G5"
    // fails because its first character is no digit.
    if (at == 2 || HexDigit(pair[at]) < 0)
        return false;
    value = 0;
    for (; at < 2 && HexDigit(pair[at]) >= 0; ++at)
        value = value * 16 + HexDigit(pair[at]);
    return true;
}

} // namespace

std::vector<BYTE> SysexFromText(const CString& source)
{
    std::string text(source.GetString(), size_t(source.GetLength()));
    if (Trimmed(text.substr(0, 2)) != "F0")
        text = "F0" + text;
    if (Trimmed(text.size() >= 2 ? text.substr(text.size() - 2) : text) != "F7")
        text += "F7";
    if (text.size() < 4)
        return {};
    // Pairs are cut by position, not at separators: "4310" becomes "F04310F7" and then F0 43 10
    // F7. With an odd length the last character falls away: "F0123F7" yields the pairs F0, 12 and
    // 3F, and the last is then overwritten with F7.
    std::vector<BYTE> bytes(text.size() / 2);
    int last = 0;
    for (size_t k = 0; k < bytes.size(); ++k) {
        int value = last;
        // A pair that cannot be read repeats the byte before it: "F043GG10F7" gives F0 43 43 10
        // F7.
        if (ReadPair(text[2 * k], text[2 * k + 1], value))
            last = value;
        bytes[k] = BYTE(last);
    }
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}

void CInstMidiStringToSysex::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != 1)
        return;
    CConnectorIn* in = GetInputConnector(0);
    const std::vector<BYTE> bytes = SysexFromText(in ? in->R2L_GetString(id) : CString());
    if (bytes.empty())
        return;
    // The message gets a heap block of its own, because the vector frees its bytes when this
    // method returns.
    auto* copy = new BYTE[bytes.size()];
    std::memcpy(copy, bytes.data(), bytes.size());
    CMidiMessage message;
    message.InitSysex(copy, DWORD(bytes.size()));
    Send(0, NextTriggerId(), message);
}

// ---- MIDI Buffer ---------------------------------------------------------------------------

void CInstMidiBuffer::L2R_Midi(CallId, CMidiMessage* message, int16_t)
{
    // Only these four fields are kept, and the message sent later is rebuilt from them; the port
    // tag is not stored.
    if (message)
        m_stored.push_back({message->m_status, message->m_channel, message->m_data1, message->m_data2});
}

void CInstMidiBuffer::L2R_TriggerId(CallId, int16_t input)
{
    if (input == 2) {
        m_stored.clear();
        return;
    }
    if (input != 1)
        return;
    std::vector<std::array<int32_t, 4>> stored;
    // Emptied before the first send: a message that comes back to this component during the loop
    // lands in the new m_stored and waits for the next trigger, instead of disturbing the
    // iteration.
    stored.swap(m_stored);
    for (const auto& entry : stored) {
        CMidiMessage message;
        message.InitFields(entry[0], entry[1], entry[2], entry[3]);
        Send(0, NextTriggerId(), message);
    }
    // Fires after the last message, and also when nothing was stored.
    Fire(1);
}
