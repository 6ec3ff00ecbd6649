#pragma once
// The small wave file the host tests' products read, and what their wave save writes of
// it.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace host_test {

// A 16-bit mono WAV of three samples.
inline std::vector<uint8_t> SmallWave()
{
    return {'R', 'I', 'F', 'F', 42, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
            1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0,
            'd', 'a', 't', 'a', 6, 0, 0, 0, 0x00, 0x40, 0x00, 0xC0, 0x01, 0x00};
}

inline void WriteWaveFile(const std::string& path, const std::vector<uint8_t>& wave)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wave.data()), std::streamsize(wave.size()));
}

// The wave as a save with an unlinked rate input writes it: 16-bit at rate 0.
inline std::vector<uint8_t> SavedAtRateZero(std::vector<uint8_t> wave)
{
    for (size_t i = 24; i < 32; ++i)
        wave[i] = 0;
    return wave;
}

} // namespace host_test
