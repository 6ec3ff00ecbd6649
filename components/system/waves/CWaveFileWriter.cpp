/*
 * Converts float samples to the chosen format and streams them behind a header whose two size
 * fields stay 0 until Close. Open fixes the format and writes the header, Write converts in blocks
 * through a stack buffer and adds to m_dataBytes, and Close computes the sizes from that total,
 * patches them in and commits the file. m_failed carries a failed Write over to Close, which then
 * discards everything.
 */
#include "components/system/waves/CWaveFileWriter.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr uint32_t kConvertChunk = 4096; // samples converted per write
// The RIFF size field counts everything behind it in 32 bits.
constexpr uint64_t kMaxRiffBody = 0xFFFFFFFFu;

void PutLe16(uint8_t*& at, uint32_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
    at += 2;
}

void PutLe32(uint8_t*& at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
    at += 4;
}

void PutTag(uint8_t*& at, const char* tag)
{
    std::memcpy(at, tag, 4);
    at += 4;
}

// x scaled and truncated toward zero, saturated at [low, high]; NaN is silence.
int64_t Scaled(float x, double scale, double offset, int64_t low, int64_t high)
{
    // The limits are compared before the cast, so infinite or huge input does not reach the
    // integer conversion. For 8 bits (scale 128, offset 1) 0 gives 128, -1 gives 0 and 1 gives
    // 256, which is held at 255; NaN takes the offset alone and so gives 128 too.
    const double v = std::isnan(x) ? offset * scale : (double(x) + offset) * scale;
    if (v <= double(low))
        return low;
    if (v >= double(high))
        return high;
    return int64_t(std::trunc(v));
}

} // namespace

uint32_t CWaveFileWriter::BytesPerSample() const
{
    static constexpr uint32_t kBytes[5] = {1, 2, 3, 4, 4};
    return kBytes[m_formatCode];
}

bool CWaveFileWriter::Open(const CString& path, int formatCode, int sampleRate, int channels)
{
    // A file still open is finished first, even when the new arguments are then refused.
    if (m_file.IsOpen())
        Close();
    if (formatCode < 0 || formatCode > 4 || channels < 1 || channels > 0xFFFF)
        return false;
    m_path = path;
    m_path.Trim();
    m_formatCode = formatCode;
    m_sampleRate = sampleRate;
    m_channels = channels;
    m_dataBytes = 0;
    m_failed = false;
    if (!m_file.Open(m_path))
        return false;

    const uint32_t blockAlign = uint32_t(channels) * BytesPerSample();
    // 12 bytes of RIFF header, 8 + 18 of format chunk and 8 of data header make 46; the integer
    // formats use 44.
    uint8_t header[46];
    uint8_t* at = header;
    PutTag(at, "RIFF");
    PutLe32(at, 0); // sizes follow at Close
    PutTag(at, "WAVE");
    PutTag(at, "fmt ");
    PutLe32(at, FormatChunkSize());
    PutLe16(at, formatCode == 4 ? 3 : 1);
    PutLe16(at, uint32_t(channels));
    PutLe32(at, uint32_t(sampleRate));
    PutLe32(at, uint32_t(sampleRate) * blockAlign);
    PutLe16(at, blockAlign);
    PutLe16(at, BytesPerSample() * 8);
    if (formatCode == 4)
        PutLe16(at, 0); // extra size
    PutTag(at, "data");
    PutLe32(at, 0);
    if (!m_file.Write(header, size_t(at - header))) {
        m_file.Discard();
        return false;
    }
    return true;
}

bool CWaveFileWriter::Write(const float* samples, uint32_t count)
{
    if (!m_file.IsOpen() || m_failed || count == 0 || !samples)
        return false;
    const uint32_t width = BytesPerSample();
    const uint64_t headerBytes = 4 + 8 + FormatChunkSize() + 8;
    // The 1 reserves room for the pad byte that Close may add. Exceeding the limit marks the whole
    // file as failed, so even samples already written are given up at Close.
    if (headerBytes + m_dataBytes + uint64_t(count) * width + 1 > kMaxRiffBody) {
        m_failed = true;
        return false;
    }
    uint8_t bytes[kConvertChunk * 4];
    for (uint32_t done = 0; done < count;) {
        const uint32_t n = std::min(count - done, kConvertChunk);
        uint8_t* at = bytes;
        for (uint32_t i = 0; i < n; ++i) {
            const float x = samples[done + i];
            switch (m_formatCode) {
            case 0:
                *at++ = uint8_t(Scaled(x, 128.0, 1.0, 0, 255));
                break;
            case 1:
                // The cast keeps the two's complement bits: -1 scales to -32768 and is stored as
                // 00 80.
                PutLe16(at, uint32_t(Scaled(x, 32768.0, 0.0, -32768, 32767)));
                break;
            case 2: { // the top 24 bits of the 32-bit value
                // The lowest byte is left out: 0.5 scales to 0x40000000 and is stored as 00 00 40.
                const uint32_t v = uint32_t(Scaled(x, 2147483648.0, 0.0, INT32_MIN, INT32_MAX));
                *at++ = uint8_t(v >> 8);
                *at++ = uint8_t(v >> 16);
                *at++ = uint8_t(v >> 24);
                break;
            }
            case 3:
                PutLe32(at, uint32_t(Scaled(x, 2147483648.0, 0.0, INT32_MIN, INT32_MAX)));
                break;
            default: {
                const float f = std::isnan(x) ? 0.0f : x;
                std::memcpy(at, &f, 4);
                at += 4;
            }
            }
        }
        if (!m_file.Write(bytes, size_t(at - bytes))) {
            m_failed = true;
            return false;
        }
        done += n;
    }
    m_dataBytes += uint64_t(count) * width;
    return true;
}

bool CWaveFileWriter::Close()
{
    if (!m_file.IsOpen())
        return false;
    if (m_failed) {
        m_file.Discard();
        return false;
    }
    const uint8_t pad = 0;
    const bool odd = (m_dataBytes & 1u) != 0;
    const uint32_t dataOffset = 12 + 8 + FormatChunkSize();
    uint8_t size[4];
    uint8_t* at = size;
    // The RIFF size counts the pad byte, the data size does not. Three 8-bit samples give 36 + 8 +
    // 3 + 1 - 8 = 40 here and 3 in the data field.
    PutLe32(at, uint32_t(dataOffset + 8 + m_dataBytes + (odd ? 1 : 0) - 8));
    bool ok = (!odd || m_file.Write(&pad, 1)) && m_file.WriteAt(4, size, 4);
    at = size;
    PutLe32(at, uint32_t(m_dataBytes));
    ok = ok && m_file.WriteAt(dataOffset + 4, size, 4);
    if (!ok) {
        m_file.Discard();
        return false;
    }
    return m_file.Commit();
}
