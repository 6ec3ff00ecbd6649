/*
 * Gives scripts a text layout object: each Ruby object owns a Gdiplus::StringFormat, made by New
 * or handed over through RubyStringFormatFromFormat, and deletes it when collected. The setters
 * pass their argument through SetterValue, which turns anything but an Integer into lower-case
 * text for one of the OfText functions. Those accept loose wording and do not fail; text they do
 * not know gives a default. Marshal goes through Dump and Load, which carry the flags and both
 * alignments.
 */
#include "ruby/classes/RubyStringFormatClass.h"

#include "base/StringUtils.h"
#include "platform/win/Crt.h"
#include "ruby/host/RubyConvert.h"
#include "ruby/host/RubyProtect.h"

#include <algorithm>
#include <memory>
#include <cctype>
#include <initializer_list>

namespace {

void StringFormatFree(void* format)
{
    delete static_cast<Gdiplus::StringFormat*>(format);
}

const rb_data_type_t kStringFormatType = {
    "StringFormat", {nullptr, StringFormatFree, nullptr, {}}, nullptr, nullptr, RUBY_TYPED_FREE_IMMEDIATELY,
};

Gdiplus::StringFormat& FormatOf(VALUE self)
{
    return *static_cast<Gdiplus::StringFormat*>(rb_check_typeddata(self, &kStringFormatType));
}

bool Has(const std::string& text, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char* word) { return text.find(word) != std::string::npos; });
}

// Compares the whole text, so a digit such as "1" does not match inside "12".
bool Is(const std::string& text, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char* word) { return text == word; });
}

// An Integer as it is; anything else as lower-cased text read by the word function.
template <class Words>
int SetterValue(VALUE value, Words words)
{
    // Tested before the text path so that a script can pass a ready sum of flags. NUM2INT raises
    // RangeError for a number that does not fit an int.
    if (RB_INTEGER_TYPE_P(value))
        return int(NUM2INT(value));
    std::string text = RubyToText(value);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return words(text);
}

// Serves both StringFormat.new and Load, and starts without flags.
VALUE New(VALUE klass)
{
    return TypedData_Wrap_Struct(klass, &kStringFormatType, new Gdiplus::StringFormat(0, Gdiplus::LanguageNeutral));
}

VALUE SetFlags(VALUE self, VALUE flags)
{
    FormatOf(self).SetFormatFlags(SetterValue(flags, StringFormatFlagsOfText));
    return Qnil;
}

VALUE SetAlignment(VALUE self, VALUE alignment)
{
    // On this axis "right" means far; "bottom" is unknown here and gives near.
    const int value = SetterValue(alignment, [](const std::string& t) { return StringAlignmentOfText(t, false); });
    FormatOf(self).SetAlignment(Gdiplus::StringAlignment(value));
    return Qnil;
}

VALUE SetLineAlignment(VALUE self, VALUE alignment)
{
    // On this axis "bottom" means far and "right" gives near.
    const int value = SetterValue(alignment, [](const std::string& t) { return StringAlignmentOfText(t, true); });
    FormatOf(self).SetLineAlignment(Gdiplus::StringAlignment(value));
    return Qnil;
}

VALUE SetTrimming(VALUE self, VALUE trimming)
{
    FormatOf(self).SetTrimming(Gdiplus::StringTrimming(SetterValue(trimming, StringTrimmingOfText)));
    return Qnil;
}

// The arity of -1 admits the depth limit that Marshal passes, which is not used.
VALUE Dump(int, VALUE*, VALUE self)
{
    return RubyStringFromText(StringFormatDumpText(FormatOf(self)));
}

VALUE Load(VALUE klass, VALUE text)
{
    Check_Type(text, T_STRING);
    const VALUE format = New(klass);
    StringFormatFromDumpText(FormatOf(format), std::string(RSTRING_PTR(text), size_t(RSTRING_LEN(text))));
    return format;
}

} // namespace

// Takes ownership of the format, which must not be null because FormatOf dereferences it. The
// object is made empty first and receives the format once it exists.
VALUE RubyStringFormatFromFormat(Gdiplus::StringFormat* format)
{
    std::unique_ptr<Gdiplus::StringFormat> owned(format);
    const VALUE object = TypedData_Wrap_Struct(rb_path2class("StringFormat"), &kStringFormatType, nullptr);
    DATA_PTR(object) = owned.release();
    return object;
}

// Rules out special constants such as nil before looking at the object, and answers null where
// FormatOf would raise. The pointer is good only while the Ruby object is kept alive.
const Gdiplus::StringFormat* RubyStringFormatOf(VALUE value)
{
    if (RB_SPECIAL_CONST_P(value) || !RubyIsClass(value, "StringFormat") ||
        !rb_typeddata_is_kind_of(value, &kStringFormatType))
        return nullptr;
    return &FormatOf(value);
}

