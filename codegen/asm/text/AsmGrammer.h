#pragma once
// The grammar of the assembler dialect, written once over an action set (a class derived
// from CAsmBase). The rules are built when the grammar object is constructed and are
// read-only afterwards; a parse may run again from inside one of its own actions (an
// encoder that expands its instruction into assembler text parses that text with the
// same grammar object and state).
//
// Alternatives are tried in order and the first that matches wins; an action runs as
// soon as its part has matched, also inside an alternative that fails later, and nothing
// is undone: every operand form therefore begins with OnInstructionStart and every
// bracketed address with OnAddressStart, so that what an encoder reads holds only what
// the form that matched recorded.
#include "codegen/asm/text/AsmDeclarationParser.h"
#include "codegen/asm/text/AsmDirectiveParsers.h"
#include "codegen/asm/text/AsmFormOperands.h"
#include "codegen/asm/text/AsmInactiveStatementMemo.h"
#include "codegen/asm/text/AsmInstructionTable.h"
#include "codegen/asm/text/AsmMemoryOperand.h"
#include "codegen/asm/text/AsmMnemonicIndex.h"
#include "codegen/asm/text/AsmOperandForm.h"
#include "codegen/asm/text/AsmTextScan.h"
#include "codegen/asm/text/CAsmBase.h"

#include <boost/spirit/include/classic_core.hpp>
#include <boost/spirit/include/classic_distinct.hpp>
#include <boost/spirit/include/classic_if.hpp>
#include <boost/spirit/include/classic_symbols.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace asm_parse {

namespace sp = boost::spirit::classic;

inline bool IsWordChar(char c)
{
    return IsAsmWordChar(c);
}

// The end of the word (letters, digits, "_") that begins at p.
inline const char* WordEnd(const char* p, const char* last)
{
    return AsmWordEnd(p, last);
}

// Skips between tokens with one plain call: every primitive parser skips before it
// matches, so this runs at nearly every character a parse looks at.
template <bool kReturnEndsLine> struct SkipPolicy : sp::skipper_iteration_policy<> {
    SkipPolicy() = default;
    template <class PolicyT>
    explicit SkipPolicy(PolicyT const& other) : sp::skipper_iteration_policy<>(other)
    {
    }

    template <class ScannerT> void skip(ScannerT const& scan) const
    {
        scan.first = SkipBlanks<kReturnEndsLine>(scan.first, scan.last);
    }
};

using Policies = sp::scanner_policies<SkipPolicy<false>>;
using Scanner = sp::scanner<const char*, Policies>;
using Rule = sp::rule<Scanner>;

// Parsers below return matches without an attribute.
template <class ScannerT> using NilMatch = typename sp::match_result<ScannerT, sp::nil_t>::type;

// An action slot: calls the action set's member with the matched text, unless actions
// are suppressed.
template <class A> struct TextAction {
    void (A::*fn)(const char*, const char*);
    A* actions;
    void operator()(const char* first, const char* last) const
    {
        if (!actions->IsQuiet())
            (actions->*fn)(first, last);
    }
};

template <class A> struct CharAction {
    void (A::*fn)(char);
    A* actions;
    void operator()(char c) const
    {
        if (!actions->IsQuiet())
            (actions->*fn)(c);
    }
};

template <class A> struct Condition {
    bool (A::*fn)() const;
    const A* actions;
    bool operator()() const { return (actions->*fn)(); }
};

// One of a set of keywords: the whole word at the position (letters, digits, "_") is
// one of them. Equal to an ordered choice of the keywords, since no two keywords can
// both match the same word.
struct KeywordSet : sp::parser<KeywordSet> {
    using self_t = KeywordSet;
    template <class ScannerT> struct result {
        using type = NilMatch<ScannerT>;
    };

    // The words are kept by their lengths: a keyword set is tried at almost every token,
    // and a word is compared only with the keywords as long as it.
    explicit KeywordSet(std::initializer_list<const char*> list)
    {
        for (const char* w : list)
            Add(w);
    }
    template <size_t N> explicit KeywordSet(const std::array<std::string_view, N>& list)
    {
        for (const std::string_view w : list)
            Add(w);
    }

    template <class ScannerT> NilMatch<ScannerT> parse(ScannerT const& scan) const
    {
        if (scan.at_end()) // lets the skipper run
            return scan.no_match();
        const char* start = scan.first;
        const uint32_t lengths = lengthsByFirst[static_cast<unsigned char>(*start)];
        if (lengths == 0)
            return scan.no_match();
        const char* p = WordEnd(start, scan.last);
        if (!(lengths & LengthBit(size_t(p - start))) || !Holds(std::string_view(start, size_t(p - start))))
            return scan.no_match();
        scan.first = p;
        return scan.create_match(size_t(p - start), sp::nil_t(), start, p);
    }

    // `word` is one of the keywords.
    bool Holds(std::string_view word) const
    {
        if (word.empty() || !(lengthsByFirst[static_cast<unsigned char>(word[0])] & LengthBit(word.size())))
            return false;
        for (const std::string_view w : byLength[std::min(word.size(), kLongest)]) {
            if (SameShortWord(w, word))
                return true;
        }
        return false;
    }

