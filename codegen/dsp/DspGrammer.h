#pragma once
// The grammar of the DSP code language, written once over an action set (a class
// derived from CDspBase). The rules are built when the grammar object is constructed
// and are read-only afterwards; the name tables they consult belong to the action set.
//
// Alternatives are tried in order and the first that matches wins; an action runs as
// soon as its part has matched, also inside an alternative that fails later, and an
// enclosing part's action runs after the actions inside it. Every operator and piece of
// punctuation is a token of its own with the OnOperatorToken slot.
#include "codegen/asm/text/AsmGrammer.h"
#include "codegen/asm/text/AsmTextScan.h"
#include "codegen/dsp/CDspBase.h"
#include "codegen/dsp/DspFold.h"
#include "codegen/dsp/DspWordScan.h"

#include <boost/spirit/include/classic_core.hpp>
#include <boost/spirit/include/classic_distinct.hpp>
#include <boost/spirit/include/classic_if.hpp>
#include <boost/spirit/include/classic_symbols.hpp>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace dsp_parse {

namespace sp = boost::spirit::classic;

// Between tokens stand white space and comments; a "//" comment ends at a carriage return,
// a line feed or the pair.
using Policies = sp::scanner_policies<asm_parse::SkipPolicy<true>>;
using Scanner = sp::scanner<const char*, Policies>;
using Rule = sp::rule<Scanner>;
using NilMatch = sp::match_result<Scanner, sp::nil_t>::type;

// The base of the parsers below: each matches without an attribute.
template <class Derived> struct NilParser : sp::parser<Derived> {
    using self_t = Derived;
    template <class ScannerT> struct result {
        using type = NilMatch;
    };
};

template <class A> struct TextAction {
    void (A::*fn)(const char*, const char*);
    A* actions;
    void operator()(const char* first, const char* last) const { (actions->*fn)(first, last); }
};

template <class A> struct PlainAction {
    void (A::*fn)();
    A* actions;
    void operator()(const char*, const char*) const { (actions->*fn)(); }
};

template <class A> struct CodeAction {
    void (A::*fn)(int);
    A* actions;
    int code;
    void operator()(const char*, const char*) const { (actions->*fn)(code); }
};

template <class A> struct Condition {
    bool (A::*fn)() const;
    const A* actions;
    bool operator()() const { return (actions->*fn)(); }
};

// One nesting level deeper for as long as it lives (every EnterNesting is paired with a
// LeaveNesting); not entered past the deepest level.
template <class A> class NestingLevel {
public:
    explicit NestingLevel(A& actions) : m_actions(actions), m_entered(actions.EnterNesting()) {}
    ~NestingLevel() { m_actions.LeaveNesting(); }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
    bool Entered() const { return m_entered; }

private:
    A& m_actions;
    bool m_entered;
};

// A rule one nesting level deeper, refused past the deepest level.
template <class A> struct Nested : NilParser<Nested<A>> {

    Nested(const Rule& rule, A& actions) : rule(&rule), actions(&actions) {}

    NilMatch parse(Scanner const& scan) const
    {
        const NestingLevel<A> level(*actions);
        if (!level.Entered())
            return scan.no_match();
        return rule->parse(scan);
    }

    const Rule* rule;
    A* actions;
};

struct FunctionEntry {
    std::string_view name; // of a literal, so data() ends with a null
    int arguments;
    DspFunction function;
};

// In the order they are tried.
inline constexpr FunctionEntry kFunctions[] = {
    {"pow", 2, DspFunction::Pow},       {"sign", 1, DspFunction::Sign},
    {"abs", 1, DspFunction::Abs},       {"exp", 1, DspFunction::Exp},
    {"sqrt", 1, DspFunction::Sqrt},     {"log10", 1, DspFunction::Log10},
    {"log2", 1, DspFunction::Log2},     {"ln", 1, DspFunction::Ln},
    {"rndint", 1, DspFunction::RndInt}, {"round", 1, DspFunction::Round},
    {"int", 1, DspFunction::Int},       {"trunc", 1, DspFunction::Trunc},
    {"floor", 1, DspFunction::Floor},   {"ceil", 1, DspFunction::Ceil},
    {"float", 1, DspFunction::Float},   {"double", 1, DspFunction::Double},
    {"bool", 1, DspFunction::Bool},     {"sin1", 1, DspFunction::Sin1},
    {"cos1", 1, DspFunction::Cos1},     {"tan1", 1, DspFunction::Tan1},
    {"max", 2, DspFunction::Max},       {"min", 2, DspFunction::Min},
};
inline constexpr size_t kFunctionCount = sizeof(kFunctions) / sizeof(kFunctions[0]);

// Whether the text at `at` is `word` as a whole word: the word's characters, then none
// that a word continues with (letters, digits, "_"). `word` is made of such characters.
inline bool WordIs(const char* at, const char* last, std::string_view word)
{
    if (size_t(last - at) < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (at[i] != word[i])
            return false;
    }
    return at + word.size() == last || !asm_parse::IsWordChar(at[word.size()]);
}

// A word of the text: where it begins and ends, and its first eight characters as
// CDspBase::NameHead gives them. A name is looked up as a function's and as a scalar's,
// so it is read once.
struct Word {
    const char* start;
    const char* end;
    uint64_t head;

    size_t size() const { return size_t(end - start); }
};

template <class A> [[gnu::always_inline]] inline Word WordAt(const char* start, const char* last)
{
    const char* end = DspWordEnd(start, last);
    return {start, end, A::NameHead(start, size_t(end - start), last)};
}

// Which function a word names: the names that begin with its first character and are as
// long as it are compared with it as a whole (every name is shorter than eight
// characters, so its head is the whole name).
struct FunctionNames {
    FunctionNames()
    {
        static_assert(kFunctionCount <= 32);
        static_assert([] {
            for (const FunctionEntry& entry : kFunctions) {
                if (entry.name.empty() || entry.name.size() > kLongestName)
                    return false;
            }
            return true;
        }());
        for (size_t i = 0; i < kFunctionCount; ++i) {
            const std::string_view name = kFunctions[i].name;
            byFirst[static_cast<unsigned char>(name[0])] |= uint32_t(1) << i;
            byLength[name.size()] |= uint32_t(1) << i;
            std::memcpy(&heads[i], name.data(), name.size());
        }
    }

    // The function's index in kFunctions, or -1.
    int Find(const Word& word) const
    {
        if (word.size() >= byLength.size())
            return -1;
        uint32_t candidates =
            byFirst[static_cast<unsigned char>(*word.start)] & byLength[word.size()];
        for (; candidates != 0; candidates &= candidates - 1) {
            const int i = std::countr_zero(candidates);
            if (heads[size_t(i)] == word.head)
                return i;
        }
        return -1;
    }

    static constexpr size_t kLongestName = 7; // so that a head holds a whole name
    std::array<uint32_t, 256> byFirst{};
    std::array<uint32_t, kLongestName + 1> byLength{};
    std::array<uint64_t, kFunctionCount> heads{};
};

