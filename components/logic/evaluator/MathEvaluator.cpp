/*
 * Parses a formula such as "1+2*3" into postfix items (1 2 3 * +) and runs them over a stack of
 * doubles. The parser is a recursive descent with one method per precedence level, from Expression
 * for + and - down to Primary for numbers, names and brackets; a level appends its operands' items
 * before its own. Parse has to come before Evaluate, and the first Evaluate that permits folding
 * also shortens the item list for later runs. The function and constant tables are consulted while
 * parsing, not while evaluating.
 */
#include "components/logic/evaluator/MathEvaluator.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace MathEvaluator {

namespace {

// The operations receive a pointer to their first argument on the evaluation stack, so a[0] is the
// left operand and a[1] the right one. Operands are not checked: 1 / 0 gives infinity and the root
// of -1 gives NaN.
double Add(const double* a) { return a[0] + a[1]; }
double Subtract(const double* a) { return a[0] - a[1]; }
double Multiply(const double* a) { return a[0] * a[1]; }
double Divide(const double* a) { return a[0] / a[1]; }
double Remainder(const double* a) { return std::fmod(a[0], a[1]); }
double Power(const double* a) { return std::pow(a[0], a[1]); }
// Flips the sign bit instead of computing 0 - x, so that 0 becomes -0 and the sign of a NaN
// changes too.
double Negate(const double* a) { return std::bit_cast<double>(std::bit_cast<uint64_t>(a[0]) ^ (uint64_t(1) << 63)); }
double Abs(const double* a) { return std::fabs(a[0]); }
// A NaN fails both comparisons and gives 0.
double Sign(const double* a) { return a[0] < 0 ? -1.0 : a[0] > 0 ? 1.0 : 0.0; }
double Trunc(const double* a) { return std::trunc(a[0]); }
double Ceil(const double* a) { return std::ceil(a[0]); }
double Floor(const double* a) { return std::floor(a[0]); }
double Round(const double* a) { return std::round(a[0]); }
double Sqrt(const double* a) { return std::sqrt(a[0]); }
double Exp(const double* a) { return std::exp(a[0]); }
double Log2(const double* a) { return std::log2(a[0]); }
double Log10(const double* a) { return std::log10(a[0]); }
double Ln(const double* a) { return std::log(a[0]); }
// The value comes first and the base second: log(8, 2) is 3.
double LogBase(const double* a) { return std::log(a[0]) / std::log(a[1]); }
double Rad(const double* a) { return a[0] * 0.017453292519943295; }
double Deg(const double* a) { return a[0] * 57.29577951308232; }
double Sin(const double* a) { return std::sin(a[0]); }
double Cos(const double* a) { return std::cos(a[0]); }
double Tan(const double* a) { return std::tan(a[0]); }
double Sinh(const double* a) { return std::sinh(a[0]); }
double Cosh(const double* a) { return std::cosh(a[0]); }
double Tanh(const double* a) { return std::tanh(a[0]); }
double Asin(const double* a) { return std::asin(a[0]); }
double Acos(const double* a) { return std::acos(a[0]); }
double Atan(const double* a) { return std::atan(a[0]); }
double Atan2(const double* a) { return std::atan2(a[0], a[1]); }
// Comparisons with NaN are false, so Min and Max return a[0] then: a NaN in first place comes
// through, one in second place is ignored.
double Min(const double* a) { return a[0] > a[1] ? a[1] : a[0]; }
double Max(const double* a) { return a[1] > a[0] ? a[1] : a[0]; }
double Hypot(const double* a) { return std::hypot(a[0], a[1]); }

struct FunctionRow {
    const char* name;
    Operation operation;
    int argumentCount;
};

constexpr FunctionRow kFunctions[] = {
    {"pow", &Power, 2},   {"abs", &Abs, 1},     {"sign", &Sign, 1},     {"trunc", &Trunc, 1},
    {"int", &Trunc, 1},   {"ceil", &Ceil, 1},   {"floor", &Floor, 1},   {"round", &Round, 1},
    {"sqrt", &Sqrt, 1},   {"exp", &Exp, 1},     {"log2", &Log2, 1},     {"log10", &Log10, 1},
    {"ln", &Ln, 1},       {"log", &LogBase, 2}, {"rad", &Rad, 1},       {"deg", &Deg, 1},
    {"sin", &Sin, 1},     {"cos", &Cos, 1},     {"tan", &Tan, 1},       {"sinh", &Sinh, 1},
    {"cosh", &Cosh, 1},   {"tanh", &Tanh, 1},   {"asin", &Asin, 1},     {"acos", &Acos, 1},
    {"atan", &Atan, 1},   {"atan2", &Atan2, 2}, {"min", &Min, 2},       {"max", &Max, 2},
    {"hypot", &Hypot, 2},
};

struct Suffix {
    unsigned char letter;
    double factor;
};

// Letters are case-sensitive: 2M is 2000000 and 2m is 0.002. The E does not clash with an
// exponent, because DecimalEnd takes an E only when digits follow: "5E3" is 5000, while "5E" is 5
// times 1e18.
constexpr Suffix kSuffixes[] = {
    {'E', 1e18}, {'P', 1e15}, {'T', 1e12}, {'G', 1e9},  {'M', 1e6},   {'k', 1e3},   {'m', 1e-3},
    {0xB5, 1e-6}, {'n', 1e-9}, {'p', 1e-12}, {'f', 1e-15}, {'a', 1e-18},
};

// Names are classified as in the C locale, whatever locale the host set.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameStart(char c) { return IsLetter(c) || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string Lowered(std::string name)
{
    for (char& c : name)
        c = Lower(c);
    return name;
}

// The value of one digit, or -1 when it does not belong to the radix: "f" is 15 in radix 16, and
// "8" is -1 in radix 8. The start value 99 exceeds every radix the parser uses, so other
// characters are refused as well.
int DigitIn(char c, int radix)
{
    int value = 99;
    if (IsDigit(c))
        value = c - '0';
    else if (c >= 'a' && c <= 'z')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z')
        value = c - 'A' + 10;
    return value < radix ? value : -1;
}

// The extent the C library's conversion of text to double would read of a sign-less
// decimal number: digits with one optional point, then an exponent only where digits
// follow it. Empty when no digit was read.
const char* DecimalEnd(const char* p)
{
    const char* start = p;
    bool anyDigit = false;
    while (IsDigit(*p)) {
        ++p;
        anyDigit = true;
    }
    if (*p == '.') {
        ++p;
        while (IsDigit(*p)) {
            ++p;
            anyDigit = true;
        }
    }
    // "5." and ".5" count as numbers, a lone "." does not.
    if (!anyDigit)
        return start;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-')
            ++e;
        // The exponent is taken whole or not at all: for "2e+" the end stays right after the 2.
        if (IsDigit(*e)) {
            while (IsDigit(*e))
                ++e;
            p = e;
        }
    }
    return p;
}

