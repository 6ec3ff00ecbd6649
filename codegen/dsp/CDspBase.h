#pragma once
// The base of every action set of the DSP code grammar. It holds what the grammar itself
// reads and writes: the compatibility mode, the two name tables and where the current
// top-level item began; it answers the grammar's conditions and supplies every action
// slot as one that does nothing, so that an action set defines only the slots it needs.
// The translator and the code editor's colouring bind the same rules in the same order;
// only the actions differ.
//
// Text actions receive the matched text [first, last) with the leading skipped text
// excluded and any text skipped between the tokens of a longer match included.
#include "codegen/asm/image/AsmPredefinedNames.h"
#include "codegen/asm/text/AsmTextScan.h"
#include "codegen/dsp/DspRecordIndex.h"
#include "codegen/dsp/DspWordScan.h"

#include <boost/spirit/include/classic_symbols.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

template <class Derived>
class CDspBase {
public:
    using Iter = const char*;
    using NameTable = boost::spirit::classic::symbols<int>;

    enum CompatibilityMode : int { cmNone = 0, cmCompatible = 1 };

    // How deep operands and blocks may nest: the parse recurses once per level, and a
    // text nested deeper is refused rather than allowed to exhaust the thread's stack.
    static constexpr int kMaxNesting = 256;

    // --- Parse state --------------------------------------------------------------------
    void ResetParseState()
    {
        m_compatibilityMode = cmNone;
        m_scalarNames = NameTable();
        m_scalarIndex.Clear();
        m_scalarEntries.clear();
        m_arrayNames = NameTable();
        m_predefinedEntered = false;
        m_itemStart = nullptr;
        m_nesting = 0;
        m_blanksFrom = nullptr; // found in another text
        m_found = FoundScalar();
    }
    // The scalar names the text declared. The predefined names are scalar names too once
    // entered; they have a table of their own (PredefinedNames), made once and kept from
    // one text to the next, since entering them into a fresh table for every text cost
    // more than translating a short text.
    NameTable& ScalarNames() { return m_scalarNames; }
    NameTable& ArrayNames() { return m_arrayNames; }
    // What the table of declared names holds for the declared scalar named [first, last)
    // exactly, or null where none is: one lookup of the whole name, where the table finds
    // the longest name that begins the text a character at a time. `head` is NameHead of
    // the name. Nearly every name is eight characters or shorter; the rest of a longer
    // one is compared out of line.
    const int* DeclaredScalarData(Iter first, Iter last, uint64_t head) const
    {
        const size_t length = size_t(last - first);
        const int record = m_scalarIndex.Find(HeadHash(head, length), [&](int i) {
            const ScalarEntry& entry = m_scalarEntries[size_t(i)];
            return entry.head == head && entry.name.size() == length &&
                   (length <= 8 || SameAfterHead(entry.name, first));
        });
        return record < 0 ? nullptr : m_scalarEntries[size_t(record)].data;
    }
    // The first eight characters of the name [first, first + length) as one word (fewer
    // padded with nulls), read at once where the text goes on for eight characters.
    static uint64_t NameHead(Iter first, size_t length, Iter textEnd)
    {
        uint64_t head = 0;
        if (textEnd - first >= 8) {
            std::memcpy(&head, first, 8);
            if (length < 8)
                head &= kHeadMasks[length];
        } else {
            std::memcpy(&head, first, length < 8 ? length : 8);
        }
        return head;
    }
    // The table of the predefined names once they are entered, else null.
    const NameTable* PredefinedNames() const
    {
        return m_predefinedEntered ? &m_predefinedNames : nullptr;
    }
    // Whether a predefined name begins with that character.
    bool MayBePredefined(char c) const { return m_predefinedFirsts[static_cast<unsigned char>(c)]; }
    int GetCompatibilityMode() const { return m_compatibilityMode; }
    // The first character of the directive, declaration or statement parsed last.
    Iter GetItemStart() const { return m_itemStart; }

