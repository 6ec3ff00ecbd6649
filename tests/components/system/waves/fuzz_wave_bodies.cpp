// Random bytes as the stored body of a wave load or wave file array: the first two bytes
// choose the file version, the third the component. A body either loads or fails with
// an exception; what loaded saves again.
#include "tests/components/system/waves/WaveBench.h"

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int16_t version = int16_t(data[0] | (data[1] << 8));
    const std::vector<BYTE> body(data + 3, data + size);
    ScopedEngineSettings settings;
    WaveBench bench;
    CInst* component = data[2] % 2 ? static_cast<CInst*>(bench.Make<CInstWaveLoad>(kWaveLoadId))
                                   : bench.Make<CInstWaveFileArray>(kWaveFileArrayId);
    try {
        WaveBench::LoadBody(component, body, version);
        WaveBench::SaveBody(component);
    } catch (const std::exception&) {
        // Archive exceptions derive from it too: every failure is an expected outcome.
    }
    return 0;
}