// A group adds its flag at most once, however many of its words occur, and the flags are separate
// bits, so the sum equals a bitwise or. "nowrap noclip" gives 0x1000 + 0x4000 = 0x5000; "line
// limit" holds both words of one group and gives 0x2000. Words match as fragments, so a new one
// must not occur inside another group's words.
int StringFormatFlagsOfText(const std::string& lowered)
{
    struct Group {
        std::initializer_list<const char*> words;
        int flag;
    };
    const Group groups[] = {
        {{"righttoleft", "right2left", "rtol", "r2l"}, Gdiplus::StringFormatFlagsDirectionRightToLeft},
        {{"vert"}, Gdiplus::StringFormatFlagsDirectionVertical},
        {{"blackbox", "nofit"}, Gdiplus::StringFormatFlagsNoFitBlackBox},
        {{"control", "format", "unicode"}, Gdiplus::StringFormatFlagsDisplayFormatControl},
        {{"nofont", "fallback", "fontfall"}, Gdiplus::StringFormatFlagsNoFontFallback},
        {{"meas", "trail"}, Gdiplus::StringFormatFlagsMeasureTrailingSpaces},
        {{"wrap"}, Gdiplus::StringFormatFlagsNoWrap},
        {{"line", "lim"}, Gdiplus::StringFormatFlagsLineLimit},
        {{"clip"}, Gdiplus::StringFormatFlagsNoClip},
    };
    int flags = 0;
    for (const Group& group : groups)
        if (Has(lowered, group.words))
            flags += group.flag;
    return flags;
}

// Near is the answer for "left", "top", empty text and everything else not listed.
int StringAlignmentOfText(const std::string& lowered, bool acrossLines)
{
    if (Is(lowered, {"center", "centre", "middle", "1"}))
        return Gdiplus::StringAlignmentCenter;
    if (Is(lowered, {"far", "2"}) || lowered == (acrossLines ? "bottom" : "right"))
        return Gdiplus::StringAlignmentFar;
    return Gdiplus::StringAlignmentNear;
}

int StringTrimmingOfText(const std::string& lowered)
{
    const bool word = Has(lowered, {"word"});
    // Later tests override earlier ones. "word" alone gives Word; "ellipsis word" becomes
    // EllipsisWord, and "ellipsis" without it EllipsisCharacter. A path word wins over both, so
    // "ellipsis path" gives EllipsisPath. Without a known fragment the result is None.
    int trimming = Has(lowered, {"char"}) ? Gdiplus::StringTrimmingCharacter
                   : word                 ? Gdiplus::StringTrimmingWord
                                          : Gdiplus::StringTrimmingNone;
    if (Has(lowered, {"ell", "dot"}))
        trimming = word ? Gdiplus::StringTrimmingEllipsisWord : Gdiplus::StringTrimmingEllipsisCharacter;
    if (Has(lowered, {"path", "mid", "cent"}))
        trimming = Gdiplus::StringTrimmingEllipsisPath;
    return trimming;
}

// No-wrap text, centred and with far line alignment, gives "4096:1:2". Trimming is not part of the
// text.
std::string StringFormatDumpText(const Gdiplus::StringFormat& format)
{
    return crt::Format("%d:%d:%d", int(format.GetFormatFlags()), int(format.GetAlignment()),
                       int(format.GetLineAlignment()));
}

// Fields are read in the order StringFormatDumpText writes them. Text that ends early leaves the
// remaining settings untouched: "4096:1" sets flags and alignment and keeps the line alignment.
void StringFormatFromDumpText(Gdiplus::StringFormat& format, const std::string& text)
{
    CString left(text.c_str(), int(text.size()));
    if (left.IsEmpty())
        return;
    format.SetFormatFlags(crt::atol(TakeToken(left, ":").GetString()));
    if (left.IsEmpty())
        return;
    format.SetAlignment(Gdiplus::StringAlignment(crt::atol(TakeToken(left, ":").GetString())));
    if (left.IsEmpty())
        return;
    format.SetLineAlignment(Gdiplus::StringAlignment(crt::atol(TakeToken(left, ":").GetString())));
}

void InitStringFormatClass()
{
    const VALUE klass = rb_define_class("StringFormat", rb_cObject);
    // With no allocator, allocate and dup raise TypeError, so a script cannot obtain an object
    // that lacks its format.
    rb_undef_alloc_func(klass);
    rb_define_singleton_method(klass, "new", RUBY_METHOD_FUNC(New), 0);
    rb_define_method(klass, "setFlags", RUBY_METHOD_FUNC(SetFlags), 1);
    rb_define_method(klass, "setAlignment", RUBY_METHOD_FUNC(SetAlignment), 1);
    rb_define_method(klass, "setLineAlignment", RUBY_METHOD_FUNC(SetLineAlignment), 1);
    rb_define_method(klass, "setTrimming", RUBY_METHOD_FUNC(SetTrimming), 1);
    rb_define_method(klass, "_dump", RUBY_METHOD_FUNC(Dump), -1);
    rb_define_singleton_method(klass, "_load", RUBY_METHOD_FUNC(Load), 1);
}
