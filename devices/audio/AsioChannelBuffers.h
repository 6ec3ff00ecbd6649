#pragma once
// The channel buffers of an ASIO end point: 32 channels of 32,768 floats each, one
// contiguous block made and zeroed with the component, so no block ever allocates. The
// input's compiled code reads sample [read counter] of every channel and wraps the
// counter at the block length; the output's code writes them and the block routine
// copies them out. Blocks longer than a channel buffer arrive in slices from the driver
// host; a longer count given here is cut to the buffer, never written past it.
#include <cstdint>
#include <memory>

class AsioChannelBuffers {
public:
    static constexpr int kChannels = 32;
    static constexpr int kFrames = 32768;
    static constexpr int kFirstBlockLength = 512;

    AsioChannelBuffers();

    // Block length := frames (cut to a channel buffer), read counter := 0, then the first
    // min(channels, 32) channels copied in; a null channel reads as silence.
    void CopyIn(const float* const* channels, int frames, int channelCount);
    // The first min(channels, 32) channel buffers, frames floats each (cut to a channel
    // buffer), into the driver's buffers; a null destination is skipped.
    void CopyOut(float* const* channels, int channelCount, int frames) const;
    void Zero();

    float* Channel(int channel) { return m_samples.get() + size_t(channel) * kFrames; }
    const float* Channel(int channel) const { return m_samples.get() + size_t(channel) * kFrames; }
    // What the compiled code binds.
    int32_t* ReadCounter() { return &m_counter; }
    int32_t* BlockLength() { return &m_blockLength; }

private:
    static int FramesToCopy(int frames);

    std::unique_ptr<float[]> m_samples;
    int32_t m_blockLength = kFirstBlockLength;
    int32_t m_counter = 0;
};
