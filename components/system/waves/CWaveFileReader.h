#pragma once
// Reads RIFF WAVE files: PCM of 8, 16, 24 and 32 bits and 32-bit IEEE float, plain or in
// the extensible format. Another sample width or format opens but yields no samples, or
// does not open (see Open).
#include "components/system/waves/CAbstractAudioFileReader.h"

namespace AudioFile {

class CWaveFileReader final : public CAbstractAudioFileReader {
public:
    ~CWaveFileReader() override { Close(); }

    // The path with its outer white space trimmed.
    bool Open(const CString& path) override;
    bool OpenSource(std::unique_ptr<IAudioByteSource> source) override;
    bool IsOpen() const override { return m_source != nullptr; }
    void Close() override;
    uint32_t Read(float* buffer, uint32_t count) override;
    uint32_t ReadAll(SampleBuffer& out, uint32_t maximum) override;
    int GetChannels() const override { return m_hasFormat ? m_channels : 0; }
    int GetSampleRate() const override { return m_hasFormat ? int(m_sampleRate) : 44100; }

private:
    bool ReadFormat(uint64_t riffEnd);
    // Bytes of one sample; 0 when the format yields no samples.
    uint32_t SampleWidth() const;
    void Convert(const uint8_t* bytes, float* out, uint32_t count) const;

    CString m_path;
    std::unique_ptr<IAudioByteSource> m_source;
    bool m_hasFormat = false;
    uint16_t m_formatTag = 0; // 1 PCM or 3 float, also for the extensible format
    uint16_t m_channels = 0;
    uint32_t m_sampleRate = 0;
    uint16_t m_blockAlign = 0;
    uint16_t m_bitsPerSample = 0;
    uint64_t m_dataOffset = 0;
    uint32_t m_dataSize = 0;
    uint32_t m_bytesRead = 0;
};

} // namespace AudioFile
