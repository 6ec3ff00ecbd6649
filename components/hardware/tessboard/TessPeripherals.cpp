/*
 * Translates between the components' inputs and outputs and the payload texts of hexadecimal
 * digits that the board exchanges with its peripherals. SendCommand picks the action by input
 * number and hands a payload to SendPayload; OnBoardData takes BoardPayload, gives up when it is
 * empty, and keeps the decoded values for the R2L getters. Values that act as states go through
 * Store, while word, tag and drive readings are assigned and followed by an explicit Fire. The
 * table of kinds ties each class to its payload length and spur claim.
 */
#include "components/hardware/tessboard/TessPeripherals.h"

#include "components/hardware/tessboard/CInstTessboard.h"
#include "components/hardware/tessboard/TessBadge.h"
#include "components/hardware/tessboard/TessProtocol.h"
#include "platform/win/Crt.h"

#include <algorithm>
#include <cmath>

namespace {

// By type code: the shortest payload text each kind decodes, its claim on a spur and the
// title its string resources follow.
constexpr TessKind kKinds[] = {
    {0, 0, SpurClaim::none, 20686},        // 7-segment display
    {1, 2, SpurClaim::buzzer, 20717},      // buzzer
    {2, 4, SpurClaim::pairAlone, 20728},   // touch sensor
    {3, 0, SpurClaim::none, 20695},        // 8x8 LED matrix
    {4, 4, SpurClaim::pairAlone, 20793},   // proximity sensor
    {5, 8, SpurClaim::pairAlone, 20769},   // infrared thermometer
    {6, 0, SpurClaim::none, 20800},        // relays
    {7, 6, SpurClaim::pairShared, 20706},  // accelerometer
    {8, 2, SpurClaim::none, 20739},        // digital I/O
    {9, 4, SpurClaim::none, 20816},        // speech recogniser
    {10, 12, SpurClaim::pairShared, 20758}, // gyroscope
    {11, 8, SpurClaim::none, 20809},       // RFID reader
    {12, 4, SpurClaim::none, 20435},       // balancing drive
    {13, 0, SpurClaim::none, 20782},       // LED strip
};

constexpr int kBuzzerType = 1;
constexpr int kMinimumTone = 50;
constexpr int kMaxBuzzerSetting = 49;
// The buzzer's refusals, by reason: this spur cannot drive one, the channel is taken.
constexpr unsigned kBuzzerRefusalIds[] = {22005, 22004};
constexpr const char* kBuzzerRefusalTexts[] = {tess_badge::kBuzzerSpurText, tess_badge::kBuzzerTakenText};

// Index counts bytes, so byte 2 starts at digit 4. The length is not checked here: callers rule
// out an empty payload and rely on the kind's shortest length in kKinds, which has to grow if a
// handler reads further.
int Byte(const CString& payload, int index)
{
    return tess::ParseHex(std::string_view(payload.GetString() + 2 * index, 2));
}

int Word(const CString& payload, int index)
{
    return tess::ParseHex(std::string_view(payload.GetString() + 4 * index, 4));
}

// Needs at least four digits. It counts from the end, so it finds the last word whatever the
// payload's length.
int LastWord(const CString& payload)
{
    return tess::ParseHex(std::string_view(payload.GetString() + payload.GetLength() - 4, 4));
}

int WithBit(int mask, int bit, bool on)
{
    return on ? mask | (1 << bit) : mask & ~(1 << bit);
}

// The leading whole pairs of hexadecimal digits of a pattern text.
CString HexPairs(const CString& text, int maxDigits)
{
    // Stops at the first pair with a non-digit and drops an odd last digit: "ABC" gives "AB", and
    // "12G4" gives "12".
    int n = 0;
    const int limit = std::min(text.GetLength(), maxDigits);
    while (n + 1 < limit && crt::HexDigitValue(text.GetString()[n]) >= 0 &&
           crt::HexDigitValue(text.GetString()[n + 1]) >= 0)
        n += 2;
    return text.Left(n);
}

} // namespace

const TessKind& GetTessKind(int typeCode)
{
    // The type code is used directly as the index, unchecked, so the rows of kKinds must stay in
    // type code order without gaps.
    return kKinds[size_t(typeCode)];
}

void CInstTess7SegLED::SendCommand(int input)
{
    // Either input sends both values, so the payload is complete whichever one changed.
    if (input == 1 || input == 2)
        SendPayload(tess::HexByte(InputInt(1)) + tess::HexByte(InputBoolean(2) ? 1 : 0));
}

bool CInstTessBuzzer::R2L_GetBoolean(CallId, int16_t output)
{
    return output == 0 && m_playing;
}

void CInstTessBuzzer::ShowRefusal()
{
    const size_t reason = m_refusalReason == 1 ? 1 : 0;
    tess_badge::ShowMessage(kBuzzerRefusalIds[reason], kBuzzerRefusalTexts[reason]);
}

