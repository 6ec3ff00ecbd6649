/*
 * Fits fixed-size stereo blocks to device periods of another length. RunPeriod queues the period's
 * input, calls the handler for each block due and then hands out the period's output. With an
 * output, Reset queues one block of silence, which delays playback by a block but lets the first
 * periods be served.
 */
#include "devices/audio/StereoBlockFifo.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kChannels = 2;

size_t SamplesOf(int frames) { return size_t(frames) * kChannels; }

} // namespace

StereoBlockFifo::StereoBlockFifo(int blockFrames, int maxPeriod, bool hasInput, bool hasOutput)
    : m_blockFrames(blockFrames), m_maxPeriod(maxPeriod), m_hasInput(hasInput), m_hasOutput(hasOutput),
      m_input(SamplesOf(blockFrames + maxPeriod)), m_output(SamplesOf(blockFrames + maxPeriod)),
      m_inBlock(SamplesOf(blockFrames)), m_outBlock(SamplesOf(blockFrames))
{
    Reset();
}

void StereoBlockFifo::Reset()
{
    std::fill(m_output.begin(), m_output.end(), int16_t(0));
    m_inputFrames = 0;
    // Input only: blocks go as soon as they are complete, so nothing waits ahead.
    m_outputFrames = m_hasOutput ? m_blockFrames : 0;
}

// Needs count <= frames. The remainder moves to the front, and since the ranges may overlap this
// takes memmove.
void StereoBlockFifo::Take(std::vector<int16_t>& queue, int& frames, int16_t* target, int count)
{
    if (target)
        std::memcpy(target, queue.data(), sizeof(int16_t) * SamplesOf(count));
    std::memmove(queue.data(), queue.data() + SamplesOf(count), sizeof(int16_t) * SamplesOf(frames - count));
    frames -= count;
}

bool StereoBlockFifo::RunPeriod(const int16_t* input, int16_t* output, int frames, BlockHandler handler,
                                void* context)
{
    // Both queues hold one block plus m_maxPeriod, so a longer period would overrun them. A
    // refusal changes nothing.
    if (frames < 0 || frames > m_maxPeriod)
        return false;
    if (m_hasInput) {
        if (input)
            std::memcpy(m_input.data() + SamplesOf(m_inputFrames), input, sizeof(int16_t) * SamplesOf(frames));
        else
            std::memset(m_input.data() + SamplesOf(m_inputFrames), 0, sizeof(int16_t) * SamplesOf(frames));
        m_inputFrames += frames;
    }
    const auto blockDue = [&] {
        // With both directions, the queued frames total one block after each period, so input
        // suffices whenever output runs short. For blocks of 256 and periods of 100, output falls
        // to 156, then 56; the third period runs a block, leaving 44 in and 212 out.
        return m_hasOutput ? m_outputFrames < frames : m_inputFrames >= m_blockFrames;
    };
    while (blockDue()) {
        const int16_t* in = nullptr;
        if (m_hasInput) {
            Take(m_input, m_inputFrames, m_inBlock.data(), m_blockFrames);
            in = m_inBlock.data();
        }
        int16_t* out = m_hasOutput ? m_outBlock.data() : nullptr;
        handler(in, out, m_blockFrames, context);
        if (out) {
            std::memcpy(m_output.data() + SamplesOf(m_outputFrames), out, sizeof(int16_t) * SamplesOf(m_blockFrames));
            m_outputFrames += m_blockFrames;
        }
    }
    if (m_hasOutput)
        Take(m_output, m_outputFrames, output, frames);
    return true;
}
