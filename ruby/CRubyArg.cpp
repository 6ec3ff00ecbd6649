/*
 * Converts values between plain records and Ruby objects. The factories each start from an empty
 * record and set the type tag plus the fields that go with it, so the other fields keep their
 * defaults. ToRuby switches on that tag to choose which field to read, and FromRuby goes the other
 * way by testing the Ruby value's kind and assigning a whole new record through the factories.
 */
#include "ruby/CRubyArg.h"

#include "catalogue/types/ConnectorType.h"
#include "ruby/RubyProtect.h"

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

CRubyArg CRubyArg::Value(RubyValue value)
{
    CRubyArg arg;
    arg.m_type = ctValue;
    arg.m_value = value;
    return arg;
}

// The one kind that uses two payload fields: the index shares m_int with Int, and the label shares
// m_text with String.
CRubyArg CRubyArg::ConnectorRef(int32_t index, const CString& label)
{
    CRubyArg arg;
    arg.m_type = kConnectorRef;
    arg.m_int = index;
    arg.m_text = label;
    return arg;
}

VALUE CRubyArg::ToRuby() const
{
    switch (m_type) {
    // The length is passed along, so a text with zero bytes inside is not cut short.
    case ctString: return RubyStringFromBytes(m_text.GetString(), m_text.GetLength());
    case ctFloat: return DBL2NUM(double(m_float));
    case ctInt: return INT2NUM(m_int);
    case ctBoolean: return m_boolean ? Qtrue : Qfalse;
    case ctValue: return VALUE(m_value);
    case kConnectorRef: {
        const ID name = rb_intern("RubyEditConnector");
        // The class is looked up at each conversion. Testing for the constant first gives nil,
        // where rb_const_get would raise on an undefined name.
        if (!rb_const_defined(rb_cObject, name))
            return Qnil;
        VALUE args[] = {INT2NUM(m_int), RubyStringFromBytes(m_text.GetString(), m_text.GetLength())};
        return rb_class_new_instance(2, args, rb_const_get(rb_cObject, name));
    }
    default: return Qnil;
    }
}

// Assigning a whole record also clears what the previous type left in the other fields. Floats
// narrow to single precision: 16777217.0 arrives as 16777216.0.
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
    } else if (FIXNUM_P(value)) {
        *this = Int(int32_t(uint32_t(uint64_t(FIX2LONG(value))))); // the low 32 bits
    }
}
