// Input reports of any bytes through the alarm box's decoder: it reads nothing outside the
// report, and every field it sets stays in its range, and
// parts nobody asked for never grow the message text past one message.
#include "components/hardware/alarmbox/CEmacsysDevice.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CEmacsysDevice box; // never opened: decoding needs no device
    box.DecodeResponse(data, size < 64 ? size : 64);
    if (box.Signal() < 0 || box.Signal() > 999 || box.StatusCode() < 0)
        std::abort();
    if (box.MessageText().GetLength() > CEmacsysDevice::kMaxTextChars)
        std::abort();
    for (int i = 0; i < CEmacsysDevice::kValueCount; ++i) {
        if (box.Value(i) < 0 || box.Value(i) > 0xFFFF)
            std::abort();
    }
    return 0;
}
