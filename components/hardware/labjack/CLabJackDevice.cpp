/*
 * Drives one U3 through the bound driver calls and caches what the last poll read. Open has to
 * succeed first: it alone yields the nonzero handle that the calls reaching the device test before
 * they use the driver. The configuration calls set the masks and the timer layout, Poll picks its
 * requests from them and stores the answers, and the getters read only that cache. The analog and
 * input masks together decide a line's role, so a change to how they combine has to reach both
 * Poll and the getters.
 */
#include "components/hardware/labjack/CLabJackDevice.h"

#include <algorithm>

namespace {

constexpr int kHvAnalogLines = 0xF;
constexpr int16_t kSingleEnded = 31;

// Counter k enabled: with counter1Only counter 1 alone, when one counter is asked for.
std::array<int32_t, 2> CounterFlags(int counters, bool counter1Only, bool exactlyOne)
{
    // Both forms agree on a count of 0 or 1, the only counts the parser gives together with
    // counter1Only: 1 yields {0, 1}.
    if (counter1Only)
        return {0, (exactlyOne ? counters == 1 : counters > 0) ? 1 : 0};
    return {counters > 0 ? 1 : 0, counters > 1 ? 1 : 0};
}

} // namespace

CLabJackDevice::CLabJackDevice(bool hvVariant)
    : m_analogMask(hvVariant ? kHvAnalogLines : 0), m_hvVariant(hvVariant)
{
    // The array has no initializer in the class, so without this fill a poll before any
    // configuration would pass indeterminate channels to the driver.
    m_negativeChannel.fill(kSingleEnded);
}

CLabJackDevice::~CLabJackDevice()
{
    Close();
}

bool CLabJackDevice::Bound()
{
    // A failed bind leaves m_api empty, so the next Open tries again; a successful one is kept for
    // the object's life.
    if (!m_api)
        m_api = BindLabJackUdApi();
    return m_api.has_value();
}

bool CLabJackDevice::Open(const std::string& address)
{
    if (!Bound())
        return false;
    // On a device that is already open the address is ignored and only the pin reset below runs.
    if (!m_opened) {
        const bool first = address.empty();
        int32_t handle = 0;
        m_opened = m_api->openLabJack(labjack::kDeviceU3, labjack::kConnectionUsb, first ? "1" : address.c_str(),
                                      first ? 1 : 0, &handle) == 0;
        m_handle = m_opened ? handle : 0;
    }
    // The masks and timer counts kept here are not changed by this reset; SetAnalogConfig and
    // ConfigureTimers are the calls that write line settings to the device.
    if (m_opened && m_handle != 0)
        m_api->ePut(m_handle, labjack::kPinConfigurationReset, 0, 0, 0);
    return m_opened;
}

void CLabJackDevice::Close()
{
    // A zero handle turns later polls and writes into no-ops until the next Open.
    m_opened = false;
    m_handle = 0;
}

void CLabJackDevice::SetAnalogConfig(int analogMask, int inputMask, const std::array<int16_t, kAnalogLines>& negative)
{
    // Without a handle the new configuration is dropped, not stored for a later Open.
    if (m_handle == 0)
        return;
    m_analogMask = analogMask;
    m_inputMask = inputMask;
    SetNegativeChannels(negative);
    // Only the analog mask is sent. The input mask stays here and decides which lines Poll reads
    // and SetDigitalOut may write.
    m_api->ePut(m_handle, labjack::kPutAnalogEnablePort, 0, m_analogMask, 16);
}

void CLabJackDevice::SetNegativeChannels(const std::array<int16_t, kAnalogLines>& negative)
{
    // The source holds 16 entries and the target 20, so the last four keep the single-ended value
    // from the constructor.
    std::copy(negative.begin(), negative.end(), m_negativeChannel.begin());
}