    void Add(std::string_view w)
    {
        byLength[std::min(w.size(), kLongest)].push_back(w);
        if (!w.empty())
            lengthsByFirst[static_cast<unsigned char>(w[0])] |= LengthBit(w.size());
    }

    static uint32_t LengthBit(size_t length) { return uint32_t(1) << std::min(length, size_t(31)); }

    // Words of this length and longer share the last list.
    static constexpr size_t kLongest = 15;
    std::array<std::vector<std::string_view>, kLongest + 1> byLength;
    // For each first character, a bit for each length of the words that begin with it
    // (31 and longer share one): most words are turned away before they are compared.
    std::array<uint32_t, 256> lengthsByFirst{};
};

// Matches nothing, and only where the character after the skipped text is one of a set:
// put before a choice whose every branch begins with one of them, it turns away at once
// a position where each branch would be tried and fail.
struct NextCharIn : sp::parser<NextCharIn> {
    using self_t = NextCharIn;
    template <class ScannerT> struct result {
        using type = NilMatch<ScannerT>;
    };

    explicit NextCharIn(std::string_view chars)
    {
        for (const char c : chars)
            set[static_cast<unsigned char>(c)] = true;
    }

    template <class ScannerT> NilMatch<ScannerT> parse(ScannerT const& scan) const
    {
        const char* save = scan.first;
        if (!scan.at_end() && set[static_cast<unsigned char>(*scan.first)])
            return scan.empty_match();
        scan.first = save;
        return scan.no_match();
    }

    std::array<bool, 256> set{};
};

// The first of a list of rules that matches.
struct FirstOf : sp::parser<FirstOf> {
    using self_t = FirstOf;
    template <class ScannerT> struct result {
        using type = NilMatch<ScannerT>;
    };

    explicit FirstOf(std::vector<const Rule*> rules) : rules(std::move(rules)) {}

    NilMatch<Scanner> parse(Scanner const& scan) const
    {
        const char* save = scan.first;
        for (const Rule* rule : rules) {
            if (auto hit = rule->parse(scan))
                return hit;
            scan.first = save;
        }
        return scan.no_match();
    }

    std::vector<const Rule*> rules;
};

// Actions suppressed while it lives.
template <class A> class QuietScope {
public:
    explicit QuietScope(A& actions) : m_a(actions) { m_a.EnterQuiet(); }
    ~QuietScope() { m_a.LeaveQuiet(); }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

private:
    A& m_a;
};

// An instruction: its mnemonic (a keyword of the instruction table), then the first of
// its operand forms, in the table's order, that matches up to its ";". The matching row
// goes to OnInstruction once the whole form has matched. A form whose operands cannot
// begin as the text does is passed over unparsed: it would fail, and the actions of a
// failed form leave nothing behind (the next form starts with OnInstructionStart).
template <class A, class FormT> struct Instruction : sp::parser<Instruction<A, FormT>> {
    using self_t = Instruction;
    template <class ScannerT> struct result {
        using type = NilMatch<ScannerT>;
    };

    // `forms` holds the parser of each AsmForm.
    Instruction(const FormT* forms, A& actions) : forms(forms), actions(&actions) {}

    NilMatch<Scanner> parse(Scanner const& scan) const
    {
        scan.at_end(); // lets the skipper run
        const char* end = WordEnd(scan.first, scan.last);
        const std::span<const AsmInstruction> rows = FindAsmMnemonicIn(scan.first, end, scan.last);
        return actions->IsQuiet() ? ParseWord<true>(scan, end, rows) : ParseWord<false>(scan, end, rows);
    }

    // The same, where the blanks are skipped, the first word ends at `end`, and `rows`
    // are the rows of that word. With kQuiet no action is called; without it, actions
    // must not be suppressed.
    template <bool kQuiet>
    NilMatch<Scanner> ParseWord(Scanner const& scan, const char* end, std::span<const AsmInstruction> rows) const
    {
        const char* start = scan.first;
        if (rows.empty())
            return scan.no_match();
        scan.first = end;
        if constexpr (!kQuiet)
            actions->OnMnemonic(start, end);
        const bool code64 = actions->Is64BitCode();
        // One form is parsed anyway.
        std::optional<AsmOperandStarts> operands =
            rows.size() > 1 ? std::optional<AsmOperandStarts>(std::in_place, end, scan.last, code64)
                            : std::nullopt;
        AsmOperandStarts* const starts = operands ? &*operands : nullptr;
        // The rows of the other code are passed over, asked after the pre-check, which
        // passes over more rows.
        const AsmCode otherCode = code64 ? AsmCode::Code32 : AsmCode::Code64;
        for (const AsmInstruction& row : rows) {
            if (starts && !starts->MayMatch(row.form))
                continue;
            if (row.code == otherCode)
                continue;
            const char* formStart = scan.first;
            if (forms[size_t(row.form)].template Parse<kQuiet>(scan, starts)) {
                if constexpr (!kQuiet)
                    actions->OnInstruction(row, formStart, scan.first);
                return scan.create_match(size_t(scan.first - start), sp::nil_t(), start,
                                         scan.first);
            }
            scan.first = formStart;
        }
        scan.first = start;
        return scan.no_match();
    }

    const FormT* forms;
    A* actions;
};

