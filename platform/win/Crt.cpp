/*
 * Implements printf-style formatting, text-to-number parsing, float-to-integer conversion and a
 * small random generator with fixed rules of its own. Format and FormatV read a va_list and
 * FormatArgs a span of slots; both sit behind ArgReader, from which FormatWith draws arguments in
 * the order the format asks for them. ReadField parses one conversion, a Put function builds its
 * text, and Pad applies the width. Reals become decimal digits first, and all rounding is done on
 * those digits. The parsers skip leading white space and stop at the first character that does not
 * fit.
 */
#include "platform/win/Crt.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace crt {
namespace {

// Width and precision can come from schematic text; beyond this they are clipped so a
// format cannot ask for gigabytes.
constexpr int kMaxField = 65536;
// The original run-time produced at most this many significant digits of a double.
constexpr int kSignificantDigits = 17;

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ---- arguments -------------------------------------------------------------------

enum class IntSize { Char, Short, Int, Long, LongLong, Size };

// Long is 32 bits here, as on Windows, even where the platform's long has 64: 0xFFFFFFFF under
// "%ld" gives -1. Narrowing also drops whatever the reader left in the upper bits, so 200 under
// "%hhd" gives -56.
int64_t SignedOf(uint64_t bits, IntSize size)
{
    switch (size) {
    case IntSize::Char: return int8_t(bits);
    case IntSize::Short: return int16_t(bits);
    case IntSize::Int:
    case IntSize::Long: return int32_t(bits);
    case IntSize::Size: return intptr_t(bits);
    case IntSize::LongLong: break;
    }
    return int64_t(bits);
}

uint64_t UnsignedOf(uint64_t bits, IntSize size)
{
    switch (size) {
    case IntSize::Char: return uint8_t(bits);
    case IntSize::Short: return uint16_t(bits);
    case IntSize::Int:
    case IntSize::Long: return uint32_t(bits);
    case IntSize::Size: return uintptr_t(bits);
    case IntSize::LongLong: break;
    }
    return bits;
}

class ArgReader {
public:
    virtual ~ArgReader() = default;
    // The raw bits of an integer argument; the caller narrows them to the size.
    virtual uint64_t Int(IntSize size) = 0;
    virtual double Real(bool longDouble) = 0;
    virtual const char* Text() = 0;
};

class VaReader final : public ArgReader {
public:
    // Works on a copy, so the caller's list is not advanced and the caller still has to end its
    // own.
    explicit VaReader(va_list args) { va_copy(m_args, args); }
    ~VaReader() override { va_end(m_args); }
    VaReader(const VaReader&) = delete;
    VaReader& operator=(const VaReader&) = delete;

    uint64_t Int(IntSize size) override
    {
        switch (size) {
        // Variadic calls promote char and short to int, so all three sizes are fetched as an
        // unsigned int and narrowed later.
        case IntSize::Char:
        case IntSize::Short:
        case IntSize::Int: return uint64_t(va_arg(m_args, unsigned));
        // Fetched at the platform's full width for long, although only 32 bits are used, because
        // va_arg has to match the type that was passed.
        case IntSize::Long: return uint64_t(va_arg(m_args, unsigned long));
        case IntSize::Size: return uint64_t(va_arg(m_args, size_t));
        case IntSize::LongLong: break;
        }
        return uint64_t(va_arg(m_args, unsigned long long));
    }
    double Real(bool longDouble) override
    {
        return longDouble ? double(va_arg(m_args, long double)) : va_arg(m_args, double);
    }
    const char* Text() override { return va_arg(m_args, const char*); }

private:
    va_list m_args;
};

class SlotReader final : public ArgReader {
public:
    explicit SlotReader(std::span<const FormatArg> args) : m_args(args) {}

    uint64_t Int(IntSize) override { return Next().bits; }
    // The slot holds the bit pattern of a double; an integer placed there is reinterpreted, not
    // converted.
    double Real(bool) override { return std::bit_cast<double>(Next().bits); }
    const char* Text() override { return Next().text; }

private:
    // Past the end it yields a value-initialised slot, so a format with more conversions than
    // arguments does not read beyond the span.
    FormatArg Next() { return m_next < m_args.size() ? m_args[m_next++] : FormatArg{}; }

