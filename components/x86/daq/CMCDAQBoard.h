#pragma once
// One measurement board of the DAQ components: the values last read from it, the
// configuration last written to it and the result of the last call that counts, with the
// library calls that read and write it. A board object owns no thread, never throws and
// never reports: its owner publishes the stored result code. It makes every call on the
// thread of its caller, which is the owner's UI thread; the values it stores are atomic,
// since the owner's getters read them on whichever thread pulls. The library is bound at
// the first call that needs it; without it every call that counts stores -1 and nothing
// reaches a device.
#include "components/x86/daq/McDaqApi.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

class CMCDAQBoard {
public:
    static constexpr int kLines = 16;
    static constexpr int kChannels = 8;
    using Ranges = std::array<int32_t, kChannels>;
    using LineFlags = std::array<bool, 8>;

    CMCDAQBoard(const CMCDAQBoard&) = delete;
    CMCDAQBoard& operator=(const CMCDAQBoard&) = delete;

    // Reads the digital inputs, the analog inputs and the counter, in this order.
    virtual void Poll();
    virtual void ReadDigitalInputs();
    virtual void ReadAnalogInputs();
    virtual void ReadCounter();
    virtual void WriteDigitalBit(int line, bool value);

    // Writes the channel count only when the mode changes; the ranges are kept always.
    void SetAnalogConfig(const Ranges& ranges, bool singleEnded);
    // False for a channel outside 0..7 and for an odd one in differential mode.
    bool GetAnalogValue(int channel, float& value) const;
    bool GetDigitalValue(int line, uint8_t& value) const;

    int32_t BoardNum() const { return m_boardNum.load(std::memory_order_relaxed); }
    void SetBoardNum(int32_t board) { m_boardNum.store(board, std::memory_order_relaxed); }
    bool IsSingleEnded() const { return m_singleEnded.load(std::memory_order_relaxed); }
    const Ranges& GetRanges() const { return m_ranges; }
    int32_t Counter() const { return m_counter.load(std::memory_order_relaxed); }
    // The next poll zeroes the counter instead of reading it.
    void RequestCounterReset() { m_resetCounter.store(true, std::memory_order_relaxed); }
    int32_t LastError() const { return m_lastError.load(std::memory_order_relaxed); }
    float AnalogIn(int channel) const { return m_analogIn[size_t(channel)].load(std::memory_order_relaxed); }
    uint8_t DigitalIn(int line) const { return m_digitalIn[size_t(line)].load(std::memory_order_relaxed); }

protected:
    CMCDAQBoard() = default;
    // The owner holds and destroys its board as the concrete class.
    ~CMCDAQBoard() = default;

    // The bound library, or null while it cannot be loaded (tried again on each call).
    const McDaqApi* Api();
    void Record(int32_t result) { m_lastError.store(result, std::memory_order_relaxed); }
    // Lines first..first+7 := bits 0..7 of value.
    void StorePort(int first, uint16_t value);
    void ClearLines(int first, int count);
    void StoreAnalog(int channel, float value) { m_analogIn[size_t(channel)].store(value, std::memory_order_relaxed); }
    // The boards with one direction per line: only changed directions are written, each
    // result recorded; their eight lines are read as one port, whatever the directions.
    void ConfigureLineDirections(LineFlags& current, const LineFlags& wanted);
    void ReadAuxPort();

    Ranges m_ranges{1, 1, 1, 1, 1, 1, 1, 1};

private:
    std::optional<McDaqApi> m_api;
    std::atomic<int32_t> m_boardNum{0};
    std::array<std::atomic<uint8_t>, kLines> m_digitalIn{};
    std::array<std::atomic<float>, kChannels> m_analogIn{};
    std::atomic<bool> m_singleEnded{true};
    std::atomic<int32_t> m_counter{0};
    std::atomic<bool> m_resetCounter{false};
    std::atomic<int32_t> m_lastError{0};
};

class CMCDAQBoard1208FS final : public CMCDAQBoard {
public:
    CMCDAQBoard1208FS() = default;

    void Configure(bool portAIn, bool portBIn, bool singleEnded, const Ranges& ranges);
    void ReadDigitalInputs() override;
    // Channel 0 or 1; the code is held to 0..4095.
    void WriteAnalogOutput(int channel, int value);
    // Only lines of a port that is an output.
    void WriteDigitalBit(int line, bool value) override;

    bool IsPortAIn() const { return m_portAIn; }
    bool IsPortBIn() const { return m_portBIn; }

private:
    void ConfigurePort(bool& current, bool wanted, int32_t portType, int firstLine);

    bool m_portAIn = true;
    bool m_portBIn = true;
};

class CMCDAQBoard1608FS final : public CMCDAQBoard {
public:
    CMCDAQBoard1608FS() = default;

    // Always single-ended.
    void Configure(const LineFlags& bitIn, const Ranges& ranges);
    void ReadDigitalInputs() override;

    const LineFlags& BitIn() const { return m_bitIn; }

private:
    LineFlags m_bitIn{true, true, true, true, true, true, true, true};
};

class CMCDAQBoardUSBTEMP final : public CMCDAQBoard {
public:
    using Scales = std::array<int32_t, kChannels>;

    CMCDAQBoardUSBTEMP() = default;

    // Scales, ranges and the voltage flag take effect at the next read; no call for them.
    void Configure(const LineFlags& bitIn, const Scales& scales, const Ranges& ranges, bool voltsOnHighChannels);
    void ReadDigitalInputs() override;
    void ReadAnalogInputs() override;
    // This board has no counter.
    void ReadCounter() override {}

    const LineFlags& BitIn() const { return m_bitIn; }
    const Scales& GetScales() const { return m_scales; }
    bool VoltsOnHighChannels() const { return m_voltsOnHighChannels; }

private:
    LineFlags m_bitIn{true, true, true, true, true, true, true, true};
    Scales m_scales{};
    bool m_voltsOnHighChannels = false;
};