// A statement: an instruction, a stage directive or a label definition, the first that
// matches.
template <class A, class FormT> struct Statement : sp::parser<Statement<A, FormT>> {
    using self_t = Statement;
    template <class ScannerT> struct result {
        using type = NilMatch<ScannerT>;
    };

    Statement(Instruction<A, FormT> instruction, const Rule& stage, const Rule& label)
        : instruction(instruction), stage(&stage), label(&label)
    {
    }

    NilMatch<Scanner> parse(Scanner const& scan) const
    {
        scan.at_end(); // lets the skipper run
        const char* end = nullptr;
        const std::span<const AsmInstruction> rows = FindAsmMnemonicAt(scan.first, scan.last, end);
        return instruction.actions->IsQuiet() ? ParseWord<true>(scan, end, rows) : ParseWord<false>(scan, end, rows);
    }

    // The same, where the blanks are skipped, the first word ends at `wordEnd`, and
    // `rows` are the instruction rows of that word; kQuiet as for Instruction.
    template <bool kQuiet>
    NilMatch<Scanner> ParseWord(Scanner const& scan, const char* wordEnd, std::span<const AsmInstruction> rows) const
    {
        const char* save = scan.first;
        if (auto hit = instruction.template ParseWord<kQuiet>(scan, wordEnd, rows))
            return hit;
        scan.first = save;
        if (auto hit = stage->parse(scan))
            return hit;
        scan.first = save;
        return label->parse(scan);
    }

    Instruction<A, FormT> instruction;
    const Rule* stage;
    const Rule* label;
};

// The items after the compatibility directives, as many as match in turn: a directive
// or declaration where one of their keywords begins the item, else a statement; a
// statement for the other target must be well formed, but none of its actions run and
// OnInactiveStatement receives it whole.
template <class A, class FormT> struct Statements : sp::parser<Statements<A, FormT>> {
    using self_t = Statements;
    template <class ScannerT> struct result {
        using type = NilMatch<ScannerT>;
    };

    // No mnemonic may be one of the `leading` keywords: a mnemonic is looked up first, and
    // a word that is one is not tried as a keyword.
    Statements(KeywordSet leading, const Rule& head, Statement<A, FormT> statement, A& actions)
        : leading(std::move(leading)), head(&head), statement(statement), actions(&actions)
    {
        for (const auto& words : this->leading.byLength) {
            for (const std::string_view w : words) {
                if (!FindAsmMnemonic(w).empty())
                    throw std::logic_error("a leading keyword is a mnemonic");
            }
        }
    }

    NilMatch<Scanner> parse(Scanner const& scan) const
    {
        const char* start = scan.first;
        for (;;) {
            // Skipped once here: every part an item may begin with would skip the same
            // blanks again, and an item that fails leaves the parse after them anyway.
            scan.first = SkipBetweenItems(scan.first, scan.last);
            const char* save = scan.first;
            const char* wordEnd = nullptr;
            const std::span<const AsmInstruction> rows = FindAsmMnemonicAt(save, scan.last, wordEnd);
            if (rows.empty() && leading.Holds(std::string_view(save, size_t(wordEnd - save))) && head->parse(scan))
                continue;
            scan.first = save;
            if (Filtered(scan, wordEnd, rows))
                continue;
            scan.first = save;
            return scan.create_match(size_t(scan.first - start), sp::nil_t(), start, scan.first);
        }
    }

    // The skip policy's skip. Items mostly stand on lines of their own, after a line
    // feed and perhaps a tab, and many lines are "//" comments: white space and those
    // comments are passed over here in line, and only what else begins with "/" goes to
    // the skipper.
    [[gnu::always_inline]] static const char* SkipBetweenItems(const char* p, const char* last)
    {
        for (;;) {
            p = SkipWhiteSpace(p, last);
            if (last - p < 2 || p[0] != '/')
                return p;
            if (p[1] != '/')
                return SkipBlanksFrom<false>(p, last);
            p = LineFeedFrom(p + 2, last);
        }
    }

    // The first line feed from p on, or `last`.
    [[gnu::always_inline]] static const char* LineFeedFrom(const char* p, const char* last)
    {
#if defined(__SSE2__)
        while (last - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const unsigned feeds = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
            if (feeds != 0)
                return p + __builtin_ctz(feeds);
            p += 16;
        }
#endif
        while (p != last && *p != '\n')
            ++p;
        return p;
    }

    // Past spaces, tabs, line feeds, vertical tabs, form feeds and carriage returns.
    // Between items stand a few of them, mostly a line feed or two and a tab: where the
    // text goes on far enough, sixteen characters are classed at once.
    [[gnu::always_inline]] static const char* SkipWhiteSpace(const char* p, const char* last)
    {
#if defined(__SSE2__)
        while (last - p >= 16) {
            // Tab to carriage return are 9 to 13: moved to -128 to -124 (see AsmWordEnd).
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i space = _mm_cmpeq_epi8(v, _mm_set1_epi8(' '));
            const __m128i control = _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(char(0x80 - '\t'))),
                                                   _mm_set1_epi8(char(0x80 + ('\r' - '\t') + 1)));
            const unsigned blank = unsigned(_mm_movemask_epi8(_mm_or_si128(space, control)));
            const unsigned other = ~blank & 0xFFFFu;
            if (other != 0)
                return p + __builtin_ctz(other);
            p += 16;
        }
