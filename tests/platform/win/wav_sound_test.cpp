// WAV files as the sound player reads them: every sample format it plays, and files that
// are no such thing or claim more than they hold.
#include "platform/win/PlaySound.h"
#include "platform/win/WavSound.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

void Put16(Bytes& b, uint16_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void PutTag(Bytes& b, const char* tag)
{
    b.insert(b.end(), tag, tag + 4);
}

// A file of the format with the data bytes; dataSize as stored (it need not match).
Bytes Wav(uint16_t tag, uint16_t channels, uint16_t bits, const Bytes& data, bool extensible = false,
          uint32_t dataSize = 0xFFFFFFFF)
{
    Bytes b;
    PutTag(b, "RIFF");
    Put32(b, 0);
    PutTag(b, "WAVE");
    PutTag(b, "LIST"); // a chunk of another kind, odd-sized, comes first
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    PutTag(b, "fmt ");
    Put32(b, extensible ? 40 : 16);
    Put16(b, extensible ? 0xFFFE : tag);
    Put16(b, channels);
    Put32(b, 22050);
    Put32(b, 22050u * channels * bits / 8);
    Put16(b, uint16_t(channels * bits / 8));
    Put16(b, bits);
    if (extensible) {
        Put16(b, 22);
        Put16(b, bits);
        Put32(b, 3);
        Put16(b, tag); // the sub-format
        b.insert(b.end(), 14, 0);
    }
    PutTag(b, "data");
    Put32(b, dataSize == 0xFFFFFFFF ? uint32_t(data.size()) : dataSize);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

Bytes FloatBytes(std::initializer_list<float> values)
{
    Bytes b(values.size() * 4);
    std::memcpy(b.data(), values.begin(), b.size());
    return b;
}

Bytes DoubleBytes(std::initializer_list<double> values)
{
    Bytes b(values.size() * 8);
    std::memcpy(b.data(), values.begin(), b.size());
    return b;
}

} // namespace

TEST(WavSound, SampleFormats)
{
    struct Case {
        const char* what;
        Bytes file;
        int channels;
        std::vector<float> samples;
    };
    const Case cases[] = {
        {"8-bit", Wav(1, 1, 8, {0, 128, 192}), 1, {-1.0f, 0.0f, 0.5f}},
        {"16-bit stereo", Wav(1, 2, 16, {0x00, 0x80, 0x00, 0x40}), 2, {-1.0f, 0.5f}},
        {"24-bit", Wav(1, 1, 24, {0x00, 0x00, 0xC0}), 1, {-0.5f}},
        {"32-bit", Wav(1, 1, 32, {0, 0, 0, 0x40}), 1, {0.5f}},
        {"float", Wav(3, 1, 32, FloatBytes({0.25f, -2.0f})), 1, {0.25f, -2.0f}},
        {"double", Wav(3, 1, 64, DoubleBytes({0.125})), 1, {0.125f}},
        {"extensible float", Wav(3, 1, 32, FloatBytes({0.75f}), true), 1, {0.75f}},
        {"a data size past the end plays what is there", Wav(1, 1, 16, {0x00, 0x40, 0x00}, false, 1000), 1, {0.5f}},
    };
    for (const Case& c : cases) {
        const std::optional<WavSound> sound = DecodeWavSound(c.file);
        ASSERT_TRUE(sound) << c.what;
        EXPECT_EQ(sound->channels, c.channels) << c.what;
        EXPECT_EQ(sound->sampleRate, 22050) << c.what;
        EXPECT_EQ(sound->samples, c.samples) << c.what;
    }
}

TEST(WavSound, FilesThatAreNotPlayable)
{
    Bytes cutFormat = Wav(1, 1, 16, {});
    cutFormat.resize(30); // inside the format chunk
    Bytes hugeChunk = Wav(1, 1, 16, {});
    hugeChunk[16] = 0xFF; // the LIST chunk's size
    hugeChunk[17] = 0xFF;
    hugeChunk[18] = 0xFF;
    hugeChunk[19] = 0xFF;
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"empty", {}},
        {"not RIFF", Bytes(64, 'x')},
        {"compressed", Wav(2, 1, 4, {1, 2})},
        {"12-bit", Wav(1, 1, 12, {1, 2})},
        {"no channels", Wav(1, 0, 16, {1, 2})},
        {"a format cut short", cutFormat},
        {"a chunk larger than the file", hugeChunk},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(DecodeWavSound(c.file)) << c.what;
}

// Stopping needs no sound and no device; a file that is no sound is refused.
TEST(PlaySound, TheDefaultPlayerStopsAndRefusesWhatItCannotPlay)
{
    EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0));
    EXPECT_TRUE(PlaySoundA("", nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_FALSE(PlaySoundA("/nonexistent/ding.wav", nullptr, SND_FILENAME | SND_NODEFAULT | SND_ASYNC));
}