// A scalar name: the longest name at the position that the declared names or, once
// entered, the predefined names hold, as one table of them all would give. Inside a
// lexeme the scanner skips nothing, also between the characters of the name.
template <class A> struct ScalarNameLookup : sp::parser<ScalarNameLookup<A>> {
    using self_t = ScalarNameLookup;
    template <class ScannerT> struct result {
        using type = typename sp::match_result<ScannerT, sp::nil_t>::type;
    };

    explicit ScalarNameLookup(A& actions) : actions(&actions) {}

    template <class ScannerT>
    typename sp::match_result<ScannerT, sp::nil_t>::type parse(ScannerT const& scan) const
    {
        scan.at_end(); // lets the skipper run
        const char* start = scan.first;
        const auto declared = actions->ScalarNames().parse(scan);
        const auto* predefined = actions->PredefinedNames();
        if (predefined && start != scan.last && actions->MayBePredefined(*start)) {
            const char* declaredEnd = scan.first;
            scan.first = start;
            const auto fixed = predefined->parse(scan);
            if (fixed && (!declared || fixed.length() > declared.length())) {
                actions->NoteScalarFound(nullptr, nullptr, 0);
                return scan.create_match(size_t(fixed.length()), sp::nil_t(), start, scan.first);
            }
            scan.first = declaredEnd;
        }
        if (!declared) {
            actions->NoteScalarFound(nullptr, nullptr, 0);
            return scan.no_match();
        }
        actions->NoteScalarFound(start, scan.first, declared.value());
        return scan.create_match(size_t(declared.length()), sp::nil_t(), start, scan.first);
    }

    A* actions;
};

// A predefined name, noted as none: what ScalarNameEnd does where no declared name is
// the word.
template <class A>
[[gnu::noinline]] const char* PredefinedNameEnd(A& actions, const Word& word)
{
    const auto* predefined = actions.PredefinedNames();
    if (word.end != word.start && predefined && actions.MayBePredefined(*word.start)) {
        const char* p = word.start;
        const sp::scanner<const char*> plain(p, word.end);
        const auto fixed = predefined->parse(plain);
        if (fixed && p == word.end) {
            actions.NoteScalarFound(nullptr, nullptr, 0);
            return word.end;
        }
    }
    actions.NoteScalarFound(nullptr, nullptr, 0);
    return nullptr;
}

// The end of the scalar name that is the word, or null, noted as ScalarNameLookup notes
// it. Every declared and predefined name is a word, so the longest name of either table
// that begins the text is not followed by a character that continues a word only where
// it is the whole word: the word is looked up whole. (Where no name is the whole word,
// the note is of none rather than of a shorter name; only a name found whole is asked
// for.) Put in line: the declared name is looked up for nearly every operand. No
// declared name is empty.
template <class A>
[[gnu::always_inline]] inline const char* ScalarNameEnd(A& actions, const Word& word)
{
    if (const int* data = actions.DeclaredScalarData(word.start, word.end, word.head)) {
        actions.NoteScalarFound(word.start, word.end, *data);
        return word.end;
    }
    return PredefinedNameEnd(actions, word);
}

// The optional lane selections after a name: a mask "{...}" where "{" stands, then a
// single lane "(d)" where "(" stands; a selection that does not match as a whole is
// left as if it were not there (the actions it ran stay run).
template <class A> struct LaneSelections {
    const Rule* mask;
    const Rule* lane;

    // Nearly no name has a selection: that test is put in line.
    [[gnu::always_inline]] void Parse(Scanner const& scan, A& actions) const
    {
        const char* next = actions.SkipBlanksAt(scan.first, scan.last);
        if (next != scan.last && (*next == '{' || *next == '('))
            ParseAt(scan, actions, next);
    }

    [[gnu::noinline]] void ParseAt(Scanner const& scan, A& actions, const char* next) const
    {
        if (*next == '{') {
            Optional(scan, next, *mask);
            next = actions.SkipBlanksAt(scan.first, scan.last);
            if (next == scan.last)
                return;
        }
        if (*next == '(')
            Optional(scan, next, *lane);
    }

    // The selection whose bracket stands at `next`.
    static void Optional(Scanner const& scan, const char* next, const Rule& rule)
    {
        const char* save = scan.first;
        scan.first = next;
        if (!rule.parse(scan))
            scan.first = save;
    }
};

// A scalar's name as the word at the next token (OnNameUse, then `capture` with the
// name), then its lane selections; false where no scalar's name stands.
template <class A, class Capture>
[[gnu::always_inline]] inline bool ScalarWithLanes(Scanner const& scan, A& actions,
                                                   const LaneSelections<A>& lanes,
                                                   const Word& word, Capture capture)
{
    if (!ScalarNameEnd(actions, word))
        return false;
    actions.OnNameUse(word.start, word.end);
    capture(word.start, word.end);
    scan.first = word.end;
    lanes.Parse(scan, actions);
    return true;
}

// A scalar read: the scalar's name (OnNameUse, CaptureOperandName), its lane selections,
// then ReadScalarOperand. Read here in one piece: nearly every operand is one.
template <class A> struct ScalarRead {

    ScalarRead(LaneSelections<A> lanes, A& actions) : lanes(lanes), actions(&actions) {}

    // The word stands at the next token. Put in line into the operand parser.
    [[gnu::always_inline]] NilMatch Read(Scanner const& scan, const Word& word) const
    {
        const auto capture = [this](const char* first, const char* last) {
            actions->CaptureOperandName(first, last);
        };
        if (!ScalarWithLanes(scan, *actions, lanes, word, capture))
            return scan.no_match();
        actions->ReadScalarOperand();
        return scan.create_match(size_t(scan.first - word.start), sp::nil_t(), word.start,
                                 scan.first);
    }

    LaneSelections<A> lanes;
    A* actions;
};

// The token where the skipped text ends, given to the token slot; else the scanner is
// left where it was. Put in line: a call cost as much as the test.
template <class A>
[[gnu::always_inline]] inline bool TokenAt(Scanner const& scan, A& actions, char token)
{
    const char* at = actions.SkipBlanksAt(scan.first, scan.last);
    if (at == scan.last || *at != token)
        return false;
    actions.OnOperatorToken(at, at + 1);
    scan.first = at + 1;
    return true;
}

inline bool IsDigit(char c)
{
    return static_cast<unsigned char>(c - '0') <= 9;
}

inline bool IsHexDigit(char c)
{
    return IsDigit(c) || static_cast<unsigned char>((c | 0x20) - 'a') <= 'f' - 'a';
}

// The end of a hexadecimal literal at p: "0x" and one to `maxDigits` hexadecimal digits,
// the digits after them left; null where none stands.
inline const char* HexLiteralEnd(const char* p, const char* last, size_t maxDigits)
{
    if (last - p < 3 || p[0] != '0' || p[1] != 'x' || !IsHexDigit(p[2]))
        return nullptr;
    const char* q = p + 2;
    const char* limit = size_t(last - q) > maxDigits ? q + maxDigits : last;
    while (q != limit && IsHexDigit(*q))
        ++q;
    return q;
}

