// Random bytes as a program or bank file for a float, a float array and a string over
// three programs. Whatever the loader answers, nothing crashes; when it refuses the
// bytes, every stored value is exactly what it was. When the first byte is odd the input
// damages a bank file the saver wrote (byte pairs of place and value), so the chunk's
// fields are reached at once.
#include "tests/shell/presets/PresetTextBench.h"

#include <cstdint>
#include <cstdlib>

namespace {

struct FileRig : preset_test::PresetRig {
    FileRig()
    {
        AddLabel();
        bank = save->BuildFile("A,B,C", false, "ab", 3);
    }
    std::vector<uint8_t> bank;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FileRig* rig = new FileRig();
    rig->cutoff->AdoptValues({0.5f, {0.5f, 0.25f, 1.0f}});
    rig->curve->AdoptValues({{0.1f, 0.2f}, {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}}});
    rig->label->AdoptValues({"x", {"x", "y", "z"}});
    const preset_test::PresetSnapshot before = rig->Snapshot();
    std::vector<uint8_t> bytes;
    const bool damage = size > 0 && (data[0] & 1);
    const bool programFile = size > 0 && (data[0] & 2) && !damage;
    if (damage) {
        bytes = rig->bank;
        for (size_t i = 1; i + 1 < size; i += 2)
            bytes[data[i] % bytes.size()] = data[i + 1];
    } else {
        bytes.assign(data, data + size);
    }
    const CInstPresetLoad::Window window{0, 0x7fffffff};
    if (!rig->load->LoadBytes(bytes, programFile, "ab", window)) {
        if (!(rig->Snapshot() == before))
            std::abort();
    }
    return 0;
}
