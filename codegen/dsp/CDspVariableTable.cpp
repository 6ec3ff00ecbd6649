/*
 * Stores every variable of the translated code, both declared ones and those the generators make,
 * in the order in which they will be declared. The indexes hold record numbers, not addresses, and
 * lead to a record by name, by origin, type and key, or, for numeric constants, by the bits of the
 * value. A request for a made variable searches by key first and appends under an unused name only
 * when nothing fits, so constants and temporaries are shared. Records are never removed singly;
 * Clear empties the records and all indexes together, since a number left in an index would point
 * at nothing.
 */
#include "codegen/dsp/CDspVariableTable.h"

#include "codegen/asm/text/AsmTextScan.h"
#include "codegen/dsp/DspConstantText.h"
#include "platform/win/Crt.h"

#include <bit>
#include <cctype>
#include <utility>

namespace {

char TypeLetter(int type)
{
    // Types whose keywords begin alike would get the same letter; UniqueName then keeps the
    // variables apart.
    return TypeKeyword(type)[0];
}

char Upper(char c)
{
    // The cast matters because toupper is undefined for negative values other than EOF, and char
    // may be signed.
    return char(std::toupper(static_cast<unsigned char>(c)));
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

uint32_t MadeKeyHash(DspVariable::Origin origin, int type, std::string_view key)
{
    // Origin and type go into the seed, so the same key text spreads out for different kinds of
    // variables. The hash only narrows the search; the comparisons passed to the index decide.
    return DspRecordIndex::Hash(key, 2166136261u ^ (uint32_t(origin) << 8) ^ uint32_t(type));
}

uint32_t ValueHash(uint64_t bits, int type)
{
    // Doubles such as 1.0 and 2.0 differ only in their highest bits, and a multiplication carries
    // differences upward, so the upper half of the product is used.
    const uint64_t mixed = (bits ^ uint64_t(type)) * 0x9E3779B97F4A7C15ull;
    return uint32_t(mixed >> 32);
}

} // namespace

void CDspVariableTable::Clear()
{
    m_records.clear();
    m_valueConstants.clear();
    m_byName.Clear();
    m_madeByKey.Clear();
    m_valuesByBits.Clear();
}

void CDspVariableTable::Append(DspVariable record)
{
    m_records.push_back(std::move(record));
    IndexLastRecord();
}

void CDspVariableTable::IndexLastRecord()
{
    // Has to follow each push_back at once: it takes the last record to be the new one, and a
    // record that is not indexed cannot be found by name or key.
    const int number = int(m_records.size()) - 1;
    const DspVariable& record = m_records.back();
    m_byName.Add(DspRecordIndex::Hash(record.name), number, [&](int held) {
        return SameShortWord(m_records[size_t(held)].name, record.name);
    });
    if (record.origin == DspVariable::Origin::Declared)
        return; // looked up by name only
    m_madeByKey.Add(MadeKeyHash(record.origin, record.type, record.key), number, [&](int held) {
        const DspVariable& other = m_records[size_t(held)];
        return other.origin == record.origin && other.type == record.type &&
               SameShortWord(other.key, record.key);
    });
}

int CDspVariableTable::FirstOfName(std::string_view name) const
{
    return m_byName.Find(DspRecordIndex::Hash(name), [&](int held) {
        return SameShortWord(m_records[size_t(held)].name, name);
    });
}

int CDspVariableTable::GetVariableType(std::string_view name) const
{
    const int record = FirstOfName(name);
    // An unknown name is treated as float and, in GetVariableSize, as having size 0, the same as a
    // scalar. Only HasName tells whether a record exists.
    return record < 0 ? dtFloat : m_records[size_t(record)].type;
}

int CDspVariableTable::GetVariableSize(std::string_view name) const
{
    const int record = FirstOfName(name);
    return record < 0 ? 0 : m_records[size_t(record)].size;
}

bool CDspVariableTable::HasName(std::string_view name) const
{
    return FirstOfName(name) >= 0;
}

std::string CDspVariableTable::UniqueName(const std::string& base) const
{
    if (!HasName(base))
        return base;
    // With "x" and "x_1" both taken, the result is "x_2". Declared names count as well, so a made
    // variable cannot collide with one from the text.
    for (int n = 1;; ++n) {
        std::string candidate = base + crt::Format("_%d", n);
        if (!HasName(candidate))
            return candidate;
    }
}

std::string CDspVariableTable::MangleValueText(std::string_view valueText)
{
    size_t first = 0;
    size_t last = valueText.size();
    while (last > first && IsBlank(valueText[last - 1]))
        --last;
    while (first < last && IsBlank(valueText[first]))
        ++first;
    std::string mangled;
    for (size_t i = first; i < last; ++i) {
        // " -1.5 " becomes "M1P5" and "1e-3" becomes "1EM3". A plus sign is dropped, so "+2" and
        // "2" give the same name; their keys still differ, and UniqueName adds a suffix to the
        // second.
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
                                               std::string_view key) const
{
    const int found = m_madeByKey.Find(MadeKeyHash(origin, type, key), [&](int held) {
        const DspVariable& record = m_records[size_t(held)];
        return record.origin == origin && record.type == type && SameShortWord(record.key, key);
    });
    // The null result tells the caller to make the record, as AppendMade itself does not look for
    // an existing key.
    return found < 0 ? nullptr : &m_records[size_t(found)];
}

const std::string& CDspVariableTable::AppendMade(DspVariable::Origin origin, int type,
                                          const std::string& baseName, const std::string& key,
                                          const std::string& initialiser)
{
    DspVariable record;
    record.name = UniqueName(baseName);
    record.keyword = TypeKeyword(type);
    record.type = type;
    // Temporaries are written by the code, so only constants and lane masks get the flag.
    record.constant = origin == DspVariable::Origin::Constant ||
                      origin == DspVariable::Origin::LaneMask;
    record.initialiser = initialiser;
    record.origin = origin;
    record.key = key;
    m_records.push_back(record);
    IndexLastRecord();
    return m_records.back().name;
}

const std::string& CDspVariableTable::GetConstantVariable(std::string_view valueText, int type)
{
    // The key is "=" and the value text, put together only for a new record: nearly
    // every use finds the constant made before.
    const auto origin = DspVariable::Origin::Constant;
    // Hashing "=" and going on from there with the value text has to give the hash that
    // IndexLastRecord stored for the whole key, such as "=1.5". This holds only while Hash uses
    // its seed as the running state.
    const uint32_t hash = DspRecordIndex::Hash(valueText, MadeKeyHash(origin, type, "="));
    const int found = m_madeByKey.Find(hash, [&](int held) {
        const DspVariable& record = m_records[size_t(held)];
        const std::string_view key = record.key;
        return record.origin == origin && record.type == type && !key.empty() &&
               key[0] == '=' && SameShortWord(key.substr(1), valueText);
    });
    if (found >= 0)
        return m_records[size_t(found)].name;
    std::string initialiser = "=";
    initialiser += valueText;
    std::string name = "_";
    name += Upper(TypeLetter(type));
    name += '_';
    name += MangleValueText(valueText);
    // The initialiser serves as the key too: equal value text of one type leads to one record.
    return AppendMade(DspVariable::Origin::Constant, type, name, initialiser, initialiser);
}

const std::string& CDspVariableTable::GetConstantOfValue(double value, int type)
{
    // Comparing bits keeps 0.0 and -0.0 apart and lets a NaN match itself, which == would not do.
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const uint32_t hash = ValueHash(bits, type);
    const auto same = [&](int held) {
        const ValueConstant& known = m_valueConstants[size_t(held)];
        return known.bits == bits && known.type == type;
    };
    const int found = m_valuesByBits.Find(hash, same);
    if (found >= 0)
        return m_valueConstants[size_t(found)].name;
    // Reached only for a value not seen before with this type, so the number is turned into text
    // once. Values whose text comes out equal still share one record, because this lookup goes by
    // the text.
    std::string name = GetConstantVariable(DspConstantText(value, type), type);
    m_valueConstants.push_back({bits, type, std::move(name)});
    m_valuesByBits.Add(hash, int(m_valueConstants.size()) - 1, same);
    return m_valueConstants.back().name;
}

std::string CDspVariableTable::MakeLaneMaskConstant(const bool lanes[4])
{
    std::string name = "_m_";
    std::string initialiser = "={";
    for (int i = 0; i < 4; ++i) {
        // Lanes 0 and 3 alone give the name "_m_1001" and the initialiser
        // "={0xffffffff,0,0,0xffffffff}".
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

const std::string& CDspVariableTable::GetNamedTemporary(std::string_view base, int type)
{
    // Every request with the same base and type gets the same variable, so two values needed at
    // the same time must use different bases.
    if (const DspVariable* found = FindMade(DspVariable::Origin::Temporary, type, base))
        return found->name;
    std::string name = "_";
    name += TypeLetter(type);
    name += '_';
    name += base;
    return AppendMade(DspVariable::Origin::Temporary, type, name, std::string(base),
                      std::string());
}

std::string CDspVariableTable::GetStackTemporary(int type, std::span<const DspOperand> stack)
{
    // Numbers count up separately for each type. If 1 is still on the stack and 2 exists but is
    // not, 2 is used again; a new record is made only when every earlier one is held.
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
        // Only the given stack shows that a temporary is in use, so the caller has to place its
        // operand there before asking for the next one, as the spill in AllocateOne does.
        for (const DspOperand& op : stack)
            held = held || (op.kind == SI_VAR && op.name == found->name);
        if (!held)
            return found->name;
    }
}
