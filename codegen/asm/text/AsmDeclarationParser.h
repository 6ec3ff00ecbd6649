#pragma once
// The parser of declarations: a connector, variable or constant keyword, its items with
// "," between them, and ";". It reads the forms a text mostly holds (new plain names,
// array sizes in decimal, literals of the usual spellings, four lanes in braces,
// "rand(...)") and calls the actions the grammar's declaration rule would call, with
// the same texts in the same order. The statement is read through to its ";" before any
// action runs; a statement it cannot read that far, or with anything unusual on the
// way (a name that is a register's or a table's, one written twice, a literal of
// another spelling), goes whole to the rule, which also calls the actions of a
// statement that fails half way.
#include "codegen/asm/text/AsmDirectiveParsers.h"
#include "codegen/asm/text/AsmFormOperands.h"
#include "codegen/asm/text/AsmTextScan.h"

#include <boost/spirit/include/classic_core.hpp>

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace asm_parse {

namespace sp = boost::spirit::classic;

// What the items of a declaration keyword are.
enum class DeclaredItem : unsigned char {
    Name,      // a new name (connectors)
    ArrayName, // a new name and its size in brackets (array connectors)
    Constant,  // a new constant's name
    Typed,     // a new name, an array size or not, and perhaps its initial values
};

// The literals a typed declaration's values are written in.
enum class DeclaredLiteral : unsigned char {
    None,
    Float,  // up to 8 hex digits, or a real number
    Double, // up to 16 hex digits, or a real number
    Int,    // up to 8 hex digits, or a 32-bit decimal integer
};

template <class A> struct DeclarationForm {
    using TextFn = void (A::*)(const char*, const char*);
    std::string_view keyword;
    bool connector; // OnConnectorKind receives the keyword, else OnTypeKeyword
    DeclaredItem item;
    DeclaredLiteral literal;
    bool random;         // a typed array's values may be "rand(...)"
    TextFn declare;      // each item; for a typed declaration each scalar
    TextFn declareArray; // each array of a typed declaration
};

template <class A, class RuleT> struct DeclarationParser : ActionParser<DeclarationParser<A, RuleT>, A> {
    using self_t = DeclarationParser;
    using ActionParser<DeclarationParser, A>::actions;
    using Form = DeclarationForm<A>;
    using Item = DeclaredItem;
    using Literal = DeclaredLiteral;

    // `rule` reads what this parser leaves to it.
    DeclarationParser(A& actions, const RuleT& rule) : ActionParser<DeclarationParser, A>(actions), rule(&rule) {}

    static std::span<const Form> Forms()
    {
        static const Form forms[] = {
            {"streamin", true, Item::Name, Literal::None, false, &A::DeclareInput, nullptr},
            {"polyin", true, Item::Name, Literal::None, false, &A::DeclareInput, nullptr},
            {"monoin", true, Item::Name, Literal::None, false, &A::DeclareInput, nullptr},
            {"streamdoublein", true, Item::Name, Literal::None, false, &A::DeclareInput, nullptr},
            {"polydoublein", true, Item::Name, Literal::None, false, &A::DeclareInput, nullptr},
            {"monodoublein", true, Item::Name, Literal::None, false, &A::DeclareInput, nullptr},
            {"polyboolin", true, Item::Name, Literal::None, false, &A::DeclareInput, nullptr},
            {"streamboolin", true, Item::Name, Literal::None, false, &A::DeclareInput, nullptr},
            {"polyintin", true, Item::Name, Literal::None, false, &A::DeclareInput, nullptr},
            {"memin", true, Item::ArrayName, Literal::None, false, &A::DeclareArrayInput, nullptr},
            {"floatarrayin", true, Item::ArrayName, Literal::None, false, &A::DeclareArrayInput, nullptr},
            {"intarrayin", true, Item::ArrayName, Literal::None, false, &A::DeclareArrayInput, nullptr},
            {"memrefin", true, Item::Name, Literal::None, false, &A::DeclareMemRef, nullptr},
            {"memarrayrefin", true, Item::Name, Literal::None, false, &A::DeclareMemArrayRef, nullptr},
            {"streamout", true, Item::Name, Literal::None, false, &A::DeclareOutput, nullptr},
            {"polyout", true, Item::Name, Literal::None, false, &A::DeclareOutput, nullptr},
            {"monoout", true, Item::Name, Literal::None, false, &A::DeclareOutput, nullptr},
            {"streamdoubleout", true, Item::Name, Literal::None, false, &A::DeclareOutput, nullptr},
            {"polydoubleout", true, Item::Name, Literal::None, false, &A::DeclareOutput, nullptr},
            {"monodoubleout", true, Item::Name, Literal::None, false, &A::DeclareOutput, nullptr},
            {"polyboolout", true, Item::Name, Literal::None, false, &A::DeclareOutput, nullptr},
            {"streamboolout", true, Item::Name, Literal::None, false, &A::DeclareOutput, nullptr},
            {"polyintout", true, Item::Name, Literal::None, false, &A::DeclareOutput, nullptr},
            {"float", false, Item::Typed, Literal::Float, true, &A::DeclareFloat, &A::DeclareFloatArray},
            {"double", false, Item::Typed, Literal::Double, true, &A::DeclareDouble, &A::DeclareDoubleArray},
            {"int", false, Item::Typed, Literal::Int, true, &A::DeclareInt, &A::DeclareIntArray},
            {"bool", false, Item::Typed, Literal::Int, false, &A::DeclareBool, &A::DeclareBoolArray},
            {"__const", false, Item::Constant, Literal::None, false, nullptr, nullptr},
        };
        return forms;
    }

    template <class ScannerT> auto parse(ScannerT const& scan) const
    {
        const char* const start = DirectiveSkip(scan.first, scan.last);
        scan.first = start;
        const char* const wordEnd = AsmWordEnd(start, scan.last);
        const Form* form = FormOf(std::string_view(start, size_t(wordEnd - start)));
        const Reader<false> check{this, scan.last};
        const char* const end = form ? check.Statement(*form, start, wordEnd) : nullptr;
        if (!end)
            return rule->parse(scan);
        if (!actions->IsQuiet())
            Reader<true>{this, scan.last}.Statement(*form, start, wordEnd);
        scan.first = end;
        return scan.create_match(size_t(end - start), sp::nil_t(), start, end);
    }

    static const Form* FormOf(std::string_view word)
    {
        for (const Form& form : Forms()) {
            if (form.keyword == word)
                return &form;
        }
        return nullptr;
    }

    // One reading of a statement: without kAct it only finds where the statement ends
    // (null where the rule is to read it); with kAct it reads a statement so found again
    // and calls the actions.
    template <bool kAct> struct Reader {
        const DeclarationParser* parser;
        const char* last;

        // The names of the statement so far, to turn a name written twice away.
        static constexpr size_t kMostNames = 32;
        struct Names {
            std::array<std::string_view, kMostNames> names{};
            size_t count = 0;
        };

        const char* Statement(const Form& form, const char* start, const char* wordEnd) const
        {
            Act(form.connector ? &A::OnConnectorKind : &A::OnTypeKeyword, start, wordEnd);
            Names names;
            for (const char* p = wordEnd;;) {
                const char* itemEnd = ItemOf(form, Skip(p), names);
                if (!itemEnd)
                    return nullptr;
                const char* separator = Skip(itemEnd);
                if (separator == last)
                    return nullptr;
                if (*separator == ';')
                    return separator + 1;
                if (*separator != ',')
                    return nullptr;
                p = separator + 1;
            }
        }

        const char* ItemOf(const Form& form, const char* name, Names& names) const
        {
            const char* nameEnd = NewName(name, names);
            if (!nameEnd)
                return nullptr;
            const char* bracket = Skip(nameEnd);
            const bool array = bracket != last && *bracket == '[';
            if (form.item == Item::Constant) {
                Act(&A::AddConstantName, name, nameEnd);
                Act(&A::OnConstantName, name, nameEnd);
                return nameEnd;
            }
            if (array != (form.item == Item::ArrayName) && form.item != Item::Typed)
                return nullptr;
            Act(&A::AddVariableName, name, nameEnd);
            Act(&A::OnDeclaredName, name, nameEnd);
            const char* end = array ? ArraySize(bracket) : nameEnd;
            if (!end)
                return nullptr;
            if (form.item == Item::Typed) {
                const char* equals = Skip(end);
                if (equals != last && *equals == '=') {
                    end = Values(form, Skip(equals + 1), array);
                    if (!end)
                        return nullptr;
                }
            }
            Act(array && form.item == Item::Typed ? form.declareArray : form.declare, name, end);
            return end;
        }

        // "[", a count of 1 to 999,999,999 in decimal, "]".
        const char* ArraySize(const char* bracket) const
        {
            const char* count = Skip(bracket + 1);
            const char* p = count;
            while (p != last && *p >= '0' && *p <= '9' && p - count < 10)
                ++p;
            if (p == count || p - count > 9 ||
                std::string_view(count, size_t(p - count)).find_first_not_of('0') == std::string_view::npos)
                return nullptr;
            const char* close = Skip(p);
            if (close == last || *close != ']')
                return nullptr;
            Act(&A::OnArraySize, count, p);
            return close + 1;
        }

        // What follows "=": a literal, four in braces, or for an array perhaps "rand(...)".
        const char* Values(const Form& form, const char* p, bool array) const
        {
            if (const char* end = LiteralEnd(form.literal, p)) {
                Act(&A::OnInitialValue, p, end);
                return end;
            }
            if (p != last && *p == '{') {
                using LaneFn = void (A::*)(const char*, const char*);
                const LaneFn lanes[4] = {&A::OnInitialLane0, &A::OnInitialLane1, &A::OnInitialLane2,
                                         &A::OnInitialLane3};
                const char* q = p + 1;
                for (size_t lane = 0; lane < 4; ++lane) {
                    const char* value = Skip(q);
                    const char* end = LiteralEnd(form.literal, value);
                    if (!end)
                        return nullptr;
                    Act(lanes[lane], value, end);
                    const char* next = Skip(end);
                    if (next == last || *next != (lane < 3 ? ',' : '}'))
                        return nullptr;
                    q = next + 1;
                }
                return q;
            }
            if (array && form.random)
                return Random(form.literal, p);
            return nullptr;
        }

        // "rand", "(", no bound, one, or two with "," between them, ")".
        const char* Random(Literal literal, const char* p) const
        {
            const char* word = AsmWordEnd(p, last);
            if (std::string_view(p, size_t(word - p)) != "rand")
                return nullptr;
            const char* open = Skip(word);
            if (open == last || *open != '(')
                return nullptr;
            Act(&A::OnRandKeyword, p, word);
            const char* q = Skip(open + 1);
            if (const char* min = LiteralEnd(literal, q)) {
                Act(&A::OnRandomMin, q, min);
                q = Skip(min);
                if (q != last && *q == ',') {
                    const char* bound = Skip(q + 1);
                    const char* max = LiteralEnd(literal, bound);
                    if (!max)
                        return nullptr;
                    Act(&A::OnRandomMax, bound, max);
                    q = Skip(max);
                }
            }
            if (q == last || *q != ')')
                return nullptr;
            Act(&A::OnRandomInit, p, q + 1);
            return q + 1;
        }

        // The end of a name that no table holds and that is nothing else the rules would
        // read another way: no register, no "xmm...", not "st", not written before.
        const char* NewName(const char* p, Names& names) const
        {
            if (p == last || !IsAsmNameStart(*p))
                return nullptr;
            const char* end = AsmWordEnd(p, last);
            if constexpr (!kAct) {
                const std::string_view word(p, size_t(end - p));
                if (word == "st" || word.starts_with("xmm") || kAsmDwordRegisterSet.Holds(word) ||
                    kAsmQwordRegisterSet.Holds(word) || parser->actions->HeldNameKindsIn(p, end, last) != 0)
                    return nullptr;
                for (size_t i = 0; i < names.count; ++i) {
                    if (names.names[i] == word)
                        return nullptr;
                }
                if (names.count == kMostNames)
                    return nullptr;
                names.names[names.count++] = word;
            }
            return end;
        }

        // The end of a literal of the usual spellings at p, or null.
        const char* LiteralEnd(Literal literal, const char* p) const
        {
            if (p == last)
                return nullptr;
            if (*p == 't' || *p == 'f') {
                const char* end = AsmWordEnd(p, last);
                const std::string_view word(p, size_t(end - p));
                return word == "true" || word == "false" ? end : nullptr;
            }
            if (last - p > 2 && p[0] == '0' && p[1] == 'x')
                return HexEnd(p + 2, literal == Literal::Double ? 16 : 8);
            const char* q = p + (*p == '-' ? 1 : 0);
            const char* digits = q;
            while (q != last && *q >= '0' && *q <= '9')
                ++q;
            const ptrdiff_t whole = q - digits;
            if (whole == 0)
                return nullptr;
            if (literal == Literal::Int)
                return whole <= 9 ? q : nullptr;
            if (whole > 20)
                return nullptr;
            if (q != last && *q == '.') {
                const char* fraction = ++q;
                while (q != last && *q >= '0' && *q <= '9')
                    ++q;
                if (q == fraction || q - fraction > 20)
                    return nullptr;
            }
            return q;
        }

        // Up to `most` hex digits, at least one.
        const char* HexEnd(const char* p, ptrdiff_t most) const
        {
            const char* q = p;
            while (q != last && q - p < most &&
                   ((*q >= '0' && *q <= '9') || (*q >= 'a' && *q <= 'f') || (*q >= 'A' && *q <= 'F')))
                ++q;
            return q == p ? nullptr : q;
        }

        const char* Skip(const char* p) const { return DirectiveSkip(p, last); }

        void Act(void (A::*fn)(const char*, const char*), const char* first, const char* end) const
        {
            if constexpr (kAct)
                (parser->actions->*fn)(first, end);
        }
    };

    const RuleT* rule;
};

} // namespace asm_parse
