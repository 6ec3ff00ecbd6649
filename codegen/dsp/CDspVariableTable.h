#pragma once
// Every variable the translated text declares, in the order of the declarations block:
// the declared items in source order, interleaved with the constants, lane masks and
// temporaries that code generation creates when it first needs them.
//
// The names code generation makes share the name space of the declared names; a made
// name that is already taken (by a declared variable, or by a record of another kind)
// gets a suffix "_1", "_2" ... so that the assembler never sees a name declared twice.
#include "codegen/dsp/DspOperand.h"
#include "codegen/dsp/DspRecordIndex.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct DspVariable {
    // Who made the record; the lookups of made names match only their own kind.
    enum class Origin { Declared, Constant, LaneMask, Temporary, StackTemporary };

    std::string name;
    std::string keyword;
    int type = dtFloat;
    bool constant = false;
    std::string initialiser; // empty, or beginning with "="
    int size = 0;            // element count of an array, 0 for a scalar
    Origin origin = Origin::Declared;
    std::string key;         // temporaries: the base name; spill temporaries: the number
};

class CDspVariableTable {
public:
    void Clear();
    void Append(DspVariable record);
    const std::vector<DspVariable>& Records() const { return m_records; }

    // Type code and size of the first record of that name; float and 0 for none.
    int GetVariableType(std::string_view name) const;
    int GetVariableSize(std::string_view name) const;
    bool HasName(std::string_view name) const;

    // The constant variable of that type and value text, declared on first use. The name
    // is the record's own, valid until the next record is made.
    const std::string& GetConstantVariable(std::string_view valueText, int type);
    // The constant variable of the value's text as a constant of that type; the name is
    // valid until the next value's constant is made.
    const std::string& GetConstantOfValue(double value, int type);
    // The float constant whose lanes are all ones where `lanes` is set, else 0.
    std::string MakeLaneMaskConstant(const bool lanes[4]);
    // "_" + type letter + "_" + base, declared on first use. The name is the record's own,
    // valid until the next record is made.
    const std::string& GetNamedTemporary(std::string_view base, int type);
    // A spill temporary of that type that no variable operand of `stack` names.
    std::string GetStackTemporary(int type, std::span<const DspOperand> stack);

    // `base`, or base + "_1", "_2" ... : the first that no record is named.
    std::string UniqueName(const std::string& base) const;

    // "0.5" -> "0P5", "-1" -> "M1", "1e+005" -> "1E005".
    static std::string MangleValueText(std::string_view valueText);

private:
    const DspVariable* FindMade(DspVariable::Origin origin, int type, std::string_view key) const;
    const std::string& AppendMade(DspVariable::Origin origin, int type, const std::string& baseName,
                           const std::string& key, const std::string& initialiser);

    // A value's constant, once found: making a value's text costs far more than this
    // look-up, and a record once made keeps its name.
    struct ValueConstant {
        uint64_t bits;
        int type;
        std::string name;
    };

    // The record of that name that came first, or -1.
    int FirstOfName(std::string_view name) const;
    // The new last record enters the indexes.
    void IndexLastRecord();

    std::vector<DspVariable> m_records;
    std::vector<ValueConstant> m_valueConstants;
    // Names are looked up for nearly every operand and assignment, made names and value
    // constants for nearly every operation: none of them reads every record.
    DspRecordIndex m_byName;
    DspRecordIndex m_madeByKey;
    DspRecordIndex m_valuesByBits;
};
