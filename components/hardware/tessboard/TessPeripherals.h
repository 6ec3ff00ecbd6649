/*
 * Declares the peripherals as thin final classes over CInstTessBase, each bound to its row of the
 * kind table by CInstTessKind. SendCommand builds a payload from the inputs, OnBoardData decodes
 * one from the board into members, and the R2L getters answer from those members. ResetValues puts
 * the decoded members back to their starting values. Kinds that only send have no OnBoardData, and
 * kinds that only read have no SendCommand.
 */
#pragma once
// The fourteen peripheral components of the I/O board. Each names its kind (type code,
// shortest payload, spur claim) in the kind table and adds its commands and decodings.
#include "components/hardware/tessboard/CInstTessBase.h"

#include <array>
#include <atomic>

// The kinds of the fourteen classes, by type code.
const TessKind& GetTessKind(int typeCode);

// Fixes the type code at compile time, so two kinds are distinct base classes and cannot swap rows
// at run time. A new kind needs a row at that index in kKinds, since the lookup does not check the
// range.
template <int TypeCode>
class CInstTessKind : public CInstTessBase {
public:
    CInstTessKind(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
        : CInstTessBase(typeId, synth, parent, x, y, GetTessKind(TypeCode))
    {
    }
};

class CInstTess7SegLED final : public CInstTessKind<0> {
public:
    using CInstTessKind::CInstTessKind;

protected:
    void SendCommand(int input) override;
};

class CInstTessBuzzer final : public CInstTessKind<1> {
public:
    using CInstTessKind::CInstTessKind;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    // 1 means the board's buzzer channel could not be claimed. 0 covers both a spur that cannot
    // drive a buzzer and no refusal at all, so it does not prove acceptance.
    int RefusalReason() const { return m_refusalReason; }

protected:
    void ShowRefusal() override;
    bool AcceptsBoard(CInstTessboard& board, int spur) override;
    void OnBoardFound() override;
    void ResetValues() override { m_playing = false; }
    void OnDetached(CInstTessboard* oldBoard, int oldSpurIndex) override;
    void OnBoardData(CallId id) override;
    void SendCommand(int input) override;

private:
    // Written from two sides: by the tone command when it is sent, and by the board's report when
    // one arrives.
    bool m_playing = false;
    std::atomic<int> m_refusalReason{0}; // set where the board is resolved, shown on the UI thread
};

class CInstTessCapSense final : public CInstTessKind<2> {
public:
    using CInstTessKind::CInstTessKind;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;

protected:
    void ResetValues() override;
    void OnBoardData(CallId id) override;

private:
    std::array<bool, 2> m_touch{};
    int m_level = 0;
};

class CInstTess8x8LED final : public CInstTessKind<3> {
public:
    using CInstTessKind::CInstTessKind;
    // One USB report carries 64 bytes: '#', 'C', spur, type, mode and length leave 58.
    static constexpr int kMaxUsbText = 58;
    static constexpr int kMaxSerialText = 60;
    // Sixteen digits are eight bytes, one bit for each of the 64 LEDs.
    static constexpr int kPatternDigits = 16;

protected:
    // Does nothing, so finding a board does not write to the display; that waits for a trigger on
    // input 3.
    void OnBoardFound() override {}
    void SendCommand(int input) override;
};

class CInstTessProximity final : public CInstTessKind<4> {
public:
    using CInstTessKind::CInstTessKind;
    float R2L_GetFloat(CallId id, int16_t output) override;

protected:
    void ResetValues() override { m_count = 0; }
    void OnBoardData(CallId id) override;

private:
    // The raw count from the board; the getter does the logarithmic scaling.
    int m_count = 0;
};

class CInstTessTempIR final : public CInstTessKind<5> {
public:
    using CInstTessKind::CInstTessKind;
    float R2L_GetFloat(CallId id, int16_t output) override;

protected:
    void ResetValues() override { m_first = m_second = 0; }
    void OnBoardData(CallId id) override;

private:
    // Taken from the last word of the payload, while m_second comes from the first.
    float m_first = 0;
    float m_second = 0;
};

class CInstTessRelay final : public CInstTessKind<6> {
public:
    using CInstTessKind::CInstTessKind;

protected:
    void SendCommand(int input) override;

private:
    // Bit 0 belongs to input 1 and bit 1 to input 2. ResetValues does not clear it, so the next
    // command still carries the last known state of both relays.
    int m_outMask = 0;
};

class CInstTessAccel final : public CInstTessKind<7> {
public:
    using CInstTessKind::CInstTessKind;
    float R2L_GetFloat(CallId id, int16_t output) override;

protected:
    void ResetValues() override { m_axes = {}; }
    void OnBoardData(CallId id) override;

private:
    // Raw bytes from 0 to 255 with the centre at 128, scaled to -1..1 when read.
    std::array<int, 3> m_axes{};
};

class CInstTessDigitalIO final : public CInstTessKind<8> {
public:
    using CInstTessKind::CInstTessKind;
    bool R2L_GetBoolean(CallId id, int16_t output) override;

protected:
    void ResetValues() override { m_inBits = {}; }
    void OnBoardData(CallId id) override;
    void SendCommand(int input) override;

private:
    // The four output bits, inputs 1 to 4. ResetValues clears only the input bits and leaves this
    // mask.
    int m_outMask = 0;
    std::array<bool, 3> m_inBits{};
};

class CInstTessSpeakup final : public CInstTessKind<9> {
public:
    using CInstTessKind::CInstTessKind;
    int R2L_GetInt(CallId id, int16_t output) override;

protected:
    void ResetValues() override { m_word = -1; }
    void OnBoardData(CallId id) override;

private:
    // -1 means no word yet; it cannot clash with a decoded word, which is 0 to 65535.
    int m_word = -1;
};

class CInstTessGyro final : public CInstTessKind<10> {
public:
    using CInstTessKind::CInstTessKind;
    int R2L_GetInt(CallId id, int16_t output) override;

protected:
    void ResetValues() override { m_axes = {}; }
    void OnBoardData(CallId id) override;

private:
    // Already signed, unlike the accelerometer's raw bytes.
    std::array<int, 3> m_axes{};
};

class CInstTessRFID final : public CInstTessKind<11> {
public:
    using CInstTessKind::CInstTessKind;
    CString R2L_GetString(CallId id, int16_t output) override;

protected:
    void ResetValues() override { m_tag.Empty(); }
    void OnBoardData(CallId id) override;

private:
    CString m_tag;
};

class CInstTessSegway final : public CInstTessKind<12> {
public:
    using CInstTessKind::CInstTessKind;
    float R2L_GetFloat(CallId id, int16_t output) override;

protected:
    void OnBoardFound() override { TriggerInputs(1, 10); }
    void ResetValues() override;
    void OnBoardData(CallId id) override;
    void SendCommand(int input) override;

private:
    // Held between 0 and 1, as m_setting is between 0 and 255, until one of inputs 11 to 13 sends
    // both.
    float m_speed = 0;
    int m_setting = 0;
    float m_reading = 0;
};

class CInstTessLEDStrip final : public CInstTessKind<13> {
public:
    using CInstTessKind::CInstTessKind;

protected:
    // Empty for the same reason as in the LED matrix: colours go out on input 6.
    void OnBoardFound() override {}
    void SendCommand(int input) override;
};
