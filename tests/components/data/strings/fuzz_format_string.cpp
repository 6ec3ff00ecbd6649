// Random format texts and values given to the number formatter: the first byte chooses
// whether the value is passed as a double or an integer, the next eight are the value's
// bits, the rest is the format. It must never crash, and a result is never longer than
// the format plus one field of 65536 characters.
#include "components/data/strings/CInstTextConversions.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9)
        return 0;
    double value = 0;
    std::memcpy(&value, data + 1, sizeof value);
    const std::string format(reinterpret_cast<const char*>(data + 9), size - 9);
    const std::string text = CInstFormatString::FormatValue(format.c_str(), value, (data[0] & 1) != 0);
    if (text.size() > format.size() + 65536)
        std::abort();
    return 0;
}