#endif
        while (p != last && (*p == ' ' || static_cast<unsigned char>(*p - '\t') <= '\r' - '\t'))
            ++p;
        return p;
    }

    // From past the blanks, with the first word ending at `wordEnd` and its instruction
    // rows `rows`.
    [[gnu::always_inline]] bool Filtered(Scanner const& scan, const char* wordEnd, std::span<const AsmInstruction> rows) const
    {
        // Inside a quiet part of the text the actions stay suppressed in any section.
        const bool quiet = actions->IsQuiet();
        if (actions->IsTargetSection())
            return quiet ? bool(statement.template ParseWord<true>(scan, wordEnd, rows))
                         : bool(statement.template ParseWord<false>(scan, wordEnd, rows));
        const char* first = scan.first;
        const uint64_t stamp = actions->StatementStamp();
        const char* keptEnd = stamp != 0 ? AsmInactiveStatementMemo::KeptEnd(first, scan.last) : nullptr;
        bool hit = false;
        if (keptEnd && inactive.Holds(first, keptEnd, stamp)) {
            scan.first = keptEnd;
            hit = true;
        } else {
            {
                // The statement's own rules (stage, label, operands read by their rules)
                // ask the action set whether they are quiet.
                const QuietScope<A> quietScope(*actions);
                hit = bool(statement.template ParseWord<true>(scan, wordEnd, rows));
            }
            if (hit && scan.first == keptEnd)
                inactive.Keep(first, keptEnd, stamp);
        }
        if (hit && !actions->IsQuiet())
            actions->OnInactiveStatement(first, scan.first);
        return hit;
    }

    KeywordSet leading;
    const Rule* head;
    Statement<A, FormT> statement;
    A* actions;
    // The other target's statements read whole so far (the one part of the grammar
    // that a parse changes; a grammar serves one action set, and so one parse at once).
    mutable AsmInactiveStatementMemo inactive;
};

} // namespace asm_parse

template <class A>
class AsmGrammer {
public:
    using Rule = asm_parse::Rule;

    explicit AsmGrammer(A& actions);
    AsmGrammer(const AsmGrammer&) = delete;
    AsmGrammer& operator=(const AsmGrammer&) = delete;

    // Parses [first, last) with the start rule, then skips once more; `stop` receives
    // where the parse stopped: the start of the first top-level item that did not match
    // as a whole. True when nothing is left.
    bool Parse(const char* first, const char* last, const char*& stop) const;

    // The rule the declaration parser leaves unusual statements to, for comparing the two.
    const Rule& DeclarationRule() const { return declaration; }

private:
    using TextFn = void (A::*)(const char*, const char*);
    using CharFn = void (A::*)(char);
    using CondFn = bool (A::*)() const;

    asm_parse::TextAction<A> act(TextFn fn) { return {fn, &m_a}; }
    asm_parse::CharAction<A> chact(CharFn fn) { return {fn, &m_a}; }
    asm_parse::Condition<A> cond(CondFn fn) const { return {fn, &m_a}; }

    void BuildNames();
    void BuildLiterals();
    void BuildProgram();
    void BuildOperands();
    void BuildAddresses();
    void BuildForms();
    // The rule of an operand in its place (0 first, 1 second, 2 third).
    const Rule& OperandRule(AsmOperand operand, size_t slot) const;
    void BuildDeclarations();
    // "[" address_start first [a] [b] [c] "]"
    void Order(Rule& order, const Rule& first, const Rule& a, const Rule& b, const Rule* c);

    A& m_a;
    boost::spirit::classic::distinct_parser<> kw;

    // names
    Rule identifier, known_variable, variable_entry, constant, register_or_constant,
        reserved_name, plain_name, free_name;
    // registers
    Rule reg32, reg64, reg_any, xmm_reg, st_reg, st0, cl, base_names, index_names;
    // literals
    Rule hex8, hex16, dec32, dec64, true_false, int_literal, int64_literal, real_number,
        float_literal, double_literal, count_literal, byte_literal, predicate_literal,
        scale_literal;
    // program
    Rule program, compatibility_directive, target_directive, directive_or_declaration,
        stage_directive, label_definition, label_by_rule;
    // operands
    Rule r32_first, r32_second, r64_first, r64_second, rx_first, rx_second,
        xmm_first, xmm_second, cl_first, cl_second, r32m_first, r32m_second, r64m_first,
        r64m_second, rxm_first, rxm_second, xmmm_first, xmmm_second, immediate, immediate64,
        imm8, pred, label_reference, memory_operand, memory_by_rule, element_index, address;
    // addresses
    Rule address_start, base_register, index_register, scaled_index, idx, displacement,
        signed_displacement, table_term, plus_base, plus_idx, plus_scaled, plus_table,
        no_term, x64_address, x86_address;
    std::array<Rule, 6> x64_orders;
    std::array<Rule, 24> x86_orders;
    // operand forms, indexed by AsmForm
    std::vector<asm_parse::OperandForm<A, Rule>> forms;
    // declarations
    Rule declaration, new_name, new_array_name, array_size, const_item, float_init,
        double_init, int_init, float_rand, double_rand, int_rand, float_item, double_item,
        int_item, bool_item;
};