    std::span<const FormatArg> m_args;
    size_t m_next = 0;
};

// ---- one conversion --------------------------------------------------------------

struct Field {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    int precision = -1; // -1: not given
    IntSize size = IntSize::Int;
    bool longDouble = false;
    char conversion = 0;
};

// Zero fill goes between prefix and body to keep the sign or "0x" in front: width 6 with "-" and
// "42" gives "-00042". The width is a minimum and cuts nothing. The zero flag works for texts too,
// so "%05s" of "ab" gives "000ab".
void Pad(std::string& out, const Field& field, std::string_view prefix, std::string_view body)
{
    const size_t length = prefix.size() + body.size();
    const size_t fill = size_t(field.width) > length ? size_t(field.width) - length : 0;
    if (field.left) {
        out.append(prefix).append(body).append(fill, ' ');
    } else if (field.zero) {
        out.append(prefix).append(fill, '0').append(body);
    } else {
        out.append(fill, ' ').append(prefix).append(body);
    }
}

void PutInteger(std::string& out, Field field, uint64_t bits)
{
    const char c = field.conversion;
    const bool isSigned = c == 'd' || c == 'i';
    uint64_t magnitude = UnsignedOf(bits, field.size);
    std::string_view prefix;
    if (isSigned) {
        const int64_t v = SignedOf(bits, field.size);
        // Negating as unsigned is defined for the smallest int64_t as well, whose magnitude does
        // not fit the signed type.
        magnitude = v < 0 ? 0 - uint64_t(v) : uint64_t(v);
        prefix = v < 0 ? "-" : field.plus ? "+" : field.space ? " " : "";
    }
    const int base = c == 'o' ? 8 : (c == 'x' || c == 'X') ? 16 : 10;
    // The longest case is a 64-bit value in octal, which takes 22 digits.
    char digits[24];
    size_t count = 0;
    // Zero with an explicit precision of 0 prints no digits at all.
    if (magnitude != 0 || field.precision != 0)
        count = size_t(std::to_chars(digits, digits + sizeof digits, magnitude, base).ptr - digits);
    if (c == 'X')
        std::transform(digits, digits + count, digits, [](char d) { return d >= 'a' ? char(d - 32) : d; });

    size_t zeros = field.precision > int(count) ? size_t(field.precision) - count : 0;
    // A given precision already says how many zeros to write, so the zero flag is dropped:
    // "%08.3d" of 5 gives five spaces and "005".
    if (field.precision >= 0)
        field.zero = false;
    // Adds a leading 0 only if none is there yet: 8 gives "010", while 0 stays "0". With precision
    // 0 a zero value has no digits, and this supplies its "0".
    if (field.alt && c == 'o' && zeros == 0 && (count == 0 || digits[0] != '0'))
        zeros = 1;
    if (field.alt && base == 16 && magnitude != 0)
        prefix = c == 'x' ? "0x" : "0X";

    std::string body(zeros, '0');
    body.append(digits, count);
    Pad(out, field, prefix, body);
}

// Writes the full pointer width in upper case without "0x", so 0x1A on a 64-bit build gives
// 000000000000001A.
void PutPointer(std::string& out, const Field& field, uint64_t bits)
{
    char digits[2 * sizeof(void*)];
    for (size_t i = 0; i < sizeof digits; ++i)
        digits[i] = "0123456789ABCDEF"[(bits >> (4 * (sizeof digits - 1 - i))) & 0xF];
    Pad(out, field, "", std::string_view(digits, sizeof digits));
}

void PutText(std::string& out, const Field& field, const char* text)
{
    if (!text)
        text = "(null)";
    // With a precision, strnlen looks at no more than that many bytes, so such a text needs no
    // terminator.
    const size_t length = field.precision >= 0 ? strnlen(text, size_t(field.precision)) : strlen(text);
    Pad(out, field, "", std::string_view(text, length));
}

// ---- floating point --------------------------------------------------------------

// The significant digits of |value| with the decimal point after `decpt` of them.
// Infinities and NaNs are the marker texts the original run-time put in place of
// digits, which then go through the same rounding and padding as digits do (so "%.2f"
// of infinity gives "1.#J").
struct Digits {
    char text[kSignificantDigits + 1];
    size_t count = 0;
    int decpt = 1;
    bool negative = false;

