/*
 * Wraps a line cap of the drawing layer in a Ruby object that comes from the class's own new,
 * which stands in for Ruby's usual allocate and initialize pair. The setters turn Ruby numbers and
 * words into the layer's values and change the wrapped cap in place. The garbage collector deletes
 * the cap together with its object, so a pointer given to C++ callers lasts no longer than the
 * Ruby value it came from.
 */
#include "ruby/classes/RubyCustomLineCapClass.h"

#include "ruby/host/RubyConvert.h"
#include "ruby/classes/RubyGraphicsPathClass.h"
#include "ruby/classes/RubyPenClass.h"

#include <algorithm>
#include <cctype>

namespace {

struct CapWord {
    const char* word;
    int cap;
};

const CapWord kStrokeCapWords[] = {
    {"1", 1}, {"SQUARE", 1}, {"2", 2}, {"ROUND", 2}, {"3", 3}, {"TRIANGLE", 3},
};

void CapFree(void* cap)
{
    delete static_cast<Gdiplus::CustomLineCap*>(cap);
}

const rb_data_type_t kCapType = {
    "CustomLineCap", {nullptr, CapFree, nullptr, {}}, nullptr, nullptr, RUBY_TYPED_FREE_IMMEDIATELY,
};

Gdiplus::CustomLineCap& CapOf(VALUE self)
{
    return *static_cast<Gdiplus::CustomLineCap*>(rb_check_typeddata(self, &kCapType));
}

std::string Upper(VALUE value)
{
    std::string text = RubyToText(value);
    // The lambda takes an unsigned char because toupper is undefined for negative values, which
    // bytes above 127 would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// (fill path, stroke path, inset): a first GraphicsPath is the fill and the stroke stays
// empty; else a second one is the stroke.
VALUE CapNew(VALUE klass, VALUE fill, VALUE stroke, VALUE inset)
{
    const Gdiplus::GraphicsPath* fillPath = RubyGraphicsPathOf(fill);
    const Gdiplus::GraphicsPath* strokePath = fillPath ? nullptr : RubyGraphicsPathOf(stroke);
    // Converted before the cap is made, so an exception raised here leaves no cap without an
    // owner.
    const float baseInset = RubyToScaledFloat(inset, 1.0f);
    // The object is wrapped around null first and given its cap afterwards: if Ruby cannot
    // allocate the object, no cap exists yet, and CapFree accepts null.
    const VALUE object = TypedData_Wrap_Struct(klass, &kCapType, nullptr);
    DATA_PTR(object) = new Gdiplus::CustomLineCap(fillPath, strokePath, Gdiplus::LineCapFlat, baseInset);
    return object;
}

VALUE SetWidthScale(VALUE self, VALUE scale)
{
    CapOf(self).SetWidthScale(RubyToScaledFloat(scale, 1.0f));
    return Qnil;
}

VALUE SetStrokeCaps(VALUE self, VALUE start, VALUE end)
{
    // An unknown word resets its end to flat: ("round", "x") gives 2 and 0.
    CapOf(self).SetStrokeCaps(Gdiplus::LineCap(StrokeCapOfText(Upper(start))),
                              Gdiplus::LineCap(StrokeCapOfText(Upper(end))));
    return Qnil;
}

VALUE SetStrokeJoin(VALUE self, VALUE word)
{
    CapOf(self).SetStrokeJoin(Gdiplus::LineJoin(PenKeywordValue("setLineJoin", Upper(word))));
    return Qnil;
}

} // namespace

const Gdiplus::CustomLineCap* RubyCustomLineCapOf(VALUE value)
{
    if (RB_SPECIAL_CONST_P(value) || !RubyIsClass(value, "CustomLineCap") || !rb_typeddata_is_kind_of(value, &kCapType))
        return nullptr;
    const auto* cap = static_cast<const Gdiplus::CustomLineCap*>(DATA_PTR(value));
    // A cap without a native object counts as none, so callers need just the null test.
    return cap && cap->Native() ? cap : nullptr;
}

int StrokeCapOfText(const std::string& upper)
{
    for (const CapWord& w : kStrokeCapWords)
        if (upper == w.word)
            return w.cap;
    return Gdiplus::LineCapFlat;
}

void InitCustomLineCapClass()
{
    const VALUE klass = rb_define_class("CustomLineCap", rb_cObject);
    // With no allocator, allocate, dup and clone raise TypeError, so no object appears without
    // passing through CapNew.
    rb_undef_alloc_func(klass);
    rb_define_singleton_method(klass, "new", RUBY_METHOD_FUNC(CapNew), 3);
    rb_define_method(klass, "setWidthScale", RUBY_METHOD_FUNC(SetWidthScale), 1);
    rb_define_method(klass, "setStrokeCaps", RUBY_METHOD_FUNC(SetStrokeCaps), 2);
    rb_define_method(klass, "setStrokeJoin", RUBY_METHOD_FUNC(SetStrokeJoin), 1);
}
