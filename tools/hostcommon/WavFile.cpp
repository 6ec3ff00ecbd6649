/*
 * Writes and reads WAV files as 16-bit PCM or 32-bit float. WavWriter puts a header at the start,
 * appends interleaved samples with each Write while counting frames, and on Close returns to the
 * start to write the header again with the final sizes. ReadWav loads the whole file, walks its
 * chunks and splits the samples into one float vector per channel. Numbers pass through PutLe and
 * GetLe byte by byte, so the machine's own byte order does not matter.
 */
#include "tools/hostcommon/WavFile.h"

#include "tools/hostcommon/HostFiles.h"
#include "tools/hostcommon/HostError.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
// The RIFF size fields are 32 bits wide.
constexpr uint64_t kMaxChunkSize = 0xFFFFFFFFull - 64;

// Lowest byte first: 0x1234 in 2 bytes is stored as 34 12. Bits above the given byte count are
// dropped.
void PutLe(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

uint64_t GetLe(const uint8_t* bytes, int count)
{
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

int BytesPerSample(WavSampleFormat format)
{
    return format == WavSampleFormat::Float32 ? 4 : 2;
}

// NaN is handled first because it would pass both limit comparisons and reach lround. The scale is
// the same on both sides: 1 gives 32767, -1 gives -32767, and 0.5 gives 16383.5, rounded to 16384.
int16_t ToPcm16(float sample)
{
    if (std::isnan(sample))
        return 0;
    const float limited = sample < -1.0f ? -1.0f : (sample > 1.0f ? 1.0f : sample);
    return int16_t(std::lround(limited * 32767.0f));
}

[[noreturn]] void Fail(const std::string& path, const std::string& what)
{
    throw HostError(path + ": " + what);
}

} // namespace

WavWriter::WavWriter(const std::string& path, int32_t channelCount, int32_t sampleRate,
                     WavSampleFormat format)
    : m_path(path), m_channelCount(channelCount), m_sampleRate(sampleRate), m_format(format)
{
    // The header stores the channel count in two bytes, hence the upper limit.
    if (channelCount <= 0 || channelCount > 0xFFFF || sampleRate <= 0)
        Fail(path, "a WAV file needs 1 to 65535 channels and a positive sample rate");
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file)
        Fail(path, std::string("cannot be written: ") + std::strerror(errno));
    WriteHeader();
}

WavWriter::~WavWriter()
{
    if (!m_file)
        return;
    // An exception leaving a destructor would end the program, so a failing Close stays silent
    // here; callers who need to know call Close themselves.
    try {
        Close();
    } catch (...) {
        // Already reported by an explicit Close, or the file is being abandoned.
    }
}

void WavWriter::Write(const float* const* channels, int32_t frames)
{
    if (frames <= 0)
        return;
    const uint64_t frameBytes = uint64_t(m_channelCount) * BytesPerSample(m_format);
    // Checked in 64 bits and before anything is written, over the frames of all calls together.
    // The 64 bytes kept free cover the up to 50 that the RIFF size adds to the data size.
    if ((m_frames + uint64_t(frames)) * frameBytes > kMaxChunkSize)
        Fail(m_path, "the audio is too long for a WAV file");
    m_buffer.clear();
    for (int32_t i = 0; i < frames; ++i) {
        for (int32_t c = 0; c < m_channelCount; ++c) {
            const float sample = channels[c][i];
            if (m_format == WavSampleFormat::Float32) {
                uint32_t bits;
                std::memcpy(&bits, &sample, sizeof bits);
                PutLe(m_buffer, bits, 4);
            } else {
                PutLe(m_buffer, uint16_t(ToPcm16(sample)), 2);
            }
        }
    }
    Put(m_buffer.data(), m_buffer.size());
    // Counted only once the bytes are written, as the header's sizes are derived from this number.
    m_frames += uint64_t(frames);
}

void WavWriter::Close()
{
    if (!m_file)
        return;
    std::FILE* file = m_file;
    bool ok = std::fseek(file, 0, SEEK_SET) == 0;
    if (ok)
        WriteHeader();
    // Cleared before fclose, which ends the handle even when it fails; a later Close or the
    // destructor then finds nothing left to close.
    m_file = nullptr;
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        Fail(m_path, "could not be completed");
}

