// An SFZ text and the one sample file every region names: the text comes first, the
// sample's bytes after the first zero byte.
#include "components/system/waves/SfzParser.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t textSize = zero ? size_t(zero - data) : size;
    const std::span<const uint8_t> sample = zero ? std::span(zero + 1, data + size) : std::span<const uint8_t>();
    const SfzParser parser("\\sfz\\", [&](const CString&) {
        CMemoryByteSource source(sample);
        return ReadSampleLoop(source);
    });
    SfzRegion group;
    std::vector<SfzRegion> regions;
    parser.Parse(std::string_view(reinterpret_cast<const char*>(data), textSize), group, regions);
    return 0;
}