void CLabJackDevice::ConfigureTimers(const LabJackTimerSetup& setup)
{
    if (m_handle == 0)
        return;
    const std::array<int32_t, 2> timers{setup.timers > 0 ? 1 : 0, setup.timers > 1 ? 1 : 0};
    const std::array<int32_t, 2> counters = CounterFlags(setup.counters, setup.counter1Only, true);
    const int taken = setup.timers + setup.counters;
    // Timer and counter pins must stop being analog before eTCConfig claims them. With pinOffset
    // 4, one timer and one counter, bits 4 and 5 are cleared, so a mask of 0xF0 becomes 0xC0. The
    // bits stay cleared until SetAnalogConfig sets a new mask.
    for (int line = setup.pinOffset; line < setup.pinOffset + taken && line < kLines; ++line)
        m_analogMask &= ~(1 << line);
    m_api->ePut(m_handle, labjack::kPutAnalogEnablePort, 0, m_analogMask, 16);
    const std::array<int32_t, 2> modes{setup.modes[0], setup.modes[1]};
    m_api->eTCConfig(m_handle, timers.data(), counters.data(), setup.pinOffset, setup.clockBase, setup.divisor,
                     modes.data(), setup.values.data(), 0, 0);
    // Taken only after the driver calls, so a reader of the timer settings never waits on the
    // device.
    std::lock_guard lock(m_lock);
    m_timerCount = setup.timers;
    m_counterCount = setup.counters;
    m_pinOffset = setup.pinOffset;
    m_counter1Only = setup.counter1Only;
}

LabJackTimerSetup CLabJackDevice::TimerSetup() const
{
    std::lock_guard lock(m_lock);
    // Only the four remembered fields are filled in; clock base, divisor, modes and values come
    // back as the struct's defaults, so this result must not be passed back to ConfigureTimers.
    LabJackTimerSetup setup;
    setup.timers = m_timerCount;
    setup.counters = m_counterCount;
    setup.pinOffset = m_pinOffset;
    setup.counter1Only = m_counter1Only;
    return setup;
}

bool CLabJackDevice::IsTimerLine(int line) const
{
    const LabJackTimerSetup setup = TimerSetup();
    return line >= setup.pinOffset && line < setup.pinOffset + setup.timers + setup.counters;
}

bool CLabJackDevice::ReadsLine(int line, const LabJackTimerSetup& setup) const
{
    const bool timerLine = line >= setup.pinOffset && line < setup.pinOffset + setup.timers + setup.counters;
    // The caller passes the setup in, so one poll takes the lock once for it and judges all lines
    // by the same layout.
    return !timerLine && (m_inputMask & (1 << line)) != 0;
}

int32_t CLabJackDevice::IoTypeOf(int line) const
{
    const bool analog = line < kAnalogLines && (m_analogMask & (1 << line)) != 0;
    return analog ? labjack::kGetDifferentialAnalogInput : labjack::kGetDigitalBit;
}

void CLabJackDevice::Poll()
{
    if (m_handle == 0)
        return;
    const LabJackTimerSetup setup = TimerSetup();
    for (int line = 0; line < kLines; ++line) {
        if (!ReadsLine(line, setup))
            continue;
        const int32_t type = IoTypeOf(line);
        const int32_t x1 = type == labjack::kGetDifferentialAnalogInput ? m_negativeChannel[size_t(line)] : 0;
        m_api->addRequest(m_handle, type, line, 0, x1, 0);
    }
    m_api->addRequest(m_handle, labjack::kGetAnalogInput, labjack::kTemperatureChannel, 0, 0, 0);
    m_api->goOne(m_handle);
    // This pass must select the same lines and types as the request pass, because each result is
    // fetched by the type and channel it was requested with.
    for (int line = 0; line < kLines; ++line) {
        if (!ReadsLine(line, setup))
            continue;
        const int32_t type = IoTypeOf(line);
        double value = 0;
        m_api->getResult(m_handle, type, line, &value);
        if (type == labjack::kGetDigitalBit)
            m_digitalIn[size_t(line)] = value == 1.0 ? 1 : 0;
        else
            m_analogIn[size_t(line)] = float(value);
    }
    double kelvin = 0;
    m_api->getResult(m_handle, labjack::kGetAnalogInput, labjack::kTemperatureChannel, &kelvin);
    // Kelvin to Celsius: 298.0 is stored as 25.0.
    m_temperature = float(kelvin - 273.0);
    PollTimers();
}

