/*
 * Answers lookups in one fixed table of predefined names, always comparing against the spelling
 * currently selected. The spelling is an atomic shared by the whole process, so changing it
 * changes what later lookups recognise: under Vst3 "_PI" is found and "PI" is not.
 */
#include "codegen/asm/image/AsmPredefinedNames.h"

#include <atomic>

namespace {

struct PredefinedName {
    const char* vst3;
    const char* vst2;
    int offset;                     // -1 for the constants
    AsmPredefinedConstant constant; // for the constants
};

// The sign of the offset tells the two kinds apart, so each lookup skips rows of the other kind.
// Keep the rows equal to kPredefinedNameCount: a missing one would be zero-filled, with null names
// and offset 0, and be taken for an offset.
const PredefinedName kNames[kPredefinedNameCount] = {
    {"_CHANNEL_GATE_OFFSET", "WQ_CHANNEL_GATE_OFFSET", 4112, {}},
    {"_CHANNEL_TRIGGER_OFFSET", "WQ_CHANNEL_TRIGGER_OFFSET", 4128, {}},
    {"_SAMPLE_POS_OFFSET", "WQ_SAMPLE_POS_OFFSET", 4144, {}},
    {"_FRAME_POS_OFFSET", "WQ_FRAME_POS_OFFSET", 4160, {}},
    {"_CHANNEL_MASK_OFFSET", "WQ_CHANNEL_MASK_OFFSET", 4176, {}},
    {"_CHANNEL_GLOBAL_ID_OFFSET", "WQ_CHANNEL_GLOBAL_ID_OFFSET", 4192, {}},
    {"_IS_POLY_PROCESS", "WQ_IS_POLY_PROCESS", 4240, {}},
    {"_PI", "PI", -1, {false, 3.141592653589793}},
    {"_DPI", "DPI", -1, {true, 3.141592653589793}},
    {"_E", "E", -1, {false, 2.718281828459045}},
    {"_DE", "DE", -1, {true, 2.718281828459045}},
    {"_SQRT2", "SQRT2", -1, {false, 1.4142135623730951}},
    {"_DSQRT2", "DSQRT2", -1, {true, 1.4142135623730951}},
};

std::atomic<AsmNameSpelling> g_spelling{AsmNameSpelling::Vst3};

const char* Spelt(const PredefinedName& entry)
{
    return GetAsmNameSpelling() == AsmNameSpelling::Vst2 ? entry.vst2 : entry.vst3;
}

} // namespace

void SetAsmNameSpelling(AsmNameSpelling spelling)
{
    g_spelling = spelling;
}

AsmNameSpelling GetAsmNameSpelling()
{
    return g_spelling;
}

// Null for an index outside the table.
const char* GetPredefinedName(int index)
{
    return index >= 0 && index < kPredefinedNameCount ? Spelt(kNames[index]) : nullptr;
}

int GetPredefinedOffset(const CString& name)
{
    for (const PredefinedName& entry : kNames) {
        if (entry.offset >= 0 && name == Spelt(entry))
            return entry.offset;
    }
    return -1;
}

const AsmPredefinedConstant* FindPredefinedConstant(const CString& name)
{
    for (const PredefinedName& entry : kNames) {
        if (entry.offset < 0 && name == Spelt(entry))
            return &entry.constant;
    }
    return nullptr;
}
