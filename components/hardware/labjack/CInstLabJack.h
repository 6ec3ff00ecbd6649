#pragma once
// The LabJack U3 components: CInstLabJack (type 1013) for the HV model, whose lines 0 to
// 3 are fixed analog inputs, and CInstLabJackLV (type 1014), whose 20 lines are all
// configurable. Each polls its device every 10 ms on the UI thread, turns the user's
// line and timer texts into the device's configuration, writes the analog and digital
// outputs when their inputs trigger and fires an output whenever a polled value changes.
// A line's connector on the side that is not live is switched to the grey type.
#include "components/hardware/labjack/CLabJackDevice.h"
#include "engine/events/CInstIOComponentBase.h"

#include <array>
#include <string>

class CInstLabJack : public CInstIOComponentTickerBase {
public:
    CInstLabJack(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstLabJack() override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void Unregister() override;
    void OnAttach() override;
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;
    // Every input but connect pulls again when its links change; connect never does.
    bool WantsValueOnLink(int16_t input) override;
    int GetRequiredLibraryMask() override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void Tick() override;

    const CLabJackDevice& Device() const { return m_device; }
    // The label of a timer or counter line's tab ("TIM0", "CTR1"), empty for other lines.
    CString TabLabelOf(int line) const;

protected:
    CInstLabJack(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y, bool hvVariant);

private:
    enum class LineUse { digitalOutput, analogInput, digitalInput, timer };

    void Connect();
    void ApplyLineConfig(const std::string& text);
    void ApplyTimerConfig(const std::string& text, int counters, int pinOffset);
    void Fire(int output, CallId id);
    // The input of a configurable line, -1 for a fixed one; the line of an input, -1 for
    // other inputs.
    int InputOfLine(int line) const;
    int LineOfInput(int input) const;
    int FirstConfigurableLine() const;
    LineUse UseOf(int line) const;
    void Retype(int line);
    void RepaintIfViewed();
    // The timer or counter slot of a timer line, -1 for other lines.
    int SlotOf(int line) const;
    std::string InputText(CallId id, int input);
    int InputInt(CallId id, int input);
    bool PollLine(int line, CallId id);
    void DrawLines(Gdiplus::Graphics* graphics, float x, float y, float zoom);

    CLabJackDevice m_device;
    bool m_connected = false;
    std::array<uint8_t, CLabJackDevice::kLines> m_lastDigital{};
    std::array<float, CLabJackDevice::kLines> m_lastAnalog{};
    std::array<int, 4> m_lastTimerCounter{};
    float m_lastTemperature = 0;
};

class CInstLabJackLV : public CInstLabJack {
public:
    CInstLabJackLV(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    CString GetTypeName() override;
    CString GetTypeDescription() override;
};
