#pragma once
// The ring between libVLC's memory output and the audio thread of the VLC audio input:
// two channels of floats, a write position the media thread advances and a read
// position the audio thread advances, each re-centred half a ring away from the other
// when they come closer than a quarter ring or drift further than three quarters apart.
// One lock guards the frames and both positions; it is held only while frames are
// copied, never around a libVLC call. A frame is zeroed once read, so it never plays
// twice; an empty ring (length 0) reads as nothing.
//
// A host that paces itself by the writer (a test build's, as libVLC decodes in real time
// on its own threads) has the reader wait for a feed's frames before each block; the
// writer then only signals, and waits for nothing.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

class VlcAudioRing {
public:
    // Frames of the ring for a buffer length at a sample rate: the float product cut
    // toward zero, at least a quarter second at 44100 Hz and at most kMaxFrames (64 MiB
    // of frames, over three minutes at 44100 Hz).
    static int32_t FramesFor(float sampleRate, float seconds);
    static constexpr int32_t kMinFrames = 11025;
    static constexpr int32_t kMaxFrames = 1 << 23;

    // A ring of another length: all frames silent, read at 0 and write half a ring ahead.
    // An unchanged length keeps the frames and both positions; answers whether it changed.
    bool Resize(int32_t frames);
    // Every frame silent; length and positions stay.
    void Silence();

    // The media thread: count frames of signed 16-bit samples, interleaved pairs for two
    // channels, any other channel count one sample for both channels; value / 32767.
    void Write(const int16_t* samples, int channels, int32_t count);
    // The audio thread: the next count frames into left[0..count) and right[0..count).
    void Read(float* left, float* right, int32_t count);

    // A writer feeds the ring from here on: the frames written and read are counted from
    // 0. Ended, no reader waits for it.
    void StartFeed();
    void EndFeed();
    // The reader, before a block of count frames: waits until the feed has written half
    // the block beyond what was read, so the block sits centred on the half ring the
    // reader trails the writer by, and neither drift check moves a position. Returns at
    // once without a feed. A feed that does not deliver within the limit has ended: the
    // answer is false, and no block waits for it again until the next start.
    bool WaitForBlock(int32_t count, std::chrono::milliseconds limit);

    int32_t Length() const;
    int32_t ReadPosition() const;
    int32_t WritePosition() const;
    // One frame of a channel (0 left, 1 right), for tests.
    float Frame(int channel, int32_t index) const;

private:
    // d := |a - b|; outside [length / 4, 3 * length / 4] the answer is b + length / 2,
    // wrapped; otherwise a. Under the lock.
    int32_t Recentred(int32_t a, int32_t b) const;
    int32_t Wrapped(int32_t position) const { return position >= m_length ? position - m_length : position; }

    mutable std::mutex m_lock;
    int32_t m_length = 0;
    std::vector<float> m_frames; // left at 0..length-1, right at length..2*length-1
    int32_t m_write = 0;
    int32_t m_read = 0;
    // The feed's frames, counted from its start; the reader's wait for them.
    bool m_fed = false;
    int64_t m_written = 0;
    int64_t m_taken = 0;
    int m_waiting = 0;
    std::condition_variable m_delivered;
};
