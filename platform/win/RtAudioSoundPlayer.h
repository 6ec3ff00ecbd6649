#pragma once
// The default sound player: a WAV file decoded whole, then played through the system's
// default output on the audio library's own thread. One sound at a time; a stop only
// marks the sound ended (so it may come from any thread at any time), the stream is
// closed by the next sound or by the player's end.
#include "platform/win/PlaySound.h"
#include "platform/win/WavSound.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class RtAudio;

class CRtAudioSoundPlayer final : public ISoundPlayer {
public:
    CRtAudioSoundPlayer();
    ~CRtAudioSoundPlayer() override;
    BOOL Play(const char* name, DWORD flags) override;

private:
    void CloseStream();
    bool OpenStream(WavSound sound, bool loop);
    void MarkEnded();
    void WaitForEnd(uint64_t generation);
    static int Fill(void* output, void* input, unsigned frames, double time, unsigned status, void* player);
    int FillFrames(float* output, unsigned frames);

    std::mutex m_streamMutex; // the stream and the sound it plays
    std::unique_ptr<RtAudio> m_audio;
    WavSound m_sound;
    bool m_loop = false;
    size_t m_frame = 0; // the audio library's thread only, while the stream runs
    std::atomic<bool> m_stopped{true};
    std::atomic<uint64_t> m_generation{0}; // one more for every sound started
    std::mutex m_endMutex;
    std::condition_variable m_ended;
};