// The end of a decimal literal at p: an optional sign, digits with an optional "." and
// digits after it, or "." and digits, then an optional exponent ("e" or "E", an optional
// sign and digits; left where it is not whole); null where none stands. Put in line
// into the literal reader.
[[gnu::always_inline]] inline const char* RealLiteralEnd(const char* p, const char* last)
{
    const auto digits = [last](const char* q) {
        while (q != last && IsDigit(*q))
            ++q;
        return q;
    };
    const auto sign = [last](const char* q) {
        return q != last && (*q == '+' || *q == '-') ? q + 1 : q;
    };
    const char* q = sign(p);
    if (q != last && IsDigit(*q)) {
        q = digits(q);
        if (q != last && *q == '.')
            q = digits(q + 1);
    } else if (q != last && *q == '.' && q + 1 != last && IsDigit(q[1])) {
        q = digits(q + 1);
    } else {
        return nullptr;
    }
    if (q != last && (*q == 'e' || *q == 'E')) {
        const char* exponent = sign(q + 1);
        if (exponent != last && IsDigit(*exponent))
            q = digits(exponent);
    }
    return q;
}

// A literal operand: a float literal (hexadecimal of up to eight digits, else decimal)
// where no digit is the next token after it, else a double literal (hexadecimal of up to
// sixteen digits, else decimal), with the OnNumber slot and then PushFloatLiteral or
// PushDoubleLiteral. Read here in one piece: a literal read by the rules cost several
// hundred instructions.
template <class A> struct NumberRead : NilParser<NumberRead<A>> {

    explicit NumberRead(A& actions) : actions(&actions) {}

    NilMatch parse(Scanner const& scan) const
    {
        const char* at = actions->SkipBlanksAt(scan.first, scan.last);
        const char* end = HexLiteralEnd(at, scan.last, 8);
        if (!end)
            end = RealLiteralEnd(at, scan.last);
        if (end) {
            const char* next = actions->SkipBlanksAt(end, scan.last);
            if (next == scan.last || !IsDigit(*next)) {
                actions->OnNumber(at, end);
                actions->PushFloatLiteral(at, end);
                return Matched(scan, at, end);
            }
        }
        end = HexLiteralEnd(at, scan.last, 16);
        if (!end)
            end = RealLiteralEnd(at, scan.last);
        if (!end)
            return scan.no_match();
        actions->OnNumber(at, end);
        actions->PushDoubleLiteral(at, end);
        return Matched(scan, at, end);
    }

    static NilMatch Matched(Scanner const& scan, const char* at, const char* end)
    {
        scan.first = end;
        return scan.create_match(size_t(end - at), sp::nil_t(), at, end);
    }

    A* actions;
};

template <class A> struct ScalarAssignment;
template <class A> struct HopBlock;
template <class A> struct FunctionCall;

// An operand (a unary expression), one nesting level deeper and refused past the deepest
// level: a prefix operator and its operand, a call, a literal, a scalar, an array element
// or an expression in parentheses, the first of them that matches. Nearly every operand
// could begin only one or two of them, and none runs an action before its first
// character has matched, so an alternative that the next character rules out is not
// entered at all.
template <class A> struct Operand : NilParser<Operand<A>> {

    struct Alternatives {
        const Rule* prefixed;      // begins with one of "+-!~"
        const FunctionCall<A>* call; // beginning with a function's name
        const NumberRead<A>* number; // begins with a digit, ".", "+" or "-"
        const ScalarRead<A>* scalar; // begins with a name
        const Rule* element;       // begins with a name
        const Rule* parenthesised; // begins with "("
    };

    Operand(const Alternatives& alternatives, A& actions)
        : alternatives(alternatives), actions(&actions)
    {
        for (const char c : std::string_view("+-!~"))
            prefixes[static_cast<unsigned char>(c)] = true;
        for (const char c : std::string_view("0123456789.+-"))
            numbers[static_cast<unsigned char>(c)] = true;
    }

    // Put in line into the expression levels, which read nearly every operand.
    [[gnu::always_inline]] NilMatch parse(Scanner const& scan) const
    {
        const NestingLevel<A> level(*actions);
        if (!level.Entered())
            return scan.no_match();
        const char* at = actions->SkipBlanksAt(scan.first, scan.last);
        scan.first = at; // every alternative begins where the blanks end
        if (at == scan.last) {
            actions->AbandonAttempt(actions->AttemptMark()); // the call, as below
            return scan.no_match();
        }
        const char c = *at;
        const unsigned char u = static_cast<unsigned char>(c);
        const auto attempt = [&](const auto* parser) {
            scan.first = at;
            return parser->parse(scan);
        };
        if (prefixes[u]) {
            if (auto hit = attempt(alternatives.prefixed))
                return hit;
        }
        const bool name = IsAsmNameStart(c);
        const bool scalar = name || actions->MayBePredefined(c);
        const Word word = scalar ? WordAt<A>(at, scan.last) : Word{at, at, 0};
        const int function = name ? names.Find(word) : -1;
        if (function >= 0) {
            scan.first = at;
            if (auto hit = alternatives.call->Attempt(scan, word, function))
                return hit;
        } else {
            // The call is attempted all the same, as far as the action set can tell.
            actions->AbandonAttempt(actions->AttemptMark());
        }
        if (numbers[u]) {
            if (auto hit = attempt(alternatives.number))
                return hit;
        }
        if (scalar) {
            scan.first = at;
            if (auto hit = alternatives.scalar->Read(scan, word))
                return hit;
        }
        if (name) {
            if (auto hit = attempt(alternatives.element))
                return hit;
        }
        if (c == '(')
            return attempt(alternatives.parenthesised);
        scan.first = at;
        return scan.no_match();
    }

    Alternatives alternatives;
    A* actions;
    FunctionNames names;
    std::array<bool, 256> prefixes{};
    std::array<bool, 256> numbers{};
};

// A statement: a stage block (at the top level only), an assignment, a hop block or a
// loop block, the first that matches. A block begins with its keyword as a whole word
// and an assignment with a name, and none of them runs an action before its first token
// has matched, so an alternative that the word at the position rules out is not entered.
template <class A> struct Statement : NilParser<Statement<A>> {

    struct Alternatives {
        const Rule* stage; // null inside a block
        const ScalarAssignment<A>* scalarAssignment;
        const Rule* elementAssignment;
        const HopBlock<A>* hop;
        const Rule* loop;
    };

    Statement(const Alternatives& alternatives, const A& actions)
        : alternatives(alternatives), actions(&actions)
    {
    }

    // Put in line into the statement lists.
    [[gnu::always_inline]] NilMatch parse(Scanner const& scan) const
    {
        const char* at = actions->SkipBlanksAt(scan.first, scan.last);
        scan.first = at; // every alternative begins where the blanks end
        if (at == scan.last)
            return scan.no_match();
        const auto attempt = [&](const auto* parser) {
            scan.first = at;
            return parser->parse(scan);
        };
        if (alternatives.stage && WordIs(at, scan.last, "stage")) {
            if (auto hit = attempt(alternatives.stage))
                return hit;
        }
        if (IsAsmNameStart(*at) || actions->MayBePredefined(*at)) {
            if (auto hit = attempt(alternatives.scalarAssignment))
                return hit;
            if (auto hit = attempt(alternatives.elementAssignment))
                return hit;
        }
        if (WordIs(at, scan.last, "hop")) {
            if (auto hit = attempt(alternatives.hop))
                return hit;
        }
        if (WordIs(at, scan.last, "loop")) {
            if (auto hit = attempt(alternatives.loop))
                return hit;
        }
        scan.first = at;
        return scan.no_match();
    }

    Alternatives alternatives;
    const A* actions;
};