template <class A>
AsmGrammer<A>::AsmGrammer(A& actions) : m_a(actions), kw("a-zA-Z0-9_")
{
    BuildNames();
    BuildLiterals();
    BuildOperands();
    BuildAddresses();
    BuildForms();
    BuildDeclarations();
    BuildProgram();
}

template <class A> void AsmGrammer<A>::BuildNames()
{
    namespace sp = asm_parse::sp;
    using asm_parse::KeywordSet;
    const sp::chset<> lead("a-zA-Z_"), tail("a-zA-Z0-9_");

    reg32 = KeywordSet(kAsmDwordRegisters);
    reg64 = KeywordSet(kAsmQwordRegisters);
    reg_any = reg32 | reg64;
    // Neither "rsp" nor (but as a base) "esp" can address memory here.
    base_names = KeywordSet{"eax", "ebx", "ecx", "edx", "ebp", "edi", "esi", "rax",
                            "rbx", "rcx", "rdx", "rbp", "rdi", "rsi", "esp"};
    index_names = KeywordSet{"eax", "ebx", "ecx", "edx", "ebp", "edi", "esi",
                             "rax", "rbx", "rcx", "rdx", "rbp", "rdi", "rsi"};
    xmm_reg = sp::lexeme_d[sp::str_p("xmm") >> sp::range_p('0', '7')];
    cl = kw("cl");

    identifier = sp::lexeme_d[lead >> *tail];
    variable_entry = m_a.Variables();
    known_variable = sp::lexeme_d[m_a.Variables() >> ~sp::eps_p(tail)];
    constant = m_a.Constants();
    // Each name set is tried for its longest match: a shorter name of one set (the
    // register "xmm1", a constant "ab") must not hide the whole name in another.
    register_or_constant = sp::longest_d[reg32 | reg64 | xmm_reg | constant];
    // In compatibility mode the wave-table names may name variables.
    reserved_name = sp::longest_d[register_or_constant | (kw("st") >> sp::eps_p('('))] -
                    sp::if_p(cond(&A::IsCompatibilityMode))[KeywordSet{
                        "sine", "dsine", "cosine", "dcosine", "sawtooth", "dsawtooth",
                        "triangle", "dtriangle"}];
    plain_name = identifier - reserved_name;
    free_name = identifier - sp::longest_d[register_or_constant | variable_entry];
}

template <class A> void AsmGrammer<A>::BuildLiterals()
{
    namespace sp = asm_parse::sp;
    hex8 = sp::lexeme_d[sp::str_p("0x") >> sp::uint_parser<uint32_t, 16, 1, 8>()];
    hex16 = sp::lexeme_d[sp::str_p("0x") >> sp::uint_parser<uint64_t, 16, 1, 16>()];
    dec32 = sp::int_parser<int32_t>();
    dec64 = sp::int_parser<int64_t>();
    true_false = kw("true") | kw("false");
    int_literal = hex8 | dec32 | true_false;
    int64_literal = hex16 | dec64 | true_false;
    real_number = sp::real_p;
    float_literal = hex8 | real_number | true_false;
    double_literal = hex16 | real_number | true_false;
    count_literal =
        sp::lexeme_d[sp::str_p("0x") >>
                     sp::limit_d(1u, 0x7FFFFFFFu)[sp::uint_parser<uint32_t, 16, 1, 8>()]] |
        sp::limit_d(1, 0x7FFFFFFF)[sp::int_parser<int32_t>()];
    byte_literal = sp::lexeme_d[sp::str_p("0x") >> sp::uint_parser<unsigned, 16, 1, 2>()] |
                   sp::limit_d(0u, 255u)[sp::uint_parser<unsigned, 10, 1, -1>()];
    predicate_literal = sp::lexeme_d[!sp::str_p("0x") >> sp::range_p('0', '7')];
    scale_literal = sp::lexeme_d[!sp::str_p("0x") >> sp::chset<>("1248")];
}

