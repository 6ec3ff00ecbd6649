#pragma once
// Decodes MPEG audio (layers 1 to 3) with libmpg123, reading through the byte source.
// Samples come out as signed 16-bit at the first frame's rate and channels, divided by
// 32768. The first frame must start within 32 KiB (behind any ID3v2 tag); a later frame
// with another rate or channel count ends the data.
#include "components/system/waves/CAbstractAudioFileReader.h"

#include <sys/types.h>

struct mpg123_handle_struct;

namespace AudioFile {

class CMP3FileReader final : public CAbstractAudioFileReader {
public:
    CMP3FileReader() = default;
    ~CMP3FileReader() override { Close(); }
    CMP3FileReader(const CMP3FileReader&) = delete;
    CMP3FileReader& operator=(const CMP3FileReader&) = delete;

    bool Open(const CString& path) override;
    bool OpenSource(std::unique_ptr<IAudioByteSource> source) override;
    bool IsOpen() const override { return m_decoder != nullptr; }
    void Close() override;
    uint32_t Read(float* buffer, uint32_t count) override;
    uint32_t ReadAll(SampleBuffer& out, uint32_t maximum) override;
    int GetChannels() const override { return m_channels > 0 ? m_channels : 2; }
    int GetSampleRate() const override { return m_sampleRate > 0 ? int(m_sampleRate) : 44100; }

private:
    static ssize_t ReadCallback(void* self, void* buffer, size_t count);
    static off_t SeekCallback(void* self, off_t offset, int whence);
    // Decodes more samples into m_frame; false at the end of the data.
    bool DecodeMore();

    std::unique_ptr<IAudioByteSource> m_source;
    mpg123_handle_struct* m_decoder = nullptr;
    long m_sampleRate = 0;
    int m_channels = 0;
    bool m_ended = false;
    int16_t m_frame[4608] = {}; // two frames of 1152 stereo samples
    uint32_t m_frameCount = 0;
    uint32_t m_frameIndex = 0;
};

} // namespace AudioFile
