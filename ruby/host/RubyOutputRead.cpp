/*
 * Converts one Ruby output value into plain C++ members that another thread can read once the job
 * is done. The requested kind selects the single member that Convert fills; the rest keep the
 * neutral values set by Clear. Single numbers and texts may call the value's to_s under a time
 * limit, whereas list elements go through helpers that read the known types directly and call no
 * Ruby method. Drawing objects are handed over as results the read itself holds.
 */
#include "ruby/host/RubyOutputRead.h"

#include "base/COptions.h"
#include "platform/win/Crt.h"
#include "ruby/classes/CScaledBrush.h"
#include "ruby/classes/RubyBitmapClasses.h"
#include "ruby/classes/RubyColorClass.h"
#include "ruby/host/RubyConvert.h"
#include "ruby/classes/RubyFontClass.h"
#include "ruby/host/RubyProtect.h"
#include "ruby/classes/RubyStringFormatClass.h"

namespace {

// The text of anything but a String, bounded and protected; empty when to_s fails.
CString BoundedText(VALUE value, int boundMs)
{
    if (RB_TYPE_P(value, T_STRING))
        return CString(RSTRING_PTR(value), int(RSTRING_LEN(value)));
    RubyCallOutcome text = RubyCallWithTimeout(value, rb_intern("to_s"), 0, nullptr, boundMs);
    if (!text.ok || !RB_TYPE_P(text.value, T_STRING))
        return CString();
    return CString(RSTRING_PTR(text.value), int(RSTRING_LEN(text.value)));
}

// Narrower than Ruby's own truth: 0 and 0.0 are false here, and so are Strings and Arrays,
// whatever they hold.
bool TruthOf(VALUE e)
{
    if (e == Qtrue)
        return true;
    if (FIXNUM_P(e))
        return FIX2LONG(e) != 0;
    if (RB_TYPE_P(e, T_BIGNUM))
        return true; // never zero
    if (RB_FLOAT_TYPE_P(e))
        return RFLOAT_VALUE(e) != 0.0; // NaN counts as true
    return false;
}

float NumberOfElement(VALUE e)
{
    if (RB_FLOAT_TYPE_P(e))
        return float(RFLOAT_VALUE(e));
    if (FIXNUM_P(e))
        return float(FIX2LONG(e));
    if (RB_TYPE_P(e, T_STRING))
        return float(crt::atof(RubyToText(e).c_str()));
    // Objects of other kinds are not asked for their to_s, which is why the element helpers need
    // no time limit.
    return e == Qtrue ? 1.0f : 0.0f;
}

int IntOfElement(VALUE e)
{
    if (RB_TYPE_P(e, T_STRING))
        return crt::atol(RubyToText(e).c_str());
    return e == Qtrue ? 1 : RubyToInt(e);
}

CString TextOfElement(VALUE e)
{
    // The value is rounded to float before printing. With displayExactFloats 1234567.0 prints as
    // 1234567, without it as 1.23457e+06.
    if (RB_FLOAT_TYPE_P(e))
        return CString(crt::Format(GetOptions().displayExactFloats ? "%.8g" : "%g", double(float(RFLOAT_VALUE(e))))
                           .c_str());
    if (FIXNUM_P(e))
        return CString(crt::Format("%d", RubyToInt(e)).c_str());
    if (RB_TYPE_P(e, T_STRING))
        return CString(RSTRING_PTR(e), int(RSTRING_LEN(e)));
    return e == Qtrue ? CString("True") : CString();
}

} // namespace

// Leaves kind and scale alone: they are the request, and Convert needs them right after this call.
void RubyOutputRead::Clear()
{
    boolean = false;
    integer = 0;
    number = 0.0f;
    text = CString();
    area = {};
    floats.clear();
    ints.clear();
    texts.clear();
    hasColour = false;
    colour = 0;
    pen.reset();
    font.reset();
    format.reset();
    bitmap.reset();
}

void RubyOutputRead::Convert(VALUE e, int boundMs)
{
    Clear();
    const bool isArray = RB_TYPE_P(e, T_ARRAY);
    // A length of 0 for anything but an Array keeps the loops below from touching it, so 5 read as
    // floats gives an empty list.
    const long length = isArray ? RARRAY_LEN(e) : 0;
    switch (kind) {
    case Kind::boolean: boolean = TruthOf(e); break;
    case Kind::integer:
        // Other values except true, false and nil are read through their text, a Float too: 2.9
        // becomes "2.9" and gives 2.
        if (FIXNUM_P(e))
            integer = RubyToInt(e);
        else if (e == Qtrue)
            integer = 1;
        else if (!NIL_P(e) && e != Qfalse)
            integer = crt::atol(BoundedText(e, boundMs).GetString());
        break;
    case Kind::number:
        if (RB_FLOAT_TYPE_P(e))
            number = float(RFLOAT_VALUE(e));
        else if (e == Qtrue)
            number = 1.0f;
        else if (!NIL_P(e) && e != Qfalse)
            number = float(crt::atof(BoundedText(e, boundMs).GetString()));
        break;
    case Kind::text:
        // Only nil stays empty: false gives its to_s, "false". In a texts list false gives an
        // empty text and true gives "True".
        if (!NIL_P(e))
            text = BoundedText(e, boundMs);
        break;
    case Kind::area:
        // Elements past the fourth are ignored and missing ones stay 0: [10, 20] gives 10, 20, 0,
        // 0.
        for (long i = 0; i < length && i < 4; ++i) {
            const VALUE v = RARRAY_AREF(e, i);
            area[size_t(i)] = RB_FLOAT_TYPE_P(v) || FIXNUM_P(v) ? float(RubyToDouble(v)) : 0.0f;
        }
        break;
    case Kind::floats:
        for (long i = 0; i < length; ++i)
            floats.push_back(NumberOfElement(RARRAY_AREF(e, i)));
        break;
    case Kind::ints:
        for (long i = 0; i < length; ++i)
            ints.push_back(IntOfElement(RARRAY_AREF(e, i)));
        break;
    case Kind::texts:
        for (long i = 0; i < length; ++i)
            texts.push_back(TextOfElement(RARRAY_AREF(e, i)));
        break;
    case Kind::colour:
        // The flag tells a value without a colour from a colour whose ARGB is 0.
        if (const std::optional<uint32_t> argb = RubyColorArgbOf(e)) {
            hasColour = true;
            colour = *argb;
        }
        break;
    case Kind::pen: pen = ScaledBrushFromRuby(e, scale).TakePen(); break;
    case Kind::font: font.reset(RubyFontScaledCopy(e, scale)); break;
    case Kind::format:
        // The clone belongs to this read, so the poster can use it after the job even if Ruby has
        // collected the original; the bitmap below is copied for the same reason.
        if (const Gdiplus::StringFormat* f = RubyStringFormatOf(e))
            format.reset(f->Clone());
        break;
    case Kind::bitmap:
        if (const Gdiplus::Bitmap* picture = RubyBitmapOf(e))
            bitmap.reset(RubyBitmapCopy(*picture));
        break;
    }
}