template <class A> void AsmGrammer<A>::BuildOperands()
{
    namespace sp = asm_parse::sp;

    r32_first = reg32[act(&A::OnFirstRegister)];
    r32_second = reg32[act(&A::OnSecondRegister)];
    r64_first = reg64[act(&A::OnFirstRegister)];
    r64_second = reg64[act(&A::OnSecondRegister)];
    rx_first = reg_any[act(&A::OnFirstRegister)];
    rx_second = reg_any[act(&A::OnSecondRegister)];
    xmm_first = xmm_reg[act(&A::OnFirstRegister)];
    xmm_second = xmm_reg[act(&A::OnSecondRegister)];
    cl_first = cl[act(&A::OnFirstRegister)];
    cl_second = cl[act(&A::OnSecondRegister)];
    r32m_first = r32_first | memory_operand;
    r32m_second = r32_second | memory_operand;
    r64m_first = r64_first | memory_operand;
    r64m_second = r64_second | memory_operand;
    rxm_first = rx_first | memory_operand;
    rxm_second = rx_second | memory_operand;
    xmmm_first = xmm_first | memory_operand;
    xmmm_second = xmm_second | memory_operand;

    st_reg = (kw("st") >> '(' >> sp::range_p('0', '7')[chact(&A::OnStackIndex)] >>
              ')')[act(&A::OnFpuRegister)];
    st0 = (kw("st") >> '(' >> '0' >> ')')[act(&A::OnFpuRegister)];

    // In 32-bit code an immediate may also be a constant's address, with a number added
    // before it or after it (a sign belongs to its number: no blank between them).
    const auto number = int_literal[act(&A::OnImmediate)];
    const auto name = constant[act(&A::OnImmediateConstant)];
    const auto signedAfter = sp::eps_p(sp::ch_p('+') | '-') >> number;
    immediate = sp::if_p(cond(&A::Is64BitCode))[number].else_p[(number >> !('+' >> name)) |
                                                                (name >> !signedAfter)];
    immediate64 = (number >> !('+' >> name)) | int64_literal[act(&A::OnImmediate)] |
                  (name >> !signedAfter);
    imm8 = byte_literal[act(&A::OnImmediate)];
    pred = predicate_literal[act(&A::OnImmediate)];
    label_reference = free_name[act(&A::OnLabelReference)];

    // Read by a parser of its own (AsmMemoryOperand.h), which leaves to this rule the
    // words that a name's rule might take another way.
    memory_by_rule = ((known_variable[act(&A::OnKnownVariable)] |
                       plain_name[act(&A::OnUnknownName)])[act(&A::OnOperandSymbol)] >>
                      !element_index) |
                     address;
    memory_operand = asm_parse::MemoryOperand<A, Rule>(m_a, memory_by_rule, element_index, address);
}

template <class A>
void AsmGrammer<A>::Order(Rule& order, const Rule& first, const Rule& a, const Rule& b,
                          const Rule* c)
{
    namespace sp = asm_parse::sp;
    order = sp::ch_p('[') >> address_start >> first >> !a >> !b >> !(c ? *c : no_term) >> ']';
}

template <class A> void AsmGrammer<A>::BuildAddresses()
{
    namespace sp = asm_parse::sp;
    address_start = sp::eps_p[act(&A::OnAddressStart)];
    no_term = sp::nothing_p;
    // A register followed by "*" is a scaled index, never a base.
    base_register = (base_names >> ~sp::eps_p('*'))[act(&A::OnBaseRegister)];
    index_register = index_names[act(&A::OnIndexRegister)];
    const auto scale = scale_literal[act(&A::OnScale)];
    scaled_index = (index_register >> '*' >> scale) | (scale >> '*' >> index_register);
    idx = scaled_index | index_register;
    displacement = ((hex8 | dec32) >> !kw("byte")[act(&A::OnByteDisplacement)] >>
                    ~sp::eps_p('*'))[act(&A::OnDisplacement)];
    signed_displacement = sp::eps_p(sp::ch_p('+') | '-') >> displacement;
    table_term = constant[act(&A::OnTableName)];
    plus_base = '+' >> base_register;
    plus_idx = '+' >> idx;
    plus_scaled = '+' >> scaled_index;
    plus_table = '+' >> table_term;

    const Rule& B = base_register;
    const Rule& S = scaled_index;
    const Rule& D = displacement;
    const Rule& T = table_term;
    const Rule& pB = plus_base;
    const Rule& pI = plus_idx;
    const Rule& pS = plus_scaled;
    const Rule& pT = plus_table;
    const Rule& sD = signed_displacement;

    // Each order is tried with its brackets, so the terms may stand in any of the orders.
    Order(x64_orders[0], B, pI, sD, nullptr);
    Order(x64_orders[1], B, sD, pI, nullptr);
    Order(x64_orders[2], S, pB, sD, nullptr);
    Order(x64_orders[3], S, sD, pB, nullptr);
    Order(x64_orders[4], D, pB, pI, nullptr);
    Order(x64_orders[5], D, pS, pB, nullptr);

    // 32-bit code adds a table name as a fourth term.
    const struct {
        const Rule& first;
        const Rule& a;
        const Rule& b;
        const Rule& c;
    } orders32[24] = {
        {B, pI, sD, pT}, {B, sD, pI, pT}, {B, pI, pT, sD}, {B, sD, pT, pI}, {B, pT, pI, sD},
        {B, pT, sD, pI}, {S, pB, sD, pT}, {S, sD, pB, pT}, {S, pB, pT, sD}, {S, sD, pT, pB},
        {S, pT, pB, sD}, {S, pT, sD, pB}, {D, pB, pI, pT}, {D, pS, pB, pT}, {D, pB, pT, pI},
        {D, pS, pT, pB}, {D, pT, pB, pI}, {D, pT, pS, pB}, {T, pB, pI, sD}, {T, pS, pB, sD},
        {T, pB, sD, pI}, {T, pS, sD, pB}, {T, sD, pB, pI}, {T, sD, pS, pB},
    };
    for (size_t i = 0; i < x86_orders.size(); ++i)
        Order(x86_orders[i], orders32[i].first, orders32[i].a, orders32[i].b, &orders32[i].c);

    std::vector<const Rule*> list64, list32;
    for (const Rule& r : x64_orders)
        list64.push_back(&r);
    for (const Rule& r : x86_orders)
        list32.push_back(&r);
    x64_address = asm_parse::FirstOf(list64);
    x86_address = asm_parse::FirstOf(list32);
    address = sp::if_p(cond(&A::Is64BitCode))[x64_address].else_p[x86_address];

    // The index of a variable's element, in elements unless "byte" follows the number.
    element_index = '[' >>
                    ((address_start >> idx >> !signed_displacement) |
                     (address_start >> displacement >> !('+' >> idx))) >>
                    ']';
}

