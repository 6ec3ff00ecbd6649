#pragma once
// The Font class of our Ruby drawing API: a data object owning one font of our drawing
// layer (made by the class method new; no copies) and the family name it was asked for.
// The saved text names that family, not the installed one the layer reports ("Arial"
// may be served by another family), so stored states stay as they were written.
// Interpreter thread only, but for the pure functions.
#include "platform/gdiplus/Font.h"
#include "platform/mfc/CString.h"

#include <ruby.h>

#include <string>

// The font of a Font object that is our data object; null for anything else (a font
// whose family is unknown is a Font without a face: it measures and draws nothing).
const Gdiplus::Font* RubyFontOf(VALUE value);
// A new Font object owning the font (a copy made for Ruby), its saved family the one the
// font reports.
VALUE RubyFontFromFont(Gdiplus::Font* font);
// A copy of a Font object's font with its size times scale; null for anything else.
Gdiplus::Font* RubyFontScaledCopy(VALUE value, float scale);

// The family the font reports; empty when it has none.
CString FamilyNameOf(const Gdiplus::Font& font);

// A style text, lower-cased: its leading number when not 0, else bold 1 + italic 2 +
// underline 4 + strikeout 8 as the words occur.
int FontStyleOfText(const std::string& lowered);

// The saved text "family:size:style" and back: the family up to the first colon, the
// size up to the next, the rest the style; numbers as the C locale reads them.
struct FontDumpFields {
    CString family;
    float size = 0.0f;
    int style = 0;
};
std::string FontDumpText(const FontDumpFields& fields);
FontDumpFields FontFieldsFromDumpText(const std::string& text);
// The initialiser (ruby/classes/RubyInitialisers.h).
void InitFontClass();