// The length depends on the format alone, 44 bytes for PCM and 58 for float, so the second header
// covers the first exactly and leaves the samples behind it untouched.
void WavWriter::WriteHeader()
{
    const bool isFloat = m_format == WavSampleFormat::Float32;
    const uint32_t bytesPerSample = uint32_t(BytesPerSample(m_format));
    const uint32_t blockAlign = uint32_t(m_channelCount) * bytesPerSample;
    const uint32_t dataSize = uint32_t(m_frames * blockAlign);
    // Float data carries the extension size and a fact chunk with the frame count.
    const uint32_t fmtSize = isFloat ? 18 : 16;
    const uint32_t factSize = isFloat ? 12 : 0;
    std::vector<uint8_t> header;
    header.reserve(64); // the largest header; also keeps gcc's overflow check from misfiring
    const auto tag = [&](const char* name) {
        for (int i = 0; i < 4; ++i)
            header.push_back(uint8_t(name[i]));
    };
    tag("RIFF");
    // Counts everything after this field: 100 stereo frames of 16 bits are 400 data bytes, giving
    // 4 + 24 + 0 + 408 = 436 in a file of 444.
    PutLe(header, 4 + (8 + fmtSize) + factSize + (8 + dataSize), 4);
    tag("WAVE");
    tag("fmt ");
    PutLe(header, fmtSize, 4);
    PutLe(header, isFloat ? kFormatFloat : kFormatPcm, 2);
    PutLe(header, uint32_t(m_channelCount), 2);
    PutLe(header, uint32_t(m_sampleRate), 4);
    PutLe(header, uint64_t(m_sampleRate) * blockAlign, 4);
    PutLe(header, blockAlign, 2);
    PutLe(header, bytesPerSample * 8, 2);
    if (isFloat) {
        PutLe(header, 0, 2);
        tag("fact");
        PutLe(header, 4, 4);
        PutLe(header, uint32_t(m_frames), 4);
    }
    tag("data");
    PutLe(header, dataSize, 4);
    Put(header.data(), header.size());
}

void WavWriter::Put(const void* bytes, size_t size)
{
    if (std::fwrite(bytes, 1, size, m_file) != size)
        Fail(m_path, std::string("write failed: ") + std::strerror(errno));
}

WavAudio ReadWav(const std::string& path)
{
    const std::vector<uint8_t> file = ReadFileBytes(path);
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        Fail(path, "not a WAV file");

    uint16_t format = 0, channelCount = 0, bits = 0;
    uint32_t sampleRate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    for (size_t at = 12; at + 8 <= file.size();) {
        const uint8_t* chunk = file.data() + at;
        const uint64_t size = GetLe(chunk + 4, 4);
        // The loop condition guarantees at least 8 bytes from here on, so the subtraction cannot
        // wrap.
        if (size > file.size() - at - 8)
            Fail(path, "a chunk runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end 16 bytes into the chunk's content.
            if (size < 16)
                Fail(path, "the format chunk is too short");
            format = uint16_t(GetLe(chunk + 8, 2));
            channelCount = uint16_t(GetLe(chunk + 10, 2));
            sampleRate = uint32_t(GetLe(chunk + 12, 4));
            bits = uint16_t(GetLe(chunk + 22, 2));
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Only noted here and decoded after the loop, so the format chunk may come before or
            // after it. The pointer leads into file, which must stay unchanged until the samples
            // are copied.
            data = chunk + 8;
            dataSize = size_t(size);
        }
        // Chunks start at even offsets: one of size 5 is followed by a pad byte that its size does
        // not count, so the step is 14.
        at += 8 + size_t(size) + (size & 1);
    }
    const bool isFloat = format == kFormatFloat && bits == 32;
    if (!(isFloat || (format == kFormatPcm && bits == 16)) || channelCount == 0)
        Fail(path, "only 16-bit PCM and 32-bit float WAV files are read");
    if (!data)
        Fail(path, "no data chunk");
    if (sampleRate == 0 || sampleRate > 0x7FFFFFFF)
        Fail(path, "invalid sample rate");

    WavAudio audio;
    audio.sampleRate = int32_t(sampleRate);
    const size_t bytesPerSample = bits / 8;
    // The checks above leave 2 or 4 bytes a sample and at least one channel, so the divisor is not
    // zero. An incomplete last frame is dropped: 10 bytes of 16-bit stereo give 2 frames.
    const size_t frames = dataSize / (bytesPerSample * channelCount);
    audio.channels.assign(channelCount, std::vector<float>(frames));
    for (size_t i = 0; i < frames; ++i) {
        for (size_t c = 0; c < channelCount; ++c) {
            const uint8_t* sample = data + (i * channelCount + c) * bytesPerSample;
            if (isFloat) {
                const auto value = uint32_t(GetLe(sample, 4));
                std::memcpy(&audio.channels[c][i], &value, sizeof value);
            } else {
                // The cast to int16_t restores the sign, so 0x8000 becomes -1. The writer scales
                // by 32767 instead, so a 1 written as PCM reads back as about 0.99997.
                audio.channels[c][i] = float(int16_t(GetLe(sample, 2))) / 32768.0f;
            }
        }
    }
    return audio;
}
