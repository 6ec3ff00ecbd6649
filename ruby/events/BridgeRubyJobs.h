#pragma once
// The interpreter-side work of the stream bridges. Each job keeps its own copy of the
// samples, so a job that a busy interpreter still holds after its poster gave up reads
// and writes only its own memory.
#include "engine/protocol/services/CTimedEventBase.h"
#include "engine/events/CTimedEventSeams.h"

#include <array>
#include <cstdint>

// Copies a block of samples into the Frame held under a handle of the host's global
// values; the Frame then goes to the poster.
class CTimedEventFillFrame : public CTimedEventBase {
public:
    static constexpr int32_t kMaxSamples = 4096;
    explicit CTimedEventFillFrame(int32_t handle) : CTimedEventBase(nullptr, 0.0), m_handle(handle) {}
    int GetKind() override { return kindRubyJob; }
    CString GetName() override { return CString("FillFrame"); }
    void RunOnRubyThread() override;

    std::array<float, kMaxSamples> samples{};
    int32_t count = 0;
    RubyValue frame = 0; // 0 until a run filled it
    bool filled = false;

private:
    int32_t m_handle;
};

// Reads a value that Ruby delivered: the samples of a Frame or an Array (their first
// 8192), or the request count of an Integer.
class CTimedEventReadRubySamples : public CTimedEventBase {
public:
    static constexpr int32_t kMaxSamples = 8192;
    enum class Kind : uint8_t { none, samples, count };
    CTimedEventReadRubySamples() : CTimedEventBase(nullptr, 0.0) {}
    int GetKind() override { return kindRubyJob; }
    CString GetName() override { return CString("ReadRubySamples"); }
    void RunOnRubyThread() override;
    void Set(RubyValue value)
    {
        m_value = value;
        kind = Kind::none;
        count = 0;
    }

    Kind kind = Kind::none;
    int32_t count = 0; // the samples' count, or the request count (clamped to int32)
    std::array<float, kMaxSamples> samples{};

private:
    RubyValue m_value = 0;
};

// An element of a delivered Array as a sample: a Float or an Integer its value, a String
// the decimal number its text starts with (0 without one), true 1, anything else 0.
// Interpreter thread.
float RubyElementToSample(RubyValue element);
