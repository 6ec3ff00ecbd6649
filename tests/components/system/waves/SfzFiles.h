#pragma once
// WAV files with a "smpl" chunk, as SFZ instruments name them.
#include "tests/components/system/waves/WaveBytes.h"

#include <cstdint>

// The "smpl" body: the nine header fields (loopCount among them) and one loop record.
inline WaveBytes::Bytes SmplBody(uint32_t loopCount, uint32_t start, uint32_t end)
{
    WaveBytes::Bytes b;
    for (int field = 0; field < 7; ++field)
        WaveBytes::Le32(b, 0);
    WaveBytes::Le32(b, loopCount);
    WaveBytes::Le32(b, 0); // sampler data size
    for (uint32_t value : {0u, 0u, start, end, 0u, 0u})
        WaveBytes::Le32(b, value);
    return b;
}

// A mono 16-bit wave whose one loop runs from start to end (the last frame).
inline WaveBytes::Bytes LoopedWave(uint32_t start, uint32_t end)
{
    using namespace WaveBytes;
    return Riff({Chunk("fmt ", FormatBody(Format{})), Chunk("data", Samples16({1, 2})),
                 Chunk("smpl", SmplBody(1, start, end))});
}
