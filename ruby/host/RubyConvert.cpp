/*
 * Turns Ruby values into plain C++ text, numbers, points and lists, and evaluates code strings.
 * The number and geometry converters look at the type tag first and read the payload directly, so
 * they run no Ruby code; a kind they do not know falls through to 0, false or an empty list.
 * RubyToText is the base for the cased texts and for String elements of int lists, and the point
 * functions build on RubyToScaledFloat, which builds on RubyToDouble.
 */
#include "ruby/host/RubyConvert.h"

#include "platform/win/Crt.h"
#include "ruby/host/RubyProtect.h"

#include <cctype>
#include <cmath>
#include <cstring>

bool RubyIsAbsent(VALUE value)
{
    return NIL_P(value) || value == Qfalse || value == Qundef;
}

std::string RubyToText(VALUE value)
{
    if (RubyIsAbsent(value))
        return {};
    if (RB_TYPE_P(value, T_STRING))
        return std::string(RSTRING_PTR(value), size_t(RSTRING_LEN(value)));
    // For other kinds to_s may be user code that raises, so RubyToS goes through RubyProtect, and
    // a failed outcome ends as empty text.
    RubyCallOutcome text = RubyProtect([&] { return RubyToS(value); });
    if (!text.ok || !RB_TYPE_P(text.value, T_STRING))
        return {};
    return std::string(RSTRING_PTR(text.value), size_t(RSTRING_LEN(text.value)));
}

