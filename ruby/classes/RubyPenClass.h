#pragma once
// The Pen class of our Ruby drawing API: a data object owning one pen of our drawing
// layer (width in world units: grid units until a View scales it). Its saved text holds
// the colour and the width only. Interpreter thread only, but for the pure functions.
#include "platform/gdiplus/Pen.h"

#include <ruby.h>

#include <cstdint>
#include <string>

// The pen of a Pen object that is our data object; null for anything else.
const Gdiplus::Pen* RubyPenOf(VALUE value);
// A new Pen object owning the pen (a copy made for Ruby).
VALUE RubyPenFromPen(Gdiplus::Pen* pen);

// The value of a setter's keyword (upper-cased), by the setter's name: "setDashStyle",
// "setDashCap", "setStartCap", "setEndCap", "setLineJoin", "setAlignment".
int PenKeywordValue(const char* setter, const std::string& upper);

// "alpha:red:green:blue:width", the colour the pen's solid one (opaque black when it has
// none). Reading takes four tokens and the rest as the width.
std::string PenDumpText(const Gdiplus::Pen& pen);
struct PenDumpFields {
    uint32_t argb = 0;
    float width = 0.0f;
};
PenDumpFields PenFieldsFromDumpText(const std::string& text);

// The initialiser (ruby/classes/RubyInitialisers.h).
void InitPenClass();
