/*
 * Sums busy and audio time over a window and publishes their scaled ratio through one atomic word.
 * Add does the summing; Reset only raises the generation in that word, which makes Add drop its
 * old totals.
 */
#include "base/CCpuMeter.h"

#include <algorithm>
#include <bit>
#include <thread>

namespace {

constexpr float kNothingMeasured = -1.0f;

uint64_t PackState(uint32_t generation, float load)
{
    // Generation 1 with load 0.5 (bits 0x3F000000) packs to 0x000000013F000000.
    return (uint64_t(generation) << 32) | std::bit_cast<uint32_t>(load);
}

uint32_t GenerationOf(uint64_t state) { return uint32_t(state >> 32); }

} // namespace

CCpuMeter::CCpuMeter() : CCpuMeter(std::thread::hardware_concurrency()) {}

// hardware_concurrency may return 0, so the divisor is held to at least 1.
CCpuMeter::CCpuMeter(unsigned processors)
    : m_state(PackState(0, kNothingMeasured)), m_scale(1.0f / float(std::max(1u, processors)))
{
}

void CCpuMeter::Reset()
{
    uint64_t state = m_state.load(std::memory_order_relaxed);
    // A failed exchange reloads state, so the retry counts up from the latest generation.
    while (!m_state.compare_exchange_weak(state, PackState(GenerationOf(state) + 1, kNothingMeasured),
                                          std::memory_order_relaxed)) {
    }
}

void CCpuMeter::Add(float busy, float elapsed)
{
    const uint64_t state = m_state.load(std::memory_order_relaxed);
    const uint32_t generation = GenerationOf(state);
    float busyTotal = busy;
    float elapsedTotal = elapsed;
    // Totals of an older generation are left out and overwritten below.
    if (m_windowGeneration.load(std::memory_order_relaxed) == generation) {
        busyTotal += m_busy.load(std::memory_order_relaxed);
        elapsedTotal += m_elapsed.load(std::memory_order_relaxed);
    } else {
        m_windowGeneration.store(generation, std::memory_order_relaxed);
    }
    if (elapsedTotal > kWindowSeconds) {
        // With 4 processors, 0.3 s busy in 0.6 s of audio gives 0.3 * 0.25 / 0.6 = 0.125.
        busyTotal *= m_scale;
        uint64_t expected = state;
        // Fails only when a reset came in meanwhile: that window is not published.
        m_state.compare_exchange_strong(expected, PackState(generation, busyTotal / elapsedTotal),
                                        std::memory_order_relaxed);
        busyTotal = 0.0f;
        elapsedTotal = 0.0f;
    }
    m_busy.store(busyTotal, std::memory_order_relaxed);
    m_elapsed.store(elapsedTotal, std::memory_order_relaxed);
}

float CCpuMeter::Load() const
{
    return std::bit_cast<float>(uint32_t(m_state.load(std::memory_order_relaxed)));
}
