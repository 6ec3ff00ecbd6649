/*
 * Holds one argument on its way between a connector and Ruby as a type tag plus the members that
 * belong to that tag. The factories and setters write the tag and its members together, FromInput
 * picks a factory by the connector's type, and ToRuby builds the Ruby object by the tag. FromRuby
 * goes the other way for simple values only. Drawing objects are copied on the way in and again on
 * the way out, so connector, argument and Ruby object each own theirs.
 */
#include "ruby/host/CRubyArg.h"

#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/StringFormat.h"
#include "ruby/classes/RubyBitmapClasses.h"
#include "ruby/classes/RubyColorClass.h"
#include "ruby/classes/RubyFontClass.h"
#include "ruby/classes/RubyMidiClass.h"
#include "ruby/classes/RubyPenClass.h"
#include "ruby/host/RubyConvert.h"
#include "ruby/host/RubyProtect.h"
#include "ruby/classes/RubyStringFormatClass.h"

CRubyArg CRubyArg::String(const CString& text)
{
    CRubyArg arg;
    arg.m_type = ctString;
    arg.m_text = text;
    return arg;
}

CRubyArg CRubyArg::Float(float value)
{
    CRubyArg arg;
    arg.m_type = ctFloat;
    arg.m_float = value;
    return arg;
}

CRubyArg CRubyArg::Int(int32_t value)
{
    CRubyArg arg;
    arg.m_type = ctInt;
    arg.m_int = value;
    return arg;
}

CRubyArg CRubyArg::Boolean(bool value)
{
    CRubyArg arg;
    arg.m_type = ctBoolean;
    arg.m_boolean = value;
    return arg;
}

// Stores the reference as it is: this call makes no copy and does not register the object with
// Ruby's garbage collector.
CRubyArg CRubyArg::Value(RubyValue value)
{
    CRubyArg arg;
    arg.m_type = ctValue;
    arg.m_value = value;
    return arg;
}

// Shares m_int and m_text with the Int and String types; the tag alone tells how they are meant.
CRubyArg CRubyArg::ConnectorRef(int32_t index, const CString& label)
{
    CRubyArg arg;
    arg.m_type = kConnectorRef;
    arg.m_int = index;
    arg.m_text = label;
    return arg;
}

CRubyArg CRubyArg::Midi(const CMidiMessage& message)
{
    CRubyArg arg;
    arg.SetMidi(message);
    return arg;
}

// Changes an existing argument in place. Members of its former type keep their old contents, which
// do no harm because ToRuby reads by the tag.
void CRubyArg::SetMidi(const CMidiMessage& message)
{
    m_type = ctMidi;
    m_midi.CopyFrom(message);
}

void CRubyArg::SetConnectorRef(int32_t index, const CString& label)
{
    m_type = kConnectorRef;
    m_int = index;
    m_text = label;
}

// The flag tells a given area, even one of four zeros, from a missing one, which ToRuby turns into
// an empty Array.
CRubyArg CRubyArg::Area(const std::array<float, 4>& area)
{
    CRubyArg arg;
    arg.m_type = ctArea;
    arg.m_area = area;
    arg.m_hasArea = true;
    return arg;
}

// Taken by value and moved, so a caller that passes a temporary pays for no copy of the elements.
CRubyArg CRubyArg::FloatArray(std::vector<float> values)
{
    CRubyArg arg;
    arg.m_type = ctFloatArray;
    arg.m_floats = std::move(values);
    return arg;
}

CRubyArg CRubyArg::IntArray(std::vector<int> values)
{
    CRubyArg arg;
    arg.m_type = ctIntArray;
    arg.m_ints = std::move(values);
    return arg;
}

// A null pointer means no colour and becomes nil in Ruby. It needs a flag of its own because 0 is
// a valid colour, transparent black. The bits are kept in a signed int: 0xFFFF0000 is stored as
// -65536 and cast back unchanged in ToRuby.
CRubyArg CRubyArg::Colour(const Gdiplus::ARGB* argb)
{
    CRubyArg arg;
    arg.m_type = ctColour;
    arg.m_hasColour = argb != nullptr;
    arg.m_int = argb ? int32_t(*argb) : 0;
    return arg;
}

CRubyArg CRubyArg::StringArray(std::vector<CString> values)
{
    CRubyArg arg;
    arg.m_type = ctStringArray;
    arg.m_texts = std::move(values);
    return arg;
}

