#include "codegen/dsp/CDspVariableTable.h"

#include "codegen/asm/AsmTextScan.h"
#include "codegen/dsp/DspConstantText.h"
#include "platform/win/Crt.h"

#include <bit>
#include <cctype>

namespace {

char TypeLetter(int type)
{
    return TypeKeyword(type)[0];
}

char Upper(char c)
{
    return char(std::toupper(static_cast<unsigned char>(c)));
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

int CDspVariableTable::GetVariableType(const std::string& name) const
{
    for (const DspVariable& record : m_records) {
        if (SameShortWord(record.name, name))
            return record.type;
    }
    return dtFloat;
}

int CDspVariableTable::GetVariableSize(const std::string& name) const
{
    for (const DspVariable& record : m_records) {
        if (SameShortWord(record.name, name))
            return record.size;
    }
    return 0;
}

bool CDspVariableTable::HasName(const std::string& name) const
{
    for (const DspVariable& record : m_records) {
        if (SameShortWord(record.name, name))
            return true;
    }
    return false;
}

std::string CDspVariableTable::UniqueName(const std::string& base) const
{
    if (!HasName(base))
        return base;
    for (int n = 1;; ++n) {
        std::string candidate = base + crt::Format("_%d", n);
        if (!HasName(candidate))
            return candidate;
    }
}

std::string CDspVariableTable::MangleValueText(const std::string& valueText)
{
    size_t first = 0;
    size_t last = valueText.size();
    while (last > first && IsBlank(valueText[last - 1]))
        --last;
    while (first < last && IsBlank(valueText[first]))
        ++first;
    std::string mangled;
    for (size_t i = first; i < last; ++i) {
        const char c = Upper(valueText[i]);
        if (c == '.')
            mangled += 'P';
        else if (c == '-')
            mangled += 'M';
        else if (c != '+')
            mangled += c;
    }
    return mangled;
}

const DspVariable* CDspVariableTable::FindMade(DspVariable::Origin origin, int type,
                                               const std::string& key) const
{
    for (const DspVariable& record : m_records) {
        if (record.origin == origin && record.type == type && SameShortWord(record.key, key))
            return &record;
    }
    return nullptr;
}

std::string CDspVariableTable::AppendMade(DspVariable::Origin origin, int type,
                                          const std::string& baseName, const std::string& key,
                                          const std::string& initialiser)
{
    DspVariable record;
    record.name = UniqueName(baseName);
    record.keyword = TypeKeyword(type);
    record.type = type;
    record.constant = origin == DspVariable::Origin::Constant ||
                      origin == DspVariable::Origin::LaneMask;
    record.initialiser = initialiser;
    record.origin = origin;
    record.key = key;
    m_records.push_back(record);
    return m_records.back().name;
}

std::string CDspVariableTable::GetConstantVariable(const std::string& valueText, int type)
{
    const std::string initialiser = "=" + valueText;
    if (const DspVariable* found = FindMade(DspVariable::Origin::Constant, type, initialiser))
        return found->name;
    std::string name = "_";
    name += Upper(TypeLetter(type));
    name += '_';
    name += MangleValueText(valueText);
    return AppendMade(DspVariable::Origin::Constant, type, name, initialiser, initialiser);
}

std::string CDspVariableTable::GetConstantOfValue(double value, int type)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    for (const ValueConstant& known : m_valueConstants) {
        if (known.bits == bits && known.type == type)
            return known.name;
    }
    std::string name = GetConstantVariable(DspConstantText(value, type), type);
    m_valueConstants.push_back({bits, type, name});
    return name;
}

std::string CDspVariableTable::MakeLaneMaskConstant(const bool lanes[4])
{
    std::string name = "_m_";
    std::string initialiser = "={";
    for (int i = 0; i < 4; ++i) {
        name += lanes[i] ? '1' : '0';
        if (i > 0)
            initialiser += ',';
        initialiser += lanes[i] ? "0xffffffff" : "0";
    }
    initialiser += '}';
    // One record per mask: a second record of the same name would not assemble.
    if (const DspVariable* found = FindMade(DspVariable::Origin::LaneMask, dtFloat, initialiser))
        return found->name;
    return AppendMade(DspVariable::Origin::LaneMask, dtFloat, name, initialiser, initialiser);
}

std::string CDspVariableTable::GetNamedTemporary(const std::string& base, int type)
{
    if (const DspVariable* found = FindMade(DspVariable::Origin::Temporary, type, base))
        return found->name;
    std::string name = "_";
    name += TypeLetter(type);
    name += '_';
    name += base;
    return AppendMade(DspVariable::Origin::Temporary, type, name, base, std::string());
}

std::string CDspVariableTable::GetStackTemporary(int type, std::span<const DspOperand> stack)
{
    for (int n = 1;; ++n) {
        const std::string key = crt::Format("%d", n);
        const DspVariable* found = FindMade(DspVariable::Origin::StackTemporary, type, key);
        if (!found) {
            std::string name = "__";
            name += TypeLetter(type);
            name += "_st" + key;
            return AppendMade(DspVariable::Origin::StackTemporary, type, name, key,
                              std::string());
        }
        bool held = false;
        for (const DspOperand& op : stack)
            held = held || (op.kind == SI_VAR && op.name == found->name);
        if (!held)
            return found->name;
    }
}
