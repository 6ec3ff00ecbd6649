/*
 * Gives Ruby a resizable array of floats whose buffer belongs to one Frame object. FrameAllocate
 * makes an empty frame, and wherever the length changes the buffer is replaced through Resize,
 * which keeps count and pointer in step. Marshalling goes through FrameDumpText one way and
 * FrameDumpCount, then ReadFrameDumpSamples, the other. Native code reaches the same buffer
 * through RubyFrameSamples and RubyFrameAssign, so a sample pointer is good only until the next
 * change of length or the frame's collection.
 */
#include "ruby/classes/RubyFrameClass.h"

#include "platform/win/Crt.h"
#include "ruby/host/RubyConvert.h"
#include "ruby/host/RubyProtect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

struct FrameData {
    int32_t count = 0;
    float* samples = nullptr; // ruby_xmalloc'd; null when count is 0
};

void FrameFree(void* pointer)
{
    auto* frame = static_cast<FrameData*>(pointer);
    // An empty frame has a null buffer, which ruby_xfree accepts.
    ruby_xfree(frame->samples);
    ruby_xfree(frame);
}

size_t FrameSize(const void* pointer)
{
    // Reported to Ruby's object-size statistics: the struct plus 4 bytes a sample, so 100 samples
    // add 400.
    return sizeof(FrameData) + size_t(static_cast<const FrameData*>(pointer)->count) * sizeof(float);
}

const rb_data_type_t kFrameType = {
    "Frame", {nullptr, FrameFree, FrameSize, {}}, nullptr, nullptr, RUBY_TYPED_FREE_IMMEDIATELY,
};

VALUE FrameClass()
{
    return rb_path2class("Frame");
}

VALUE FrameAllocate(VALUE klass)
{
    FrameData* frame = ALLOC(FrameData);
    *frame = FrameData{};
    return TypedData_Wrap_Struct(klass, &kFrameType, frame);
}

FrameData& DataOf(VALUE self)
{
    return *static_cast<FrameData*>(rb_check_typeddata(self, &kFrameType));
}

// A size argument: RangeError when it does not fit int32.
int32_t CountArgument(VALUE value)
{
    // A bignum is refused without being read. Where long has 64 bits, 3000000000 is still a
    // fixnum, and the limit check catches it.
    if (RB_TYPE_P(value, T_BIGNUM) || (FIXNUM_P(value) && (FIX2LONG(value) > std::numeric_limits<int32_t>::max() ||
                                                            FIX2LONG(value) < std::numeric_limits<int32_t>::min())))
        rb_raise(rb_eRangeError, "Frame size out of range");
    return int32_t(FIX2LONG(value));
}

// Replaces the buffer with one of `count` zeroed samples, keeping the first ones. The new
// buffer is had before the old one goes, so a refusal (NoMemoryError) leaves the frame whole.
void Resize(FrameData& frame, int32_t count)
{
    // The zeroing matters when growing: going from 4 to 6 samples keeps four and leaves two at 0.
    // Going from 4 to 2 keeps the first two, and 0 or less leaves a null buffer.
    float* samples = count > 0 ? static_cast<float*>(ruby_xcalloc(size_t(count), sizeof(float))) : nullptr;
    if (samples && frame.samples)
        std::memcpy(samples, frame.samples, size_t(std::min(count, frame.count)) * sizeof(float));
    ruby_xfree(frame.samples);
    frame.samples = samples;
    frame.count = count > 0 ? count : 0;
}

VALUE FrameInitialize(int argc, VALUE* argv, VALUE self)
{
    FrameData& frame = DataOf(self);
    if (argc < 1)
        return self;
    const VALUE argument = argv[0];
    if (RB_INTEGER_TYPE_P(argument)) {
        const int32_t count = CountArgument(argument);
        // A negative size leaves the frame as it was, without an error.
        if (count < 0)
            return self;
        // Emptied first because Resize carries old samples over: a repeated initialize must give
        // zeros, not the former content.
        Resize(frame, 0);
        Resize(frame, count);
    } else if (RB_TYPE_P(argument, T_ARRAY)) {
        const long length = RARRAY_LEN(argument);
        if (length > std::numeric_limits<int32_t>::max())
            rb_raise(rb_eRangeError, "Frame size out of range");
        Resize(frame, 0);
        Resize(frame, int32_t(length));
        for (long i = 0; i < length && i < frame.count; ++i)
            frame.samples[i] = RubyToScaledFloat(RARRAY_AREF(argument, i), 1.0f);
    } else {
        // Any other argument, nil included, gives an empty frame.
        Resize(frame, 0);
    }
    return self;
}

