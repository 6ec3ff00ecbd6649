#pragma once
// One typed value between the schematic and Ruby: a connector type index (String, Float,
// Int, Boolean, Value), none, or a connector reference (an input's index and label).
// Plain data on any thread; converted on the interpreter thread only.
#include "engine/events/CTimedEventSeams.h"
#include "platform/mfc/CString.h"

#include <ruby.h>

#include <cstdint>

class CRubyArg {
public:
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kConnectorRef = 1999;

    CRubyArg() = default;
    static CRubyArg String(const CString& text);
    static CRubyArg Float(float value);
    static CRubyArg Int(int32_t value);
    static CRubyArg Boolean(bool value);
    static CRubyArg Value(RubyValue value);
    static CRubyArg ConnectorRef(int32_t index, const CString& label);

    int32_t GetType() const { return m_type; }
    const CString& GetText() const { return m_text; }
    float GetFloat() const { return m_float; }
    int32_t GetInt() const { return m_int; }
    bool GetBoolean() const { return m_boolean; }
    RubyValue GetValue() const { return m_value; }

    // The Ruby value of the record; nil for none and for types it does not carry (a
    // connector reference is a RubyEditConnector once that class exists). May raise:
    // call it under protection.
    VALUE ToRuby() const;
    // A method's result: true/false, nil (none), a Float, a String, an immediate Integer
    // (its low 32 bits); anything else leaves the record as it is.
    void FromRuby(VALUE value);

private:
    int32_t m_type = kNone;
    float m_float = 0.0f;
    int32_t m_int = 0;
    bool m_boolean = false;
    RubyValue m_value = Qnil;
    CString m_text;
};