    std::string_view View() const { return {text, count}; }
};

Digits DigitsOf(double value)
{
    Digits d;
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    d.negative = bits >> 63;
    // The top mantissa bit tells a quiet NaN from a signalling one. A negative NaN with that bit
    // alone gets the IND marker.
    const uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
    const uint64_t quiet = uint64_t(1) << 51;
    std::string_view marker;
    if (std::isinf(value))
        marker = "1#INF";
    else if (std::isnan(value))
        marker = !(mantissa & quiet) ? "1#SNAN" : (d.negative && mantissa == quiet) ? "1#IND" : "1#QNAN";
    else if (value == 0)
        marker = "0";
    // decpt stays 1 for markers, so the point lands after the leading '1': infinity under "%f"
    // gives "1.#INF00".
    if (!marker.empty()) {
        d.count = marker.copy(d.text, sizeof d.text);
        return d;
    }
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                                 kSignificantDigits - 1);
    // buf: "d.dddddddddddddddde[+-]xx"
    d.text[d.count++] = buf[0];
    const char* p = buf + 2;
    while (*p != 'e')
        d.text[d.count++] = *p++;
    int exponent = 0;
    ++p;
    if (*p == '+')
        ++p;
    // from_chars accepts a '-' but not a '+', hence the skip above.
    std::from_chars(p, r.ptr, exponent);
    // Scientific form has one digit before the point: 1234.5 is 1.2345e+03, so decpt is 4.
    d.decpt = exponent + 1;
    return d;
}

// The first n digits (n may be 0 or less: a position left of the first digit), the
// rest rounded half up on the digits as written; a carry out of the first digit adds
// a leading 1 and moves decpt.
std::string RoundDigits(std::string_view source, int n, int& decpt)
{
    // Rounding more than one place left of the first digit leaves nothing: 0.001 under "%.1f" has
    // decpt -2, so n is -1 and the result prints as 0.0.
    if (n < 0)
        return {};
    std::string d(source.substr(0, size_t(n)));
    // Digits beyond the 17 known ones are zeros, so 0.1 under "%.20f" ends in "1000" after its
    // 17th digit.
    d.resize(size_t(n), '0');
    // A 5 rounds up even on an exact tie, so "%.0f" gives 1 for 0.5 and 3 for 2.5. Letters compare
    // above '5' too, which is how the 'I' of a cut infinity marker becomes 'J'.
    if (size_t(n) < source.size() && source[size_t(n)] >= '5') {
        int i = n - 1;
        while (i >= 0 && d[size_t(i)] == '9')
            d[size_t(i--)] = '0';
        if (i >= 0) {
            ++d[size_t(i)];
        } else {
            // The result now has n + 1 digits: 9.99 under "%.1f" goes from "99" to "100" with
            // decpt 2, giving 10.0. With n = 0 this is the sole digit, so 0.07 under "%.1f"
            // becomes 0.1.
            d.insert(d.begin(), '1');
            ++decpt;
        }
    }
    return d;
}

void AppendFixed(std::string& body, std::string_view d, int decpt, int precision, bool alt)
{
    // Positions outside the digits read as '0', which supplies the zeros after the point for small
    // values as well as trailing ones.
    auto digitAt = [&](int k) { return k >= 0 && size_t(k) < d.size() ? d[size_t(k)] : '0'; };
    if (decpt > 0) {
        for (int k = 0; k < decpt; ++k)
            body += digitAt(k);
    } else {
        body += '0';
    }
    if (precision > 0 || alt)
        body += '.';
    for (int j = 0; j < precision; ++j)
        body += digitAt(decpt + j);
}

