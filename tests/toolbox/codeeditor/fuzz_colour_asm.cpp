// Random bytes as assembler text, for both architectures: the colouring stops where the
// assembler's parse stops, and its spans and runs fit the text.
#include "tests/toolbox/codeeditor/ColourDifferential.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (int architecture : {2, 1}) {
        const std::string fault = colour_differential::CheckAsm(bytes, architecture);
        if (!fault.empty()) {
            std::fprintf(stderr, "architecture %d: %s\n", architecture, fault.c_str());
            std::abort();
        }
    }
    return 0;
}
