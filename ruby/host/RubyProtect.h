#pragma once
// Every call into Ruby from our C++ frames goes through these. Ruby raises by longjmp,
// which would skip our destructors and leave locks held: rb_protect catches it at the
// boundary. Nothing C++ throws may cross Ruby's frames either: the trampoline catches it
// and turns it into a failed call. Interpreter thread only.
#include <ruby.h>

#include <string>

// What a protected call left behind.
struct RubyCallOutcome {
    VALUE value = Qnil;
    bool ok = true;
    // $!.to_s of the failure (empty when ok); the exception itself in `exception`.
    std::string error;
    VALUE exception = Qnil;
    // The call was cut because it outlived its bound.
    bool timedOut = false;
};

// Runs body() under rb_protect. On failure $! is read into the outcome and cleared.
template <class Body>
RubyCallOutcome RubyProtect(Body&& body);

// recv.name(*args) under protection, private methods included.
RubyCallOutcome RubyCallProtected(VALUE receiver, ID method, int argc, const VALUE* argv);

// The same call, cut by an exception when it runs longer than `boundMs` (> 0; 0 or less
// calls it directly). The cut is RubyTimeoutError, which user code's bare rescue does
// not catch.
RubyCallOutcome RubyCallWithTimeout(VALUE receiver, ID method, int argc, const VALUE* argv, int boundMs);

// Evaluates `text` at top level (parse included) within the bound.
RubyCallOutcome RubyEvalBounded(const std::string& text, int boundMs);

// A windows-1252 String of the bytes.
VALUE RubyStringFromBytes(const char* bytes, long length);
VALUE RubyStringFromText(const std::string& text);

// The text of an exception (its to_s, protected; "" when that fails too).
std::string RubyExceptionText(VALUE exception);
// The first line of an exception's backtrace (protected; "" when it has none).
std::string FirstBacktraceLine(VALUE exception);

// ---- implementation ---------------------------------------------------------------------
namespace RubyProtectDetail {
VALUE Trampoline(VALUE context);
struct Context {
    VALUE (*call)(void* body);
    void* body;
    bool threw = false;
};
RubyCallOutcome Run(Context& context);
} // namespace RubyProtectDetail

template <class Body>
RubyCallOutcome RubyProtect(Body&& body)
{
    using B = std::remove_reference_t<Body>;
    RubyProtectDetail::Context context{[](void* b) -> VALUE { return (*static_cast<B*>(b))(); }, &body};
    return RubyProtectDetail::Run(context);
}