// d must hold at least precision + 1 characters; PutReal resizes it before the call.
void AppendMantissa(std::string& body, std::string_view d, int precision, bool alt)
{
    body += d[0];
    if (precision > 0 || alt)
        body += '.';
    body.append(d.substr(1, size_t(precision)));
}

void AppendExponent(std::string& body, int exponent, bool upper)
{
    body += upper ? 'E' : 'e';
    body += exponent < 0 ? '-' : '+';
    char buf[8];
    const auto r = std::to_chars(buf, buf + sizeof buf, exponent < 0 ? -exponent : exponent);
    // Pads the exponent to at least three digits, so 1e5 ends in "e+005".
    body.append(size_t(std::max<ptrdiff_t>(0, 3 - (r.ptr - buf))), '0');
    body.append(buf, r.ptr);
}

void StripTrailingZeros(std::string& body)
{
    // Without a point, trailing zeros are part of the number, and 100 would shrink to 1.
    if (body.find('.') == std::string::npos)
        return;
    while (body.back() == '0')
        body.pop_back();
    if (body.back() == '.')
        body.pop_back();
}

void PutReal(std::string& out, const Field& field, double value)
{
    const Digits source = DigitsOf(value);
    const char c = field.conversion;
    const bool upper = c == 'E' || c == 'G';
    int decpt = source.decpt;
    std::string body;
    if (c == 'f' || c == 'F') {
        const int precision = field.precision < 0 ? 6 : field.precision;
        // decpt + precision counts the digits from the first significant one to the last decimal.
        // The argument is taken by value, before RoundDigits can raise decpt on a carry.
        const std::string d = RoundDigits(source.View(), decpt + precision, decpt);
        AppendFixed(body, d, decpt, precision, field.alt);
    } else if (c == 'e' || c == 'E') {
        const int precision = field.precision < 0 ? 6 : field.precision;
        std::string d = RoundDigits(source.View(), precision + 1, decpt);
        // Drops the extra digit a carry adds: 9.99 under "%.1e" becomes "100", is cut to "10" and
        // prints as 1.0e+001.
        d.resize(size_t(precision) + 1);
        AppendMantissa(body, d, precision, field.alt);
        AppendExponent(body, decpt - 1, upper);
    } else { // g, G
        const int significant = field.precision < 0 ? 6 : field.precision == 0 ? 1 : field.precision;
        std::string d = RoundDigits(source.View(), significant, decpt);
        d.resize(size_t(significant));
        // Taken after rounding, since a carry can change the style: 999999.5 under "%g" rounds to
        // a 1 with exponent 6, which is not below 6 digits, so it prints as 1e+006.
        const int exponent = decpt - 1;
        if (exponent < -4 || exponent >= significant) {
            AppendMantissa(body, d, significant - 1, field.alt);
            if (!field.alt)
                StripTrailingZeros(body);
            AppendExponent(body, exponent, upper);
        } else {
            // Leaves the requested number of significant digits: 0.0001234 has exponent -4, so 5 +
            // 4 = 9 decimals are written and the trailing zeros then stripped.
            AppendFixed(body, d, decpt, significant - 1 - exponent, field.alt);
            if (!field.alt)
                StripTrailingZeros(body);
        }
    }
    // The sign comes from the value before rounding, so -0.2 under "%.0f" prints as "-0".
    const std::string_view sign = source.negative ? "-" : field.plus ? "+" : field.space ? " " : "";
    Pad(out, field, sign, body);
}

// ---- the format loop -------------------------------------------------------------

int ReadNumber(const char*& p)
{
    // Clamping at each step keeps n * 10 + 9 far from int overflow while the rest of a long number
    // is still consumed.
    int n = 0;
    while (IsDigit(*p))
        n = std::min(kMaxField, n * 10 + (*p++ - '0'));
    return n;
}

