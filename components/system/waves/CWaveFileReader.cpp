/*
 * Turns the sample data of a RIFF WAVE source into floats, where integer formats land between -1
 * and 1. OpenSource checks the RIFF header, lets ReadFormat fill the format fields and notes where
 * the data chunk lies, without reading samples. Read and ReadAll both go on from m_bytesRead, the
 * shared position in that chunk, and take their step from SampleWidth, which is 0 for a format
 * that opens but cannot be converted. Both open methods begin with Close, so a reader can be
 * opened again.
 */
#include "components/system/waves/CWaveFileReader.h"

#include "components/system/waves/RiffChunks.h"

#include <algorithm>
#include <cstring>

namespace AudioFile {

namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;
constexpr uint64_t kRiffBodyStart = 12; // behind "RIFF", its size and "WAVE"
constexpr size_t kExtensibleFormatSize = 40;
// The sub-format GUID after its first two bytes (which hold the plain format tag).
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr uint32_t kConvertChunk = 4096; // samples converted per step

// The plain tag an extensible format stands for; 0 for a sub-format we do not read.
uint16_t ExtensibleSubFormat(const uint8_t* format, uint32_t chunkSize)
{
    // The fixed 18 bytes plus 22 extra ones make 40. ReadFormat leaves zeros where the chunk is
    // shorter, so its size has to be tested before the GUID at bytes 24 to 39 means anything.
    if (chunkSize < kExtensibleFormatSize || ReadLe16(format + 16) < 22)
        return 0;
    const uint8_t* guid = format + 24;
    if (std::memcmp(guid + 2, kSubFormatTail, sizeof kSubFormatTail) != 0)
        return 0;
    const uint16_t tag = ReadLe16(guid);
    return tag == kTagPcm || tag == kTagFloat ? tag : 0;
}

} // namespace

bool CWaveFileReader::Open(const CString& path)
{
    Close();
    CString trimmed = path;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return false;
    auto file = std::unique_ptr<CFileByteSource>(new (std::nothrow) CFileByteSource);
    if (!file || !file->Open(trimmed))
        return false;
    if (!OpenSource(std::move(file)))
        return false;
    // OpenSource begins with Close, which clears m_path, so the path can be stored only after it.
    m_path = trimmed;
    return true;
}

bool CWaveFileReader::OpenSource(std::unique_ptr<IAudioByteSource> source)
{
    Close();
    if (!source)
        return false;
    m_source = std::move(source);
    uint8_t head[12];
    if (!m_source->Seek(0) || m_source->Read(head, 12) != 12 ||
        std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
        Close();
        return false;
    }
    // The size field leaves out the first 8 bytes: a value of 36 puts the end at 44. The sum is
    // formed in 64 bits, so a size near 4 GiB does not wrap.
    const uint64_t riffEnd = std::min<uint64_t>(8 + uint64_t(ReadLe32(head + 4)), m_source->Size());
    if (!ReadFormat(riffEnd)) {
        Close();
        return false;
    }
    // The search starts again behind "WAVE", so the data chunk may also come before the format.
    const auto data = FindRiffChunk(*m_source, kRiffBodyStart, riffEnd, "data");
    if (!data) {
        Close();
        return false;
    }
    // The size is kept as the chunk claims it; Read delivers what the source really holds, while
    // ReadAll refuses a chunk that runs past it.
    m_dataOffset = data->bodyOffset;
    m_dataSize = data->size;
    return true;
}

bool CWaveFileReader::ReadFormat(uint64_t riffEnd)
{
    const auto chunk = FindRiffChunk(*m_source, kRiffBodyStart, riffEnd, "fmt ");
    if (!chunk || chunk->size < 16)
        return false;
    uint8_t format[kExtensibleFormatSize] = {};
    const size_t want = std::min<size_t>(chunk->size, sizeof format);
    if (!m_source->Seek(chunk->bodyOffset) || m_source->Read(format, want) != want)
        return false;
    uint16_t tag = ReadLe16(format);
    if (tag == kTagExtensible)
        tag = ExtensibleSubFormat(format, chunk->size);
    if (tag != kTagPcm && tag != kTagFloat)
        return false;
    const uint16_t channels = ReadLe16(format + 2);
    const uint16_t blockAlign = ReadLe16(format + 12);
    // The components divide by the channels and step by whole frames.
    if (channels == 0 || blockAlign == 0 || blockAlign % channels != 0)
        return false;
    m_formatTag = tag;
    m_channels = channels;
    m_sampleRate = ReadLe32(format + 4);
    m_blockAlign = blockAlign;
    m_bitsPerSample = ReadLe16(format + 14);
    m_hasFormat = true;
    return true;
}

