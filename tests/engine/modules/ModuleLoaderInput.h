#pragma once
// What the module loader's fuzz target does with one input, shared with the test that
// runs its seed corpus: the first two bytes choose the file version, the rest is read as a
// module body, in a bench with the engine's types and the retired ids, and saved again.
#include "engine/modules/CInstDeprecated.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/RetiredRecords.h"

#include <cstddef>
#include <cstdint>
#include <exception>

// Defines the extra types of the module loader's bench: two plain components and every
// retired id, built from its stand-in module.
inline void DefineModuleLoaderTypes(ModuleBench& bench)
{
    bench.Catalogue().Define(920, {}, {ctFloat});
    bench.Catalogue().Define(921, {ctFloat, ctInt}, {ctFloat});
    for (int id : kRetiredTypeIds) {
        bench.Catalogue().Define(id, {}, {});
        bench.Catalogue().Register<CInstDeprecated>(id);
    }
}

// Whether the input loaded and saved without an exception; every failure is an expected
// outcome (archive exceptions derive from std::exception too).
inline bool LoadModuleLoaderInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return false;
    const int16_t version = int16_t(data[0] | (data[1] << 8));
    const std::vector<BYTE> body(data + 2, data + size);
    MessageBoxCapture boxes;
    ScopedEngineSettings settings;
    ModuleBench bench;
    DefineModuleLoaderTypes(bench);
    try {
        CInstCustom* module = bench.MakeModule();
        LoadFromBytes(*module, body, version);
        SaveToBytes(*module);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