// Reads flags, width, precision and size after a '%'; p then points at the conversion.
Field ReadField(const char*& p, ArgReader& args)
{
    Field s;
    for (;; ++p) {
        if (*p == '-') s.left = true;
        else if (*p == '+') s.plus = true;
        else if (*p == ' ') s.space = true;
        else if (*p == '#') s.alt = true;
        else if (*p == '0') s.zero = true;
        else break;
    }
    if (*p == '*') {
        ++p;
        // Held in 64 bits so that the smallest int can be negated. A negative width means left
        // alignment with its absolute value.
        const int64_t w = int32_t(args.Int(IntSize::Int));
        s.left = s.left || w < 0;
        s.width = int(std::min<int64_t>(kMaxField, w < 0 ? -w : w));
    } else {
        s.width = ReadNumber(p);
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            ++p;
            const int32_t v = int32_t(args.Int(IntSize::Int));
            // A negative precision from an argument counts as not given, whereas a '.' with no
            // digits after it means 0.
            s.precision = v < 0 ? -1 : std::min(kMaxField, v);
        } else {
            s.precision = ReadNumber(p);
        }
    }
    if (s.left)
        s.zero = false;
    if (s.plus)
        s.space = false;
    switch (*p) {
    case 'h':
        s.size = p[1] == 'h' ? (++p, IntSize::Char) : IntSize::Short;
        ++p;
        break;
    case 'l':
        s.size = p[1] == 'l' ? (++p, IntSize::LongLong) : IntSize::Long;
        ++p;
        break;
    case 'j': s.size = IntSize::LongLong; ++p; break;
    case 'z':
    case 't': s.size = IntSize::Size; ++p; break;
    case 'L': s.longDouble = true; ++p; break;
    case 'w': ++p; break;
    case 'I':
        if (p[1] == '6' && p[2] == '4') {
            s.size = IntSize::LongLong;
            p += 3;
        } else if (p[1] == '3' && p[2] == '2') {
            s.size = IntSize::Int;
            p += 3;
        } else {
            s.size = IntSize::Size;
            ++p;
        }
        break;
    default: break;
    }
    s.conversion = *p;
    return s;
}

std::string FormatWith(const char* fmt, ArgReader& args)
{
    std::string out;
    if (!fmt)
        return out;
    const char* p = fmt;
    while (*p) {
        const char* run = p;
        while (*p && *p != '%')
            ++p;
        out.append(run, p);
        if (!*p)
            break;
        ++p;
        const Field field = ReadField(p, args);
        // A format that ends inside a conversion prints nothing for it.
        if (!*p)
            break;
        ++p;
        switch (field.conversion) {
        case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
            PutInteger(out, field, args.Int(field.size));
            break;
        case 'c': {
            const char ch = char(args.Int(IntSize::Int));
            // The view has an explicit length of 1, so a zero character is written into the result
            // as well.
            Pad(out, field, "", std::string_view(&ch, 1));
            break;
        }
        case 's': PutText(out, field, args.Text()); break;
        case 'p': PutPointer(out, field, args.Int(IntSize::Size)); break;
        // The argument is still taken, so that later conversions get their own.
        case 'n': args.Text(); break; // never writes through the argument
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G':
            PutReal(out, field, args.Real(field.longDouble));
            break;
        default: out += field.conversion; break; // "%%" and unknown conversions print the character
        }
    }
    return out;
}

} // namespace

std::string FormatV(const char* fmt, va_list args)
{
    VaReader reader(args);
    return FormatWith(fmt, reader);
}

std::string Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string s = FormatV(fmt, args);
    va_end(args);
    return s;
}

std::string FormatArgs(const char* fmt, std::span<const FormatArg> args)
{
    SlotReader reader(args);
    return FormatWith(fmt, reader);
}

// ---- text to numbers -------------------------------------------------------------

