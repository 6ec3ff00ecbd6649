/*
 * Moves samples between fixed buffers and Ruby values on the interpreter thread. One job writes
 * its buffer into a Frame found by handle; the other turns a delivered value into samples or a
 * request count. A poster sets a job's inputs before posting it and reads the results from its
 * public fields afterwards.
 */
#include "ruby/events/BridgeRubyJobs.h"

#include "ruby/host/CRubyHost.h"
#include "ruby/host/RubyConvert.h"
#include "ruby/classes/RubyFrameClass.h"
#include "ruby/host/RubyProtect.h"
#include "ruby/host/RubyValueTable.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

// The decimal number a text starts with (after blanks and a plus sign), else 0.
float LeadingNumber(const char* text, long length)
{
    // A negative length counts as empty. std::from_chars skips no blanks and takes no plus sign,
    // so both are stepped over first: " +2.5dB" gives 2.5.
    const char* end = text + std::max(length, 0L);
    while (text < end && (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n'))
        ++text;
    if (text < end && *text == '+')
        ++text;
    double value = 0.0;
    // A number too large for a double also ends here: "1e999" gives 0, not infinity.
    if (std::from_chars(text, end, value, std::chars_format::general).ec != std::errc())
        return 0.0f;
    return float(value);
}

int32_t ClampedCount(VALUE integer)
{
    if (FIXNUM_P(integer)) {
        // Clamped, not wrapped: where long has 64 bits, 5000000000 becomes 2147483647.
        const long value = FIX2LONG(integer);
        return int32_t(std::clamp<long>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
    // Beyond the immediate range: only its sign matters to a request.
    return RBIGNUM_POSITIVE_P(integer) ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

} // namespace

float RubyElementToSample(RubyValue element)
{
    const VALUE value = VALUE(element);
    if (RB_FLOAT_TYPE_P(value))
        return float(RFLOAT_VALUE(value));
    if (FIXNUM_P(value))
        return float(FIX2LONG(value));
    if (RB_TYPE_P(value, T_BIGNUM))
        return float(rb_big2dbl(value));
    if (RB_TYPE_P(value, T_STRING))
        return LeadingNumber(RSTRING_PTR(value), RSTRING_LEN(value));
    return value == Qtrue ? 1.0f : 0.0f;
}

void CTimedEventFillFrame::RunOnRubyThread()
{
    RubyValueTable& values = GetRubyHost().GlobalValues();
    // Returns with `filled` untouched, so the poster has to clear it before each post.
    if (!values.IsRow(m_handle))
        return;
    const VALUE target = values.Get(m_handle, 0);
    // Keeps a wrong count from reading past the buffer.
    const int32_t kept = std::clamp(count, int32_t(0), kMaxSamples);
    const RubyCallOutcome outcome = RubyProtect([&] {
        filled = RubyFrameAssign(target, samples.data(), kept);
        return Qnil;
    });
    // An assignment that did not finish can leave an old `filled` behind; resetting it means true
    // always goes with a frame set by this run.
    if (outcome.ok && filled)
        frame = RubyValue(target);
    else
        filled = false;
}

void CTimedEventReadRubySamples::RunOnRubyThread()
{
    const VALUE value = VALUE(m_value);
    if (RB_INTEGER_TYPE_P(value)) {
        kind = Kind::count;
        count = ClampedCount(value);
        return;
    }
    float* frameSamples = nullptr;
    int32_t frameCount = 0;
    // The samples are copied, so the result no longer depends on the Ruby object. An empty Frame
    // is still Kind::samples, with count 0.
    if (RubyFrameSamples(value, &frameSamples, &frameCount)) {
        count = std::clamp(frameCount, int32_t(0), kMaxSamples);
        if (count > 0 && frameSamples)
            std::memcpy(samples.data(), frameSamples, size_t(count) * sizeof(float));
        else
            count = 0;
        kind = Kind::samples;
        return;
    }
    // A value of any other type leaves kind at none, as Set left it. An Array of 10000 elements
    // gives its first 8192.
    if (RB_TYPE_P(value, T_ARRAY)) {
        count = int32_t(std::min<long>(RARRAY_LEN(value), kMaxSamples));
        for (int32_t i = 0; i < count; ++i)
            samples[size_t(i)] = RubyElementToSample(RubyValue(RARRAY_AREF(value, i)));
        kind = Kind::samples;
    }
}
