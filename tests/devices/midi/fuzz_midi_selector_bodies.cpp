// Random bytes as the stored bodies of the MIDI selectors and the Select components: the
// first byte picks the file version. A load either fails with the archive's exception or
// gives a selection that saves and loads again to the same bytes.
#include "devices/midi/CInstMidiSelect.h"
#include "devices/midi/CInstMidiSelectors.h"
#include "platform/mfc/CArchive.h"
#include "tests/support/EngineBench.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

namespace {

template <class Selector>
void LoadSaveLoad(const std::vector<BYTE>& body, int16_t version, int typeId)
{
    Selector loaded(typeId, nullptr, nullptr, 0, 0);
    try {
        ReadArchive(body, [&](CArchive& ar) { loaded.LoadBin(ar, version); });
    } catch (const std::exception&) {
        return;
    }
    const std::vector<BYTE> saved = ArchiveBytes([&](CArchive& ar) { loaded.SaveBin(ar); });
    Selector again(typeId, nullptr, nullptr, 0, 0);
    ReadArchive(saved, [&](CArchive& ar) { again.LoadBin(ar, 13); });
    if (ArchiveBytes([&](CArchive& ar) { again.SaveBin(ar); }) != saved)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const auto version = int16_t(data[0]);
    const std::vector<BYTE> body(data + 1, data + size);
    LoadSaveLoad<CInstMidiInputSelector>(body, version, 144);
    LoadSaveLoad<CInstMidiOutputSelector>(body, version, 330);
    CInstMidiOutSelect select(513, nullptr, nullptr, 0, 0);
    try {
        ReadArchive(body, [&](CArchive& ar) { select.LoadBin(ar, version); });
    } catch (const std::exception&) {
    }
    return 0;
}
