/*
 * Holds the sample block through which an ASIO end point and its compiled code exchange audio.
 * CopyIn takes in a driver block and restarts the read counter, and CopyOut hands the channels
 * back. Both cut frame and channel counts to the buffer, so 40000 frames become 32768.
 */
#include "devices/audio/AsioChannelBuffers.h"

#include "devices/code/DeviceInputCodeTexts.h"

#include <algorithm>
#include <cstring>

// The input code steps from one channel to the next by one buffer's bytes.
static_assert(AsioChannelBuffers::kFrames * sizeof(float) == device_code::kAsioChannelBytes);
static_assert(AsioChannelBuffers::kChannels == device_code::kAsioChannels);

AsioChannelBuffers::AsioChannelBuffers()
    : m_samples(std::make_unique<float[]>(size_t(kChannels) * kFrames))
{
}

int AsioChannelBuffers::FramesToCopy(int frames)
{
    return std::clamp(frames, 0, kFrames);
}

void AsioChannelBuffers::CopyIn(const float* const* channels, int frames, int channelCount)
{
    const int count = FramesToCopy(frames);
    // Length and counter are set before the null check, so a call without channels still begins a
    // new block, over the samples already there.
    m_blockLength = count;
    m_counter = 0;
    if (!channels)
        return;
    const int used = std::clamp(channelCount, 0, kChannels);
    for (int c = 0; c < used; ++c) {
        float* into = Channel(c);
        if (channels[c])
            std::memcpy(into, channels[c], size_t(count) * sizeof(float));
        else
            std::fill(into, into + count, 0.0f);
    }
}

void AsioChannelBuffers::CopyOut(float* const* channels, int channelCount, int frames) const
{
    if (!channels)
        return;
    const int count = FramesToCopy(frames);
    // Driver buffers beyond the 32nd channel are left untouched.
    const int used = std::clamp(channelCount, 0, kChannels);
    for (int c = 0; c < used; ++c)
        if (channels[c])
            std::memcpy(channels[c], Channel(c), size_t(count) * sizeof(float));
}

void AsioChannelBuffers::Zero()
{
    std::fill(m_samples.get(), m_samples.get() + size_t(kChannels) * kFrames, 0.0f);
}