// Statements one after another for as long as one matches; at the top level each is an
// item, whose start (where the blanks before it end) is given to OnItemStart before it
// is tried. A statement that fails leaves the scanner where the blanks before it begin.
template <class A> struct StatementLoop : NilParser<StatementLoop<A>> {

    StatementLoop(const Statement<A>& statement, bool items, A& actions)
        : statement(&statement), items(items), actions(&actions)
    {
    }

    NilMatch parse(Scanner const& scan) const
    {
        const char* start = scan.first;
        for (;;) {
            const char* save = scan.first;
            if (items) {
                scan.first = actions->SkipBlanksAt(scan.first, scan.last);
                actions->OnItemStart(scan.first, scan.first);
            }
            if (!statement->parse(scan)) {
                scan.first = save;
                break;
            }
        }
        return scan.create_match(size_t(scan.first - start), sp::nil_t(), start, scan.first);
    }

    const Statement<A>* statement;
    bool items;
    A* actions;
};

// A punctuation token of one character (or of either of two), given to the token slot
// where the skipped text ends. Held by value in the rules that use it rather than as a
// rule of its own: tokens are tried at nearly every position, and passing through a rule
// cost more than matching the character.
template <class A> struct Punct : sp::parser<Punct<A>> {
    using self_t = Punct;
    template <class ScannerT> struct result {
        using type = typename sp::match_result<ScannerT, sp::nil_t>::type;
    };

    Punct() = default;
    Punct(char token, char other, A& slots) : token(token), other(other), actions(&slots) {}

    // Put in line into the rule that uses it: a call would cost as much as the match.
    template <class ScannerT>
    [[gnu::always_inline]] typename sp::match_result<ScannerT, sp::nil_t>::type
    parse(ScannerT const& scan) const
    {
        scan.first = actions->SkipBlanksAt(scan.first, scan.last);
        if (scan.first == scan.last)
            return scan.no_match();
        const char next = *scan.first;
        if (next != token && next != other)
            return scan.no_match();
        const auto first = scan.first;
        ++scan.first;
        actions->OnOperatorToken(first, scan.first);
        return scan.create_match(1, sp::nil_t(), first, scan.first);
    }

    char token = 0;
    char other = 0;
    A* actions = nullptr;
};

// The binary operators, a level of them at a time from the loosest binding to the
// tightest; within a level in the order they are tried. A comparison calls the
// Comparison slot with its predicate, every other operator BinaryOperator with its code.
struct BinaryOperatorRow {
    std::string_view token;
    int code;
    bool comparison;
};

inline constexpr BinaryOperatorRow kShiftOperators[] = {
    {"<<", '<', false}, {">>", '>', false}, {">>>", '}', false}};
inline constexpr BinaryOperatorRow kAdditiveOperators[] = {{"+", '+', false}, {"-", '-', false}};
inline constexpr BinaryOperatorRow kRelationalOperators[] = {
    {"<", 1, true},  {"<=", 2, true},  {">", 6, true},  {">=", 5, true},  {"==", 0, true},
    {"!=", 4, true}, {"&", '&', false}, {"|", '|', false}, {"~", '~', false}};
inline constexpr BinaryOperatorRow kMultiplicativeOperators[] = {
    {"%", '%', false}, {"*", '*', false}, {"/", '/', false}};
inline constexpr BinaryOperatorRow kPowerOperators[] = {{"^", '^', false}};

struct BinaryOperatorLevel {
    std::span<const BinaryOperatorRow> operators;
};

inline constexpr BinaryOperatorLevel kBinaryOperatorLevels[] = {
    {kShiftOperators}, {kAdditiveOperators}, {kRelationalOperators},
    {kMultiplicativeOperators}, {kPowerOperators}};
inline constexpr size_t kBinaryLevelCount = std::size(kBinaryOperatorLevels);

// A whole expression: the conditional "c ? a : b" over the binary operator levels over
// the operand parser (a unary expression). Each level is its tighter level followed by
// any number of (operator, tighter level) pairs, the first operator of the level whose
// pair matches winning; a level looks for an operator only where one of its first
// characters stands. Parsed here in one piece rather than as a rule a level: an
// expression is entered at every operand, and passing through a rule a level cost more
// than the rest. After an operand every level and the conditional look at the same next
// token, so it is found once there and the levels it may begin are looked up once.
template <class A> struct ExpressionParser : NilParser<ExpressionParser<A>> {

    ExpressionParser(const Operand<A>& operand, A& actions) : operand(&operand), actions(&actions)
    {
        for (size_t level = 0; level < kBinaryLevelCount; ++level) {
            const auto operators = kBinaryOperatorLevels[level].operators;
            for (size_t i = 0; i < operators.size(); ++i) {
                const auto first = static_cast<unsigned char>(operators[i].token[0]);
                levels[first] |= uint8_t(1u << level);
                rowsByFirst[level][first] |= uint16_t(1u << i);
            }
        }
        levels[static_cast<unsigned char>('?')] |= kConditionalBit;
    }

    // Put in line into the parsers that read an expression: one is read at every
    // assignment, argument and index.
    [[gnu::always_inline]] NilMatch parse(Scanner const& scan) const
    {
        const char* start = scan.first;
        Next next;
        if (!Level(scan, next, 0))
            return scan.no_match();
        for (;;) {
            const char* save = scan.first;
            if (!(Look(scan, next) & kConditionalBit && Token(scan, next, '?') &&
                  Level(scan, next, 0) && Token(scan, next, ':') && Level(scan, next, 0))) {
                scan.first = save;
                break;
            }
            actions->TranslateConditional();
        }
        return scan.create_match(size_t(scan.first - start), sp::nil_t(), start, scan.first);
    }

private:
    static constexpr uint8_t kConditionalBit = uint8_t(1u << kBinaryLevelCount);
    static_assert(kBinaryLevelCount < 8);
    static_assert([] {
        for (const BinaryOperatorLevel& level : kBinaryOperatorLevels) {
            if (level.operators.size() > 16)
                return false;
        }
        return true;
    }());

    // The next token after a position: where it begins, and the levels (and the
    // conditional) whose operators may begin there.
    struct Next {
        const char* from = nullptr;
        const char* token = nullptr;
        uint8_t levels = 0;
    };

    // The levels the next token may begin, found again only where the scanner moved; the
    // scanner is left where it is. Put in line: it is asked after every operand.
    [[gnu::always_inline]] uint8_t Look(Scanner const& scan, Next& next) const
    {
        if (next.from != scan.first) {
            next.from = scan.first;
            next.token = actions->SkipBlanksAt(scan.first, scan.last);
            next.levels =
                next.token == scan.last ? 0 : levels[static_cast<unsigned char>(*next.token)];
        }
        return next.levels;
    }

    // The token where the skipped text ends, given to the token slot.
    bool Token(Scanner const& scan, Next& next, char token) const
    {
        Look(scan, next);
        const char* first = next.token;
        if (first == scan.last || *first != token)
            return false;
        scan.first = first + 1;
        actions->OnOperatorToken(first, scan.first);
        return true;
    }

    // A level: an operand, then the operators of every level from the tightest up to this
    // one, each (operator, tighter level) pair as often as one matches; once a level's
    // operators are done, the tighter ones are. The tighter level after an operator can
    // fail only where its operand does, so the levels are walked in one loop here, going
    // straight to the tightest level still open that the next token may begin.
    bool Level(Scanner const& scan, Next& next, size_t level) const
    {
        if (!operand->parse(scan))
            return false;
        unsigned open = ((1u << kBinaryLevelCount) - 1) & ~((1u << level) - 1);
        for (;;) {
            const unsigned candidates = Look(scan, next) & open;
            if (candidates == 0)
                return true;
            const size_t at = size_t(std::bit_width(candidates) - 1);
            const char* save = scan.first;
            if (OneOperator(scan, next, at)) {
                open &= (2u << at) - 1;
            } else {
                scan.first = save;
                open &= (1u << at) - 1;
            }
        }
    }

    // The operators of the level are tried in their order; only those that begin with
    // the character at the token could match.
    bool OneOperator(Scanner const& scan, Next& next, size_t level) const
    {
        const char* start = scan.first;
        const char* first = next.token; // Look found it for the scanner's position
        const auto operators = kBinaryOperatorLevels[level].operators;
        for (unsigned rows = rowsByFirst[level][static_cast<unsigned char>(*first)]; rows != 0;
             rows &= rows - 1) {
            const BinaryOperatorRow& row = operators[size_t(std::countr_zero(rows))];
            if (Begins(first, scan.last, row.token)) {
                scan.first = first + row.token.size();
                actions->OnOperatorToken(first, scan.first);
                if (Level(scan, next, level + 1)) {
                    if (row.comparison)
                        actions->Comparison(row.code);
                    else
                        actions->BinaryOperator(row.code);
                    return true;
                }
            }
            scan.first = start;
        }
        return false;
    }

    // Whether the text at `first` begins with the operator's one to three characters.
    static bool Begins(const char* first, const char* last, std::string_view token)
    {
        if (size_t(last - first) < token.size())
            return false;
        for (size_t i = 0; i < token.size(); ++i) {
            if (first[i] != token[i])
                return false;
        }
        return true;
    }

    const Operand<A>* operand;
    A* actions;
    std::array<uint8_t, 256> levels{};
    // By level and first character, the operators of the level that begin with it, as
    // bits of their places in the level.
    std::array<std::array<uint16_t, 256>, kBinaryLevelCount> rowsByFirst{};
};

