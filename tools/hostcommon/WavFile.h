#pragma once
// WAV files of the host: the output it renders (32-bit float or 16-bit PCM) and the
// audio it feeds in.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum class WavSampleFormat { Float32, Pcm16 };

// Audio in memory: one vector of samples per channel, all of one length.
struct WavAudio {
    int32_t sampleRate = 0;
    std::vector<std::vector<float>> channels;

    size_t Frames() const { return channels.empty() ? 0 : channels.front().size(); }
};

// Writes frames as they come and completes the header on Close. 16-bit samples are
// limited to [-1, 1] and scaled by 32767; NaN becomes 0.
class WavWriter {
public:
    WavWriter(const std::string& path, int32_t channelCount, int32_t sampleRate,
              WavSampleFormat format);
    // Closes the file if Close was not called, ignoring errors.
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    int32_t ChannelCount() const { return m_channelCount; }
    // channels holds ChannelCount() pointers to frames samples each.
    void Write(const float* const* channels, int32_t frames);
    void Close();

private:
    void WriteHeader();
    void Put(const void* bytes, size_t size);

    std::string m_path;
    std::FILE* m_file = nullptr;
    int32_t m_channelCount;
    int32_t m_sampleRate;
    WavSampleFormat m_format;
    uint64_t m_frames = 0;
    std::vector<uint8_t> m_buffer;
};

// Reads 16-bit PCM (scaled by 1/32768) and 32-bit float files. A damaged or other file
// is an error that names what is wrong.
WavAudio ReadWav(const std::string& path);
