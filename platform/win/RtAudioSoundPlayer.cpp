/*
 * Plays one decoded WAV file at a time through an RtAudio output stream. Play ends the running
 * sound, loads the new one, opens a stream for it and, without SND_ASYNC, blocks until it is over.
 * The library's thread pulls samples through Fill and reads m_sound and m_loop without a lock, so
 * they may change only after CloseStream. The end of a sound travels back through m_stopped and
 * m_ended.
 */
#include "platform/win/RtAudioSoundPlayer.h"

#include <RtAudio.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// Larger files are no sound anyone plays as a notification; they are refused unread.
constexpr std::streamoff kMaxFileBytes = std::streamoff(1) << 30;
constexpr unsigned kBufferFrames = 512;

std::optional<WavSound> ReadSound(const char* name)
{
    std::ifstream file(name, std::ios::binary | std::ios::ate);
    if (!file)
        return std::nullopt;
    // The file was opened at its end, so this is its size; an empty file and a failed tellg (-1)
    // are both refused.
    const std::streamoff size = file.tellg();
    if (size <= 0 || size > kMaxFileBytes)
        return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    return DecodeWavSound(bytes);
}

} // namespace

CRtAudioSoundPlayer::CRtAudioSoundPlayer() = default;

CRtAudioSoundPlayer::~CRtAudioSoundPlayer()
{
    MarkEnded();
    std::lock_guard<std::mutex> lock(m_streamMutex);
    CloseStream();
}

BOOL CRtAudioSoundPlayer::Play(const char* name, DWORD flags)
{
    // Comes before the file is read, so the previous sound ends even when the new one cannot be
    // played.
    MarkEnded();
    if (!name || !*name)
        return TRUE;
    std::optional<WavSound> sound = ReadSound(name);
    if (!sound || sound->samples.empty())
        return FALSE;
    const uint64_t generation = m_generation.load();
    if (!OpenStream(std::move(*sound), (flags & SND_LOOP) != 0))
        return FALSE;
    // OpenStream gave this sound the number generation + 1. A looped sound holds the caller here
    // until a stop or a later sound.
    if (!(flags & SND_ASYNC))
        WaitForEnd(generation + 1);
    return TRUE;
}

// The caller holds m_streamMutex. The callback takes only m_endMutex, so it can still finish while
// the stream is being closed.
void CRtAudioSoundPlayer::CloseStream()
{
    if (!m_audio)
        return;
    try {
        if (m_audio->isStreamRunning())
            m_audio->abortStream();
        if (m_audio->isStreamOpen())
            m_audio->closeStream();
    } catch (...) {
        m_audio.reset(); // a library that failed here is not asked again
    }
}

bool CRtAudioSoundPlayer::OpenStream(WavSound sound, bool loop)
{
    std::lock_guard<std::mutex> lock(m_streamMutex);
    CloseStream();
    m_sound = std::move(sound);
    m_loop = loop;
    m_frame = 0;
    {
        std::lock_guard<std::mutex> ended(m_endMutex);
        // A waiter woken by MarkEnded may get to run only after m_stopped is false again; the new
        // number still tells it that its own sound is over.
        ++m_generation;
        m_stopped = false;
    }
    try {
        if (!m_audio) {
            m_audio = std::make_unique<RtAudio>();
            m_audio->showWarnings(false);
        }
        if (m_audio->getDeviceCount() == 0) {
            MarkEnded();
            return false;
        }
        RtAudio::StreamParameters output;
        output.deviceId = m_audio->getDefaultOutputDevice();
        output.nChannels = unsigned(m_sound.channels);
        unsigned frames = kBufferFrames;
        m_audio->openStream(&output, nullptr, RTAUDIO_FLOAT32, unsigned(m_sound.sampleRate), &frames,
                            &CRtAudioSoundPlayer::Fill, this);
        m_audio->startStream();
        return true;
    } catch (...) {
        MarkEnded();
        CloseStream();
        return false;
    }
}

void CRtAudioSoundPlayer::MarkEnded()
{
    {
        // The flag is atomic for the callback, but a waiter could miss the notification between
        // its test and its sleep if it were set without the mutex.
        std::lock_guard<std::mutex> lock(m_endMutex);
        m_stopped = true;
    }
    m_ended.notify_all();
}

void CRtAudioSoundPlayer::WaitForEnd(uint64_t generation)
{
    std::unique_lock<std::mutex> lock(m_endMutex);
    m_ended.wait(lock, [&] { return m_stopped.load() || m_generation.load() != generation; });
}

int CRtAudioSoundPlayer::Fill(void* output, void*, unsigned frames, double, unsigned, void* player)
{
    return static_cast<CRtAudioSoundPlayer*>(player)->FillFrames(static_cast<float*>(output), frames);
}

// With 700 stereo frames and buffers of 512, the second call copies the last 188 frames; the other
// 324 are then silence, or the start of the sound when it loops.
int CRtAudioSoundPlayer::FillFrames(float* output, unsigned frames)
{
    const size_t channels = size_t(m_sound.channels);
    const size_t total = m_sound.samples.size() / channels;
    float* const end = output + size_t(frames) * channels;
    while (output < end && !m_stopped.load()) {
        if (m_frame >= total) {
            if (!m_loop) {
                MarkEnded();
                break;
            }
            m_frame = 0;
        }
        const size_t count = std::min(total - m_frame, size_t(end - output) / channels);
        output = std::copy_n(m_sound.samples.begin() + std::ptrdiff_t(m_frame * channels), count * channels, output);
        m_frame += count;
    }
    std::fill(output, end, 0.0f);
    return m_stopped.load() ? 1 : 0; // 1: the library drains the stream and stops it
}