void CLabJackDevice::PollTimers()
{
    std::array<int32_t, 2> readTimers{};
    std::array<int32_t, 2> readCounters{};
    std::array<int32_t, 2> resetTimers{};
    std::array<int32_t, 2> resetCounters{};
    {
        std::lock_guard lock(m_lock);
        // Returning before the requests are copied keeps a pending reset until a timer or counter
        // is configured.
        if (m_timerCount < 1 && m_counterCount < 1)
            return;
        resetTimers = {m_resetRequests[0], m_resetRequests[1]};
        resetCounters = {m_resetRequests[2], m_resetRequests[3]};
        // Copied and cleared under one lock, so each request goes out in one poll and one arriving
        // during the driver call waits for the next.
        m_resetRequests.fill(false);
        readTimers = {m_timerCount > 0 ? 1 : 0, m_timerCount > 1 ? 1 : 0};
        readCounters = CounterFlags(m_counterCount, m_counter1Only, false);
    }
    std::array<double, 2> timerValues{};
    std::array<double, 2> counterValues{};
    m_api->eTCValues(m_handle, readTimers.data(), resetTimers.data(), readCounters.data(), resetCounters.data(),
                     timerValues.data(), counterValues.data(), 0, 0);
    m_timerCounterValue = {int(timerValues[0]), int(timerValues[1]), int(counterValues[0]), int(counterValues[1])};
}

void CLabJackDevice::SetDac(int channel, float volts)
{
    if (m_handle == 0)
        return;
    m_api->eDAC(m_handle, channel, std::clamp(volts, 0.0f, 5.0f), 0, 0, 0);
}

void CLabJackDevice::SetDigitalOut(int line, bool state)
{
    // The range is checked before the shift. As the input mask starts with all lines set, nothing
    // is written until a configuration makes the line an output.
    if (m_handle == 0 || line < 0 || line >= kLines || (m_inputMask & (1 << line)) != 0)
        return;
    m_api->eDO(m_handle, line, state ? 1 : 0);
}

void CLabJackDevice::RequestReset(bool timer0, bool timer1, bool counter0, bool counter1)
{
    std::lock_guard lock(m_lock);
    // Merged with what is pending, so a second request before the next poll cannot cancel the
    // first.
    m_resetRequests[0] = m_resetRequests[0] || timer0;
    m_resetRequests[1] = m_resetRequests[1] || timer1;
    m_resetRequests[2] = m_resetRequests[2] || counter0;
    m_resetRequests[3] = m_resetRequests[3] || counter1;
}

bool CLabJackDevice::GetAnalog(int line, float& value) const
{
    // A line needs both its analog and its input bit here, while GetDigital needs the input bit
    // without the analog one, so at most one of the two answers for a line. On false, value is
    // left untouched.
    if (line < 0 || line >= kAnalogLines || (m_analogMask & (1 << line)) == 0 || (m_inputMask & (1 << line)) == 0)
        return false;
    value = m_analogIn[size_t(line)];
    return true;
}

bool CLabJackDevice::GetDigital(int line, bool& value) const
{
    if (line < 0 || line >= kLines || (m_inputMask & (1 << line)) == 0 || (m_analogMask & (1 << line)) != 0)
        return false;
    value = m_digitalIn[size_t(line)] != 0;
    return true;
}

bool CLabJackDevice::GetTimerCounter(int slot, int& value) const
{
    if (slot < 0 || slot > 3)
        return false;
    // Only the slot's range is checked; whether that timer or counter is enabled is for the caller
    // to know.
    value = m_timerCounterValue[size_t(slot)];
    return true;
}
