#pragma once
// The base of every action set of the assembler grammar. It holds what the grammar itself
// reads and writes: the compatibility mode, the target mask of the current section, the
// target of the image being assembled, and the two name tables; it answers the grammar's
// conditions, and it supplies every action slot as one that does nothing, so that an
// action set defines only the slots it needs. The assembler (CAsmCompiler) and the code
// editor's colouring bind the same rules in the same order; only the actions differ.
//
// Actions receive the matched text [first, last) (leading skipped text excluded, text
// skipped between the tokens of a longer match included), or the one matched character.
// Inside a statement of a section for another target every action is suppressed (the
// statement is still parsed); OnInactiveStatement then receives the whole statement.
#include "codegen/asm/text/AsmInstructionTable.h"
#include "codegen/asm/image/AsmNameIndex.h"
#include "codegen/asm/image/AsmPredefinedNames.h"
#include "codegen/asm/text/AsmSymbolSet.h"

#include <boost/spirit/include/classic_symbols.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

template <class Derived>
class CAsmBase {
public:
    using Iter = const char*;
    using NameTable = boost::spirit::classic::symbols<int, char, AsmSymbolSet<int>>;

    enum CompatibilityMode : int { cmNone = 0, cmCompatible = 1 };

    // --- Parse state --------------------------------------------------------------------
    // Section target mask 3 (both), compatibility mode 0, both tables emptied, the eight
    // wave-table names in the constant table.
    void ResetParseState()
    {
        m_compatibilityMode = cmNone;
        SetSectionMask(3);
        m_lastVariableQuery = VariableQuery();
        // Every parse starts with a reset and the driver resets again after it: tables
        // that hold no more than a reset puts there are kept.
        if (m_resetTablesOnly)
            return;
        m_variables = EmptyNameTable();
        m_constants = EmptyNameTable();
        ++m_nameGeneration;
        m_nameIndex.Clear();
        m_variableCount = 0;
        m_constantIndex.Clear();
        for (const char* name : {"sine", "dsine", "cosine", "dcosine", "sawtooth", "dsawtooth",
                                 "triangle", "dtriangle"})
            AddConstant(name);
        m_resetTablesOnly = true;
    }
    // 1 = 32-bit x86, 2 = x86-64.
    void SetImageTarget(int target)
    {
        m_imageTarget = target;
        SetSectionMask(m_sectionMask);
    }
    int GetImageTarget() const { return m_imageTarget; }
    int GetSectionMask() const { return m_sectionMask; }
    // The tables the grammar's name rules read; names enter them only through the actions
    // below, which keep the indexes that the operand parsers look words up in.
    const NameTable& Variables() const { return m_variables; }
    const NameTable& Constants() const { return m_constants; }
    enum NameKind : unsigned char { kVariableName = 1, kConstantName = 2 };
    // A name's NameKind bits and, for a variable, its number (see VariableNumber).
    struct NameEntry {
        unsigned char kinds = 0;
        int variable = -1;
    };
    // Which tables hold [first, last) as a whole name: kVariableName, kConstantName, both
    // or none (0). A word the operand parsers read is looked up once for both; the answer
    // for a variable is kept for the action that follows it (see VariableNumber).
    unsigned NameKinds(Iter first, Iter last) const
    {
        return Remember(first, last, m_nameIndex.Find(NameView(first, last)));
    }
    // The same for a word of a text that ends at `textLast`.
    [[gnu::always_inline]] unsigned NameKindsIn(Iter first, Iter last, Iter textLast) const
    {
        return Remember(first, last, m_nameIndex.FindInText(NameView(first, last), size_t(textLast - first)));
    }
    // The same, where nothing is kept for the action after it.
    unsigned HeldNameKindsIn(Iter first, Iter last, Iter textLast) const
    {
        const NameEntry* entry = m_nameIndex.FindInText(NameView(first, last), size_t(textLast - first));
        return entry ? entry->kinds : 0u;
    }
    bool IsVariableName(Iter first, Iter last) const { return (NameKinds(first, last) & kVariableName) != 0; }
    [[gnu::always_inline]] bool IsConstantName(Iter first, Iter last) const
    {
        return m_constantIndex.Contains(NameView(first, last));
    }
    // A name of the constant table is [first, last) or begins it.
    bool BeginsWithConstantName(Iter first, Iter last) const
    {
        return m_constantIndex.ContainsPrefixOf(NameView(first, last));
    }