void CWaveFileReader::Close()
{
    m_source.reset();
    m_path = CString();
    m_hasFormat = false;
    m_formatTag = m_channels = m_blockAlign = m_bitsPerSample = 0;
    m_sampleRate = 0;
    m_dataOffset = 0;
    m_dataSize = m_bytesRead = 0;
}

// Derives the width from the bytes of a frame, not from the bit count, which only has to be at
// least 8: a block of 6 bytes with 2 channels gives 3, even for 20 valid bits. m_hasFormat also
// guards the division, since m_channels is 0 without a format.
uint32_t CWaveFileReader::SampleWidth() const
{
    if (!m_hasFormat || m_bitsPerSample < 8)
        return 0;
    const uint32_t width = m_blockAlign / m_channels;
    if (width > 4 || (m_formatTag == kTagFloat && width != 4))
        return 0;
    return width;
}

void CWaveFileReader::Convert(const uint8_t* bytes, float* out, uint32_t count) const
{
    // One loop per width, so each stays a plain loop the compiler can vectorise.
    const uint32_t width = SampleWidth();
    if (m_formatTag == kTagFloat) {
        std::memcpy(out, bytes, size_t(count) * 4);
    } else if (width == 1) {
        // Unsigned 8-bit is centred on 128: 0 gives -1, 128 gives 0 and 255 gives 0.9921875.
        for (uint32_t i = 0; i < count; ++i)
            out[i] = float(bytes[i]) * 0.0078125f - 1.0f;
    } else if (width == 2) {
        for (uint32_t i = 0; i < count; ++i)
            out[i] = float(int16_t(ReadLe16(bytes + 2 * i))) * (1.0f / 32768.0f);
    } else if (width == 3) {
        for (uint32_t i = 0, at = 0; i < count; ++i, at += 3) {
            // Shifting the 24 bits to the top of a 32-bit value puts the sign bit in place: the
            // bytes 00 00 80 become 0x80000000, which gives -1.
            const uint32_t slot = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 |
                                  uint32_t(bytes[at + 2]) << 16;
            out[i] = float(int32_t(slot << 8)) * (1.0f / 2147483648.0f);
        }
    } else {
        for (uint32_t i = 0; i < count; ++i)
            out[i] = float(int32_t(ReadLe32(bytes + 4 * i))) * (1.0f / 2147483648.0f);
    }
}

uint32_t CWaveFileReader::Read(float* buffer, uint32_t count)
{
    const uint32_t width = SampleWidth();
    if (!IsOpen() || count == 0 || !buffer || width == 0 || m_bytesRead >= m_dataSize)
        return 0;
    // Only whole samples count: 7 bytes left at a width of 2 give 3 samples, and the odd byte is
    // not delivered.
    count = std::min(count, (m_dataSize - m_bytesRead) / width);
    if (!m_source->Seek(m_dataOffset + m_bytesRead))
        return 0;
    uint8_t bytes[kConvertChunk * 4];
    uint32_t done = 0;
    while (done < count) {
        const uint32_t want = std::min(count - done, kConvertChunk);
        // A short read is cut down to whole samples and m_bytesRead grows by those alone, so it
        // stays on a sample boundary.
        const uint32_t got = uint32_t(m_source->Read(bytes, size_t(want) * width)) / width;
        Convert(bytes, buffer + done, got);
        done += got;
        m_bytesRead += got * width;
        if (got < want)
            break;
    }
    return done;
}

uint32_t CWaveFileReader::ReadAll(SampleBuffer& out, uint32_t maximum)
{
    out.reset();
    const uint32_t width = SampleWidth();
    if (!IsOpen() || width == 0 || m_bytesRead >= m_dataSize)
        return 0;
    // A data chunk that claims more than the file holds yields nothing; decided here,
    // before anything is allocated.
    if (m_dataOffset + m_dataSize > m_source->Size())
        return 0;
    const uint32_t count = std::min((m_dataSize - m_bytesRead) / width, maximum);
    SampleBuffer samples(AllocateSamples(count));
    // All or nothing: a short read drops the samples, though m_bytesRead has already moved past
    // them.
    if (!samples || Read(samples.get(), count) != count)
        return 0;
    out = std::move(samples);
    return count;
}

} // namespace AudioFile
