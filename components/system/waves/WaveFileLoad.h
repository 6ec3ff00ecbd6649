#pragma once
// A whole audio file read into one sample buffer, and the channel conversions the wave
// components make of it.
#include "components/shared/samples/SampleBuffer.h"
#include "platform/mfc/CString.h"

#include <cstdint>

// A loaded file's samples with the channel count they ended up with.
struct LoadedSamples {
    SampleBuffer samples;
    uint32_t count = 0; // samples, all channels
    int32_t channels = 0;
    int32_t sampleRate = 0;
};

// Opens and reads the whole file; false (nothing in loaded) when no reader opens it.
// opened is set when a reader opened it, whether or not samples came.
bool LoadWaveFile(const CString& path, LoadedSamples& loaded, bool& opened);

// One channel (1-based) of every frame, or with channel < 0 the mean of all channels;
// false when the new buffer cannot be allocated (loaded is then unchanged).
bool TakeMonoChannel(LoadedSamples& loaded, int channel);
// Every frame brought to channels 1 or 2: mono doubled into both, three or more cut to
// the first two, mono the mean. False when the new buffer cannot be allocated.
bool ConvertChannels(LoadedSamples& loaded, int32_t channels);
