/*
 * Reads and writes one measurement board through the bound library and keeps the results in
 * atomics for getters on other threads. Poll runs the virtual read steps, and a concrete board
 * replaces the digital, analog or counter step where it differs, building on the port and
 * direction helpers of the base. The configuration kept in the members steers the reads: the
 * channel mode decides how many inputs are scanned, the port flags which ports are read. Results
 * passed to Record overwrite one another, so the latest one stands.
 */
#include "components/x86/daq/CMCDAQBoard.h"

#include <algorithm>

namespace {

constexpr int kDifferentialChannels = 4;
constexpr int kAnalogOutputMax = 4095;
constexpr int kCounter = 1;

int32_t Direction(bool input)
{
    return input ? mcdaq::kDigitalIn : mcdaq::kDigitalOut;
}

} // namespace

// ---- Base ---------------------------------------------------------------------------------

const McDaqApi* CMCDAQBoard::Api()
{
    // A failed bind leaves m_api empty, so the next call tries again. Once bound it is not reset,
    // so the returned pointer holds as long as the board object.
    if (!m_api)
        m_api = BindMcDaqApi();
    return m_api ? &*m_api : nullptr;
}

void CMCDAQBoard::Poll()
{
    ReadDigitalInputs();
    ReadAnalogInputs();
    ReadCounter();
}

void CMCDAQBoard::ReadDigitalInputs() {}

// In differential mode library channels 0..3 land in slots 0, 2, 4 and 6, the even numbers
// GetAnalogValue accepts: library channel 3 is read back as channel 6. Its range is still looked
// up by the library channel, as m_ranges[3].
void CMCDAQBoard::ReadAnalogInputs()
{
    const McDaqApi* api = Api();
    const bool singleEnded = IsSingleEnded();
    const int channels = singleEnded ? kChannels : kDifferentialChannels;
    for (int c = 0; c < channels; ++c) {
        if (!api) {
            Record(mcdaq::kNoLibrary);
            continue;
        }
        const int32_t range = m_ranges[size_t(c)];
        uint16_t raw = 0;
        Record(api->aIn(BoardNum(), c, range, &raw));
        // A failed read still converts its raw 0, as the value the board then shows.
        float value = AnalogIn(singleEnded ? c : 2 * c);
        // value starts as the slot's last reading, so a conversion that writes nothing leaves the
        // slot unchanged.
        api->toEngUnits(BoardNum(), range, raw, &value);
        StoreAnalog(singleEnded ? c : 2 * c, value);
    }
}

void CMCDAQBoard::ReadCounter()
{
    const McDaqApi* api = Api();
    // The exchange takes the request and clears it in one step, so a request made by another
    // thread after this point is kept for the next poll. The stored count goes to 0 even without a
    // library.
    if (m_resetCounter.exchange(false, std::memory_order_relaxed)) {
        m_counter.store(0, std::memory_order_relaxed);
        if (api)
            api->cLoad(BoardNum(), mcdaq::kLoadReg1, 0);
        return;
    }
    if (!api)
        return;
    uint16_t count = 0;
    api->cIn(BoardNum(), kCounter, &count);
    m_counter.store(int32_t(count), std::memory_order_relaxed);
}

void CMCDAQBoard::WriteDigitalBit(int line, bool value)
{
    if (line < 0 || line >= kLines)
        return;
    if (const McDaqApi* api = Api())
        api->dBitOut(BoardNum(), mcdaq::kAuxPort, line, value ? 1 : 0);
}

void CMCDAQBoard::SetAnalogConfig(const Ranges& ranges, bool singleEnded)
{
    if (singleEnded != IsSingleEnded()) {
        m_singleEnded.store(singleEnded, std::memory_order_relaxed);
        // The library takes the mode as a channel count, 8 or 4, which matches the number of
        // channels ReadAnalogInputs then scans.
        if (const McDaqApi* api = Api())
            api->setConfig(mcdaq::kBoardInfo, BoardNum(), 0, mcdaq::kNumAdChannels, singleEnded ? 8 : 4);
    }
    m_ranges = ranges;
}

bool CMCDAQBoard::GetAnalogValue(int channel, float& value) const
{
    if (channel < 0 || channel >= kChannels)
        return false;
    // Odd slots are not refreshed in differential mode and may still hold readings from an earlier
    // single-ended one.
    if (!IsSingleEnded() && channel % 2 != 0)
        return false;
    value = AnalogIn(channel);
    return true;
}

bool CMCDAQBoard::GetDigitalValue(int line, uint8_t& value) const
{
    if (line < 0 || line >= kLines)
        return false;
    value = DigitalIn(line);
    return true;
}

void CMCDAQBoard::StorePort(int first, uint16_t value)
{
    for (int k = 0; k < 8; ++k)
        m_digitalIn[size_t(first + k)].store(uint8_t((value >> k) & 1), std::memory_order_relaxed);
}

void CMCDAQBoard::ClearLines(int first, int count)
{
    for (int k = first; k < first + count; ++k)
        m_digitalIn[size_t(k)].store(0, std::memory_order_relaxed);
}

