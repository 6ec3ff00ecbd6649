/*
 * Gives Ruby scripts a drawing pen: each object owns a Gdiplus::Pen, made by PenAllocate or handed
 * over through RubyPenFromPen, and deletes it when the object is collected. The script's methods
 * fetch it with PenOf and change it in place; setters that take a word go through KeywordOf to one
 * shared table. Other code borrows the pen through RubyPenOf. Marshal saves and restores a pen
 * through Dump and Load, which rest on the two text functions further down.
 */
#include "ruby/classes/RubyPenClass.h"

#include "base/StringUtils.h"
#include "platform/win/Crt.h"
#include "ruby/classes/CScaledBrush.h"
#include "ruby/classes/RubyColorClass.h"
#include "ruby/classes/RubyCustomLineCapClass.h"
#include "ruby/host/RubyConvert.h"
#include "ruby/host/RubyProtect.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

namespace {

// Fallback for a new pen, for a missing or unusable colour in initialize, and for a pen that has
// no single colour.
constexpr Gdiplus::ARGB kOpaqueBlack = 0xFF000000u;

struct Keyword {
    const char* word;
    int value;
};

// An initializer_list does not own its words. They live as long as the table only because
// kKeywordTables is initialised in place; a list assigned from a temporary would dangle.
struct KeywordTable {
    const char* setter;
    std::initializer_list<Keyword> words; // "1" and "DASH" both give 1 and so on
};

// The numbers are GDI+ enumeration values, which the setters cast unchanged. The value 0 (solid,
// flat, miter, centre) has no entry, because PenKeywordValue returns 0 for a word it does not
// find. CUSTOM is known to setEndCap only.
const KeywordTable kKeywordTables[] = {
    {"setDashStyle", {{"1", 1}, {"DASH", 1}, {"2", 2}, {"DOT", 2}, {"3", 3}, {"DASHDOT", 3}, {"4", 4}, {"DASHDOTDOT", 4}}},
    {"setDashCap", {{"2", 2}, {"ROUND", 2}, {"3", 3}, {"TRIANGLE", 3}}},
    {"setStartCap",
     {{"1", 1}, {"SQUARE", 1}, {"2", 2}, {"ROUND", 2}, {"3", 3}, {"TRIANGLE", 3}, {"16", 16}, {"NOANCHOR", 16},
      {"17", 17}, {"SQUAREANCHOR", 17}, {"18", 18}, {"ROUNDANCHOR", 18}, {"19", 19}, {"DIAMONDANCHOR", 19},
      {"20", 20}, {"ARROWANCHOR", 20}}},
    {"setEndCap",
     {{"1", 1}, {"SQUARE", 1}, {"2", 2}, {"ROUND", 2}, {"3", 3}, {"TRIANGLE", 3}, {"16", 16}, {"NOANCHOR", 16},
      {"17", 17}, {"SQUAREANCHOR", 17}, {"18", 18}, {"ROUNDANCHOR", 18}, {"19", 19}, {"DIAMONDANCHOR", 19},
      {"20", 20}, {"ARROWANCHOR", 20}, {"255", 255}, {"CUSTOM", 255}}},
    {"setLineJoin", {{"1", 1}, {"BEVEL", 1}, {"2", 2}, {"ROUND", 2}, {"3", 3}, {"MITERCLIPPED", 3}}},
    {"setAlignment", {{"1", 1}, {"INSET", 1}}},
};

void PenFree(void* pen)
{
    delete static_cast<Gdiplus::Pen*>(pen);
}

const rb_data_type_t kPenType = {
    "Pen", {nullptr, PenFree, nullptr, {}}, nullptr, nullptr, RUBY_TYPED_FREE_IMMEDIATELY,
};

// A foreign object raises TypeError, but the pointer is dereferenced without a null test, so a Pen
// object must hold its pen before a script can reach it.
Gdiplus::Pen& PenOf(VALUE self)
{
    return *static_cast<Gdiplus::Pen*>(rb_check_typeddata(self, &kPenType));
}

// Ruby calls this ahead of both initialize and initialize_copy, so a pen exists even when a
// subclass's initialize does not call super.
VALUE PenAllocate(VALUE klass)
{
    return TypedData_Wrap_Struct(klass, &kPenType, new Gdiplus::Pen(Gdiplus::Color(kOpaqueBlack), 1.0f));
}

// GetColor fails when the pen is filled by, for example, a texture brush; such a pen counts as
// opaque black.
Gdiplus::ARGB SolidColourOf(const Gdiplus::Pen& pen)
{
    Gdiplus::Color colour;
    return pen.GetColor(&colour) == Gdiplus::Ok ? colour.GetValue() : kOpaqueBlack;
}

// Case does not matter, so "dot" finds DOT, but spaces are not trimmed: " dot" finds nothing and
// gives 0. The lambda takes unsigned char because std::toupper is undefined for negative values.
int KeywordOf(const char* setter, VALUE value)
{
    std::string text = RubyToText(value);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return PenKeywordValue(setter, text);
}

// (colour, width): a Color or opaque black, a number or 1.
VALUE Initialize(int argc, VALUE* argv, VALUE self)
{
    Gdiplus::Pen& pen = PenOf(self);
    const std::optional<uint32_t> colour = argc >= 1 ? RubyColorArgbOf(argv[0]) : std::nullopt;
    pen.SetColor(Gdiplus::Color(colour ? *colour : kOpaqueBlack));
    pen.SetWidth(argc >= 2 ? RubyToScaledFloat(argv[1], 1.0f) : 1.0f);
    return self;
}

// Used by dup and clone. Solid colour and width are carried over; caps, dashes, join, brush and
// transform stay as PenAllocate left them.
VALUE InitializeCopy(VALUE self, VALUE other)
{
    const Gdiplus::Pen& source = PenOf(other);
    Gdiplus::Pen& pen = PenOf(self);
    pen.SetColor(Gdiplus::Color(SolidColourOf(source)));
    pen.SetWidth(source.GetWidth());
    return self;
}

VALUE SetWidth(VALUE self, VALUE width)
{
    // NUM2DBL raises TypeError for nil or a string, and the pen then keeps its width.
    PenOf(self).SetWidth(float(NUM2DBL(width)));
    return Qnil;
}

VALUE GetWidth(VALUE self)
{
    return DBL2NUM(double(PenOf(self).GetWidth()));
}

VALUE SetColor(VALUE self, VALUE colour)
{
    // A value that is no colour leaves the pen as it was, whereas initialize falls back to black.
    if (const std::optional<uint32_t> argb = RubyColorArgbOf(colour))
        PenOf(self).SetColor(Gdiplus::Color(*argb));
    return Qnil;
}

// A brush of ours as a View would draw it at scale 1: a texture's pixels an eighth of a
// grid unit. The pen keeps its own copy.
VALUE SetBrush(VALUE self, VALUE brush)
{
    const CScaledBrush fill = ScaledBrushFromRuby(brush, 1.0f);
    // A value that yields no brush changes nothing.
    if (fill.Brush())
        PenOf(self).SetBrush(fill.Brush());
    return Qnil;
}

VALUE SetCustomStartCap(VALUE self, VALUE cap)
{
    if (const Gdiplus::CustomLineCap* custom = RubyCustomLineCapOf(cap))
        PenOf(self).SetCustomStartCap(custom);
    return Qnil;
}

VALUE SetCustomEndCap(VALUE self, VALUE cap)
{
    if (const Gdiplus::CustomLineCap* custom = RubyCustomLineCapOf(cap))
        PenOf(self).SetCustomEndCap(custom);
    return Qnil;
}

// An unknown word is no error: it gives 0, which makes the line solid again. The other word
// setters fall back to their 0 value in the same way.
VALUE SetDashStyle(VALUE self, VALUE word)
{
    PenOf(self).SetDashStyle(Gdiplus::DashStyle(KeywordOf("setDashStyle", word)));
    return Qnil;
}

VALUE SetDashCap(VALUE self, VALUE word)
{
    PenOf(self).SetDashCap(Gdiplus::DashCap(KeywordOf("setDashCap", word)));
    return Qnil;
}

VALUE SetStartCap(VALUE self, VALUE word)
{
    PenOf(self).SetStartCap(Gdiplus::LineCap(KeywordOf("setStartCap", word)));
    return Qnil;
}

VALUE SetEndCap(VALUE self, VALUE word)
{
    PenOf(self).SetEndCap(Gdiplus::LineCap(KeywordOf("setEndCap", word)));
    return Qnil;
}

VALUE SetLineJoin(VALUE self, VALUE word)
{
    PenOf(self).SetLineJoin(Gdiplus::LineJoin(KeywordOf("setLineJoin", word)));
    return Qnil;
}

VALUE SetAlignment(VALUE self, VALUE word)
{
    PenOf(self).SetAlignment(Gdiplus::PenAlignment(KeywordOf("setAlignment", word)));
    return Qnil;
}

VALUE SetMiterLimit(VALUE self, VALUE limit)
{
    PenOf(self).SetMiterLimit(RubyToScaledFloat(limit, 1.0f));
    return Qnil;
}

// Calls accumulate: a factor of 2 and then of 3 leaves the pen scaled by 6 until resetTransform.
// Prepend applies the new scale before the transform already present.
VALUE ScaleTransform(VALUE self, VALUE sx, VALUE sy)
{
    PenOf(self).ScaleTransform(RubyToScaledFloat(sx, 1.0f), RubyToScaledFloat(sy, 1.0f), Gdiplus::MatrixOrderPrepend);
    return Qnil;
}

VALUE ResetTransform(VALUE self)
{
    PenOf(self).ResetTransform();
    return Qnil;
}

// Marshal passes a depth limit; the arity of -1 lets it in and it is ignored.
VALUE Dump(int, VALUE*, VALUE self)
{
    return RubyStringFromText(PenDumpText(PenOf(self)));
}

VALUE Load(VALUE klass, VALUE text)
{
    // Must come before RSTRING_PTR and RSTRING_LEN, which do not check the type themselves.
    Check_Type(text, T_STRING);
    const PenDumpFields fields = PenFieldsFromDumpText(std::string(RSTRING_PTR(text), size_t(RSTRING_LEN(text))));
    // Made without initialize, since both saved fields are set right after.
    const VALUE pen = PenAllocate(klass);
    PenOf(pen).SetColor(Gdiplus::Color(fields.argb));
    PenOf(pen).SetWidth(fields.width);
    return pen;
}

} // namespace

