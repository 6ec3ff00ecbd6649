// Formats with outside format strings and random arguments, and reads random text as
// numbers; checks that seventeen significant digits read back to the same double.
#include "platform/win/Crt.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    std::vector<crt::FormatArg> args;
    const int count = in.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < count; ++i) {
        switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0: args.emplace_back(in.ConsumeIntegral<int32_t>()); break;
        case 1: args.emplace_back(in.ConsumeIntegral<int64_t>()); break;
        default: args.emplace_back(std::bit_cast<double>(in.ConsumeIntegral<uint64_t>())); break;
        }
    }
    const double value = std::bit_cast<double>(in.ConsumeIntegral<uint64_t>());
    const std::string fmt = in.ConsumeRandomLengthString(64);
    const std::string text = in.ConsumeRemainingBytesAsString();

    // Width and precision are clipped, so the output stays bounded by the format.
    const std::string out = crt::FormatArgs(fmt.c_str(), args);
    if (out.size() > (fmt.size() + 1) * 70000)
        abort();

    crt::atof(text.c_str());
    crt::atol(text.c_str());
    uint32_t hex = 0;
    crt::ScanHex(text.c_str(), hex);

    if (std::isfinite(value)) {
        const double back = crt::atof(crt::Format("%.17g", value).c_str());
        if (back != value || std::signbit(back) != std::signbit(value))
            abort();
        if (crt::atof(crt::Format("%.16e", value).c_str()) != value)
            abort();
    }
    return 0;
}
