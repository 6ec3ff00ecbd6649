#pragma once
// The constants and temporaries that the generators name by a fixed text: the float
// constant "65536" of the sine code, the int temporary "idx" of an element assignment...
// A look-up in the variable table hashes the text and compares records, and the sine
// code alone names four of them, so each is looked up once a translation (that first
// look-up declares it, as any look-up would) and its name is kept here.
#include "codegen/dsp/CDspVariableTable.h"
#include "codegen/dsp/DspName.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class DspFixed : uint8_t {
    FloatZero,
    FloatOne,
    IntOne,
    Float65536,
    Float16384,
    Int65535,
    FloatOnes, // every bit set, of each type the conditional selects
    DoubleOnes,
    IntOnes,
    FloatTemporary, // "tmp" of each type
    DoubleTemporary,
    BoolTemporary,
    IntTemporary,
    IntIndex,
    Count
};

class DspFixedNames {
public:
    // Forgets every name: the next translation declares them anew.
    void Clear() { m_known = 0; }
    // In line up to the look-up: nearly every use finds the name kept.
    std::string_view Get(DspFixed which, CDspVariableTable& vars)
    {
        const size_t at = size_t(which);
        if (!(m_known >> at & 1))
            LookUp(which, vars);
        return m_names[at];
    }
    // The "tmp" temporary of a type code; Count for a code that is no type.
    static DspFixed TemporaryOf(int type);
    // The all-ones constant of float, double or int; Count for any other code.
    static DspFixed OnesOf(int type);

private:
    [[gnu::noinline]] void LookUp(DspFixed which, CDspVariableTable& vars);

    static_assert(size_t(DspFixed::Count) <= 32);
    uint32_t m_known = 0;
    DspName m_names[size_t(DspFixed::Count)];
};