// Special constants such as nil and small integers are ruled out first, as they have no heap
// object to inspect. The pen belongs to the Ruby object, so the pointer is good only while that
// object is kept alive.
const Gdiplus::Pen* RubyPenOf(VALUE value)
{
    if (RB_SPECIAL_CONST_P(value) || !RubyIsClass(value, "Pen") || !rb_typeddata_is_kind_of(value, &kPenType))
        return nullptr;
    return &PenOf(value);
}

// The pen must not be null, as PenOf would dereference it. The object is created empty and
// receives the pen afterwards, so ownership passes in one step once the object exists.
VALUE RubyPenFromPen(Gdiplus::Pen* pen)
{
    std::unique_ptr<Gdiplus::Pen> owned(pen);
    const VALUE object = TypedData_Wrap_Struct(rb_path2class("Pen"), &kPenType, nullptr);
    DATA_PTR(object) = owned.release();
    return object;
}

// Four tokens, each's low 8 bits, the rest the width.
PenDumpFields PenFieldsFromDumpText(const std::string& text)
{
    CString left(text.c_str(), int(text.size()));
    PenDumpFields fields;
    // Alpha lands in the top byte and blue in the lowest: "255:16:32:48:1.5" gives 0xFF102030 and
    // leaves "1.5" for the width. The mask keeps an oversized number out of its neighbours' bits,
    // so 256 becomes 0.
    for (int shift = 24; shift >= 0; shift -= 8)
        fields.argb |= (uint32_t(crt::atol(TakeToken(left, ":").GetString())) & 0xFF) << shift;
    fields.width = float(crt::atof(left.GetString()));
    return fields;
}

