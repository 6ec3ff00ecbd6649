#include "codegen/dsp/CDspVariableTable.h"

#include "codegen/asm/AsmTextScan.h"
#include "codegen/dsp/DspConstantText.h"
#include "platform/win/Crt.h"

#include <algorithm>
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

size_t NameHash(std::string_view name)
{
    uint32_t hash = 2166136261u;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

} // namespace

void CDspVariableTable::Clear()
{
    m_records.clear();
    m_valueConstants.clear();
    if (m_nameSlots.size() > 1024)
        m_nameSlots.clear(); // the slots of a long text would be emptied for every text after it
    else
        std::fill(m_nameSlots.begin(), m_nameSlots.end(), -1);
    m_namesIndexed = 0;
}

void CDspVariableTable::Append(const DspVariable& record)
{
    m_records.push_back(record);
    IndexName(int(m_records.size()) - 1);
}

int CDspVariableTable::FirstOfName(std::string_view name) const
{
    if (m_nameSlots.empty())
        return -1;
    const size_t mask = m_nameSlots.size() - 1;
    for (size_t slot = NameHash(name) & mask;; slot = (slot + 1) & mask) {
        const int record = m_nameSlots[slot];
        if (record < 0 || SameShortWord(m_records[size_t(record)].name, name))
            return record;
    }
}

void CDspVariableTable::IndexName(int record)
{
    if (2 * (m_namesIndexed + 1) > int(m_nameSlots.size())) {
        IndexAllNames();
        return;
    }
    const std::string& name = m_records[size_t(record)].name;
    const size_t mask = m_nameSlots.size() - 1;
    for (size_t slot = NameHash(name) & mask;; slot = (slot + 1) & mask) {
        const int held = m_nameSlots[slot];
        if (held < 0) {
            m_nameSlots[slot] = record;
            ++m_namesIndexed;
            return;
        }
        if (SameShortWord(m_records[size_t(held)].name, name))
            return; // a later record of a name already held
    }
}

// With room for twice the records there are, in record order, so that each name's slot
// holds its first record.
void CDspVariableTable::IndexAllNames()
{
    size_t size = std::max<size_t>(m_nameSlots.size(), 64);
    while (size < 2 * (m_records.size() + 1))
        size *= 2;
    m_nameSlots.assign(size, -1);
    m_namesIndexed = 0;
    for (size_t record = 0; record < m_records.size(); ++record)
        IndexName(int(record));
}

int CDspVariableTable::GetVariableType(const std::string& name) const
{
    const int record = FirstOfName(name);
    return record < 0 ? dtFloat : m_records[size_t(record)].type;
}

int CDspVariableTable::GetVariableSize(const std::string& name) const
{
    const int record = FirstOfName(name);
    return record < 0 ? 0 : m_records[size_t(record)].size;
}

bool CDspVariableTable::HasName(const std::string& name) const
{
    return FirstOfName(name) >= 0;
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
    IndexName(int(m_records.size()) - 1);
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