// An assignment to a scalar: its name (OnNameUse, CaptureAssignmentTarget), its lane
// selections, the assignment operator (SetAssignOperator), the expression and ";", then
// AssignStatement. The operator is "=" or one of "+-*/&|~%^" and then "=", as tokens.
template <class A> struct ScalarAssignment : NilParser<ScalarAssignment<A>> {

    ScalarAssignment(LaneSelections<A> lanes, const ExpressionParser<A>& expression, A& actions)
        : lanes(lanes), expression(&expression), actions(&actions)
    {
        for (const char c : std::string_view("+-*/&|~%^"))
            compound[static_cast<unsigned char>(c)] = true;
    }

    NilMatch parse(Scanner const& scan) const
    {
        const auto capture = [this](const char* first, const char* last) {
            actions->CaptureAssignmentTarget(first, last);
        };
        const Word word = WordAt<A>(actions->SkipBlanksAt(scan.first, scan.last), scan.last);
        const char* start = word.start;
        if (!ScalarWithLanes(scan, *actions, lanes, word, capture) || !Operator(scan) ||
            !expression->parse(scan) || !TokenAt(scan, *actions, ';'))
            return scan.no_match();
        actions->AssignStatement();
        return scan.create_match(size_t(scan.first - start), sp::nil_t(), start, scan.first);
    }

    // The assignment operator, put in line into the assignments.
    [[gnu::always_inline]] bool Operator(Scanner const& scan) const
    {
        const char* first = actions->SkipBlanksAt(scan.first, scan.last);
        if (first == scan.last)
            return false;
        const char c = *first;
        if (c != '=' && !compound[static_cast<unsigned char>(c)])
            return false;
        actions->OnOperatorToken(first, first + 1);
        scan.first = first + 1;
        if (c != '=' && !TokenAt(scan, *actions, '='))
            return false;
        actions->SetAssignOperator(first, scan.first);
        return true;
    }

    LaneSelections<A> lanes;
    const ExpressionParser<A>* expression;
    A* actions;
    std::array<bool, 256> compound{};
};

// The end of the array name that is the word at `at`, or null: the table's longest name
// that begins the text is the whole word only where the word is an array's name (every
// array name is a word).
template <class A> const char* ArrayNameEnd(A& actions, const char* at, const char* last)
{
    const char* end = DspWordEnd(at, last);
    if (end == at)
        return nullptr;
    const char* p = at;
    const sp::scanner<const char*> plain(p, end);
    return actions.ArrayNames().parse(plain) && p == end ? end : nullptr;
}

// An assignment to an array element: the array's name where "[" is the next token after
// it (OnNameUse, CaptureAssignmentTarget), "[", the index, "]", the target's lane
// selections, the assignment operator (as a scalar assignment reads it), the expression
// and ";", then AssignArrayElement.
template <class A> struct ElementAssignment : NilParser<ElementAssignment<A>> {

    ElementAssignment(LaneSelections<A> lanes, const ScalarAssignment<A>& scalar,
                      const ExpressionParser<A>& expression, A& actions)
        : lanes(lanes), scalar(&scalar), expression(&expression), actions(&actions)
    {
    }

    NilMatch parse(Scanner const& scan) const
    {
        const char* at = actions->SkipBlanksAt(scan.first, scan.last);
        const char* end = ArrayNameEnd(*actions, at, scan.last);
        if (!end)
            return scan.no_match();
        const char* bracket = actions->SkipBlanksAt(end, scan.last);
        if (bracket == scan.last || *bracket != '[')
            return scan.no_match();
        actions->OnNameUse(at, end);
        actions->CaptureAssignmentTarget(at, end);
        scan.first = end;
        if (!TokenAt(scan, *actions, '[') || !expression->parse(scan) ||
            !TokenAt(scan, *actions, ']'))
            return scan.no_match();
        lanes.Parse(scan, *actions);
        if (!scalar->Operator(scan) || !expression->parse(scan) || !TokenAt(scan, *actions, ';'))
            return scan.no_match();
        actions->AssignArrayElement();
        return scan.create_match(size_t(scan.first - at), sp::nil_t(), at, scan.first);
    }

    LaneSelections<A> lanes;
    const ScalarAssignment<A>* scalar;
    const ExpressionParser<A>* expression;
    A* actions;
};

// A prefix operator and the operand after it: "+" (nothing of its own) or "-" (then
// UnaryOperator '-') where no digit or "." is the next token after it, since the sign
// then belongs to a literal, or "!" or "~" (then UnaryOperator '~') where "=" is not the
// next token.
template <class A> struct PrefixedOperand : NilParser<PrefixedOperand<A>> {

    PrefixedOperand(const Operand<A>& operand, A& actions) : operand(&operand), actions(&actions) {}

    NilMatch parse(Scanner const& scan) const
    {
        const char* at = actions->SkipBlanksAt(scan.first, scan.last);
        if (at == scan.last)
            return scan.no_match();
        const char c = *at;
        const bool sign = c == '+' || c == '-';
        if (!sign && c != '!' && c != '~')
            return scan.no_match();
        actions->OnOperatorToken(at, at + 1);
        scan.first = at + 1;
        const char* next = actions->SkipBlanksAt(scan.first, scan.last);
        if (next != scan.last && (sign ? IsDigit(*next) || *next == '.' : *next == '='))
            return scan.no_match();
        if (!operand->parse(scan))
            return scan.no_match();
        if (c != '+')
            actions->UnaryOperator(c == '-' ? '-' : '~');
        return scan.create_match(size_t(scan.first - at), sp::nil_t(), at, scan.first);
    }

    const Operand<A>* operand;
    A* actions;
};

