// The ASIO end points' channel buffers: blocks copied in and out channel by channel,
// never past a channel buffer nor beyond 32 channels, with the counter and block length
// the input's code reads.
#include "devices/audio/AsioChannelBuffers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Exercises the channel buffers from the driver's side: a test hands CopyIn or CopyOut an array of
// channel pointers and reads the outcome back through Channel, BlockLength and ReadCounter. Sample
// values encode channel and frame, so a sample landing in the wrong place shows up as a wrong
// number. CopyIn takes the frame count before the channel count, while CopyOut takes channels
// first; both are ints, so a swapped call still compiles.
constexpr int kBig = AsioChannelBuffers::kFrames;

// Driver-side channels: sample i of channel c is c * 100000 + i + 1.
struct DriverChannels {
    // The pointers refer into the inner vectors of data, so those must not be resized afterwards,
    // and a copy of this struct would still point at the original's samples.
    DriverChannels(int channels, int frames) : data(size_t(channels), std::vector<float>(size_t(frames)))
    {
        for (size_t c = 0; c < data.size(); ++c) {
            for (size_t i = 0; i < data[c].size(); ++i)
                data[c][i] = float(c * 100000 + i + 1);
            pointers.push_back(data[c].data());
        }
    }
    std::vector<std::vector<float>> data;
    std::vector<float*> pointers;
};

TEST(AsioChannelBuffers, StartZeroedWithTheFirstBlockLengthAndAdjacentChannels)
{
    AsioChannelBuffers buffers;
    EXPECT_EQ(*buffers.BlockLength(), AsioChannelBuffers::kFirstBlockLength);
    EXPECT_EQ(*buffers.ReadCounter(), 0);
    for (int c = 0; c < AsioChannelBuffers::kChannels; ++c) {
        // Channels lie back to back: channel 2 starts exactly 2 * kBig floats after channel 0.
        EXPECT_EQ(buffers.Channel(c) - buffers.Channel(0), std::ptrdiff_t(c) * kBig);
        for (int i : {0, 1, kBig - 1})
            EXPECT_EQ(buffers.Channel(c)[i], 0.0f);
    }
}

TEST(AsioChannelBuffers, CopyInTakesTheBlockAndCutsWhatDoesNotFit)
{
    struct Case {
        int channels;
        int frames;
        int copiedChannels;
        int copiedFrames;
    };
    // 40 channels are cut to 32 and kBig + 5 frames to kBig. A length of -3 counts as an empty
    // block, while -1 channels copies nothing yet still sets the block length to 64.
    for (Case c : {Case{2, 256, 2, 256}, Case{40, 64, 32, 64}, Case{2, kBig + 5, 2, kBig},
                   Case{2, -3, 2, 0}, Case{-1, 64, 0, 64}}) {
        AsioChannelBuffers buffers;
        *buffers.ReadCounter() = 17;
        // Negative counts are raised to 0 here because the constructor casts them to size_t, where
        // -3 would become a huge size.
        DriverChannels driver(std::max(c.channels, 0), std::max(c.frames, 0));
        buffers.CopyIn(driver.pointers.data(), c.frames, c.channels);
        EXPECT_EQ(*buffers.BlockLength(), c.copiedFrames) << c.channels << " " << c.frames;
        EXPECT_EQ(*buffers.ReadCounter(), 0);
        for (int ch = 0; ch < AsioChannelBuffers::kChannels; ++ch) {
            const bool copied = ch < c.copiedChannels;
            // For an empty block these indices are 0 and -1, and both are skipped.
            for (int i : {0, c.copiedFrames - 1}) {
                if (i < 0 || i >= c.copiedFrames)
                    continue;
                EXPECT_EQ(buffers.Channel(ch)[i], copied ? driver.data[size_t(ch)][size_t(i)] : 0.0f)
                    << ch << " " << i;
            }
            // The frame after the last copied one must still be zero. A full block has no such
            // frame inside its own channel, and the index would fall into the next one.
            if (c.copiedFrames < kBig) {
                EXPECT_EQ(buffers.Channel(ch)[c.copiedFrames], 0.0f) << ch;
            }
        }
    }
}

TEST(AsioChannelBuffers, NullChannelsReadAsSilenceAndNullDestinationsAreSkipped)
{
    AsioChannelBuffers buffers;
    buffers.Channel(1)[0] = 5.0f;
    DriverChannels driver(2, 8);
    std::vector<const float*> in = {driver.pointers[0], nullptr};
    buffers.CopyIn(in.data(), 8, 2);
    EXPECT_EQ(buffers.Channel(0)[0], 1.0f);
    // The 5.0 stored beforehand proves that a null channel is overwritten with zeros, not skipped.
    EXPECT_EQ(buffers.Channel(1)[0], 0.0f);
    buffers.CopyIn(nullptr, 8, 2);
    EXPECT_EQ(*buffers.BlockLength(), 8);

    std::vector<float> left(8, -1.0f);
    std::vector<float*> out = {left.data(), nullptr};
    buffers.CopyOut(out.data(), 2, 8);
    // Still 1.0 from the first CopyIn: the null pointer array set the block length but left the
    // samples of channel 0 alone.
    EXPECT_EQ(left[0], 1.0f);
    buffers.CopyOut(nullptr, 2, 8);
}

TEST(AsioChannelBuffers, CopyOutWritesOnlyTheFramesAndChannelsThatExist)
{
    struct Case {
        int channels;
        int frames;
        int copiedChannels;
        int copiedFrames;
    };
    for (Case c : {Case{2, 256, 2, 256}, Case{40, 16, 32, 16}, Case{1, kBig + 7, 1, kBig}}) {
        AsioChannelBuffers buffers;
        for (int ch = 0; ch < AsioChannelBuffers::kChannels; ++ch)
            for (int i = 0; i < kBig; ++i)
                buffers.Channel(ch)[i] = float(ch * 100000 + i + 1);
        // One float more than the frame count leaves room for an untouched -1.0 behind the last
        // frame.
        std::vector<std::vector<float>> driver(size_t(c.channels), std::vector<float>(size_t(c.frames) + 1, -1.0f));
        std::vector<float*> pointers;
        for (auto& channel : driver)
            pointers.push_back(channel.data());
        buffers.CopyOut(pointers.data(), c.channels, c.frames);
        for (int ch = 0; ch < c.channels; ++ch) {
            const bool copied = ch < c.copiedChannels;
            EXPECT_EQ(driver[size_t(ch)][0], copied ? float(ch * 100000 + 1) : -1.0f) << ch;
            EXPECT_EQ(driver[size_t(ch)][size_t(c.copiedFrames - 1)],
                      copied ? float(ch * 100000 + c.copiedFrames) : -1.0f) << ch;
            // With 256 frames this is index 256, the extra float. With kBig + 7 it is the first of
            // the frames that the buffers cannot supply.
            EXPECT_EQ(driver[size_t(ch)][size_t(c.copiedFrames)], -1.0f) << ch;
        }
    }
}

TEST(AsioChannelBuffers, ZeroClearsEveryChannel)
{
    AsioChannelBuffers buffers;
    // The last frame of the first and of the last channel, so clearing just a part of the storage
    // would be noticed.
    for (int ch : {0, 31})
        buffers.Channel(ch)[kBig - 1] = 3.0f;
    buffers.Zero();
    for (int ch : {0, 31})
        EXPECT_EQ(buffers.Channel(ch)[kBig - 1], 0.0f);
}

} // namespace