// Called by dup and clone on a freshly allocated frame. The samples are copied, never shared,
// because each frame frees its own buffer.
VALUE FrameInitializeCopy(VALUE self, VALUE other)
{
    const FrameData& source = DataOf(other);
    FrameData& frame = DataOf(self);
    // Copying a frame onto itself must stop here, as the Resize to 0 below would free the source.
    if (&source == &frame)
        return self;
    Resize(frame, 0);
    Resize(frame, source.count);
    if (source.count > 0)
        std::memcpy(frame.samples, source.samples, size_t(source.count) * sizeof(float));
    return self;
}

VALUE FrameSizeMethod(VALUE self)
{
    return INT2NUM(DataOf(self).count);
}

VALUE FrameAt(VALUE self, VALUE index)
{
    const FrameData& frame = DataOf(self);
    const long i = NUM2LONG(index);
    // Unlike Array, a negative index does not count from the end; it gives nil, as an index past
    // the end does.
    return i >= 0 && i < frame.count ? DBL2NUM(double(frame.samples[i])) : Qnil;
}

VALUE FrameSetAt(VALUE self, VALUE index, VALUE value)
{
    FrameData& frame = DataOf(self);
    const long i = NUM2LONG(index);
    // Writing outside the range does nothing; the frame does not grow.
    if (i >= 0 && i < frame.count)
        frame.samples[i] = RubyToScaledFloat(value, 1.0f);
    return Qnil;
}

VALUE FrameResize(VALUE self, VALUE size)
{
    FrameData& frame = DataOf(self);
    const int32_t count = CountArgument(size);
    // With an unchanged size the buffer stays, and so does the address that FrameDataAddress gave
    // out.
    if (count != frame.count)
        Resize(frame, count);
    return self;
}

VALUE FrameToArray(VALUE self)
{
    const FrameData& frame = DataOf(self);
    VALUE values = rb_ary_new_capa(frame.count);
    // The frame is looked up afresh on each turn, so no buffer pointer is held across the Ruby
    // allocations in the loop.
    for (int32_t i = 0; i < DataOf(self).count; ++i)
        rb_ary_push(values, DBL2NUM(double(DataOf(self).samples[i])));
    return values;
}

VALUE FrameFillSine(VALUE self)
{
    FrameData& frame = DataOf(self);
    float phase = 0.0f;
    // One full turn is spread over the frame, stopping a step short of 2 pi so that repeated
    // frames join up. With 4 samples the step is pi/2 and the values are about 0, 1, 0 and -1.
    const float step = frame.count > 0 ? 2.0f * float(M_PI) / float(frame.count) : 0.0f;
    for (int32_t i = 0; i < frame.count; ++i) {
        frame.samples[i] = std::sin(phase);
        phase += step;
    }
    return self;
}

VALUE FrameDataAddress(VALUE self)
{
    // An empty frame gives 0. The number does not keep the frame alive, nor does it follow a later
    // change of size.
    return ULL2NUM(reinterpret_cast<uintptr_t>(DataOf(self).samples));
}

VALUE FrameDump(VALUE self, VALUE)
{
    const FrameData& frame = DataOf(self);
    return RubyStringFromText(FrameDumpText(frame.samples, frame.count));
}

VALUE FrameLoad(VALUE, VALUE text)
{
    if (!RB_TYPE_P(text, T_STRING))
        return RubyFrameFromDumpText("", 0);
    VALUE frame = RubyFrameFromDumpText(RSTRING_PTR(text), size_t(RSTRING_LEN(text)));
    // The parser works on the string's own bytes while it allocates, so the string must stay
    // reachable until it returns.
    RB_GC_GUARD(text);
    return frame;
}

} // namespace

// Samples 0.5 and -1 give "2:0.500000:-1.000000". Anything beyond six decimals is lost in saving.
std::string FrameDumpText(const float* samples, int32_t count)
{
    std::string text = crt::Format("%d", count);
    for (int32_t i = 0; i < count; ++i)
        text += crt::Format(":%f", double(samples[i]));
    return text;
}

