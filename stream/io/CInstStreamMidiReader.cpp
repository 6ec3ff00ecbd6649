/*
 * Turns MIDI messages into a control value that stream code can read. Each reader's L2R_Midi picks
 * out the messages of its own kind, scales the data bytes and calls SetValue, which fills the four
 * floats of m_value; the compiled text loads that block whole, through the address bound in the
 * constructor. Timed events are unpacked by T_Event and take the same path. With 7-bit data,
 * aftertouch and controllers give 0 to 1, pitch bend -1 to just under 1.
 */
#include "stream/io/CInstStreamMidiReader.h"

#include "engine/protocol/services/CTimedEventMIDI.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CMidiMessage.h"

namespace {

// movaps faults on an address that is not a multiple of 16, so m_value must keep its alignas(16).
// The address goes through rax because it can take 64 bits.
constexpr const char* kText =
    "__const p_address;mov rax,p_address;movaps xmm0,[rax];movaps out0,xmm0;";
constexpr const char* kText32 = "__const p_address;movaps xmm0,[p_address];movaps out0,xmm0;";
constexpr PrimitiveVariant kAftertouchRow = {1187, 0, nullptr, kText, kText32};
constexpr PrimitiveVariant kCCRow = {1186, 0, nullptr, kText, kText32};
constexpr PrimitiveVariant kPitchBendRow = {1188, 0, nullptr, kText, kText32};
// The single row is also the fallback and its stored id is 0, so another id would build the same
// code and keep its own number.
constexpr PrimitiveFamily kAftertouch{"CInstStreamMidiAftertouch", {&kAftertouchRow, 1},
                                      kAftertouchRow};
constexpr PrimitiveFamily kCC{"CInstStreamMidiCC", {&kCCRow, 1}, kCCRow};
constexpr PrimitiveFamily kPitchBend{"CInstStreamMidiPitchBend", {&kPitchBendRow, 1},
                                     kPitchBendRow};

// Compared with the whole of m_status, which must hold the message kind without a channel number.
constexpr int kChannelPressure = 208;
constexpr int kControlChange = 176;
constexpr int kPitchBendStatus = 224;

} // namespace

CInstStreamMidiReader::CInstStreamMidiReader(const PrimitiveFamily& family, int typeId,
                                             CSynth* synth, CInstCustom* parent, int16_t x,
                                             int16_t y)
    : CInstStreamPrimitive(family, typeId, synth, parent, x, y)
{
    BindConst("p_address", m_value);
}

void CInstStreamMidiReader::T_Event(CTimedEventBase* event, int16_t input)
{
    if (event && event->GetKind() == CTimedEventBase::kindMidi)
        L2R_Midi(NextTriggerId(), &static_cast<CTimedEventMIDI*>(event)->GetMessage(), input);
}

void CInstStreamMidiReader::SetValue(float value)
{
    for (std::atomic<float>& lane : m_value)
        lane.store(value, std::memory_order_relaxed);
}

CInstStreamMidiAftertouch::CInstStreamMidiAftertouch(int typeId, CSynth* synth,
                                                     CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamMidiReader(kAftertouch, typeId, synth, parent, x, y)
{
}

void CInstStreamMidiAftertouch::L2R_Midi(CallId, CMidiMessage* message, int16_t)
{
    if (message && message->m_status == kChannelPressure)
        SetValue(float(message->m_data1) / 127.0f);
}

CInstStreamMidiPitchBend::CInstStreamMidiPitchBend(int typeId, CSynth* synth,
                                                   CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamMidiReader(kPitchBend, typeId, synth, parent, x, y)
{
}

void CInstStreamMidiPitchBend::L2R_Midi(CallId, CMidiMessage* message, int16_t)
{
    // data2 holds the high seven bits and the factor is 1/8192: bytes 64 and 0 make 8192, which
    // gives 0; 0 and 0 give -1; 127 and 127 give about 0.99988.
    if (message && message->m_status == kPitchBendStatus)
        SetValue(float(message->m_data2 * 128 + message->m_data1) * 0.0001220703125f - 1.0f);
}

CInstStreamMidiCC::CInstStreamMidiCC(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                     int16_t y)
    : CInstStreamMidiReader(kCC, typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

void CInstStreamMidiCC::L2R_Midi(CallId, CMidiMessage* message, int16_t)
{
    if (message && message->m_status == kControlChange &&
        int32_t(message->m_data1) == m_controller.load(std::memory_order_relaxed))
        SetValue(float(message->m_data2) / 127.0f);
}

void CInstStreamMidiCC::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == 1 && GetInputCount() > 1)
        m_controller.store(GetInputConnector(1)->R2L_GetInt(id), std::memory_order_relaxed);
}

void CInstStreamMidiCC::OnAttach()
{
    CInstStreamMidiReader::OnAttach();
    // Without a link the controller number stays as it was, 0 in a new component.
    if (GetInputCount() > 1 && GetInputConnector(1)->GetLinkCount() > 0)
        L2R_TriggerId(NextTriggerId(), 1);
}