// A call: a function's name (OnFunctionName), "(", its one or two arguments separated by
// ",", ")", then CallFunction with the function's code; a call that fails gives back the
// operands it pushed. The name is a function's as a whole word, so only that function's
// call could match; read here in one piece rather than as a rule a function.
template <class A> struct FunctionCall {

    FunctionCall(const ExpressionParser<A>& expression, A& actions)
        : expression(&expression), actions(&actions)
    {
    }

    // The call of kFunctions[function], whose name is the word at the next token.
    NilMatch Attempt(Scanner const& scan, const Word& word, int function) const
    {
        const int mark = actions->AttemptMark();
        const char* save = scan.first;
        if (NilMatch hit = Call(scan, word, kFunctions[size_t(function)]))
            return hit;
        scan.first = save;
        actions->AbandonAttempt(mark);
        return scan.no_match();
    }

    NilMatch Call(Scanner const& scan, const Word& word, const FunctionEntry& entry) const
    {
        actions->OnFunctionName(word.start, word.end);
        scan.first = word.end;
        if (!TokenAt(scan, *actions, '(') || !expression->parse(scan))
            return scan.no_match();
        if (entry.arguments == 2 && (!TokenAt(scan, *actions, ',') || !expression->parse(scan)))
            return scan.no_match();
        if (!TokenAt(scan, *actions, ')'))
            return scan.no_match();
        actions->CallFunction(int(entry.function));
        return scan.create_match(size_t(scan.first - word.start), sp::nil_t(), word.start,
                                 scan.first);
    }

    const ExpressionParser<A>* expression;
    A* actions;
};

// A hop block, one nesting level deeper: "hop" as a whole word (OnBlockKeyword), "(", a
// hop size (OnNumber, BeginHop), ")", "{", the block's statements, "}" and EndHop.
template <class A> struct HopBlock : NilParser<HopBlock<A>> {

    HopBlock(const Rule& size, const Rule& body, A& actions)
        : size(&size), body(&body), actions(&actions)
    {
    }

    NilMatch parse(Scanner const& scan) const
    {
        const NestingLevel<A> level(*actions);
        if (!level.Entered())
            return scan.no_match();
        const char* at = actions->SkipBlanksAt(scan.first, scan.last);
        if (!WordIs(at, scan.last, "hop"))
            return scan.no_match();
        actions->OnBlockKeyword(at, at + 3);
        scan.first = at + 3;
        if (!TokenAt(scan, *actions, '('))
            return scan.no_match();
        const char* number = actions->SkipBlanksAt(scan.first, scan.last);
        scan.first = number;
        if (!size->parse(scan))
            return scan.no_match();
        actions->OnNumber(number, scan.first);
        actions->BeginHop(number, scan.first);
        if (!TokenAt(scan, *actions, ')') || !TokenAt(scan, *actions, '{') || !body->parse(scan) ||
            !TokenAt(scan, *actions, '}'))
            return scan.no_match();
        actions->EndHop();
        return scan.create_match(size_t(scan.first - at), sp::nil_t(), at, scan.first);
    }

    const Rule* size;
    const Rule* body;
    A* actions;
};

// A parser held elsewhere, entered without copying it: a rule that stands for it then
// costs one call, and the parsers that use it call it directly.
template <class P> struct Ref : NilParser<Ref<P>> {

    explicit Ref(const P& target) : target(&target) {}
    NilMatch parse(Scanner const& scan) const { return target->parse(scan); }

    const P* target;
};

// What reads the pieces of the grammar that have parsers of their own above: those
// parsers, or the rules they stand for, which are kept to compare the parsers with.
enum class Pieces { OwnParsers, Rules };

} // namespace dsp_parse

template <class A>
class DspGrammer {
public:
    using Rule = dsp_parse::Rule;

    explicit DspGrammer(A& actions, dsp_parse::Pieces pieces = dsp_parse::Pieces::OwnParsers);
    DspGrammer(const DspGrammer&) = delete;
    DspGrammer& operator=(const DspGrammer&) = delete;

    // Parses [first, last) with the start rule, then skips once more; `stop` receives
    // where the parse stopped: the start of the first directive, declaration or
    // statement that did not match as a whole. True when nothing is left.
    bool Parse(const char* first, const char* last, const char*& stop) const;

private:
    using TextFn = void (A::*)(const char*, const char*);
    using PlainFn = void (A::*)();
    using CodeFn = void (A::*)(int);
    using CondFn = bool (A::*)() const;

    dsp_parse::TextAction<A> act(TextFn fn) { return {fn, &m_a}; }
    dsp_parse::PlainAction<A> plain(PlainFn fn) { return {fn, &m_a}; }
    dsp_parse::CodeAction<A> code(CodeFn fn, int c) { return {fn, &m_a, c}; }
    dsp_parse::Condition<A> cond(CondFn fn) const { return {fn, &m_a}; }
    void BuildTokens();
    void BuildLiterals();
    void BuildNames();
    void BuildDeclarations();
    void BuildExpressions();
    void BuildStatements();

    A& m_a;
    const bool m_byRules;
    boost::spirit::classic::distinct_parser<> kw;

    // tokens
    dsp_parse::Punct<A> t_comma, t_semicolon, t_assign, t_plus, t_minus, t_star, t_slash, t_caret, t_percent,
        t_amp, t_bar, t_tilde, t_lparen, t_rparen, t_lbrace, t_rbrace, t_lbracket, t_rbracket,
        t_not;
    // literals
    Rule real_number, hex8, hex16, float_literal, double_literal, int_literal, bool_literal,
        array_size, loop_count, stage_number, hop_size, lane_digit;
    // names
    Rule identifier, scalar_entry, array_entry, array_name, reserved, new_name;
    // declarations
    Rule scalar_declarator, array_declarator, connector_item, array_item, float_value,
        double_value, int_value, bool_value, float_rand, double_rand, int_rand, float_item,
        double_item, int_item, bool_item, declaration, directive;
    // expressions
    Rule expression, unary, unary_prefix, parenthesised, array_read, read_mask, read_lane;
    // the operand, expression and scalar parsers the rules above stand for or call
    dsp_parse::ScalarRead<A> m_scalarRead{{&read_mask, &read_lane}, m_a};
    dsp_parse::NumberRead<A> m_numberRead{m_a};
    dsp_parse::Operand<A> m_operand{
        {&unary_prefix, &m_functionCall, &m_numberRead, &m_scalarRead, &array_read, &parenthesised},
        m_a};
    dsp_parse::ExpressionParser<A> m_expression{m_operand, m_a};
    dsp_parse::FunctionCall<A> m_functionCall{m_expression, m_a};
    dsp_parse::PrefixedOperand<A> m_prefixed{m_operand, m_a};
    // statements
    Rule write_mask, write_lane, assign_op, stage_block, loop_block, loop_body, block_item,
        block_body, statement, statements, item_start, program, element_assignment;
    dsp_parse::ScalarAssignment<A> m_scalarAssignment{{&write_mask, &write_lane}, m_expression, m_a};
    dsp_parse::ElementAssignment<A> m_elementAssignment{
        {&write_mask, &write_lane}, m_scalarAssignment, m_expression, m_a};
    dsp_parse::HopBlock<A> m_hopBlock{hop_size, block_body, m_a};
    dsp_parse::Statement<A> m_statement{
        {&stage_block, &m_scalarAssignment, &element_assignment, &m_hopBlock, &loop_block}, m_a};
    dsp_parse::Statement<A> m_blockItem{
        {nullptr, &m_scalarAssignment, &element_assignment, &m_hopBlock, &loop_block}, m_a};
    dsp_parse::StatementLoop<A> m_statements{m_statement, true, m_a};
    dsp_parse::StatementLoop<A> m_blockStatements{m_blockItem, false, m_a};
};

