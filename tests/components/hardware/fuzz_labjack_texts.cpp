// Line and timer texts of any bytes, as a schematic may hold them: every configuration
// stays inside the device (20 lines, masks of 20 bits, at most two timers and counters,
// pins within 4 to 8, a divisor within 0 to 255, known clock bases and modes).
#include "components/hardware/labjack/LabJackConfig.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int counters = size > 0 ? int(int8_t(data[0])) : 0;
    for (bool hv : {true, false}) {
        const LabJackLineConfig config = ParseLabJackLineConfig(text, {}, hv);
        Check((config.analogMask & ~0xFFFF) == 0);
        Check((config.inputMask & ~CLabJackDevice::kAllInputs) == 0);
        Check((config.analogMask & ~config.inputMask) == 0);
    }
    const LabJackTimerSetup setup = ParseLabJackTimerConfig(text, counters, counters * 3);
    Check(setup.timers >= 0 && setup.timers <= 2 && setup.counters >= 0 && setup.counters <= 2);
    Check(setup.pinOffset >= 4 && setup.pinOffset <= 8);
    Check(setup.divisor >= 0 && setup.divisor <= 255);
    Check(setup.clockBase >= 20 && setup.clockBase <= 26);
    for (int mode : setup.modes)
        Check(mode >= 0 && mode <= 13);
    return 0;
}
