#pragma once
// One fuzz run over the stored body of a data component: the first two bytes choose the
// file version, the third the component; the rest is loaded as its body, the component is
// attached as after loading, and what loaded is saved again.
#include "engine/protocol/InstClassEntry.h"
#include "tests/components/data/base/DataBench.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>

struct FuzzLoader {
    InstCreateFunc create;
    int typeId;
};

template <class Bench> int FuzzStoredBody(const uint8_t* data, size_t size, std::span<const FuzzLoader> loaders)
{
    if (size < 3)
        return 0;
    const int16_t version = int16_t(data[0] | (data[1] << 8));
    const FuzzLoader& loader = loaders[data[2] % loaders.size()];
    const std::vector<BYTE> body(data + 3, data + size);
    ScopedEngineSettings settings;
    Bench bench;
    CInst* component = bench.Make(loader.create, loader.typeId);
    try {
        DataBench::LoadBody(component, body, version);
        component->OnAttach();
        DataBench::SaveBody(component);
    } catch (const std::exception&) {
        // Archive exceptions derive from it too: every failure is an expected outcome.
    }
    return 0;
}
