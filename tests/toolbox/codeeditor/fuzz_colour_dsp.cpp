// Random bytes as DSP code: the colouring stops where the translator's parse stops, and
// its spans and runs fit the text.
#include "tests/toolbox/codeeditor/ColourDifferential.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string fault =
        colour_differential::CheckDsp(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