    // --- Conditions ---------------------------------------------------------------------
    // The statements that follow are for the image's target.
    bool IsTargetSection() const { return m_targetSection; }
    // Immediates, addresses and the forms of "cmp" and "mov" follow x86-64 rules.
    bool Is64BitCode() const { return m_code64; }
    bool IsCompatibilityMode() const { return m_compatibilityMode == cmCompatible; }
    // What a quiet reading of a statement reads besides its text: the name tables' contents
    // (a count that grows with every change of them, in the process's whole life), the
    // section mask, the image's target and the compatibility mode. Equal stamps stand
    // for equal states; 0 where the state does not fit in one.
    uint64_t StatementStamp() const
    {
        const auto small = [](int value) { return value >= 0 && value < 256; };
        if (!small(m_sectionMask) || !small(m_imageTarget) || !small(m_compatibilityMode))
            return 0;
        return m_nameGeneration << 24 | uint64_t(m_sectionMask) << 16 | uint64_t(m_imageTarget) << 8 |
               uint64_t(m_compatibilityMode);
    }
    // While positive, actions are suppressed.
    bool IsQuiet() const { return m_quiet > 0; }
    void EnterQuiet() { ++m_quiet; }
    void LeaveQuiet() { --m_quiet; }

    // --- Actions the grammar's own state needs -------------------------------------------
    void OnCompatibilityDirective(Iter, Iter) { m_compatibilityMode = cmCompatible; }
    void OnTargetDirective(Iter, Iter, int mask) { SetSectionMask(mask); }
    void OnTarget32(Iter first, Iter last) { self().OnTargetDirective(first, last, 1); }
    void OnTarget64(Iter first, Iter last) { self().OnTargetDirective(first, last, 2); }
    void OnTargetBoth(Iter first, Iter last) { self().OnTargetDirective(first, last, 3); }
    // Unless in compatibility mode, the predefined names become variables of the text.
    void OnProgramStart(Iter, Iter);
    void AddVariableName(Iter first, Iter last) { AddVariable(NameView(first, last)); }
    void AddConstantName(Iter first, Iter last) { AddConstant(NameView(first, last)); }

    // --- Slots that do nothing unless an action set defines them ---------------------
    void OnInactiveStatement(Iter, Iter) {}
    void OnStageNumber(char) {}
    void OnStage(Iter, Iter) {}
    void OnLabelName(Iter, Iter) {}
    void OnLabelDefinition(Iter, Iter) {}
    void OnMnemonic(Iter, Iter) {}
    // A whole operand form has matched, with its ";": the row to encode.
    void OnInstruction(const AsmInstruction&, Iter, Iter) {}
    void OnInstructionStart(Iter, Iter) {}
    void OnFirstRegister(Iter, Iter) {}
    void OnSecondRegister(Iter, Iter) {}
    void OnFpuRegister(Iter, Iter) {}
    void OnStackIndex(char) {}
    void OnImmediate(Iter, Iter) {}
    void OnImmediateConstant(Iter, Iter) {}
    void OnLabelReference(Iter, Iter) {}
    void OnKnownVariable(Iter, Iter) {}
    void OnUnknownName(Iter, Iter) {}
    void OnOperandSymbol(Iter, Iter) {}
    void OnAddressStart(Iter, Iter) {}
    void OnBaseRegister(Iter, Iter) {}
    void OnIndexRegister(Iter, Iter) {}
    void OnScale(Iter, Iter) {}
    void OnByteDisplacement(Iter, Iter) {}
    void OnDisplacement(Iter, Iter) {}
    void OnTableName(Iter, Iter) {}
    void OnConnectorKind(Iter, Iter) {}
    void OnTypeKeyword(Iter, Iter) {}
    void OnDeclaredName(Iter, Iter) {}
    void OnConstantName(Iter, Iter) {}
    void OnArraySize(Iter, Iter) {}
    void OnInitialValue(Iter, Iter) {}
    void OnInitialLane0(Iter, Iter) {}
    void OnInitialLane1(Iter, Iter) {}
    void OnInitialLane2(Iter, Iter) {}
    void OnInitialLane3(Iter, Iter) {}
    void OnRandKeyword(Iter, Iter) {}
    void OnRandomMin(Iter, Iter) {}
    void OnRandomMax(Iter, Iter) {}
    void OnRandomInit(Iter, Iter) {}
    void DeclareFloat(Iter, Iter) {}
    void DeclareDouble(Iter, Iter) {}
    void DeclareInt(Iter, Iter) {}
    void DeclareBool(Iter, Iter) {}
    void DeclareFloatArray(Iter, Iter) {}
    void DeclareDoubleArray(Iter, Iter) {}
    void DeclareIntArray(Iter, Iter) {}
    void DeclareBoolArray(Iter, Iter) {}
    void DeclareInput(Iter, Iter) {}
    void DeclareOutput(Iter, Iter) {}
    void DeclareArrayInput(Iter, Iter) {}
    void DeclareMemRef(Iter, Iter) {}
    void DeclareMemArrayRef(Iter, Iter) {}

protected:
    CAsmBase() { ResetParseState(); }
    ~CAsmBase() = default;

