#pragma once
// What the process-wide audio device layers call of the engine that drives them. The
// layers live above the engine, so the engine declares what it offers them here. Every
// call comes on the device's own thread, must not wait on a lock (the engine try-locks
// and writes silence while the lock is held elsewhere) and allocates nothing.
#include <cstdint>

class IAudioDeviceClient {
public:
    // One ASIO block: inputChannels buffers of frames samples to read, outputChannels
    // buffers to fill completely.
    virtual void AsioProcessBlock(float* const* inputs, float* const* outputs, int frames, int inputChannels,
                                  int outputChannels) = 0;
    // One DirectSound block of interleaved 16-bit stereo frames to fill completely.
    virtual void RenderDirectSoundBlock(int16_t* samples, int frames) = 0;
    // The captured interleaved 16-bit stereo frames of the same block.
    virtual void PassDirectSoundInput(const int16_t* samples, int frames) = 0;

protected:
    ~IAudioDeviceClient() = default;
};
