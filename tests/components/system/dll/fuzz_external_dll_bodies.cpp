// Random bytes as the stored body of an external-library component: the first two bytes
// choose the file version. A body either loads or fails with an exception; what loaded
// saves again and loads back to the same bytes.
#include "tests/components/system/dll/ExternalDllBench.h"
#include "base/COptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int16_t version = int16_t(data[0] | (data[1] << 8));
    const std::vector<BYTE> body(data + 2, data + size);
    ScopedEngineSettings settings;
    // The body alone: without the interpreter a Value row holds no Frame.
    GetOptions().rubyInterpreterOn = false;
    ExternalDllBench bench;
    TestExternalDll* component = bench.Make();
    try {
        ExternalDllBench::LoadBody(component, body, version);
    } catch (const std::exception&) {
        return 0; // archive exceptions derive from it too: an expected outcome
    }
    const std::vector<BYTE> saved = ExternalDllBench::SaveBody(component);
    TestExternalDll* again = bench.Make();
    ExternalDllBench::LoadBody(again, saved, 170);
    if (ExternalDllBench::SaveBody(again) != saved)
        std::abort();
    return 0;
}