double atof(const char* text)
{
    if (!text)
        return 0.0;
    const char* p = text;
    while (IsSpace(*p))
        ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    const char* start = p;
    const char* firstNonZero = nullptr;
    const char* point = nullptr;
    bool anyDigit = false;
    for (;; ++p) {
        if (IsDigit(*p)) {
            anyDigit = true;
            if (*p != '0' && !firstNonZero)
                firstNonZero = p;
        } else if (*p == '.' && !point) {
            point = p;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return 0.0;
    const char* const mantissaEnd = p;
    const char* end = p;
    char marker = 0;
    int64_t exponent = 0;
    if (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D') {
        const char* q = p + 1;
        const bool negativeExponent = *q == '-';
        if (*q == '+' || *q == '-')
            ++q;
        // An exponent counts only if a digit follows: "2e+" is read as 2, and end stays behind the
        // mantissa.
        if (IsDigit(*q)) {
            marker = *p;
            while (IsDigit(*q))
                exponent = std::min<int64_t>(INT32_MAX, exponent * 10 + (*q++ - '0'));
            if (negativeExponent)
                exponent = -exponent;
            end = q;
        }
    }
    // Leaving here for a zero mantissa keeps the sign of "-0" and guarantees a non-null
    // firstNonZero for the range check below.
    if (!firstNonZero)
        return negative ? -0.0 : 0.0;

    // from_chars takes neither a '+' in front nor a 'd' exponent.
    std::string copy;
    const char* first = start;
    const char* last = end;
    if (marker == 'd' || marker == 'D') {
        copy.assign(start, end);
        copy[size_t(p - start)] = 'e';
        first = copy.data();
        last = first + copy.size();
    }
    double value = 0.0;
    const auto r = std::from_chars(first, last, value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Where the first significant digit stands decides overflow or underflow.
        const char* intEnd = point ? point : mantissaEnd;
        // Counts the decimal places from the point to the first significant digit, plus the
        // exponent: "123e400" gives 3 + 400 and overflows, "0.001e-400" gives -3 + 1 - 400 = -402
        // and underflows.
        const int64_t magnitude = firstNonZero < intEnd ? (intEnd - firstNonZero) + exponent
                                                        : (point - firstNonZero) + 1 + exponent;
        value = magnitude > 0 ? HUGE_VAL : 0.0;
    }
    return negative ? -value : value;
}

int32_t atol(const char* text)
{
    if (!text)
        return 0;
    const char* p = text;
    while (IsSpace(*p))
        ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    int64_t value = 0;
    // The cap is one above INT32_MAX so that a negative number can reach INT32_MIN; positive ones
    // are limited to INT32_MAX at the end.
    while (IsDigit(*p))
        value = std::min<int64_t>(int64_t(INT32_MAX) + 1, value * 10 + (*p++ - '0'));
    if (negative)
        return int32_t(-value);
    return int32_t(std::min<int64_t>(INT32_MAX, value));
}

int32_t atoi(const char* text) { return atol(text); }

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Returns false and leaves value untouched when there is no digit.
bool ScanHex(const char* text, uint32_t& value)
{
    if (!text)
        return false;
    const char* p = text;
    while (IsSpace(*p))
        ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    bool anyDigit = false;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        // The prefix counts as a digit, so "0x" alone succeeds with 0.
        anyDigit = true;
        p += 2;
    }
    uint32_t v = 0;
    for (;; ++p) {
        const char c = *p;
        const int digit = HexDigitValue(c);
        if (digit < 0)
            break;
        // Older digits shift out at the top, so "123456789" yields 0x23456789.
        v = (v << 4) | uint32_t(digit);
        anyDigit = true;
    }
    if (!anyDigit)
        return false;
    // Negation wraps modulo 2^32: "-1" gives 0xFFFFFFFF.
    value = negative ? 0u - v : v;
    return true;
}

// Truncates toward zero and returns INT32_MIN for what does not fit, because the plain cast would
// be undefined there. The open bounds still admit values such as -2147483648.5, which truncate
// into range.
int32_t FloatToInt(double value)
{
    // The comparisons are false for NaN too.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return INT32_MIN;
    return int32_t(value);
}

namespace {
// Each thread has its own sequence starting from 1, and srand affects the calling thread alone.
thread_local uint32_t t_randState = 1;
}

int rand()
{
    t_randState = t_randState * 214013u + 2531011u;
    // Returns bits 16 to 30, a value from 0 to 32767: state 1 steps to 2745024, and the first
    // result is 41.
    return int((t_randState >> 16) & 0x7FFFu);
}

void srand(uint32_t seed) { t_randState = seed; }

} // namespace crt