    // Where the next token begins, as the scanner's skipping finds it. Where blanks stand
    // before a token, each alternative that tries a token there skips them again (an
    // assignment operator is tried as ten tokens, an operator at each of the levels), so
    // where the last blanks skipped end is kept until ResetParseState, which every text
    // begins with.
    // Most positions stand at a token already, and next most often one space stands
    // before the token; those tests are put in line.
    [[gnu::always_inline]] Iter SkipBlanksAt(Iter p, Iter last) const
    {
        if (p != last) {
            const char c = *p;
            if (IsDspTokenLead(c))
                return p;
            if (c == ' ' && last - p >= 2 && IsDspTokenLead(p[1]))
                return p + 1;
        }
        return SkipBlanksBefore(p, last);
    }

    // What the scalar name table holds for the name at [first, last), when the last lookup
    // of a scalar name found that name there in the table of declared names; else 0. An
    // action set may keep a value of its own for a name in the table, 0 meaning none.
    int ScalarDataAt(Iter first, Iter last) const
    {
        return m_found.first == first && m_found.last == last ? m_found.data : 0;
    }
    void NoteScalarFound(Iter first, Iter last, int data) const { m_found = {first, last, data}; }

    // --- Conditions ---------------------------------------------------------------------
    bool IsCompatibilityMode() const { return m_compatibilityMode == cmCompatible; }
    // The wave-table names cannot be declared.
    bool WaveNamesReserved() const { return m_compatibilityMode != cmCompatible; }

    // --- Actions the grammar's own state needs -----------------------------------------
    void OnItemStart(Iter first, Iter) { m_itemStart = first; }
    void OnCompatibilityDirective(Iter, Iter) { m_compatibilityMode = cmCompatible; }
    // Unless in compatibility mode, the predefined names become scalar names.
    void AddPredefinedNames(Iter, Iter)
    {
        if (IsCompatibilityMode())
            return;
        // The spelling of the names is chosen at start-up, but may change between texts.
        if (!m_predefinedBuilt || m_predefinedSpelling != GetAsmNameSpelling()) {
            m_predefinedNames = NameTable();
            m_predefinedFirsts = {};
            for (int i = 0; i < kPredefinedNameCount; ++i) {
                const char* name = GetPredefinedName(i);
                m_predefinedNames.add(name, 0);
                m_predefinedFirsts[static_cast<unsigned char>(name[0])] = true;
            }
            m_predefinedSpelling = GetAsmNameSpelling();
            m_predefinedBuilt = true;
        }
        m_predefinedEntered = true;
    }
    void AddScalarName(Iter first, Iter last)
    {
        m_scalarNames.add(first, last, 0);
        const std::string_view name(first, size_t(last - first));
        const uint64_t head = NameHead(first, name.size(), last);
        const uint32_t hash = HeadHash(head, name.size());
        const auto same = [&](int i) { return m_scalarEntries[size_t(i)].name == name; };
        if (name.empty() || m_scalarIndex.Find(hash, same) >= 0)
            return;
        // The table's entry for the whole name, the longest name that begins it; the
        // table's entries stay in place while it lives.
        const char* p = first;
        const boost::spirit::classic::scanner<const char*> plain(p, last);
        m_scalarEntries.push_back({head, name, m_scalarNames.find(plain)});
        m_scalarIndex.Add(hash, int(m_scalarEntries.size() - 1), same);
    }
    void AddArrayName(Iter first, Iter last) { m_arrayNames.add(first, last, 0); }
    // One level deeper; false when that is too deep. Every call is paired with LeaveNesting.
    bool EnterNesting() { return ++m_nesting <= kMaxNesting; }
    void LeaveNesting() { --m_nesting; }
    // A function call is about to be tried; if it fails, what it pushed is dropped.
    int AttemptMark() const { return 0; }
    void AbandonAttempt(int) {}

    // --- Token slots (colouring) ------------------------------------------------------------
    void OnOperatorToken(Iter, Iter) {}    // operators and punctuation
    void OnConnectorKeyword(Iter, Iter) {} // "streamin", "memin", "polyout" ...
    void OnTypeKeyword(Iter, Iter) {}      // "float", "double", "int", "bool"
    void OnDeclaredName(Iter, Iter) {}
    void OnNameUse(Iter, Iter) {}
    void OnFunctionName(Iter, Iter) {}
    void OnRandKeyword(Iter, Iter) {}
    void OnBlockKeyword(Iter, Iter) {}     // "stage", "hop", "loop"
    void OnInitialValue(Iter, Iter) {}     // the whole value of an initialiser
    void OnNumber(Iter, Iter) {}           // sizes, literals, lane digits, block numbers

