/*
 * Carries stereo float frames from a writing thread to a reading one through a ring guarded by one
 * lock. Write and Read first re-centre their own position against the other's, then copy and
 * advance it. Resize has to give the ring a length before either does anything. Between StartFeed
 * and EndFeed, WaitForBlock compares the running totals that Write and Read keep, and Write wakes
 * a waiting reader.
 */
#include "components/x86/video/VlcAudioRing.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr float kFullScale = 32767.0f;

} // namespace

int32_t VlcAudioRing::FramesFor(float sampleRate, float seconds)
{
    const float product = sampleRate * seconds;
    // A length that is no number, or one beyond any use, gets the shortest or the longest
    // ring, never a failed allocation.
    if (!(product >= float(kMinFrames)))
        return kMinFrames;
    return product >= float(kMaxFrames) ? kMaxFrames : int32_t(product);
}

bool VlcAudioRing::Resize(int32_t frames)
{
    std::lock_guard lock(m_lock);
    if (frames == m_length)
        return false;
    m_length = frames;
    m_frames.assign(size_t(frames) * 2, 0.0f);
    m_read = 0;
    m_write = frames / 2;
    return true;
}

void VlcAudioRing::Silence()
{
    std::lock_guard lock(m_lock);
    std::fill(m_frames.begin(), m_frames.end(), 0.0f);
}

int32_t VlcAudioRing::Recentred(int32_t a, int32_t b) const
{
    // With length 1000, positions 600 and 500 are 100 apart, less than 250, so the answer is 500 +
    // 500 = 1000, wrapped to 0. At 900 and 500 the distance 400 is in range and a stays.
    const int32_t d = std::abs(b - a);
    if (d >= m_length / 4 && d <= 3 * m_length / 4)
        return a;
    return Wrapped(b + m_length / 2);
}

void VlcAudioRing::Write(const int16_t* samples, int channels, int32_t count)
{
    std::unique_lock lock(m_lock);
    if (m_length <= 0 || !samples || count <= 0)
        return;
    m_write = Recentred(m_write, m_read);
    float* left = m_frames.data();
    float* right = left + m_length;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t index = (m_write + i) % m_length;
        if (channels == 2) {
            left[index] = float(samples[2 * i]) / kFullScale;
            right[index] = float(samples[2 * i + 1]) / kFullScale;
        } else {
            left[index] = right[index] = float(samples[i]) / kFullScale;
        }
    }
    // Summed in 64 bits, as a large count added to the position could overflow 32.
    m_write = int32_t((int64_t(m_write) + count) % m_length);
    m_written += count;
    // Taken while the lock is held, since m_waiting is guarded by it; the notify follows the
    // unlock so the woken reader need not block on it again.
    const bool waited = m_waiting > 0;
    lock.unlock();
    if (waited)
        m_delivered.notify_all();
}

void VlcAudioRing::Read(float* left, float* right, int32_t count)
{
    std::lock_guard lock(m_lock);
    if (m_length <= 0 || count <= 0)
        return;
    m_read = Recentred(m_read, m_write);
    // In runs up to the ring's end: each run is copied out and then silenced.
    for (int32_t done = 0; done < count;) {
        // With length 1000, read position 900 and count 300, the runs are 100 frames up to the end
        // and then 200 from the start, leaving the position at 200.
        const int32_t run = std::min(count - done, m_length - m_read);
        float* ringLeft = m_frames.data() + m_read;
        float* ringRight = ringLeft + m_length;
        std::copy_n(ringLeft, run, left + done);
        std::copy_n(ringRight, run, right + done);
        std::fill_n(ringLeft, run, 0.0f);
        std::fill_n(ringRight, run, 0.0f);
        done += run;
        m_read = Wrapped(m_read + run);
    }
    m_taken += count;
}

void VlcAudioRing::StartFeed()
{
    std::lock_guard lock(m_lock);
    m_fed = true;
    m_written = 0;
    m_taken = 0;
}

void VlcAudioRing::EndFeed()
{
    {
        std::lock_guard lock(m_lock);
        m_fed = false;
    }
    m_delivered.notify_all();
}

bool VlcAudioRing::WaitForBlock(int32_t count, std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_lock);
    if (!m_fed || m_length <= 0 || count <= 0)
        return true;
    ++m_waiting;
    // With 1024 frames taken and a count of 512, the wait ends at 1280 written. It also ends as
    // delivered when EndFeed clears m_fed.
    const bool delivered =
        m_delivered.wait_for(lock, limit, [&] { return !m_fed || m_written >= m_taken + count / 2; });
    --m_waiting;
    if (!delivered)
        m_fed = false;
    return delivered;
}

int32_t VlcAudioRing::Length() const
{
    std::lock_guard lock(m_lock);
    return m_length;
}

int32_t VlcAudioRing::ReadPosition() const
{
    std::lock_guard lock(m_lock);
    return m_read;
}

int32_t VlcAudioRing::WritePosition() const
{
    std::lock_guard lock(m_lock);
    return m_write;
}

float VlcAudioRing::Frame(int channel, int32_t index) const
{
    std::lock_guard lock(m_lock);
    if (index < 0 || index >= m_length || channel < 0 || channel > 1)
        return 0.0f;
    return m_frames[size_t(channel) * size_t(m_length) + size_t(index)];
}
