#pragma once
// One typed value between the schematic and Ruby: a connector type index (String, Float,
// Int, Boolean, Midi, Area, Colour, Pen, Font, StringFormat, Bitmap, the three arrays,
// Value), none, or a connector reference (an input's index and label).
// Plain data on any thread; converted on the interpreter thread only.
#include "engine/events/CTimedEventSeams.h"
#include "engine/protocol/CMidiMessage.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/mfc/CString.h"

#include <ruby.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CConnectorIn;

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
    static CRubyArg Midi(const CMidiMessage& message);
    static CRubyArg Area(const std::array<float, 4>& area);
    static CRubyArg Colour(const Gdiplus::ARGB* argb); // none: nil in Ruby
    static CRubyArg FloatArray(std::vector<float> values);
    static CRubyArg IntArray(std::vector<int> values);
    static CRubyArg StringArray(std::vector<CString> values);
    // The input's current value, pulled with the call id, by its type; none for a
    // Trigger input and for types the record does not carry.
    static CRubyArg FromInput(CConnectorIn& input, CallId id);
    // Refills this record in place (a kept job's, on an audio path: no allocation for a
    // short message).
    void SetMidi(const CMidiMessage& message);
    void SetConnectorRef(int32_t index, const CString& label);

    int32_t GetType() const { return m_type; }
    const CString& GetText() const { return m_text; }
    float GetFloat() const { return m_float; }
    int32_t GetInt() const { return m_int; }
    bool GetBoolean() const { return m_boolean; }
    RubyValue GetValue() const { return m_value; }
    const CMidiMessage& GetMidi() const { return m_midi; }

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
    CMidiMessage m_midi;
    std::array<float, 4> m_area{};
    bool m_hasArea = false;
    bool m_hasColour = false; // the colour is m_int's bits
    std::vector<float> m_floats;
    std::vector<int> m_ints;
    std::vector<CString> m_texts;
    // Copies of the drawing objects an input answered; each Ruby value gets its own copy.
    std::shared_ptr<const Gdiplus::Pen> m_pen;
    std::shared_ptr<const Gdiplus::Font> m_font;
    std::shared_ptr<const Gdiplus::StringFormat> m_format;
    std::shared_ptr<const Gdiplus::Bitmap> m_bitmap;
};
