// Random text as a preset table for a float, a float array and a string over three
// programs. Whatever the reader answers, nothing crashes; when it refuses the text, every
// stored value and the names list are exactly what they were.
#include "tests/shell/presets/PresetTextBench.h"

#include <cstdint>
#include <cstdlib>

namespace {

struct TableRig : preset_test::PresetRig {
    TableRig() { AddLabel(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TableRig* rig = new TableRig();
    rig->cutoff->AdoptValues({0.5f, {0.5f, 0.25f, 1.0f}});
    rig->curve->AdoptValues({{0.1f, 0.2f}, {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}}});
    rig->label->AdoptValues({"x", {"x", "y", "z"}});
    const preset_test::PresetSnapshot before = rig->Snapshot();
    const CString table(reinterpret_cast<const char*>(data), int(size));
    std::vector<CString> names{"kept"};
    const bool currentOnly = size > 0 && (data[0] & 1);
    if (!rig->fromText->ReadTextTable(table, names, currentOnly)) {
        if (!(rig->Snapshot() == before) || names.size() != 1 || names[0] != "kept")
            std::abort();
    }
    return 0;
}
