#pragma once
// Writes interleaved float samples into a new RIFF WAVE file in one of five formats
// (code 0 unsigned 8-bit, 1 signed 16-bit, 2 signed 24-bit, 3 signed 32-bit, 4 32-bit
// float). Values are truncated toward zero and saturate at the format's range; NaN is
// written as silence. The file replaces its target only at a successful Close: until
// then, and after any failure, an existing file keeps its old bytes.
#include "base/CReplacingFile.h"
#include "platform/mfc/CString.h"

#include <cstdint>

class CWaveFileWriter {
public:
    CWaveFileWriter() = default;
    virtual ~CWaveFileWriter() { Close(); }
    CWaveFileWriter(const CWaveFileWriter&) = delete;
    CWaveFileWriter& operator=(const CWaveFileWriter&) = delete;

    // Starts the file with its header. False for a code outside 0 to 4, channels outside
    // 1 to 65535, or a file that cannot be created.
    bool Open(const CString& path, int formatCode, int sampleRate, int channels);
    // Appends count samples. False when nothing is open, for a count of 0 (the writer
    // stays usable) and when a write failed (the file is then lost at Close).
    bool Write(const float* samples, uint32_t count);
    // Finishes the chunk sizes and puts the file in place; true only then.
    bool Close();

private:
    uint32_t BytesPerSample() const;
    uint32_t FormatChunkSize() const { return m_formatCode == 4 ? 18 : 16; }

    CString m_path;
    int m_formatCode = 1;
    int m_sampleRate = 44100;
    int m_channels = 2;
    CReplacingFile m_file;
    uint64_t m_dataBytes = 0;
    bool m_failed = false;
};