// The decimal number over [begin, end) as the C library converts it: too large gives an
// infinity, too small 0.
double DecimalValue(const char* begin, const char* end)
{
    double value = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // Which way it left the range: the decimal exponent of the leading digit.
        long magnitude = 0;
        const char* p = begin;
        while (p != end && (*p == '0' || *p == '.'))
            ++p;
        const char* point = std::find(begin, end, '.');
        const char* exponent = std::find_if(begin, end, [](char c) { return c == 'e' || c == 'E'; });
        const char* mantissaEnd = exponent;
        if (point > mantissaEnd)
            point = mantissaEnd;
        // Only the sign of the sum matters. "12.5e400" has two digits before the point, so 2 + 400
        // is positive and means infinity; "0.001e-400" gives -3 - 400, which means 0.
        magnitude = p < point ? long(point - p) : -long(p - point);
        if (exponent != end) {
            long e = 0;
            // from_chars accepts a minus sign but not a plus, so a plus is stepped over.
            std::from_chars(exponent + 1 + (exponent[1] == '+'), end, e);
            // The digits before the point are bounded by the text, so an exponent that
            // overflows the sum decides its sign alone.
            if (__builtin_add_overflow(magnitude, e, &magnitude))
                magnitude = e;
        }
        return magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    (void)stop;
    return value;
}

} // namespace

// top counts the values on the stack. With 2 3 4 on it and a two-argument operation, top drops
// from 3 to 1, the operation reads 3 and 4, its result overwrites the 3, and top ends at 2.
void StackItemFunc::Evaluate(double* stack, int& top) const
{
    top -= m_argumentCount;
    stack[top] = m_operation(stack + top);
    ++top;
}

// One parse: a cursor over the text and the nesting of the expression being read.
class Evaluator::Parser {
public:
    Parser(const Evaluator& evaluator, const char* text, std::vector<std::unique_ptr<StackItem>>& items)
        : m_evaluator(evaluator), m_p(text), m_items(items)
    {
    }

    // The text must be used up to its end: "2 3" is refused because the 3 is left over.
    bool Whole() { return Expression() && *m_p == '\0'; }

private:
    void SkipSpaces()
    {
        while (*m_p == ' ')
            ++m_p;
    }

    // In postfix order the last item of a finished operand is its root, and a function item
    // carries the constancy of its arguments, so this one item speaks for the whole operand.
    bool LastIsConstant() const { return !m_items.empty() && m_items.back()->IsConstant(); }