bool CInstTessBuzzer::AcceptsBoard(CInstTessboard& board, int spur)
{
    m_refusalReason = 0;
    // The claim comes first because a refusal here has its own reason. From then on the channel is
    // held, so the refusal by spur below has to release it again.
    if (!board.ClaimBuzzer(spur)) {
        m_refusalReason = 1;
        return false;
    }
    // Only revision 0 limits the buzzer to spurs 3 and 4. A revision still at the board's initial
    // -1 passes on any spur.
    if (board.Revision() != 0 || spur == 3 || spur == 4)
        return true;
    board.ReleaseBuzzer(spur);
    return false;
}

void CInstTessBuzzer::OnBoardFound()
{
    TriggerInputs(1, 1);
}

void CInstTessBuzzer::OnDetached(CInstTessboard* oldBoard, int oldSpurIndex)
{
    // A zero tone silences the buzzer left behind. It is queued on the old board directly, and the
    // zero-based index becomes the wire's spur number by adding 1.
    if (oldBoard)
        oldBoard->QueueReport(tess::PeripheralCommand(oldSpurIndex + 1, kBuzzerType, "0000"));
}

void CInstTessBuzzer::OnBoardData(CallId)
{
    const CString payload = BoardPayload();
    if (!payload.IsEmpty())
        Store(m_playing, Byte(payload, 0) == 1, 0);
}

void CInstTessBuzzer::SendCommand(int input)
{
    if (input == 1) {
        int tone = InputInt(1);
        // Tones below 50 turn into silence: 30 is sent as "0000" and output 0 goes false, while
        // 440 is sent as "01B8". The output follows the command at once, without waiting for a
        // reply.
        if (tone < kMinimumTone)
            tone = 0;
        SendPayload(tess::HexWord(tone));
        Store(m_playing, tone > 0, 0);
    } else if (input == 3) {
        // The setting travels in the same two-byte payload as a tone. The cap of 49 keeps it below
        // the lowest tone input 1 sends, so the two ranges overlap only at 0.
        SendPayload(tess::HexWord(std::min(InputInt(2), kMaxBuzzerSetting)));
    }
}

bool CInstTessCapSense::R2L_GetBoolean(CallId, int16_t output)
{
    return (output == 1 || output == 2) && m_touch[size_t(output - 1)];
}

int CInstTessCapSense::R2L_GetInt(CallId, int16_t output)
{
    return output == 3 ? m_level : 0;
}

void CInstTessCapSense::ResetValues()
{
    m_touch = {};
    m_level = 0;
}

void CInstTessCapSense::OnBoardData(CallId)
{
    const CString payload = BoardPayload();
    if (payload.IsEmpty())
        return;
    // For the payload "0240", output 1 is false, output 2 is true and the level is 64.
    for (int k = 0; k < 2; ++k)
        Store(m_touch[size_t(k)], ((Byte(payload, 0) >> k) & 1) != 0, 1 + k);
    Store(m_level, Byte(payload, 1), 3);
}

void CInstTess8x8LED::SendCommand(int input)
{
    const CString text = InputString(2);
    if (input != 3 || text.IsEmpty())
        return;
    // The cut depends on the transport and comes before the encoding, so the length byte below
    // counts the characters really sent. In mode 3, for example, "Hi" gives "03024869": mode,
    // length, then the two characters.
    const CString t = text.Left(BoardIsSerial() ? kMaxSerialText : kMaxUsbText);
    const int mode = InputInt(1);
    CString payload = tess::HexByte(mode);
    if (mode == 1)
        payload += tess::HexEncode(std::string_view(t.GetString(), 1));
    else if (mode == 2)
        payload += HexPairs(t, kPatternDigits);
    else
        payload += tess::HexByte(t.GetLength()) + tess::HexEncode(std::string_view(t.GetString(), size_t(t.GetLength())));
    SendPayload(payload);
}

float CInstTessProximity::R2L_GetFloat(CallId, int16_t output)
{
    // Compresses the 16-bit count logarithmically: 0 gives 0 and 65535 gives about 0.96. Adding 1
    // keeps the logarithm defined at 0.
    return output == 1 ? float(0.2 * std::log10(double(m_count) + 1.0)) : 0.0f;
}

void CInstTessProximity::OnBoardData(CallId)
{
    const CString payload = BoardPayload();
    if (!payload.IsEmpty())
        Store(m_count, Word(payload, 0), 1);
}

float CInstTessTempIR::R2L_GetFloat(CallId, int16_t output)
{
    return output == 1 ? m_first : output == 2 ? m_second : 0.0f;
}

void CInstTessTempIR::OnBoardData(CallId)
{
    const CString payload = BoardPayload();
    if (payload.IsEmpty())
        return;
    // The words arrive in the reverse order of the outputs, in hundredths: "09C40A28" gives 26.00
    // on output 1 and 25.00 on output 2.
    Store(m_first, float(LastWord(payload)) / 100.0f, 1);
    Store(m_second, float(Word(payload, 0)) / 100.0f, 2);
}