namespace {
std::string Cased(VALUE value, int (*change)(int))
{
    std::string text = RubyToText(value);
    // Bytes from 0x80 up belong to non-ASCII characters and stay as they are. The unsigned cast
    // matters: a negative char passed to toupper or tolower is undefined behaviour.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x80)
            c = char(change(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

std::string RubyToUpperText(VALUE value)
{
    return Cased(value, ::toupper);
}

std::string RubyToLowerText(VALUE value)
{
    return Cased(value, ::tolower);
}

double RubyToDouble(VALUE value)
{
    if (RubyIsAbsent(value))
        return 0.0;
    if (RB_FLOAT_TYPE_P(value))
        return RFLOAT_VALUE(value);
    if (FIXNUM_P(value))
        return double(FIX2LONG(value));
    if (RB_TYPE_P(value, T_BIGNUM))
        return rb_big2dbl(value);
    return 0.0;
}

float RubyToScaledFloat(VALUE value, float scale)
{
    if (RubyIsAbsent(value))
        return 0.0f;
    if (RB_FLOAT_TYPE_P(value) || RB_INTEGER_TYPE_P(value))
        return float(RubyToDouble(value)) * scale;
    return 0.0f;
}

int RubyToInt(VALUE value)
{
    // The unsigned steps make the narrowing drop the high bits: 0xFF204080 (4280303744) comes out
    // as -14663552, the same bits read as a signed int.
    if (FIXNUM_P(value))
        return int(uint32_t(uint64_t(FIX2LONG(value))));
    // An Integer beyond the Fixnum range (in 32-bit Ruby already 2^30) reads modulo 2^32
    // like a Fixnum, so a colour such as 0xFF204080 means the same in either product.
    if (RB_TYPE_P(value, T_BIGNUM)) {
        uint32_t low = 0;
        // Packs just the least significant 32-bit word in two's complement, so 2^64 + 5 gives 5
        // and -(2^64) - 1 gives -1. The return value, which tells of overflow, is not needed
        // because the cut is wanted.
        rb_integer_pack(value, &low, 1, sizeof low, 0,
                        INTEGER_PACK_LSWORD_FIRST | INTEGER_PACK_NATIVE_BYTE_ORDER | INTEGER_PACK_2COMP);
        return int(low);
    }
    if (RB_FLOAT_TYPE_P(value)) {
        const double number = RFLOAT_VALUE(value);
        // Out of range (or NaN) has no int: the neutral answer rather than undefined behaviour.
        if (!(number > -2147483649.0 && number < 2147483648.0))
            return 0;
        // The open bounds above admit fractions that truncation brings back into range:
        // -2147483648.5 becomes -2147483648.
        return int(std::trunc(number));
    }
    return 0;
}

namespace {
float Clamped(float value)
{
    constexpr float kLimit = 1e8f;
    // NaN compares false with both limits and would pass through unchanged, hence its own test.
    if (std::isnan(value) || value < -kLimit)
        return -kLimit;
    return value > kLimit ? kLimit : value;
}
} // namespace

bool RubyToPoint(VALUE value, float scale, RubyPoint& point)
{
    if (!RB_TYPE_P(value, T_ARRAY) || RARRAY_LEN(value) < 2)
        return false;
    // Elements that are not numbers count as 0 and do not reject the point: ["a", 5] at scale 2
    // gives (0, 10). On a false return the caller's point is untouched.
    point.x = Clamped(RubyToScaledFloat(RARRAY_AREF(value, 0), scale));
    point.y = Clamped(RubyToScaledFloat(RARRAY_AREF(value, 1), scale));
    return true;
}

bool RubyToRect(VALUE value, float scale, RubyRect& rect)
{
    if (!RB_TYPE_P(value, T_ARRAY) || RARRAY_LEN(value) < 4)
        return false;
    rect.x = RubyToScaledFloat(RARRAY_AREF(value, 0), scale);
    rect.y = RubyToScaledFloat(RARRAY_AREF(value, 1), scale);
    rect.width = RubyToScaledFloat(RARRAY_AREF(value, 2), scale);
    rect.height = RubyToScaledFloat(RARRAY_AREF(value, 3), scale);
    return true;
}

std::vector<RubyPoint> RubyToPointList(VALUE value, float scale)
{
    // Just the first element decides: [[1, 2], 3, [4, 5]] gives two points, while [3, [4, 5]]
    // gives none here but one through RubyArrayToPoints.
    if (!RB_TYPE_P(value, T_ARRAY) || RARRAY_LEN(value) == 0 || !RB_TYPE_P(RARRAY_AREF(value, 0), T_ARRAY))
        return {};
    return RubyArrayToPoints(value, scale);
}

std::vector<RubyPoint> RubyArrayToPoints(VALUE value, float scale)
{
    std::vector<RubyPoint> points;
    if (!RB_TYPE_P(value, T_ARRAY))
        return points;
    for (long i = 0; i < RARRAY_LEN(value); ++i) {
        RubyPoint point;
        if (RubyToPoint(RARRAY_AREF(value, i), scale, point))
            points.push_back(point);
    }
    return points;
}

bool RubyArrayToIntList(VALUE value, std::vector<int>& list)
{
    if (!RB_TYPE_P(value, T_ARRAY))
        return false;
    for (long i = 0; i < RARRAY_LEN(value); ++i) {
        const VALUE element = RARRAY_AREF(value, i);
        if (RB_TYPE_P(element, T_STRING))
            list.push_back(crt::atol(RubyToText(element).c_str()));
        else if (element == Qtrue)
            list.push_back(1);
        else
            list.push_back(RubyToInt(element));
    }
    return true;
}

bool RubyIsClass(VALUE value, const char* className)
{
    return std::strcmp(rb_obj_classname(value), className) == 0;
}

VALUE RubyEvalString(const std::string& code, int* state)
{
    const std::string text = "#encoding:Windows-1252\n" + code;
    int failed = 0;
    VALUE result = rb_eval_string_protect(text.c_str(), &failed);
    if (failed) {
        // Without this the exception would stay behind as the interpreter's current error after
        // the failed evaluation.
        rb_set_errinfo(Qnil);
        result = Qnil;
    }
    if (state)
        *state = failed;
    return result;
}

VALUE RubyToS(VALUE value)
{
    return rb_obj_as_string(value);
}
