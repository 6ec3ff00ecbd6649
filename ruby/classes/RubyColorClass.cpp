/*
 * Keeps one 32-bit ARGB number per Ruby object and moves it between three forms: component
 * integers from Ruby code, the packed value C++ callers use, and the colon-separated text that
 * Marshal stores through _dump and _load. Allocation already yields a valid colour, so initialize,
 * setARGB and initialize_copy just overwrite a number in place. Methods reach that number through
 * one accessor that raises TypeError for a foreign object, while the lookup for C++ callers
 * answers nothing instead of raising.
 */
#include "ruby/classes/RubyColorClass.h"

#include "platform/win/Crt.h"
#include "ruby/host/RubyConvert.h"
#include "ruby/host/RubyProtect.h"

#include <cstring>

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// The payload is a plain number that refers to no Ruby object, so there is no mark function and
// Ruby's default free is enough.
const rb_data_type_t kColorType = {
    "Color", {nullptr, RUBY_TYPED_DEFAULT_FREE, nullptr, {}}, nullptr, nullptr, RUBY_TYPED_FREE_IMMEDIATELY,
};

VALUE ColorClass()
{
    return rb_path2class("Color");
}

// Runs before initialize, and for dup before initialize_copy, so an object whose initialize was
// skipped still reads as opaque black.
VALUE ColorAllocate(VALUE klass)
{
    uint32_t* argb = nullptr;
    const VALUE color = TypedData_Make_Struct(klass, uint32_t, &kColorType, argb);
    *argb = kOpaqueBlack;
    return color;
}

uint32_t& ArgbOf(VALUE self)
{
    return *static_cast<uint32_t*>(rb_check_typeddata(self, &kColorType));
}

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a & 0xFF) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}

// Ruby's strict integer conversion (Float truncated; TypeError for nil and text), the low
// 8 bits kept.
uint32_t Component(VALUE value)
{
    // Out-of-range numbers wrap instead of clamping: 256 becomes 0 and -1 becomes 255.
    return uint32_t(NUM2LL(value)) & 0xFF;
}

// () black, (v) grey, (a, v), (r, g, b), (a, r, g, b, ...).
VALUE SetArgb(int argc, VALUE* argv, VALUE self)
{
    uint32_t& argb = ArgbOf(self);
    switch (argc) {
    case 0:
        argb = kOpaqueBlack;
        break;
    case 1: {
        const uint32_t v = Component(argv[0]);
        argb = Argb(255, v, v, v);
        break;
    }
    case 2: {
        const uint32_t a = Component(argv[0]);
        const uint32_t v = Component(argv[1]);
        argb = Argb(a, v, v, v);
        break;
    }
    case 3: {
        // The named locals make the conversions run from left to right, as C++ leaves the order of
        // call arguments open. The colour is assigned after the last conversion, so an argument
        // that raises leaves the old colour whole.
        const uint32_t r = Component(argv[0]);
        const uint32_t g = Component(argv[1]);
        argb = Argb(255, r, g, Component(argv[2]));
        break;
    }
    default: {
        const uint32_t a = Component(argv[0]);
        const uint32_t r = Component(argv[1]);
        const uint32_t g = Component(argv[2]);
        argb = Argb(a, r, g, Component(argv[3]));
    }
    }
    return self;
}

VALUE GetArgb(VALUE self)
{
    const uint32_t argb = ArgbOf(self);
    return rb_ary_new_from_args(4, INT2FIX(argb >> 24), INT2FIX((argb >> 16) & 0xFF), INT2FIX((argb >> 8) & 0xFF),
                                INT2FIX(argb & 0xFF));
}

VALUE InitializeCopy(VALUE self, VALUE other)
{
    ArgbOf(self) = ArgbOf(other);
    return self;
}

VALUE Dump(int, VALUE*, VALUE self)
{
    return RubyStringFromText(ColorDumpText(ArgbOf(self)));
}

VALUE Load(VALUE, VALUE text)
{
    // The pointer and length are read straight from the String, so anything else must raise
    // TypeError first.
    Check_Type(text, T_STRING);
    const uint32_t argb = ColorArgbFromDumpText(std::string(RSTRING_PTR(text), size_t(RSTRING_LEN(text))));
    return RubyColorFromArgb(argb);
}

} // namespace

VALUE RubyColorFromArgb(uint32_t argb)
{
    const VALUE color = ColorAllocate(ColorClass());
    ArgbOf(color) = argb;
    return color;
}

std::optional<uint32_t> RubyColorArgbOf(VALUE value)
{
    if (RB_SPECIAL_CONST_P(value) || !RubyIsClass(value, "Color") || !rb_typeddata_is_kind_of(value, &kColorType))
        return std::nullopt;
    return ArgbOf(value);
}

std::string ColorDumpText(uint32_t argb)
{
    // For example, 0x80FF0001 is written as "128:255:0:1".
    return crt::Format("%d:%d:%d:%d", int(argb >> 24), int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF),
                       int(argb & 0xFF));
}

uint32_t ColorArgbFromDumpText(const std::string& text)
{
    std::string left = text;
    uint32_t parts[3] = {};
    for (uint32_t& part : parts) {
        const size_t colon = left.find(':');
        if (colon == std::string::npos)
            continue; // an empty token; what is left stays for blue
        // The number is masked later by Argb, so "300" ends as 44.
        part = uint32_t(crt::atol(left.substr(0, colon).c_str()));
        left = left.substr(colon + 1);
    }
    // With "1:2" the first pass takes 1 as alpha, the next two find no colon and leave red and
    // green 0, and the remaining "2" becomes blue.
    return Argb(parts[0], parts[1], parts[2], uint32_t(crt::atol(left.c_str())));
}

void InitColorClass()
{
    const VALUE color = rb_define_class("Color", rb_cObject);
    rb_define_alloc_func(color, ColorAllocate);
    rb_define_method(color, "initialize", RUBY_METHOD_FUNC(SetArgb), -1);
    rb_define_method(color, "setARGB", RUBY_METHOD_FUNC(SetArgb), -1);
    rb_define_method(color, "getARGB", RUBY_METHOD_FUNC(GetArgb), 0);
    rb_define_method(color, "initialize_copy", RUBY_METHOD_FUNC(InitializeCopy), 1);
    rb_define_method(color, "_dump", RUBY_METHOD_FUNC(Dump), -1);
    rb_define_singleton_method(color, "_load", RUBY_METHOD_FUNC(Load), 1);
}
