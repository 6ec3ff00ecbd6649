#pragma once
// The samples of a WAV file: integer PCM of 8 to 32 bits or float of 32 or 64, plain or
// in the extensible format. Every chunk size is checked against the bytes there are.
#include <cstdint>
#include <optional>
#include <vector>

struct WavSound {
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples; // interleaved
};

// Nothing for bytes that are no such file.
std::optional<WavSound> DecodeWavSound(const std::vector<uint8_t>& bytes);