void CInstTessRelay::SendCommand(int input)
{
    if (input != 1 && input != 2)
        return;
    // The payload carries both relays, so the mask remembers the one whose input did not trigger.
    m_outMask = WithBit(m_outMask, input - 1, InputBoolean(input));
    SendPayload(tess::HexByte(m_outMask));
}

float CInstTessAccel::R2L_GetFloat(CallId, int16_t output)
{
    if (output < 1 || output > 3)
        return 0.0f;
    const int b = m_axes[size_t(output - 1)];
    // The divisor differs by side because 128 is the centre of an uneven range: 0 gives -1, 128
    // gives 0 and 255 gives exactly 1.
    return float(b - 128) / (b <= 128 ? 128.0f : 127.0f);
}

void CInstTessAccel::OnBoardData(CallId)
{
    const CString payload = BoardPayload();
    if (payload.IsEmpty())
        return;
    for (int k = 0; k < 3; ++k)
        Store(m_axes[size_t(k)], Byte(payload, k), 1 + k);
}

bool CInstTessDigitalIO::R2L_GetBoolean(CallId id, int16_t output)
{
    if (output >= 1 && output <= 3)
        return m_inBits[size_t(output - 1)];
    return CInstTessBase::R2L_GetBoolean(id, output);
}

void CInstTessDigitalIO::OnBoardData(CallId)
{
    const CString payload = BoardPayload();
    if (payload.IsEmpty())
        return;
    for (int k = 0; k < 3; ++k)
        Store(m_inBits[size_t(k)], ((Byte(payload, 0) >> k) & 1) != 0, 1 + k);
}

void CInstTessDigitalIO::SendCommand(int input)
{
    if (input < 1 || input > 4)
        return;
    m_outMask = WithBit(m_outMask, input - 1, InputBoolean(input));
    SendPayload(tess::HexByte(m_outMask));
}

int CInstTessSpeakup::R2L_GetInt(CallId, int16_t output)
{
    return output == 1 ? m_word : -1;
}

void CInstTessSpeakup::OnBoardData(CallId)
{
    const CString payload = BoardPayload();
    if (payload.IsEmpty())
        return;
    m_word = Word(payload, 0);
    // Fires without comparing, so the same word recognised twice in a row triggers twice.
    Fire(1);
}

int CInstTessGyro::R2L_GetInt(CallId, int16_t output)
{
    return output >= 1 && output <= 3 ? m_axes[size_t(output - 1)] : 0;
}

void CInstTessGyro::OnBoardData(CallId)
{
    const CString payload = BoardPayload();
    if (payload.IsEmpty())
        return;
    // The words are offset by 32768: 0x8000 means 0, and the range is -32768 to 32767.
    for (int k = 0; k < 3; ++k)
        Store(m_axes[size_t(k)], Word(payload, k) - 32768, 1 + k);
}

CString CInstTessRFID::R2L_GetString(CallId, int16_t output)
{
    return output == 1 ? m_tag : CString();
}

void CInstTessRFID::OnBoardData(CallId)
{
    const CString payload = BoardPayload();
    if (payload.IsEmpty())
        return;
    // The tag stays as its eight digits of text. Reading the same tag again fires again.
    m_tag = payload.Left(8);
    Fire(1);
}

float CInstTessSegway::R2L_GetFloat(CallId, int16_t output)
{
    return output == 1 ? m_reading : 0.0f;
}

void CInstTessSegway::ResetValues()
{
    m_speed = 0;
    m_setting = 0;
    m_reading = 0;
}

void CInstTessSegway::OnBoardData(CallId)
{
    const CString payload = BoardPayload();
    if (payload.IsEmpty())
        return;
    m_reading = float(Word(payload, 0) - 32768) * 0.001f;
    Fire(1);
}

void CInstTessSegway::SendCommand(int input)
{
    // Inputs 8 and 10 only store their clamped values; inputs 11 to 13 send both together. A speed
    // of 0.5 with setting 10 becomes 500, or 01F4, whose flipped top bit gives "81F40A".
    if (input == 8)
        m_speed = std::clamp(InputFloat(8), 0.0f, 1.0f);
    else if (input == 10)
        m_setting = std::clamp(InputInt(10), 0, 255);
    else if (input >= 11 && input <= 13)
        SendPayload(tess::HexWord(int(m_speed * 1000.0f) ^ 0x8000) + tess::HexByte(m_setting));
}

void CInstTessLEDStrip::SendCommand(int input)
{
    if (input != 6)
        return;
    // Inputs 1 to 5 are read at the moment input 6 triggers. The byte fields keep their low 8
    // bits, so 256 becomes "00", whereas the word field is clamped.
    SendPayload(tess::HexByte(InputInt(1)) + tess::HexByte(InputInt(2)) + tess::HexByte(InputInt(3)) +
                tess::HexWord(InputInt(4)) + tess::HexByte(InputInt(5)));
}