int PenKeywordValue(const char* setter, const std::string& upper)
{
    for (const KeywordTable& table : kKeywordTables) {
        if (std::strcmp(table.setter, setter) != 0)
            continue;
        for (const Keyword& k : table.words)
            if (upper == k.word)
                return k.value;
    }
    return 0;
}

// A new pen gives "255:0:0:0:1.000000"; %f keeps six decimals, so finer differences in width are
// lost.
std::string PenDumpText(const Gdiplus::Pen& pen)
{
    const Gdiplus::Color colour(SolidColourOf(pen));
    return crt::Format("%d:%d:%d:%d:%f", int(colour.GetA()), int(colour.GetR()), int(colour.GetG()), int(colour.GetB()),
                       double(pen.GetWidth()));
}

void InitPenClass()
{
    const VALUE klass = rb_define_class("Pen", rb_cObject);
    rb_define_alloc_func(klass, PenAllocate);
    rb_define_method(klass, "initialize", RUBY_METHOD_FUNC(Initialize), -1);
    rb_define_method(klass, "initialize_copy", RUBY_METHOD_FUNC(InitializeCopy), 1);
    rb_define_method(klass, "setWidth", RUBY_METHOD_FUNC(SetWidth), 1);
    rb_define_method(klass, "getWidth", RUBY_METHOD_FUNC(GetWidth), 0);
    rb_define_method(klass, "setColor", RUBY_METHOD_FUNC(SetColor), 1);
    rb_define_method(klass, "setBrush", RUBY_METHOD_FUNC(SetBrush), 1);
    rb_define_method(klass, "setCustomStartCap", RUBY_METHOD_FUNC(SetCustomStartCap), 1);
    rb_define_method(klass, "setCustomEndCap", RUBY_METHOD_FUNC(SetCustomEndCap), 1);
    rb_define_method(klass, "setDashStyle", RUBY_METHOD_FUNC(SetDashStyle), 1);
    rb_define_method(klass, "setDashCap", RUBY_METHOD_FUNC(SetDashCap), 1);
    rb_define_method(klass, "setStartCap", RUBY_METHOD_FUNC(SetStartCap), 1);
    rb_define_method(klass, "setEndCap", RUBY_METHOD_FUNC(SetEndCap), 1);
    rb_define_method(klass, "setLineJoin", RUBY_METHOD_FUNC(SetLineJoin), 1);
    rb_define_method(klass, "setMiterLimit", RUBY_METHOD_FUNC(SetMiterLimit), 1);
    rb_define_method(klass, "setAlignment", RUBY_METHOD_FUNC(SetAlignment), 1);
    rb_define_method(klass, "scaleTransform", RUBY_METHOD_FUNC(ScaleTransform), 2);
    rb_define_method(klass, "resetTransform", RUBY_METHOD_FUNC(ResetTransform), 0);
    rb_define_method(klass, "_dump", RUBY_METHOD_FUNC(Dump), -1);
    rb_define_singleton_method(klass, "_load", RUBY_METHOD_FUNC(Load), 1);
}
