#pragma once
// Hands the engine fixed blocks of interleaved 16-bit stereo frames whatever period the
// audio library calls back with. Captured frames queue until a whole block is there;
// rendered frames queue until the library asks for them. One block of silence is queued
// ahead at the start, so a period's output is always ready without waiting for later
// input: the two queues together always hold exactly one block. Everything is made up
// front; a period allocates nothing.
#include <cstdint>
#include <vector>

class StereoBlockFifo {
public:
    // The engine's side: the captured block (null without input) and the block to fill
    // (null without output).
    using BlockHandler = void (*)(const int16_t* input, int16_t* output, int frames, void* context);

    // Room for periods of up to maxPeriod frames.
    StereoBlockFifo(int blockFrames, int maxPeriod, bool hasInput, bool hasOutput);

    // Back to one block of silence queued.
    void Reset();
    // One period: input frames in (null without input), output frames out (null without
    // output). False, with nothing done, for a period longer than the room made.
    bool RunPeriod(const int16_t* input, int16_t* output, int frames, BlockHandler handler, void* context);

private:
    static void Take(std::vector<int16_t>& queue, int& frames, int16_t* target, int count);

    int m_blockFrames;
    int m_maxPeriod;
    bool m_hasInput;
    bool m_hasOutput;
    std::vector<int16_t> m_input;  // queued captured frames
    std::vector<int16_t> m_output; // queued rendered frames
    std::vector<int16_t> m_inBlock;
    std::vector<int16_t> m_outBlock;
    int m_inputFrames = 0;
    int m_outputFrames = 0;
};
