// The DAQ components' configuration text: any bytes, for each of the three boards, over
// a board state the input's first byte picks.
#include "components/x86/daq/DaqConfig.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DaqConfig current;
    if (size > 0) {
        current.portAIn = (data[0] & 1) != 0;
        current.singleEnded = (data[0] & 2) != 0;
        current.bitIn[0] = (data[0] & 4) != 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (DaqBoardKind kind : {DaqBoardKind::usb1208FS, DaqBoardKind::usb1608FS, DaqBoardKind::usbTemp}) {
        const DaqConfig config = ParseDaqConfig(kind, text, current);
        for (int32_t range : config.ranges)
            if (range < 0 || range > 16)
                __builtin_trap();
        for (int32_t scale : config.scales)
            if (scale < 0 || scale > 5)
                __builtin_trap();
    }
    return 0;
}
