#pragma once
// One LabJack U3 over the UD driver: opens it, keeps its line configuration (which of
// the 20 lines are analog inputs, digital inputs or outputs, the negative channel of each
// analog input, the timers and counters and the lines they take), writes the analog and
// digital outputs and reads every input in one batch per poll. It owns no thread: every
// call runs on the caller's thread (the component's tick and trigger handlers), and only
// the timer settings and reset requests, which a trigger may change while a poll runs,
// are guarded.
#include "components/hardware/labjack/LabJackUdApi.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

struct LabJackTimerSetup {
    int timers = 0;
    int counters = 0;
    int pinOffset = 4;
    int clockBase = 20;
    int divisor = 0;
    std::array<int, 2> modes{};
    std::array<double, 2> values{};
    bool counter1Only = false;
};

class CLabJackDevice {
public:
    static constexpr int kLines = 20;
    static constexpr int kAnalogLines = 16;
    static constexpr int kAllInputs = 0xFFFFF;

    explicit CLabJackDevice(bool hvVariant);
    ~CLabJackDevice();
    CLabJackDevice(const CLabJackDevice&) = delete;
    CLabJackDevice& operator=(const CLabJackDevice&) = delete;

    // An empty address opens the first U3 found. Every open, and every call on an
    // already open device, resets the device's pin configuration. Answers opened.
    bool Open(const std::string& address);
    // Forgets the handle; the driver is not told.
    void Close();
    bool IsOpen() const { return m_opened; }

    void SetAnalogConfig(int analogMask, int inputMask, const std::array<int16_t, kAnalogLines>& negative);
    void ConfigureTimers(const LabJackTimerSetup& setup);
    void Poll();
    // Volts kept within 0 to 5.
    void SetDac(int channel, float volts);
    // Only a line configured as a digital output is written.
    void SetDigitalOut(int line, bool state);
    void RequestReset(bool timer0, bool timer1, bool counter0, bool counter1);

    bool GetAnalog(int line, float& value) const;
    bool GetDigital(int line, bool& value) const;
    // Slots: timer 0, timer 1, counter 0, counter 1.
    bool GetTimerCounter(int slot, int& value) const;
    float GetTemperature() const { return m_temperature; }

    int AnalogMask() const { return m_analogMask; }
    int InputMask() const { return m_inputMask; }
    int16_t NegativeChannel(int line) const { return m_negativeChannel[size_t(line)]; }
    // Takes the negative channels alone: every poll reads with them.
    void SetNegativeChannels(const std::array<int16_t, kAnalogLines>& negative);
    LabJackTimerSetup TimerSetup() const;
    // True when the line is one of the timer and counter pins.
    bool IsTimerLine(int line) const;
    bool IsHvVariant() const { return m_hvVariant; }

private:
    bool Bound();
    bool ReadsLine(int line, const LabJackTimerSetup& setup) const;
    int32_t IoTypeOf(int line) const;
    void PollTimers();

    std::optional<LabJackUdApi> m_api;
    bool m_opened = false;
    int32_t m_handle = 0;
    mutable std::mutex m_lock;
    std::array<bool, 4> m_resetRequests{};
    std::array<uint8_t, kLines> m_digitalIn{};
    std::array<float, kLines> m_analogIn{};
    float m_temperature = 0;
    std::array<int16_t, kLines> m_negativeChannel;
    int m_inputMask = kAllInputs;
    int m_analogMask;
    int m_timerCount = 0;
    int m_counterCount = 0;
    int m_pinOffset = 4;
    std::array<int, 4> m_timerCounterValue{};
    bool m_counter1Only = false;
    const bool m_hvVariant;
};