template <class A>
const asm_parse::Rule& AsmGrammer<A>::OperandRule(AsmOperand operand, size_t slot) const
{
    using O = AsmOperand;
    const bool first = slot == 0;
    switch (operand) {
    case O::R32: return first ? r32_first : r32_second;
    case O::R64: return first ? r64_first : r64_second;
    case O::RX: return first ? rx_first : rx_second;
    case O::Xmm: return first ? xmm_first : xmm_second;
    case O::Cl: return first ? cl_first : cl_second;
    case O::R32M: return first ? r32m_first : r32m_second;
    case O::R64M: return first ? r64m_first : r64m_second;
    case O::RXM: return first ? rxm_first : rxm_second;
    case O::XmmM: return first ? xmmm_first : xmmm_second;
    case O::M: return memory_operand;
    case O::St0: return st0;
    case O::StI: return st_reg;
    case O::Imm: return immediate;
    case O::Imm64: return immediate64;
    case O::Imm8: return imm8;
    case O::Pred: return pred;
    case O::Label: return label_reference;
    }
    return no_term;
}

template <class A> void AsmGrammer<A>::BuildForms()
{
    // A form is OnInstructionStart, its operands' rules with "," between them, and ";".
    for (size_t i = 0; i < size_t(AsmForm::Count); ++i) {
        const AsmFormOperands& f = GetAsmFormOperands(AsmForm(i));
        std::array<const Rule*, 3> operands{&no_term, &no_term, &no_term};
        for (size_t slot = 0; slot < f.count; ++slot)
            operands[slot] = &OperandRule(f.operands[slot], slot);
        forms.emplace_back(f, operands, m_a);
    }
}

template <class A> void AsmGrammer<A>::BuildDeclarations()
{
    namespace sp = asm_parse::sp;
    using asm_parse::KeywordSet;

    // A name is entered into its table as soon as it has matched with its lookahead.
    new_name = ((plain_name - variable_entry) >> ~sp::eps_p('['))[act(&A::AddVariableName)]
                                                                 [act(&A::OnDeclaredName)];
    new_array_name = ((plain_name - variable_entry) >> sp::eps_p('['))[act(&A::AddVariableName)]
                                                                      [act(&A::OnDeclaredName)];
    array_size = '[' >> count_literal[act(&A::OnArraySize)] >> ']';
    const_item = free_name[act(&A::AddConstantName)][act(&A::OnConstantName)];

    const auto lanes = [this](const Rule& literal) {
        return literal[act(&A::OnInitialValue)] |
               ('{' >> literal[act(&A::OnInitialLane0)] >> ',' >> literal[act(&A::OnInitialLane1)] >>
                ',' >> literal[act(&A::OnInitialLane2)] >> ',' >>
                literal[act(&A::OnInitialLane3)] >> '}');
    };
    const auto random = [this](const Rule& literal) {
        return (kw("rand")[act(&A::OnRandKeyword)] >> '(' >>
                !(literal[act(&A::OnRandomMin)] >> !(',' >> literal[act(&A::OnRandomMax)])) >>
                ')')[act(&A::OnRandomInit)];
    };
    float_init = lanes(float_literal);
    double_init = lanes(double_literal);
    int_init = lanes(int_literal);
    float_rand = random(float_literal);
    double_rand = random(double_literal);
    int_rand = random(int_literal);

    // A name followed by "[" is never a scalar, and a scalar takes no "rand".
    const auto item = [this](const Rule& init, const Rule* rand, TextFn scalar, TextFn array) {
        const Rule& arrayInit = rand ? *rand : no_term;
        return (new_name >> !('=' >> init))[act(scalar)] |
               (new_array_name >> array_size >> !('=' >> (init | arrayInit)))[act(array)];
    };
    float_item = item(float_init, &float_rand, &A::DeclareFloat, &A::DeclareFloatArray);
    double_item = item(double_init, &double_rand, &A::DeclareDouble, &A::DeclareDoubleArray);
    int_item = item(int_init, &int_rand, &A::DeclareInt, &A::DeclareIntArray);
    bool_item = item(int_init, nullptr, &A::DeclareBool, &A::DeclareBoolArray);

    const auto connectorKind = act(&A::OnConnectorKind);
    const auto typeKeyword = act(&A::OnTypeKeyword);
    const KeywordSet inputs{"streamin",       "polyin",       "monoin",
                            "streamdoublein", "polydoublein", "monodoublein",
                            "polyboolin",     "streamboolin", "polyintin"};
    const KeywordSet arrayInputs{"memin", "floatarrayin", "intarrayin"};
    const KeywordSet outputs{"streamout",       "polyout",       "monoout",
                             "streamdoubleout", "polydoubleout", "monodoubleout",
                             "polyboolout",     "streamboolout", "polyintout"};
    declaration =
        (inputs[connectorKind] >> (new_name[act(&A::DeclareInput)] % ',') >> ';') |
        (arrayInputs[connectorKind] >>
         ((new_array_name >> array_size)[act(&A::DeclareArrayInput)] % ',') >> ';') |
        (kw("memrefin")[connectorKind] >> (new_name[act(&A::DeclareMemRef)] % ',') >> ';') |
        (kw("memarrayrefin")[connectorKind] >> (new_name[act(&A::DeclareMemArrayRef)] % ',') >>
         ';') |
        (outputs[connectorKind] >> (new_name[act(&A::DeclareOutput)] % ',') >> ';') |
        (kw("float")[typeKeyword] >> (float_item % ',') >> ';') |
        (kw("double")[typeKeyword] >> (double_item % ',') >> ';') |
        (kw("int")[typeKeyword] >> (int_item % ',') >> ';') |
        (kw("bool")[typeKeyword] >> (bool_item % ',') >> ';') |
        (kw("__const")[typeKeyword] >> (const_item % ',') >> ';');
}

