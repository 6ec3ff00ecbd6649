#pragma once
// The share of the machine's processor time that the engine's own audio device callbacks
// use. Device blocks add their busy time and the audio time they produced; every half
// second of audio the load is measured again. Add runs on the device callback, Reset and
// Load on any thread; nothing takes a lock or allocates.
#include <atomic>
#include <cstdint>

class CCpuMeter {
public:
    // The scale is one over the number of logical processors.
    CCpuMeter();
    explicit CCpuMeter(unsigned processors);
    CCpuMeter(const CCpuMeter&) = delete;
    CCpuMeter& operator=(const CCpuMeter&) = delete;

    // Forgets the current window; the load reads -1 until the next one is measured. The
    // next Add starts its window from zero, so a window that straddles a reset is never
    // published.
    void Reset();
    // One block: seconds spent in the callback and seconds of audio it processed. Calls
    // must not overlap each other (the engine's device blocks run one at a time).
    void Add(float busy, float elapsed);
    // Fraction of the whole machine's time; -1 when nothing has been measured yet.
    float Load() const;

    static constexpr float kWindowSeconds = 0.5f;

private:
    // The load's bits in the low half, the count of resets in the high half: a published
    // measurement and a reset cannot interleave.
    std::atomic<uint64_t> m_state;
    std::atomic<float> m_busy{0.0f};
    std::atomic<float> m_elapsed{0.0f};
    std::atomic<uint32_t> m_windowGeneration{0};
    float m_scale;
};
