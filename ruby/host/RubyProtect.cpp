#include "ruby/host/RubyProtect.h"

#include <ruby/encoding.h>

namespace RubyProtectDetail {

VALUE Trampoline(VALUE context)
{
    auto& c = *reinterpret_cast<Context*>(context);
    try {
        return c.call(c.body);
    } catch (...) {
        // Thrown by our code under Ruby's frames: it must not unwind through them.
        c.threw = true;
        return Qnil;
    }
}

RubyCallOutcome Run(Context& context)
{
    RubyCallOutcome outcome;
    int state = 0;
    outcome.value = rb_protect(Trampoline, reinterpret_cast<VALUE>(&context), &state);
    if (context.threw) {
        outcome.ok = false;
        outcome.error = "internal error";
        outcome.value = Qnil;
    } else if (state != 0) {
        outcome.ok = false;
        outcome.value = Qnil;
        outcome.exception = rb_errinfo();
        rb_set_errinfo(Qnil);
        outcome.error = RubyExceptionText(outcome.exception);
        if (outcome.error.empty())
            outcome.error = "error";
    }
    return outcome;
}

} // namespace RubyProtectDetail

std::string RubyExceptionText(VALUE exception)
{
    if (NIL_P(exception))
        return {};
    int state = 0;
    VALUE text = rb_protect([](VALUE e) { return rb_obj_as_string(e); }, exception, &state);
    if (state != 0) {
        rb_set_errinfo(Qnil);
        return {};
    }
    return std::string(RSTRING_PTR(text), size_t(RSTRING_LEN(text)));
}

std::string FirstBacktraceLine(VALUE exception)
{
    if (NIL_P(exception))
        return {};
    int state = 0;
    VALUE text = rb_protect(
        [](VALUE e) {
            VALUE trace = rb_funcall(e, rb_intern("backtrace"), 0);
            if (RB_TYPE_P(trace, T_ARRAY) && RARRAY_LEN(trace) > 0)
                trace = rb_ary_entry(trace, 0);
            return NIL_P(trace) ? rb_str_new(nullptr, 0) : rb_obj_as_string(trace);
        },
        exception, &state);
    if (state != 0) {
        rb_set_errinfo(Qnil);
        return {};
    }
    return std::string(RSTRING_PTR(text), size_t(RSTRING_LEN(text)));
}

RubyCallOutcome RubyCallProtected(VALUE receiver, ID method, int argc, const VALUE* argv)
{
    return RubyProtect([&] { return rb_funcallv(receiver, method, argc, argv); });
}

namespace {

// Whether the failure is the cut of the bounded call (the prelude's RubyTimeoutError).
RubyCallOutcome NotingTheCut(RubyCallOutcome outcome)
{
    if (outcome.ok || NIL_P(outcome.exception))
        return outcome;
    const ID name = rb_intern("RubyTimeoutError");
    if (!rb_const_defined(rb_cObject, name))
        return outcome;
    const VALUE cut = rb_const_get(rb_cObject, name);
    outcome.timedOut = RB_TYPE_P(cut, T_CLASS) && RTEST(rb_obj_is_kind_of(outcome.exception, cut));
    return outcome;
}

} // namespace

RubyCallOutcome RubyCallWithTimeout(VALUE receiver, ID method, int argc, const VALUE* argv, int boundMs)
{
    if (boundMs <= 0)
        return RubyCallProtected(receiver, method, argc, argv);
    return NotingTheCut(RubyProtect([&] {
        VALUE args[4] = {DBL2NUM(boundMs * 0.001), receiver, ID2SYM(method), rb_ary_new_from_values(argc, argv)};
        return rb_funcallv(rb_mKernel, rb_intern("__corvane_call_bounded"), 4, args);
    }));
}

RubyCallOutcome RubyEvalBounded(const std::string& text, int boundMs)
{
    return NotingTheCut(RubyProtect([&] {
        VALUE args[2] = {DBL2NUM((boundMs > 0 ? boundMs : 0) * 0.001), RubyStringFromText(text)};
        return rb_funcallv(rb_mKernel, rb_intern("__corvane_eval_bounded"), 2, args);
    }));
}

VALUE RubyStringFromBytes(const char* bytes, long length)
{
    static const int windows1252 = rb_enc_find_index("Windows-1252");
    return rb_enc_str_new(bytes, length, windows1252 >= 0 ? rb_enc_from_index(windows1252) : rb_ascii8bit_encoding());
}

VALUE RubyStringFromText(const std::string& text)
{
    return RubyStringFromBytes(text.data(), long(text.size()));
}