    // --- Translation slots ---------------------------------------------------------------
    void SetDeclarationKeyword(Iter, Iter) {}
    void BeginDeclarationItem(Iter, Iter) {}
    void SetDeclarationSize(Iter, Iter) {}
    void SetDeclarationInitialiser(Iter, Iter) {}
    void EndDeclarationItem() {}
    void SetStageNumber(Iter, Iter) {}
    void BeginStage(Iter, Iter) {} // at the "{" of a stage block
    void EndStage() {}
    void BeginHop(Iter, Iter) {}
    void EndHop() {}
    void SetLoopCount(Iter, Iter) {}
    void ClearLoopCount() {}
    void BeginLoop(Iter, Iter) {}
    void EndLoop() {}
    void CaptureAssignmentTarget(Iter, Iter) {}
    void AddTargetLane(Iter, Iter) {}
    void SetTargetSingleLane(Iter, Iter) {}
    void SetAssignOperator(Iter, Iter) {}
    void AssignStatement() {}
    void AssignArrayElement() {}
    void TranslateConditional() {}
    void BinaryOperator(int) {}
    void Comparison(int) {}
    void UnaryOperator(int) {}
    void CallFunction(int) {}
    void PushFloatLiteral(Iter, Iter) {}
    void PushDoubleLiteral(Iter, Iter) {}
    void CaptureOperandName(Iter, Iter) {}
    void AddReadMaskLane(Iter, Iter) {}
    void SetReadLane(Iter, Iter) {}
    void ReadScalarOperand() {}
    void PushArrayOperand(Iter, Iter) {}
    void EndArrayIndex() {} // the index of an array read is complete
    void ReadArrayElement() {}

protected:
    CDspBase() { ResetParseState(); }
    ~CDspBase() = default;

private:
    // The bytes of a head that a name of fewer than eight characters fills, by length: a
    // load costs less than making the mask from the length at every word.
    static constexpr std::array<uint64_t, 8> kHeadMasks = [] {
        std::array<uint64_t, 8> masks{};
        for (size_t length = 0; length < masks.size(); ++length)
            masks[length] = (uint64_t(1) << (8 * length)) - 1;
        return masks;
    }();

    [[gnu::noinline]] Iter SkipBlanksBefore(Iter p, Iter last) const
    {
        if (p != m_blanksFrom) {
            m_blanksFrom = p;
            m_blanksTo = SkipBlanksFrom<true>(p, last);
        }
        return m_blanksTo;
    }

    int m_compatibilityMode = cmNone;
    NameTable m_scalarNames;
    // Whether the text at `first` goes on as the name does after its first eight
    // characters.
    [[gnu::noinline]] static bool SameAfterHead(std::string_view name, Iter first)
    {
        return std::memcmp(name.data() + 8, first + 8, name.size() - 8) == 0;
    }
    static uint32_t HeadHash(uint64_t head, size_t length)
    {
        return uint32_t(((head ^ length) * 0x9E3779B97F4A7C15ull) >> 32);
    }

    struct ScalarEntry {
        uint64_t head;         // NameHead of the name
        std::string_view name; // in the text being parsed
        const int* data;       // the table's
    };
    DspRecordIndex m_scalarIndex; // of m_scalarEntries, by name
    std::vector<ScalarEntry> m_scalarEntries;
    NameTable m_arrayNames;
    NameTable m_predefinedNames;
    std::array<bool, 256> m_predefinedFirsts{};
    AsmNameSpelling m_predefinedSpelling = AsmNameSpelling::Vst3;
    bool m_predefinedBuilt = false;
    bool m_predefinedEntered = false;
    Iter m_itemStart = nullptr;
    int m_nesting = 0;
    struct FoundScalar {
        Iter first = nullptr;
        Iter last = nullptr;
        int data = 0;
    };
    mutable FoundScalar m_found; // the last scalar name lookup's, for this parse only
    mutable Iter m_blanksFrom = nullptr; // SkipBlanksAt's last blanks, for this parse only
    mutable Iter m_blanksTo = nullptr;
};
