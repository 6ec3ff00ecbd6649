#pragma once
// The StringFormat class of our Ruby drawing API: a data object owning one string format
// of our drawing layer (made by the class method new; no copies). Also the words its
// setters take and its saved text, a parser of stored state. Interpreter thread only,
// but for the pure functions.
#include "platform/gdiplus/StringFormat.h"

#include <ruby.h>

#include <string>

// The format of a StringFormat object that is our data object; null for anything else.
const Gdiplus::StringFormat* RubyStringFormatOf(VALUE value);
// A new StringFormat object owning the format (a copy made for Ruby).
VALUE RubyStringFormatFromFormat(Gdiplus::StringFormat* format);

// Lower-cased words: flags searched as substrings (each group once), alignments exactly
// ("right" along the line, "bottom" across), trimming as substrings.
int StringFormatFlagsOfText(const std::string& lowered);
int StringAlignmentOfText(const std::string& lowered, bool acrossLines);
int StringTrimmingOfText(const std::string& lowered);

// "flags:alignment:lineAlignment"; reading sets as many of them, in that order, as the
// text has tokens.
std::string StringFormatDumpText(const Gdiplus::StringFormat& format);
void StringFormatFromDumpText(Gdiplus::StringFormat& format, const std::string& text);

// The initialiser (ruby/classes/RubyInitialisers.h).
void InitStringFormatClass();