template <class A>
DspGrammer<A>::DspGrammer(A& actions, dsp_parse::Pieces pieces)
    : m_a(actions), m_byRules(pieces == dsp_parse::Pieces::Rules), kw("a-zA-Z0-9_")
{
    BuildTokens();
    BuildLiterals();
    BuildNames();
    BuildDeclarations();
    BuildExpressions();
    BuildStatements();
}

template <class A> void DspGrammer<A>::BuildTokens()
{
    const auto token = [this](dsp_parse::Punct<A>& punct, char c) {
        punct = dsp_parse::Punct<A>(c, c, m_a);
    };
    token(t_comma, ',');
    token(t_semicolon, ';');
    token(t_assign, '=');
    token(t_plus, '+');
    token(t_minus, '-');
    token(t_star, '*');
    token(t_slash, '/');
    token(t_caret, '^');
    token(t_percent, '%');
    token(t_amp, '&');
    token(t_bar, '|');
    token(t_tilde, '~');
    token(t_lparen, '(');
    token(t_rparen, ')');
    token(t_lbrace, '{');
    token(t_rbrace, '}');
    token(t_lbracket, '[');
    token(t_rbracket, ']');
    t_not = dsp_parse::Punct<A>('!', '~', m_a);
}

template <class A> void DspGrammer<A>::BuildLiterals()
{
    namespace sp = dsp_parse::sp;
    const auto sign = sp::ch_p('+') | sp::ch_p('-');
    real_number = sp::lexeme_d[!sign >>
                               ((+sp::digit_p >> !(sp::ch_p('.') >> *sp::digit_p)) |
                                (sp::ch_p('.') >> +sp::digit_p)) >>
                               !((sp::ch_p('e') | sp::ch_p('E')) >> !sign >> +sp::digit_p)];
    hex8 = sp::lexeme_d[sp::str_p("0x") >> sp::uint_parser<uint32_t, 16, 1, 8>()];
    hex16 = sp::lexeme_d[sp::str_p("0x") >> sp::uint_parser<uint64_t, 16, 1, 16>()];
    float_literal = hex8 | real_number;
    double_literal = hex16 | real_number;
    int_literal = hex8 | sp::int_parser<int32_t>();
    bool_literal = kw("true") | kw("false");
    array_size =
        sp::lexeme_d[sp::str_p("0x") >>
                     sp::limit_d(1u, 0x7FFFFFFFu)[sp::uint_parser<uint32_t, 16, 1, 8>()]] |
        sp::limit_d(1, 0x7FFFFFFF)[sp::int_parser<int32_t>()];
    loop_count =
        sp::lexeme_d[sp::str_p("0x") >> sp::limit_d(1u, 32768u)[sp::uint_parser<unsigned, 16, 1, 4>()]] |
        sp::limit_d(1u, 32768u)[sp::uint_parser<unsigned, 10, 1, -1>()];
    stage_number = sp::lexeme_d[!sp::str_p("0x") >> sp::range_p('0', '3')];
    hop_size = asm_parse::KeywordSet{"2",   "4",   "8",    "16",   "32",   "64",  "128",
                                     "256", "512", "1024", "2048", "4096", "8192"};
    lane_digit = sp::range_p('0', '3');
}

template <class A> void DspGrammer<A>::BuildNames()
{
    namespace sp = dsp_parse::sp;
    const sp::chset<> lead("a-zA-Z_"), tail("a-zA-Z0-9_");
    identifier = sp::lexeme_d[lead >> *tail];
    scalar_entry = dsp_parse::ScalarNameLookup<A>(m_a);
    array_entry = m_a.ArrayNames();
    array_name = sp::lexeme_d[m_a.ArrayNames() >> ~sp::eps_p(tail)];
    reserved = asm_parse::KeywordSet{"eax", "ebx", "ecx", "edx", "ebp", "edi", "esi",
                                     "rax", "rbx", "rcx", "rdx", "rbp", "rdi", "rsi"} |
               sp::if_p(cond(&A::WaveNamesReserved))[asm_parse::KeywordSet{
                   "sine", "dsine", "cosine", "dcosine", "sawtooth", "dsawtooth", "triangle",
                   "dtriangle"}]
                   .else_p[sp::nothing_p];
    // A name is new unless one of the three sets holds it whole: the sets are tried for
    // their longest match, since a shorter name of one set (a scalar "ab") would hide the
    // whole name in another (an array "abc", the register "eax").
    new_name = identifier - sp::longest_d[scalar_entry | array_entry | reserved];
}

