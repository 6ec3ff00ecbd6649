// Random bytes as a module body: the first two bytes choose the file version.
#include "tests/support/ModuleBench.h"

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int16_t version = int16_t(data[0] | (data[1] << 8));
    const std::vector<BYTE> body(data + 2, data + size);
    MessageBoxCapture boxes;
    ScopedEngineSettings settings;
    ModuleBench bench;
    bench.Catalogue().Define(920, {}, {ctFloat});
    bench.Catalogue().Define(921, {ctFloat, ctInt}, {ctFloat});
    try {
        CInstCustom* module = bench.MakeModule();
        LoadFromBytes(*module, body, version);
        SaveToBytes(*module);
    } catch (const std::exception&) {
        // Archive exceptions derive from it too: every failure is an expected outcome.
    }
    return 0;
}
