/*
 * Turns the bytes of a WAV file into interleaved float samples. DecodeWavSound walks the chunks
 * after the 12-byte header, keeps what ReadFormat makes of the format chunk and, at the first data
 * chunk, asks Playable before Sample converts each value. The format must therefore come before
 * the data; chunks of other kinds are stepped over. Integer samples land between -1 and just below
 * 1, while float samples pass unscaled.
 */
#include "platform/win/WavSound.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 64;

uint32_t Read32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

uint16_t Read16(const uint8_t* at)
{
    return uint16_t(at[0] | at[1] << 8);
}

struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
};

std::optional<Format> ReadFormat(const uint8_t* chunk, uint32_t size)
{
    if (size < 16)
        return std::nullopt;
    Format f{Read16(chunk), Read16(chunk + 2), int(Read32(chunk + 4)), Read16(chunk + 14)};
    if (f.tag == kFormatExtensible) {
        if (size < 26)
            return std::nullopt;
        // An extensible file names its real encoding here; the tag is replaced so that Playable
        // and Sample need to know only the plain two.
        f.tag = Read16(chunk + 24); // the sub-format's first two bytes
    }
    return f;
}

bool Playable(const Format& f)
{
    // A stored rate of 2^31 or more has become negative in the int and is refused here too.
    if (f.channels < 1 || f.channels > kMaxChannels || f.sampleRate < 1)
        return false;
    if (f.tag == kFormatPcm)
        return f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
    return f.tag == kFormatFloat && (f.bits == 32 || f.bits == 64);
}

float Sample(const uint8_t* at, const Format& f)
{
    if (f.tag == kFormatFloat) {
        if (f.bits == 32) {
            float v;
            std::memcpy(&v, at, sizeof v);
            return v;
        }
        double v;
        std::memcpy(&v, at, sizeof v);
        return float(v);
    }
    switch (f.bits) {
    case 8:
        // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0.
        return (float(at[0]) - 128.0f) / 128.0f;
    case 16:
        return float(int16_t(Read16(at))) / 32768.0f;
    case 24:
        // The three bytes go to the top of the word so that the shift back carries the sign down:
        // FF FF FF becomes 0xFFFFFF00, then -1.
        return float(int32_t(uint32_t(at[0]) << 8 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 24) >> 8) /
               8388608.0f;
    default:
        return float(double(int32_t(Read32(at))) / 2147483648.0);
    }
}

} // namespace

std::optional<WavSound> DecodeWavSound(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::optional<Format> format;
    size_t at = 12;
    // The padding of an odd last chunk can put at one past the end, where the subtraction would
    // wrap; hence the first test.
    while (at <= bytes.size() && bytes.size() - at >= 8) {
        const uint8_t* header = bytes.data() + at;
        const uint32_t size = Read32(header + 4);
        const size_t available = bytes.size() - at - 8;
        const uint8_t* body = header + 8;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (size > available)
                return std::nullopt;
            format = ReadFormat(body, size);
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!format || !Playable(*format))
                return std::nullopt;
            // A data chunk longer than the file is cut where the file ends, as players do.
            const size_t frameBytes = size_t(format->channels) * size_t(format->bits / 8);
            // Playable has ruled out a zero divisor. An incomplete last frame is dropped: 10 bytes
            // of 16-bit stereo give 2 frames.
            const size_t frames = std::min<size_t>(size, available) / frameBytes;
            WavSound sound{format->channels, format->sampleRate, {}};
            sound.samples.resize(frames * size_t(format->channels));
            for (size_t i = 0; i < sound.samples.size(); ++i)
                sound.samples[i] = Sample(body + i * size_t(format->bits / 8), *format);
            return sound;
        }
        if (size > available)
            return std::nullopt;
        // Chunks start at even offsets, so an odd size is followed by one padding byte.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}
