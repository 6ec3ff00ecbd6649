/*
 * Wraps one drawing-layer font, with the family, size and style it was asked for, as a Ruby data
 * object that can be marshalled. Ruby code gets a Font from New or Load, which both end in
 * MakeFont, and native code gets one from RubyFontFromFont. The record owns the native font until
 * the collector calls FontFree. Drawing code reads it back through RubyFontOf, or takes a resized
 * copy of its own through RubyFontScaledCopy.
 */
#include "ruby/classes/RubyFontClass.h"

#include "base/StringUtils.h"
#include "platform/gdiplus/FontFamily.h"
#include "platform/mfc/Cp1252.h"
#include "platform/win/Crt.h"
#include "ruby/host/RubyConvert.h"
#include "ruby/host/RubyProtect.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

constexpr const char* kDefaultFamily = "Arial Black";

struct FontRecord {
    // Kept apart from the font because Dump writes this name, while FamilyNameOf would give the
    // one the layer reports.
    CString family; // as asked
    float size = 0.0f;
    int style = 0;
    std::unique_ptr<Gdiplus::Font> font;
};

void FontFree(void* record)
{
    delete static_cast<FontRecord*>(record);
}

const rb_data_type_t kFontType = {
    "Font", {nullptr, FontFree, nullptr, {}}, nullptr, nullptr, RUBY_TYPED_FREE_IMMEDIATELY,
};

FontRecord& RecordOf(VALUE self)
{
    return *static_cast<FontRecord*>(rb_check_typeddata(self, &kFontType));
}

VALUE MakeFont(VALUE klass, const CString& family, float size, int style)
{
    auto record = std::make_unique<FontRecord>();
    record->family = family;
    record->size = size;
    record->style = style;
    record->font = std::make_unique<Gdiplus::Font>(family, size, style, Gdiplus::UnitPixel);
    // Wrapped before Ruby can raise, so the collector owns it from here on.
    return TypedData_Wrap_Struct(klass, &kFontType, record.release());
}

// An integer is taken as the style bits as they are. Other values go through text, lower-cased
// because FontStyleOfText searches for lower-case words: "Bold Italic" gives 3.
int StyleArgument(VALUE style)
{
    if (RB_INTEGER_TYPE_P(style))
        return NUM2INT(style);
    std::string text = RubyToText(style);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return FontStyleOfText(text);
}

// (name, size, style): the name a String, the size a number (both strict).
VALUE New(VALUE klass, VALUE name, VALUE size, VALUE style)
{
    // A wrong name or size raises here, before the CString below exists; a Ruby raise jumps past
    // C++ destructors.
    Check_Type(name, T_STRING);
    const float points = float(NUM2DBL(size));
    const int styleBits = StyleArgument(style);
    CString family(RSTRING_PTR(name), int(RSTRING_LEN(name)));
    if (family.IsEmpty())
        family = kDefaultFamily;
    return MakeFont(klass, family, points, styleBits);
}

// Marshal passes a depth limit, which the variable arity accepts and the body ignores.
VALUE Dump(int, VALUE*, VALUE self)
{
    const FontRecord& record = RecordOf(self);
    return RubyStringFromText(FontDumpText({record.family, record.size, record.style}));
}

// An empty family stays empty (no face is found for it).
VALUE Load(VALUE klass, VALUE text)
{
    Check_Type(text, T_STRING);
    const FontDumpFields fields = FontFieldsFromDumpText(std::string(RSTRING_PTR(text), size_t(RSTRING_LEN(text))));
    return MakeFont(klass, fields.family, fields.size, fields.style);
}

} // namespace

CString FamilyNameOf(const Gdiplus::Font& font)
{
    Gdiplus::FontFamily family;
    WCHAR name[Gdiplus::FamilyNameLength] = {};
    if (font.GetFamily(&family) != Gdiplus::Ok || family.GetFamilyName(name) != Gdiplus::Ok)
        return CString();
    return Utf16ToCString(name);
}

// Arial at 12.5 with style 3 becomes "Arial:12.500000:3"; the size keeps six decimals.
std::string FontDumpText(const FontDumpFields& fields)
{
    return std::string(fields.family.GetString(), size_t(fields.family.GetLength())) +
           crt::Format(":%f:%d", double(fields.size), fields.style);
}

FontDumpFields FontFieldsFromDumpText(const std::string& text)
{
    CString left(text.c_str(), int(text.size()));
    FontDumpFields fields;
    // The order of these calls matters: each takes its field off the front of `left`, so what
    // remains at the end is the style.
    fields.family = TakeToken(left, ":");
    fields.size = float(crt::atof(TakeToken(left, ":").GetString()));
    fields.style = int(crt::atol(left.GetString()));
    return fields;
}

// Takes ownership of the font. Null is allowed and gives a Font with an empty family, size 0 and
// no face.
VALUE RubyFontFromFont(Gdiplus::Font* font)
{
    auto record = std::make_unique<FontRecord>();
    record->font.reset(font);
    if (font) {
        record->family = FamilyNameOf(*font);
        record->size = font->GetSize();
        record->style = font->GetStyle();
    }
    const VALUE object = TypedData_Wrap_Struct(rb_path2class("Font"), &kFontType, nullptr);
    DATA_PTR(object) = record.release();
    return object;
}

// The caller owns the result. It is built from the family the font reports, not from the saved
// name; a size of 12 at scale 8 gives 96 pixels.
Gdiplus::Font* RubyFontScaledCopy(VALUE value, float scale)
{
    const Gdiplus::Font* font = RubyFontOf(value);
    if (!font || !font->IsAvailable())
        return nullptr;
    Gdiplus::FontFamily family;
    if (font->GetFamily(&family) != Gdiplus::Ok)
        return nullptr;
    return new Gdiplus::Font(&family, font->GetSize() * scale, font->GetStyle(), Gdiplus::UnitPixel);
}

// The pointer is borrowed from the Ruby object, so that object must stay reachable while it is
// used.
const Gdiplus::Font* RubyFontOf(VALUE value)
{
    if (RB_SPECIAL_CONST_P(value) || !RubyIsClass(value, "Font") || !rb_typeddata_is_kind_of(value, &kFontType))
        return nullptr;
    return RecordOf(value).font.get();
}

int FontStyleOfText(const std::string& lowered)
{
    // "3" gives 3 at once, while "0" and plain words read as 0 and go on to the word search: "bold
    // underline" gives 1 + 4 = 5.
    if (const int number = int(crt::atol(lowered.c_str())); number != 0)
        return number;
    int style = 0;
    for (const auto& [word, bit] : {std::pair{"bold", 1}, {"italic", 2}, {"underline", 4}, {"strikeout", 8}})
        if (lowered.find(word) != std::string::npos)
            style += bit;
    return style;
}

void InitFontClass()
{
    const VALUE klass = rb_define_class("Font", rb_cObject);
    // Without an allocator dup and clone raise, so two Ruby objects can't come to own one record.
    rb_undef_alloc_func(klass);
    rb_define_singleton_method(klass, "new", RUBY_METHOD_FUNC(New), 3);
    rb_define_method(klass, "_dump", RUBY_METHOD_FUNC(Dump), -1);
    rb_define_singleton_method(klass, "_load", RUBY_METHOD_FUNC(Load), 1);
}