    void AppendFunction(Operation operation, int argumentCount, bool constantArguments)
    {
        m_items.push_back(std::make_unique<StackItemFunc>(operation, argumentCount, true, constantArguments));
    }

    // A binary level: operand { operator operand }, left-associative.
    template <class Next, class Pick>
    bool Binary(Next next, Pick pick)
    {
        if (!(this->*next)())
            return false;
        while (Operation operation = pick(*m_p)) {
            // The left operand has to be judged now; once the right one is read, the last item
            // belongs to that. Looping instead of recursing makes "7-2-1" come out as 7 2 - 1 -,
            // which is 4.
            bool constant = LastIsConstant();
            ++m_p;
            if (!(this->*next)())
                return false;
            constant = constant && LastIsConstant();
            AppendFunction(operation, 2, constant);
        }
        return true;
    }

    bool Expression()
    {
        return Binary(&Parser::Term, [](char c) -> Operation {
            return c == '+' ? &Add : c == '-' ? &Subtract : nullptr;
        });
    }
    bool Term()
    {
        return Binary(&Parser::Power, [](char c) -> Operation {
            return c == '*' ? &Multiply : c == '/' ? &Divide : c == '%' ? &Remainder : nullptr;
        });
    }
    bool Power()
    {
        // Repeated powers group from the left, so 2^3^2 is 64, and a sign binds tighter than the
        // power, so -2^2 is 4. The qualified name is needed because this method hides the free
        // function Power.
        return Binary(&Parser::Unary, [](char c) -> Operation { return c == '^' ? &MathEvaluator::Power : nullptr; });
    }

    // Bounds the recursion, so a long run of "(" or "-" makes the parse fail instead of exhausting
    // the call stack. The depth is restored on failure too.
    bool Nested(bool (Parser::*inner)())
    {
        if (m_depth >= kMaxNesting)
            return false;
        ++m_depth;
        const bool ok = (this->*inner)();
        --m_depth;
        return ok;
    }

    bool Unary()
    {
        // A plus sign adds no item, since it leaves the value as it is.
        if (*m_p == '+') {
            ++m_p;
            return Nested(&Parser::Unary);
        }
        if (*m_p == '-') {
            ++m_p;
            if (!Nested(&Parser::Unary))
                return false;
            AppendFunction(&Negate, 1, LastIsConstant());
            return true;
        }
        return Primary();
    }

    bool Primary()
    {
        SkipSpaces();
        const char c = *m_p;
        // Tested before the decimal case, which would read just the 0 of "0x1F" and stop at the x.
        if (c == '0' && (m_p[1] == 'x' || m_p[1] == 'b' || m_p[1] == 'o')) {
            const int radix = m_p[1] == 'x' ? 16 : m_p[1] == 'b' ? 2 : 8;
            m_p += 2;
            return RadixInteger(radix);
        }
        if (c == '$') {
            ++m_p;
            return RadixInteger(16);
        }
        if (IsDigit(c) || c == '.')
            return Decimal();
        if (c == '(') {
            ++m_p;
            if (!Nested(&Parser::Expression) || *m_p != ')')
                return false;
            ++m_p;
            SkipSpaces();
            return true;
        }
        if (IsNameStart(c))
            return Name();
        return false;
    }

    // Digits of the radix; beyond 64 bits the value saturates as the C library's
    // conversion does.
    bool RadixInteger(int radix)
    {
        uint64_t value = 0;
        bool saturated = false;
        for (int digit; (digit = DigitIn(*m_p, radix)) >= 0; ++m_p) {
            // Asks before multiplying whether the next step still fits in 64 bits. After an
            // overflow the loop goes on, so that the remaining digits are consumed as part of this
            // number; the unsigned value may wrap, as it is no longer used.
            if (value > (std::numeric_limits<uint64_t>::max() - uint64_t(digit)) / uint64_t(radix))
                saturated = true;
            value = value * uint64_t(radix) + uint64_t(digit);
        }
        m_items.push_back(std::make_unique<StackItemConst>(saturated ? double(std::numeric_limits<uint64_t>::max())
                                                                     : double(value)));
        return true;
    }

    bool Decimal()
    {
        const char* end = DecimalEnd(m_p);
        if (end == m_p)
            return false;
        double value = DecimalValue(m_p, end);
        m_p = end;
        // Blanks may stand between number and suffix, so "5 k" is 5000; one suffix at most is
        // applied.
        SkipSpaces();
        for (const Suffix& suffix : kSuffixes) {
            if (static_cast<unsigned char>(*m_p) == suffix.letter) {
                value *= suffix.factor;
                ++m_p;
                break;
            }
        }
        m_items.push_back(std::make_unique<StackItemConst>(value));
        return true;
    }