template <class A> void DspGrammer<A>::BuildDeclarations()
{
    namespace sp = dsp_parse::sp;
    using asm_parse::KeywordSet;

    directive = (sp::str_p("#") >> kw("COMPATIBILITY_3_0_8"))[act(&A::OnCompatibilityDirective)];

    scalar_declarator = (new_name >> ~sp::eps_p('['))[act(&A::AddScalarName)]
                                                     [act(&A::OnDeclaredName)]
                                                     [act(&A::BeginDeclarationItem)];
    array_declarator = (new_name >> sp::eps_p('['))[act(&A::AddArrayName)]
                                                   [act(&A::OnDeclaredName)]
                                                   [act(&A::BeginDeclarationItem)] >>
                       t_lbracket >> array_size[act(&A::OnNumber)][act(&A::SetDeclarationSize)] >>
                       t_rbracket;
    connector_item = scalar_declarator[plain(&A::EndDeclarationItem)];
    array_item = array_declarator[plain(&A::EndDeclarationItem)];

    const auto value = [this](const Rule& literal) {
        return (literal | (t_lbrace >> literal >> t_comma >> literal >> t_comma >> literal >>
                           t_comma >> literal >> t_rbrace))[act(&A::OnInitialValue)];
    };
    float_value = value(float_literal);
    double_value = value(double_literal);
    int_value = value(int_literal);
    bool_value = value(bool_literal);
    const auto random = [this](const Rule& literal) {
        return kw("rand")[act(&A::OnRandKeyword)] >> t_lparen >>
               !(literal >> !(t_comma >> literal)) >> t_rparen;
    };
    float_rand = random(float_literal);
    double_rand = random(double_literal);
    int_rand = random(int_literal);

    // A rule assigned from another rule refers to it, so each item is built in place.
    const auto item = [this](Rule& target, const Rule& init, const Rule* rand) {
        const auto initialiser = act(&A::SetDeclarationInitialiser);
        const auto end = plain(&A::EndDeclarationItem);
        const Rule& arrayInit = rand ? *rand : init;
        target = (array_declarator >> !((t_assign >> (arrayInit | init))[initialiser]))[end] |
                 (scalar_declarator >> !((t_assign >> init)[initialiser]))[end];
    };
    item(float_item, float_value, &float_rand);
    item(double_item, double_value, &double_rand);
    item(int_item, int_value, &int_rand);
    item(bool_item, bool_value, nullptr);

    const auto connector = act(&A::OnConnectorKeyword);
    const auto keyword = act(&A::SetDeclarationKeyword);
    const auto type = act(&A::OnTypeKeyword);
    const KeywordSet outputs{"streamout",       "polyout",       "monoout",
                             "streamdoubleout", "polydoubleout", "monodoubleout",
                             "streamboolout",   "polyboolout",   "polyintout"};
    const KeywordSet inputs{"streamin",       "polyin",       "monoin",
                            "streamdoublein", "polydoublein", "monodoublein",
                            "streamboolin",   "polyboolin",   "polyintin"};
    const KeywordSet arrayInputs{"memin", "floatarrayin"};
    declaration =
        (outputs[connector][keyword] >> connector_item >> *(t_comma >> connector_item) >>
         t_semicolon) |
        (inputs[connector][keyword] >> connector_item >> *(t_comma >> connector_item) >>
         t_semicolon) |
        (arrayInputs[connector][keyword] >> array_item >> *(t_comma >> array_item) >> t_semicolon) |
        (kw("float")[type][keyword] >> float_item >> *(t_comma >> float_item) >> t_semicolon) |
        (kw("double")[type][keyword] >> double_item >> *(t_comma >> double_item) >> t_semicolon) |
        (kw("int")[type][keyword] >> int_item >> *(t_comma >> int_item) >> t_semicolon) |
        (kw("bool")[type][keyword] >> bool_item >> *(t_comma >> bool_item) >> t_semicolon);
}

template <class A> void DspGrammer<A>::BuildExpressions()
{
    namespace sp = dsp_parse::sp;
    using asm_parse::NextCharIn;
    expression = dsp_parse::Ref<dsp_parse::ExpressionParser<A>>(m_expression);
    // A sign in front of a digit or "." belongs to a literal.
    const auto number = sp::digit_p | sp::ch_p('.');
    if (m_byRules)
        unary_prefix = NextCharIn("+-!~") >>
                       ((t_plus >> ~sp::eps_p(number) >> unary) |
                        (t_minus >> ~sp::eps_p(number) >> unary)[code(&A::UnaryOperator, '-')] |
                        (t_not >> ~sp::eps_p('=') >> unary)[code(&A::UnaryOperator, '~')]);
    else
        unary_prefix = dsp_parse::Ref<dsp_parse::PrefixedOperand<A>>(m_prefixed);
    // Every way an expression holds another passes here.
    unary = dsp_parse::Ref<dsp_parse::Operand<A>>(m_operand);


    read_mask = t_lbrace >> lane_digit[act(&A::OnNumber)][act(&A::AddReadMaskLane)] >>
                *(t_comma >> lane_digit[act(&A::OnNumber)][act(&A::AddReadMaskLane)]) >> t_rbrace;
    read_lane = t_lparen >> lane_digit[act(&A::OnNumber)][act(&A::SetReadLane)] >> t_rparen;
    // A lane selection is entered only where its bracket stands: nearly no operand has one.
    const auto mask = NextCharIn("{") >> read_mask;
    const auto lane = NextCharIn("(") >> read_lane;
    array_read = ((array_name >> sp::eps_p('['))[act(&A::OnNameUse)][act(&A::PushArrayOperand)] >>
                  t_lbracket >> expression >> t_rbracket[plain(&A::EndArrayIndex)] >> !mask >>
                  !lane)[plain(&A::ReadArrayElement)];
    parenthesised = t_lparen >> expression >> t_rparen;
}

template <class A> void DspGrammer<A>::BuildStatements()
{
    namespace sp = dsp_parse::sp;
    write_mask = t_lbrace >> lane_digit[act(&A::OnNumber)][act(&A::AddTargetLane)] >>
                 *(t_comma >> lane_digit[act(&A::OnNumber)][act(&A::AddTargetLane)]) >> t_rbrace;
    write_lane = t_lparen >> lane_digit[act(&A::OnNumber)][act(&A::SetTargetSingleLane)] >> t_rparen;
    assign_op = (t_assign | (t_plus >> t_assign) | (t_minus >> t_assign) | (t_star >> t_assign) |
                 (t_slash >> t_assign) | (t_amp >> t_assign) | (t_bar >> t_assign) |
                 (t_tilde >> t_assign) | (t_percent >> t_assign) |
                 (t_caret >> t_assign))[act(&A::SetAssignOperator)];
    const auto mask = asm_parse::NextCharIn("{") >> write_mask;
    const auto lane = asm_parse::NextCharIn("(") >> write_lane;
    if (m_byRules)
        element_assignment =
            ((array_name >> sp::eps_p('['))[act(&A::OnNameUse)][act(&A::CaptureAssignmentTarget)] >>
             t_lbracket >> expression >> t_rbracket >> !mask >> !lane >> assign_op >>
             expression >> t_semicolon)[plain(&A::AssignArrayElement)];
    else
        element_assignment = dsp_parse::Ref<dsp_parse::ElementAssignment<A>>(m_elementAssignment);
    block_item = dsp_parse::Ref<dsp_parse::Statement<A>>(m_blockItem);
    if (m_byRules)
        block_body = *block_item;
    else
        block_body = dsp_parse::Ref<dsp_parse::StatementLoop<A>>(m_blockStatements);
    stage_block = kw("stage")[act(&A::OnBlockKeyword)] >> t_lparen >>
                  stage_number[act(&A::OnNumber)][act(&A::SetStageNumber)] >> t_rparen >>
                  t_lbrace[act(&A::BeginStage)] >> block_body >> t_rbrace[plain(&A::EndStage)];
    loop_body = kw("loop")[act(&A::OnBlockKeyword)] >> t_lparen >>
                 ((loop_count[act(&A::OnNumber)][act(&A::SetLoopCount)] >> t_rparen) |
                  (expression[plain(&A::ClearLoopCount)] >> t_rparen)) >>
                 t_lbrace[act(&A::BeginLoop)] >> block_body >> t_rbrace[plain(&A::EndLoop)];
    loop_block = dsp_parse::Nested<A>(loop_body, m_a);
    statement = dsp_parse::Ref<dsp_parse::Statement<A>>(m_statement);
    item_start = sp::eps_p[act(&A::OnItemStart)];
    if (m_byRules)
        statements = *(item_start >> statement);
    else
        statements = dsp_parse::Ref<dsp_parse::StatementLoop<A>>(m_statements);
    program = *(item_start >> directive) >> sp::eps_p[act(&A::AddPredefinedNames)] >>
              *(item_start >> declaration) >> statements;
}

template <class A>
bool DspGrammer<A>::Parse(const char* first, const char* last, const char*& stop) const
{
    const char* position = first;
    dsp_parse::Scanner scan(position, last, dsp_parse::Policies());
    program.parse(scan);
    scan.at_end(); // the final skip
    stop = position;
    return position == last;
}
