#pragma once
// The level of rendered audio as a host's meter reports it: the peak and the RMS over
// every sample of every channel, in dB relative to full scale.
#include "tools/hostcommon/WavFile.h"

#include <iosfwd>

struct AudioLevel {
    // -infinity for silence (and for no audio at all).
    double peakDb;
    double rmsDb;
};

AudioLevel MeasureLevel(const WavAudio& audio);
// "peak -6.02 dBFS, RMS -9.03 dBFS"; silence prints as -inf.
void PrintLevel(std::ostream& out, const AudioLevel& level);
