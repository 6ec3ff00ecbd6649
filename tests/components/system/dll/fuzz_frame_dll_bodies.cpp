// Random bytes as the stored body of a frame library component: it either loads or fails
// with the archive's error; what loaded saves, and that loads and saves the same again.
// No engine: nothing is attached, so no stored path is ever loaded.
#include "components/system/dll/CInstFrameDll.h"
#include "tests/support/EngineBench.h"

#include <exception>

namespace {

std::vector<BYTE> Saved(CInstFrameDll& component)
{
    return ArchiveBytes([&](CArchive& ar) { component.SaveBin(ar); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CInstFrameDll first(CInstFrameDll::kTypeId, nullptr, nullptr, 0, 0);
    try {
        ReadArchive(std::vector<BYTE>(data, data + size), [&](CArchive& ar) { first.LoadBin(ar, 0); });
    } catch (const std::exception&) {
        // Archive exceptions derive from it too: a body that does not load is an outcome.
        return 0;
    }
    const std::vector<BYTE> saved = Saved(first);
    CInstFrameDll second(CInstFrameDll::kTypeId, nullptr, nullptr, 0, 0);
    ReadArchive(saved, [&](CArchive& ar) { second.LoadBin(ar, 0); });
    if (Saved(second) != saved)
        __builtin_trap();
    return 0;
}