void CMCDAQBoard::ReadAuxPort()
{
    const McDaqApi* api = Api();
    if (!api) {
        Record(mcdaq::kNoLibrary);
        return;
    }
    uint16_t value = 0;
    Record(api->dIn(BoardNum(), mcdaq::kAuxPort, &value));
    // Lines 8..15 stay as they are: these boards have eight.
    StorePort(0, value);
}

void CMCDAQBoard::ConfigureLineDirections(LineFlags& current, const LineFlags& wanted)
{
    for (size_t i = 0; i < current.size(); ++i) {
        // An unchanged line makes no call and leaves the recorded result alone. The flags of both
        // boards that use this start as inputs, so a first configuration of all inputs writes
        // nothing.
        if (current[i] == wanted[i])
            continue;
        current[i] = wanted[i];
        const McDaqApi* api = Api();
        Record(api ? api->dConfigBit(BoardNum(), mcdaq::kAuxPort, int32_t(i), Direction(wanted[i]))
                   : mcdaq::kNoLibrary);
    }
}

// ---- USB-1208FS ---------------------------------------------------------------------------

void CMCDAQBoard1208FS::ConfigurePort(bool& current, bool wanted, int32_t portType, int firstLine)
{
    if (current == wanted)
        return;
    current = wanted;
    if (const McDaqApi* api = Api())
        api->dConfigPort(BoardNum(), portType, Direction(wanted));
    // ReadDigitalInputs skips an output port, so without this its lines would go on showing the
    // last values read as inputs.
    if (!wanted)
        ClearLines(firstLine, 8);
}

void CMCDAQBoard1208FS::Configure(bool portAIn, bool portBIn, bool singleEnded, const Ranges& ranges)
{
    ConfigurePort(m_portAIn, portAIn, mcdaq::kFirstPortA, 0);
    ConfigurePort(m_portBIn, portBIn, mcdaq::kFirstPortB, 8);
    SetAnalogConfig(ranges, singleEnded);
}

void CMCDAQBoard1208FS::ReadDigitalInputs()
{
    const McDaqApi* api = Api();
    const auto readPort = [&](int32_t portType, int firstLine) {
        if (!api) {
            Record(mcdaq::kNoLibrary);
            return;
        }
        uint16_t value = 0;
        Record(api->dIn(BoardNum(), portType, &value));
        StorePort(firstLine, value);
    };
    if (m_portAIn)
        readPort(mcdaq::kFirstPortA, 0);
    if (m_portBIn)
        readPort(mcdaq::kFirstPortB, 8);
}

void CMCDAQBoard1208FS::WriteAnalogOutput(int channel, int value)
{
    if (channel != 0 && channel != 1)
        return;
    // The clamp comes before the narrowing to 16 bits: 5000 becomes 4095 and -1 becomes 0, where a
    // bare cast would turn -1 into 65535.
    if (const McDaqApi* api = Api())
        api->aOut(BoardNum(), channel, mcdaq::kUni4Volts, uint16_t(std::clamp(value, 0, kAnalogOutputMax)));
}

void CMCDAQBoard1208FS::WriteDigitalBit(int line, bool value)
{
    const bool portA = line >= 0 && line < 8;
    const bool portB = line >= 8 && line < kLines;
    if (!(portA && !m_portAIn) && !(portB && !m_portBIn))
        return;
    // The device numbers the bits of both ports 0..15 on the first port.
    if (const McDaqApi* api = Api())
        api->dBitOut(BoardNum(), mcdaq::kFirstPortA, line, value ? 1 : 0);
}

// ---- USB-1608FS ---------------------------------------------------------------------------

void CMCDAQBoard1608FS::Configure(const LineFlags& bitIn, const Ranges& ranges)
{
    ConfigureLineDirections(m_bitIn, bitIn);
    SetAnalogConfig(ranges, true);
}

void CMCDAQBoard1608FS::ReadDigitalInputs()
{
    ReadAuxPort();
}

// ---- USB-TEMP -----------------------------------------------------------------------------

void CMCDAQBoardUSBTEMP::Configure(const LineFlags& bitIn, const Scales& scales, const Ranges& ranges,
                                   bool voltsOnHighChannels)
{
    ConfigureLineDirections(m_bitIn, bitIn);
    m_scales = scales;
    // Stored directly and not through SetAnalogConfig, so no channel count is written and the
    // channel mode is left alone.
    m_ranges = ranges;
    m_voltsOnHighChannels = voltsOnHighChannels;
}

void CMCDAQBoardUSBTEMP::ReadDigitalInputs()
{
    ReadAuxPort();
}

// Channels 0..3 are read as temperatures in every configuration. Channels 4..7 use their range
// when the voltage flag is set and their scale otherwise.
void CMCDAQBoardUSBTEMP::ReadAnalogInputs()
{
    const McDaqApi* api = Api();
    for (int c = 0; c < kChannels; ++c) {
        if (!api) {
            Record(mcdaq::kNoLibrary);
            continue;
        }
        // The library writes the engineering value itself.
        float value = AnalogIn(c);
        if (m_voltsOnHighChannels && c >= 4)
            Record(api->vIn(BoardNum(), c, m_ranges[size_t(c)], &value, 0));
        else
            Record(api->tIn(BoardNum(), c, m_scales[size_t(c)], &value, 0));
        StoreAnalog(c, value);
    }
}