    // The variable [first, last) names, numbered from 0 in the order the names entered
    // the table since the parse state was last reset; -1 when it names none. The
    // condition that chose OnKnownVariable has just looked the same text up: its answer
    // is taken, once, rather than looking the name up again.
    int VariableNumber(Iter first, Iter last)
    {
        const VariableQuery query = std::exchange(m_lastVariableQuery, VariableQuery());
        if (query.first == first && query.last == last && first != nullptr)
            return query.number;
        const NameEntry* entry = m_nameIndex.Find(NameView(first, last));
        return entry ? entry->variable : -1;
    }

private:
    Derived& self() { return static_cast<Derived&>(*this); }
    // The conditions are asked at nearly every statement and operand: they are kept
    // answered as the section mask or the image's target change.
    void SetSectionMask(int mask)
    {
        m_sectionMask = mask;
        m_targetSection = (mask & m_imageTarget) == m_imageTarget;
        m_code64 = mask == 2 || (mask & m_imageTarget) == 2;
    }
    // What the tables are emptied with: an empty table copied keeps the room of the one
    // it goes into, and none is made for each reset.
    static const NameTable& EmptyNameTable()
    {
        static const NameTable empty;
        return empty;
    }
    static std::string_view NameView(Iter first, Iter last) { return std::string_view(first, size_t(last - first)); }
    void AddVariable(std::string_view name)
    {
        m_resetTablesOnly = false;
        ++m_nameGeneration;
        m_variables.add(name.data(), name.data() + name.size(), 0);
        AddNameKind(name, kVariableName);
    }
    void AddConstant(std::string_view name)
    {
        m_resetTablesOnly = false;
        ++m_nameGeneration;
        m_constants.add(name.data(), name.data() + name.size(), 0);
        m_constantIndex.Insert(name, true);
        AddNameKind(name, kConstantName);
    }
    void AddNameKind(std::string_view name, unsigned char kind)
    {
        NameEntry& entry = m_nameIndex.FindOrInsert(name, NameEntry());
        if (kind == kVariableName && entry.variable < 0) {
            entry.variable = m_variableCount++;
            // A text looked up before the name entered is a variable now.
            m_lastVariableQuery = VariableQuery();
        }
        entry.kinds = static_cast<unsigned char>(entry.kinds | kind);
    }
    unsigned Remember(Iter first, Iter last, const NameEntry* entry) const
    {
        m_lastVariableQuery = VariableQuery{first, last, entry ? entry->variable : -1};
        return entry ? entry->kinds : 0u;
    }

    int m_compatibilityMode = cmNone;
    int m_sectionMask = 3;
    int m_imageTarget = 2;
    bool m_targetSection = true;
    bool m_code64 = true;
    int m_quiet = 0;
    // The name tables hold only the wave-table constants, as a reset leaves them.
    bool m_resetTablesOnly = false;
    // Changes of the name tables (see StatementStamp); from 1, so that no stamp is 0.
    uint64_t m_nameGeneration = 1;
    NameTable m_variables;
    NameTable m_constants;
    // Each name of either table with its entry; and the constants alone, which most
    // words are turned away from at their first character.
    AsmNameIndex<NameEntry> m_nameIndex;
    int m_variableCount = 0;
    AsmNameIndex<bool> m_constantIndex;
    // The last text IsVariableName looked up, and its answer.
    struct VariableQuery {
        Iter first = nullptr;
        Iter last = nullptr;
        int number = -1;
    };
    mutable VariableQuery m_lastVariableQuery;
};

template <class Derived> void CAsmBase<Derived>::OnProgramStart(Iter, Iter)
{
    if (IsCompatibilityMode())
        return;
    for (int i = 0; i < kPredefinedNameCount; ++i)
        AddVariable(GetPredefinedName(i));
}
