/*
 * Maps each DspFixed value to a row of text and type, and fills the name cache from the variable
 * table on a value's first use. A name once kept is returned without asking the table again, so
 * Get must be given the same table until Clear is called.
 */
#include "codegen/dsp/DspFixedNames.h"

#include <iterator>

namespace {

struct FixedRow {
    bool temporary; // else a constant
    std::string_view text;
    int type;
};

// In the order of DspFixed.
constexpr FixedRow kFixedRows[] = {
    {false, "0", dtFloat},
    {false, "1", dtFloat},
    {false, "1", dtInt},
    {false, "65536", dtFloat},
    {false, "16384", dtFloat},
    {false, "65535", dtInt},
    {false, "0xffffffff", dtFloat},
    {false, "0xffffffffffffffff", dtDouble},
    {false, "0xffffffff", dtInt},
    {true, "tmp", dtFloat},
    {true, "tmp", dtDouble},
    {true, "tmp", dtBool},
    {true, "tmp", dtInt},
    {true, "idx", dtInt},
};
// Checks the number of rows only; their order must be kept by hand, since a DspFixed value is its
// row's index.
static_assert(std::size(kFixedRows) == size_t(DspFixed::Count));

} // namespace

void DspFixedNames::LookUp(DspFixed which, CDspVariableTable& vars)
{
    const size_t at = size_t(which);
    const FixedRow& row = kFixedRows[at];
    m_names[at] = DspName(row.temporary ? vars.GetNamedTemporary(row.text, row.type)
                                        : vars.GetConstantVariable(row.text, row.type));
    m_known |= uint32_t(1) << at;
}

// The Count returned for other codes lies one past the last row, so it must not reach Get.
DspFixed DspFixedNames::TemporaryOf(int type)
{
    switch (type) {
    case dtFloat:
        return DspFixed::FloatTemporary;
    case dtDouble:
        return DspFixed::DoubleTemporary;
    case dtBool:
        return DspFixed::BoolTemporary;
    case dtInt:
        return DspFixed::IntTemporary;
    default:
        return DspFixed::Count;
    }
}

DspFixed DspFixedNames::OnesOf(int type)
{
    switch (type) {
    case dtFloat:
        return DspFixed::FloatOnes;
    case dtDouble:
        return DspFixed::DoubleOnes;
    case dtInt:
        return DspFixed::IntOnes;
    default:
        return DspFixed::Count;
    }
}