CRubyArg CRubyArg::FromInput(CConnectorIn& input, CallId id)
{
    // The input's own type decides which getter is called, and the result carries the matching tag
    // even when the getter answers null.
    switch (input.GetType()) {
    case ctString: return String(input.R2L_GetString(id));
    case ctFloat: return Float(input.R2L_GetFloat(id));
    case ctInt: return Int(input.R2L_GetInt(id));
    case ctBoolean: return Boolean(input.R2L_GetBoolean(id));
    case ctArea: {
        CRubyArg arg;
        arg.m_type = ctArea;
        // The four numbers are copied out, so the connector's rectangle is not needed after this
        // call.
        if (Gdiplus::RectF* area = input.R2L_GetArea(id)) {
            arg.m_area = {area->X, area->Y, area->Width, area->Height};
            arg.m_hasArea = true;
        }
        return arg;
    }
    case ctColour: return Colour(input.R2L_GetColor(id));
    case ctPen: {
        CRubyArg arg;
        arg.m_type = ctPen;
        // Clone makes a new GDI+ object that the caller must delete; m_pen takes it over. The
        // connector may then change or drop its own pen without affecting this argument.
        if (const Gdiplus::Pen* pen = input.R2L_GetPen(id, 1.0f)) // grid units
            arg.m_pen.reset(pen->Clone());
        return arg;
    }
    case ctFont: {
        CRubyArg arg;
        arg.m_type = ctFont;
        // Read at scale 1 like the pen, and cloned for the same reason.
        if (const Gdiplus::Font* font = input.R2L_GetFont(id, 1.0f))
            arg.m_font.reset(font->Clone());
        return arg;
    }
    case ctStringFormat: {
        CRubyArg arg;
        arg.m_type = ctStringFormat;
        if (const Gdiplus::StringFormat* format = input.R2L_GetStringFormat(id))
            arg.m_format.reset(format->Clone());
        return arg;
    }
    case ctBitmap: {
        CRubyArg arg;
        arg.m_type = ctBitmap;
        // The picture is duplicated through RubyBitmapCopy where the other drawing objects use
        // Clone; ToRuby does the same.
        if (const Gdiplus::Bitmap* picture = input.R2L_GetBitmap(id))
            arg.m_bitmap.reset(RubyBitmapCopy(*picture));
        return arg;
    }
    case ctFloatArray: {
        // A null array becomes an empty one of the same type, so Ruby receives [] and not nil. The
        // integer and string arrays below follow the same rule.
        std::vector<float>* values = input.R2L_GetFloatArray(id);
        return FloatArray(values ? *values : std::vector<float>{});
    }
    case ctIntArray: {
        std::vector<int>* values = input.R2L_GetIntArray(id);
        return IntArray(values ? *values : std::vector<int>{});
    }
    case ctStringArray: {
        std::vector<CString>* values = input.R2L_GetStringArray(id);
        return StringArray(values ? *values : std::vector<CString>{});
    }
    // Types without a case, MIDI and plain Ruby values among them, give a default argument, the
    // same that FromRuby makes of nil.
    default: return CRubyArg();
    }
}

VALUE CRubyArg::ToRuby() const
{
    switch (m_type) {
    case ctString: return RubyStringFromBytes(m_text.GetString(), m_text.GetLength());
    // Ruby floats are doubles, so the rounding of the 32-bit value becomes visible: 0.1 arrives as
    // 0.10000000149011612.
    case ctFloat: return DBL2NUM(double(m_float));
    case ctInt: return INT2NUM(m_int);
    case ctBoolean: return m_boolean ? Qtrue : Qfalse;
    case ctValue: return VALUE(m_value);
    case ctMidi: return RubyMidiFromMessage(m_midi);
    case ctColour: return m_hasColour ? RubyColorFromArgb(uint32_t(m_int)) : Qnil;
    // Cloned once more because the Ruby object takes a pen of its own. The argument keeps its pen,
    // so ToRuby can be called again.
    case ctPen: return m_pen ? RubyPenFromPen(m_pen->Clone()) : Qnil;
    case ctFont: return m_font ? RubyFontFromFont(m_font->Clone()) : Qnil;
    case ctStringFormat: return m_format ? RubyStringFormatFromFormat(m_format->Clone()) : Qnil;
    case ctBitmap: return m_bitmap ? RubyBitmapFromImage(RubyBitmapCopy(*m_bitmap)) : Qnil;
    case ctArea: {
        // Holds x, y, width and height, or nothing. The unfinished Array survives a collection
        // during the pushes because Ruby scans the C stack for references.
        VALUE area = rb_ary_new();
        if (m_hasArea)
            for (float v : m_area)
                rb_ary_push(area, DBL2NUM(double(v)));
        return area;
    }
    case ctFloatArray: {
        // Reserves the final size, so the pushes need not grow the Array.
        VALUE values = rb_ary_new_capa(long(m_floats.size()));
        for (float v : m_floats)
            rb_ary_push(values, DBL2NUM(double(v)));
        return values;
    }
    case ctIntArray: {
        VALUE values = rb_ary_new_capa(long(m_ints.size()));
        for (int v : m_ints)
            rb_ary_push(values, INT2NUM(v));
        return values;
    }
    case ctStringArray: {
        VALUE values = rb_ary_new_capa(long(m_texts.size()));
        for (const CString& v : m_texts)
            rb_ary_push(values, RubyStringFromBytes(v.GetString(), v.GetLength()));
        return values;
    }
    case kConnectorRef: {
        const ID name = rb_intern("RubyEditConnector");
        // rb_const_get would raise or autoload for a constant that is not there, so a missing
        // class is answered with nil first.
        if (!rb_const_defined(rb_cObject, name))
            return Qnil;
        // The order matters: the index, then the label, as the class's initialize receives them.
        // That method is Ruby code and can raise, so the caller has to be ready for an exception.
        VALUE args[] = {INT2NUM(m_int), RubyStringFromBytes(m_text.GetString(), m_text.GetLength())};
        return rb_class_new_instance(2, args, rb_const_get(rb_cObject, name));
    }
    default: return Qnil;
    }
}

// Accepts true, false, nil, numbers and strings. There is no final else: an Array, a Symbol or
// another object leaves the argument with its former type and value. Floats are narrowed to 32
// bits, and strings are taken by length, not up to a zero byte.
void CRubyArg::FromRuby(VALUE value)
{
    if (value == Qtrue || value == Qfalse) {
        *this = Boolean(value == Qtrue);
    } else if (NIL_P(value)) {
        *this = CRubyArg();
    } else if (RB_FLOAT_TYPE_P(value)) {
        *this = Float(float(RFLOAT_VALUE(value)));
    } else if (RB_TYPE_P(value, T_STRING)) {
        *this = String(CString(RSTRING_PTR(value), int(RSTRING_LEN(value))));
    } else if (FIXNUM_P(value) || RB_TYPE_P(value, T_BIGNUM)) {
        // The low 32 bits, whether the interpreter keeps the Integer immediate or not (in
        // 32-bit Ruby every Integer beyond 2^30 is a Bignum).
        *this = Int(RubyToInt(value));
    }
}
