/*
 * Wraps two native pointers as Ruby objects with opposite ownership: a CustomModule owns its
 * CInstRef and frees it with the object, while a LineFormat borrows a store it does not free. The
 * Init functions must run before the Wrap functions, which look the classes up by name. A caller
 * pairs WrapLineFormat with UnwrapLineFormat around the script call; in between, the LineFormat
 * methods reach the store through StoreOf, which raises once the pointer is null.
 */
#include "ruby/classes/RubyModuleClasses.h"

#include "engine/protocol/CInst.h"
#include "engine/protocol/CInstProxy.h"
#include "ruby/component/CLineFormatStore.h"
#include "ruby/host/RubyConvert.h"
#include "ruby/host/RubyProtect.h"

namespace {

// Deletes the reference alone. With RUBY_TYPED_FREE_IMMEDIATELY this runs inside garbage
// collection, so it must not call the Ruby API.
void CustomModuleFree(void* pointer)
{
    delete static_cast<CInstRef*>(pointer);
}

const rb_data_type_t kCustomModuleType = {
    "CustomModule", {nullptr, CustomModuleFree, nullptr, {}}, nullptr, nullptr, RUBY_TYPED_FREE_IMMEDIATELY,
};

VALUE CustomModuleCaption(VALUE self)
{
    const auto* module = static_cast<CInstRef*>(rb_check_typeddata(self, &kCustomModuleType));
    // Asked anew on each call and not kept, as the module can go between two calls.
    CInst* live = module->Get();
    if (!live)
        return RubyStringFromBytes("", 0);
    const CString& name = live->GetName();
    return RubyStringFromBytes(name.GetString(), name.GetLength());
}

// The store's pointer lives in the object's data slot; null once the call ended.
const rb_data_type_t kLineFormatType = {
    "LineFormat", {nullptr, nullptr, nullptr, {}}, nullptr, nullptr, RUBY_TYPED_FREE_IMMEDIATELY,
};

CLineFormatStore& StoreOf(VALUE self)
{
    auto* store = static_cast<CLineFormatStore*>(rb_check_typeddata(self, &kLineFormatType));
    if (!store)
        rb_raise(rb_eTypeError, "this LineFormat holds no lines");
    return *store;
}

VALUE LineFormatNewLine(VALUE self)
{
    StoreOf(self).NewLine();
    return Qnil;
}

// Packs the colour with red in the low byte: [255, 128, 0] becomes 0x0080FF. Components keep their
// low 8 bits, so 256 counts as 0; an rgb that is not an array of at least three elements adds
// nothing.
VALUE LineFormatAddSection(VALUE self, VALUE start, VALUE end, VALUE rgb)
{
    CLineFormatStore& store = StoreOf(self);
    if (!RB_TYPE_P(rgb, T_ARRAY) || RARRAY_LEN(rgb) <= 2)
        return Qnil;
    const int32_t colour = (RubyToInt(RARRAY_AREF(rgb, 0)) & 0xFF) | ((RubyToInt(RARRAY_AREF(rgb, 1)) & 0xFF) << 8) |
                           ((RubyToInt(RARRAY_AREF(rgb, 2)) & 0xFF) << 16);
    store.AddSection(RubyToInt(start), RubyToInt(end), colour);
    return Qnil;
}

VALUE LineFormatEndLine(VALUE self, VALUE length)
{
    StoreOf(self).EndLine(RubyToInt(length));
    return Qnil;
}

VALUE LineFormatClear(VALUE self)
{
    StoreOf(self).Clear();
    return Qnil;
}

} // namespace

VALUE WrapCustomModule(CInst* module)
{
    if (!module)
        return Qnil;
    return TypedData_Wrap_Struct(rb_path2class("CustomModule"), &kCustomModuleType, new CInstRef(module));
}

VALUE WrapLineFormat(CLineFormatStore* store)
{
    return TypedData_Wrap_Struct(rb_path2class("LineFormat"), &kLineFormatType, store);
}

// A value of another type, such as nil, is left alone.
void UnwrapLineFormat(VALUE lineFormat)
{
    if (rb_typeddata_is_kind_of(lineFormat, &kLineFormatType))
        RTYPEDDATA_DATA(lineFormat) = nullptr;
}

void InitCustomModuleClass()
{
    VALUE module = rb_define_class("CustomModule", rb_cObject);
    // Without an allocator, new and dup raise TypeError, so no CustomModule exists without a
    // CInstRef and caption need not test for null.
    rb_undef_alloc_func(module);
    rb_define_method(module, "caption", RUBY_METHOD_FUNC(CustomModuleCaption), 0);
}

namespace {
// LineFormat.new makes an object without a store, whose methods raise TypeError.
VALUE LineFormatAllocate(VALUE klass)
{
    return TypedData_Wrap_Struct(klass, &kLineFormatType, nullptr);
}
} // namespace

void InitLineFormatClass()
{
    VALUE lineFormat = rb_define_class("LineFormat", rb_cObject);
    rb_define_alloc_func(lineFormat, LineFormatAllocate);
    rb_define_method(lineFormat, "newLine", RUBY_METHOD_FUNC(LineFormatNewLine), 0);
    rb_define_method(lineFormat, "addSection", RUBY_METHOD_FUNC(LineFormatAddSection), 3);
    rb_define_method(lineFormat, "endLine", RUBY_METHOD_FUNC(LineFormatEndLine), 1);
    rb_define_method(lineFormat, "clear", RUBY_METHOD_FUNC(LineFormatClear), 0);
}