template <class A> void AsmGrammer<A>::BuildProgram()
{
    namespace sp = asm_parse::sp;
    using asm_parse::KeywordSet;

    compatibility_directive =
        (sp::ch_p('#') >> kw("COMPATIBILITY_3_0_8"))[act(&A::OnCompatibilityDirective)];
    // Target and stage directives and label definitions are read by parsers of their
    // own (AsmDirectiveParsers.h), each as the rule written beside it would read them.
    //   target:  (kw("x86_32") >> ';')[OnTarget32] | (kw("x86_64") >> ';')[OnTarget64] |
    //            (KeywordSet{"x86", "x86_32_64", "x86_64_32"} >> ';')[OnTargetBoth]
    //   stage:   (str_p("stage") >> range_p('0', '3')[OnStageNumber] >> ';')[OnStage]
    const asm_parse::TargetDirective<A> target(m_a);
    target_directive = target;
    stage_directive = asm_parse::StageDirective<A>(m_a);
    // A label's name is looked up as the operands' names are; the rule takes the words
    // that may be reserved.
    label_by_rule = (free_name[act(&A::OnLabelName)] >> ':')[act(&A::OnLabelDefinition)];
    label_definition = asm_parse::LabelDefinition<A, Rule>(m_a, label_by_rule);
    // Declarations are read by a parser of their own (AsmDeclarationParser.h), which
    // leaves any unusual statement to the rule.
    directive_or_declaration = target | asm_parse::DeclarationParser<A, Rule>(m_a, declaration);
    // Directives and declarations begin with one of their keywords; any other word
    // goes straight to the statements.
    const KeywordSet leading{"x86_32",         "x86_64",        "x86",
                             "x86_32_64",      "x86_64_32",     "streamin",
                             "polyin",         "monoin",        "streamdoublein",
                             "polydoublein",   "monodoublein",  "polyboolin",
                             "streamboolin",   "polyintin",     "memin",
                             "floatarrayin",   "intarrayin",    "memrefin",
                             "memarrayrefin",  "streamout",     "polyout",
                             "monoout",        "streamdoubleout", "polydoubleout",
                             "monodoubleout",  "polyboolout",   "streamboolout",
                             "polyintout",     "float",         "double",
                             "int",            "bool",          "__const"};
    using Form = asm_parse::OperandForm<A, Rule>;
    const asm_parse::Statement<A, Form> statement(asm_parse::Instruction<A, Form>(forms.data(), m_a),
                                                  stage_directive, label_definition);
    program = *compatibility_directive >> sp::eps_p[act(&A::OnProgramStart)] >>
              asm_parse::Statements<A, Form>(leading, directive_or_declaration, statement, m_a);
}

template <class A>
bool AsmGrammer<A>::Parse(const char* first, const char* last, const char*& stop) const
{
    const char* position = first;
    asm_parse::Scanner scan(position, last, asm_parse::Policies());
    program.parse(scan);
    scan.at_end(); // the final skip
    stop = position;
    return position == last;
}