    bool Name()
    {
        const char* start = m_p;
        while (IsNameChar(*m_p))
            ++m_p;
        // The tables are keyed in lower case, so "PI" and "Pi" both find "pi".
        const std::string name = Lowered(std::string(start, m_p));
        SkipSpaces();
        // The bracket decides which table is searched, so a constant and a function may share a
        // name. The constant's value is put in the item, hence registering it anew does not alter
        // a formula already parsed.
        if (*m_p != '(') {
            const auto constant = m_evaluator.m_constants.find(name);
            if (constant == m_evaluator.m_constants.end())
                return false;
            m_items.push_back(std::make_unique<StackItemConst>(constant->second));
            return true;
        }
        const auto function = m_evaluator.m_functions.find(name);
        if (function == m_evaluator.m_functions.end() || m_depth >= kMaxNesting)
            return false;
        ++m_p;
        ++m_depth;
        bool constant = true;
        const bool read = Arguments(function->second.argumentCount, constant);
        --m_depth;
        // A surplus argument ends up here: "sin(1, 2)" has a comma where the bracket is due. Too
        // few fail inside Arguments.
        if (!read || *m_p != ')')
            return false;
        ++m_p;
        SkipSpaces();
        AppendFunction(function->second.operation, function->second.argumentCount, constant);
        return true;
    }

    // Exactly count expressions separated by ","; constant stays true while the last item
    // of every argument is constant.
    bool Arguments(int count, bool& constant)
    {
        for (int k = 0; k < count; ++k) {
            if (k > 0) {
                if (*m_p != ',')
                    return false;
                ++m_p;
            }
            if (!Expression())
                return false;
            constant = constant && LastIsConstant();
        }
        return true;
    }

    const Evaluator& m_evaluator;
    const char* m_p;
    // The evaluator's own item list, filled in place while the text is read.
    std::vector<std::unique_ptr<StackItem>>& m_items;
    int m_depth = 0;
};

Evaluator::Evaluator()
{
    for (const FunctionRow& row : kFunctions)
        RegisterFunction(row.name, row.operation, row.argumentCount);
    RegisterConstant("pi", 3.141592653589793);
    RegisterConstant("e", 2.718281828459045);
}

void Evaluator::RegisterFunction(const std::string& name, Operation operation, int argumentCount)
{
    // A later registration under the same name, in any case, replaces the earlier one, built-in
    // names included.
    m_functions.insert_or_assign(Lowered(name), Function{operation, argumentCount, true});
}

void Evaluator::RegisterConstant(const std::string& name, double value)
{
    m_constants.insert_or_assign(Lowered(name), value);
}

bool Evaluator::Parse(const char* text)
{
    m_items.clear();
    // A new item list has not been folded yet; with the flag left set, Evaluate would never
    // shorten it.
    m_folded = false;
    if (!text)
        return false;
    Parser parser(*this, text, m_items);
    return parser.Whole() && !m_items.empty();
}

bool Evaluator::Evaluate(double& result, bool noFold)
{
    if (m_items.empty())
        return false;
    // An item adds one value to the stack at most, so one slot per item is enough: "1+2*3" has
    // five items and uses three slots.
    std::vector<double> stack(m_items.size());
    int top = 0;
    // Folding happens once per parse, needs at least two items, and is put off while the caller
    // passes noFold.
    if (!m_folded && !noFold && m_items.size() >= 2) {
        RunFolding(stack.data(), top);
        m_folded = true;
    } else {
        for (const std::unique_ptr<StackItem>& item : m_items)
            item->Evaluate(stack.data(), top);
    }
    result = stack[size_t(top - 1)];
    return true;
}

// Runs the items in order into a new list: a constant function item, once it has pushed
// its result, takes the place of itself and its arguments (single constants by then) as
// one constant item.
void Evaluator::RunFolding(double* stack, int& top)
{
    std::vector<std::unique_ptr<StackItem>> folded;
    folded.reserve(m_items.size());
    for (std::unique_ptr<StackItem>& item : m_items) {
        // Items run here as in a plain pass, so this pass yields the result of the formula as well
        // as the shorter list.
        item->Evaluate(stack, top);
        if (item->IsFunction() && item->IsConstant()) {
            // For "(1+2)*3" the items 1 2 + 3 * shrink step by step: 1 2 becomes 3, then 3 3
            // becomes 9, and one constant is left.
            folded.resize(folded.size() - size_t(item->ItemCount() - 1));
            folded.push_back(std::make_unique<StackItemConst>(stack[top - 1]));
        } else {
            folded.push_back(std::move(item));
        }
    }
    m_items = std::move(folded);
}

} // namespace MathEvaluator