bool FrameDumpCount(std::string_view dump, int32_t* count)
{
    int64_t value = 0;
    size_t at = 0;
    const bool negative = !dump.empty() && dump[0] == '-';
    for (at = negative ? 1 : 0; at < dump.size() && dump[at] >= '0' && dump[at] <= '9'; ++at) {
        value = value * 10 + (dump[at] - '0');
        // Stopping as soon as the value passes the text length also keeps it from overflowing on a
        // long run of digits. "3:1" has length 3, so a count of 3 passes; "4:1" is refused. Text
        // without leading digits counts as 0.
        if (value > int64_t(dump.size()))
            return false;
    }
    // Every sample of a dump takes at least its separator: a count beyond what the text
    // could hold is not a dump, and must not size a buffer.
    if (negative && value > 0)
        return false;
    *count = int32_t(value);
    return true;
}

void ReadFrameDumpSamples(std::string_view dump, float* samples, int32_t count)
{
    // Numbers are found by their colons alone. For "3:0.5:1" the first two samples are set and the
    // third is left untouched; numbers beyond the count are ignored.
    size_t next = dump.find(':');
    for (int32_t i = 0; i < count && next != std::string_view::npos; ++i) {
        const size_t start = next + 1;
        next = dump.find(':', start);
        const std::string part(dump.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start));
        samples[i] = float(crt::atof(part.c_str()));
    }
}

VALUE RubyFrameFromDumpText(const char* text, size_t length)
{
    // Ruby may raise (a bad count, a refused buffer) only before any C++ object exists here.
    const std::string_view dump(text, length);
    int32_t count = 0;
    if (!FrameDumpCount(dump, &count))
        rb_raise(rb_eArgError, "Frame dump count does not match its text");
    VALUE object = FrameAllocate(FrameClass());
    FrameData& frame = DataOf(object);
    // The buffer comes zeroed, so samples missing from the text read as 0.
    Resize(frame, count);
    ReadFrameDumpSamples(dump, frame.samples, frame.count);
    return object;
}

bool RubyFrameSamples(VALUE value, float** samples, int32_t* count)
{
    if (!rb_typeddata_is_kind_of(value, &kFrameType))
        return false;
    auto* frame = static_cast<FrameData*>(RTYPEDDATA_DATA(value));
    *samples = frame->samples;
    *count = frame->count;
    return true;
}

// `samples` must not point into this frame's own buffer, which is freed before the copy when the
// count changes. A negative count is taken as 0 and empties the frame.
bool RubyFrameAssign(VALUE value, const float* samples, int32_t count)
{
    if (!rb_typeddata_is_kind_of(value, &kFrameType))
        return false;
    auto* frame = static_cast<FrameData*>(RTYPEDDATA_DATA(value));
    count = std::max(count, int32_t(0));
    if (frame->count != count) {
        // Nothing of the old samples is kept: the whole buffer is written below.
        Resize(*frame, 0);
        Resize(*frame, count);
    }
    if (count > 0)
        std::memcpy(frame->samples, samples, size_t(count) * sizeof(float));
    return true;
}

VALUE RubyNewFrame()
{
    return FrameAllocate(FrameClass());
}

void InitFrameClass()
{
    VALUE frame = rb_define_class("Frame", rb_cObject);
    // With an allocator in place, Ruby's own new, dup and clone work through the two initialize
    // methods.
    rb_define_alloc_func(frame, FrameAllocate);
    rb_define_method(frame, "initialize", RUBY_METHOD_FUNC(FrameInitialize), -1);
    rb_define_method(frame, "initialize_copy", RUBY_METHOD_FUNC(FrameInitializeCopy), 1);
    rb_define_method(frame, "size", RUBY_METHOD_FUNC(FrameSizeMethod), 0);
    rb_define_method(frame, "[]", RUBY_METHOD_FUNC(FrameAt), 1);
    rb_define_method(frame, "[]=", RUBY_METHOD_FUNC(FrameSetAt), 2);
    rb_define_method(frame, "resize", RUBY_METHOD_FUNC(FrameResize), 1);
    rb_define_method(frame, "to_array", RUBY_METHOD_FUNC(FrameToArray), 0);
    rb_define_method(frame, "fill_sine", RUBY_METHOD_FUNC(FrameFillSine), 0);
    rb_define_method(frame, "data", RUBY_METHOD_FUNC(FrameDataAddress), 0);
    rb_define_method(frame, "_dump", RUBY_METHOD_FUNC(FrameDump), 1);
    rb_define_singleton_method(frame, "_load", RUBY_METHOD_FUNC(FrameLoad), 1);
}
