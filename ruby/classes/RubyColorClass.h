#pragma once
// The Color class of our Ruby drawing API: a data object owning one ARGB value (alpha in
// the top byte). Also its saved text, a parser of stored state. Interpreter thread only,
// but for the two text functions.
#include <ruby.h>

#include <cstdint>
#include <optional>
#include <string>

// A new Color object of the value.
VALUE RubyColorFromArgb(uint32_t argb);
// The value of a Color object: one named Color that is our data object, so that a plain
// class of that name made by Ruby code is no colour. Nothing for any other value.
std::optional<uint32_t> RubyColorArgbOf(VALUE value);

// "alpha:red:green:blue" and back: the text is cut into tokens before each colon, from
// the left; with no colon left a token is empty, and what is left is blue. A number is a
// token's leading digits, only its low 8 bits kept.
std::string ColorDumpText(uint32_t argb);
uint32_t ColorArgbFromDumpText(const std::string& text);

// The initialiser (ruby/classes/RubyInitialisers.h).
void InitColorClass();
