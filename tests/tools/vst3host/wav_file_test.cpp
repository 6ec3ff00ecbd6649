// The host's WAV files: both sample formats written and read back, the header a reader
// of the format expects, and damaged files reported.
#include "HostTestSupport.h"

#include "tools/hostcommon/HostError.h"

#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace host_test;
using ::testing::HasSubstr;

// Copies the bytes because offsets such as 46 and 54 are not multiples of four. The value is in
// the machine's byte order, so it matches the file's on a little-endian machine. At least four
// bytes must follow the offset.
uint32_t Le32(const std::string& bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

TEST(HostWavFile, WritesAndReadsBothFormats)
{
    TempFolder folder;
    const std::vector<float> left = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -3.0f, 0.123456f};
    // The second channel is the first one reversed, so swapped channels would differ from frame 0
    // on: 0.0 against 0.123456.
    const std::vector<float> right(left.rbegin(), left.rend());
    const float* channels[] = {left.data(), right.data()};
    for (WavSampleFormat format : {WavSampleFormat::Float32, WavSampleFormat::Pcm16}) {
        const std::string path = folder / "audio.wav";
        {
            WavWriter writer(path, 2, 44100, format);
            writer.Write(channels, 3);
            // Write takes frames from the start of the pointers it is given, so the second block
            // of 5 frames needs both pointers moved on by the 3 already written.
            const float* rest[] = {left.data() + 3, right.data() + 3};
            writer.Write(rest, int32_t(left.size() - 3));
            writer.Close();
        }
        const WavAudio audio = ReadWav(path);
        EXPECT_EQ(audio.sampleRate, 44100);
        ASSERT_EQ(audio.channels.size(), 2u);
        ASSERT_EQ(audio.Frames(), left.size());
        for (size_t i = 0; i < left.size(); ++i) {
            // Float32 must come back exactly, even 2.0 and -3.0 beyond full scale; Pcm16 is
            // compared with the rounded and limited value.
            if (format == WavSampleFormat::Float32) {
                EXPECT_EQ(audio.channels[0][i], left[i]);
                EXPECT_EQ(audio.channels[1][i], right[i]);
            } else {
                EXPECT_EQ(audio.channels[0][i], AsPcm16(left[i])) << i;
            }
        }
        if (format == WavSampleFormat::Pcm16) {
            // Limited to full scale; 0.5 is 16384 of 32768.
            EXPECT_EQ(audio.channels[0][1], 0.5f);
            EXPECT_EQ(audio.channels[0][5], 32767.0f / 32768.0f);
            // The negative limit is -32767, not the -32768 a 16-bit sample could hold.
            EXPECT_EQ(audio.channels[0][6], -32767.0f / 32768.0f);
        }
    }
}

TEST(HostWavFile, HeaderDescribesTheFormat)
{
    TempFolder folder;
    const std::string path = folder / "float.wav";
    const std::vector<float> mono(10, 0.25f);
    const float* channels[] = {mono.data()};
    WavWriter writer(path, 1, 48000, WavSampleFormat::Float32);
    writer.Write(channels, 10);
    writer.Close();
    const std::string bytes = ReadText(path);
    // RIFF, fmt with its extension size, fact with the frame count, data.
    ASSERT_EQ(bytes.size(), 12u + 26 + 12 + 8 + 40);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own 8-byte header: 98 - 8 = 90.
    EXPECT_EQ(Le32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(12, 4), "fmt ");
    // 16 bytes of basic fields and 2 for the extension size; with its 8-byte header the chunk ends
    // at 12 + 26 = 38, where fact starts.
    EXPECT_EQ(Le32(bytes, 16), 18u);
    EXPECT_EQ(bytes[20], 3); // IEEE float
    EXPECT_EQ(Le32(bytes, 24), 48000u);
    // Bytes per second: 48000 frames of one 4-byte sample.
    EXPECT_EQ(Le32(bytes, 28), 48000u * 4);
    EXPECT_EQ(bytes.substr(38, 4), "fact");
    EXPECT_EQ(Le32(bytes, 46), 10u);
    EXPECT_EQ(bytes.substr(50, 4), "data");
    EXPECT_EQ(Le32(bytes, 54), 40u);
}

TEST(HostWavFile, DamagedFilesAreReportedByWhatIsWrong)
{
    TempFolder folder;
    const std::string good = folder / "good.wav";
    {
        const std::vector<float> samples(4, 0.5f);
        const float* channels[] = {samples.data()};
        WavWriter writer(good, 1, 8000, WavSampleFormat::Pcm16);
        // No Close here: the file is read after the writer's scope has ended.
        writer.Write(channels, 4);
    }
    const std::string bytes = ReadText(good);
    std::string wide = bytes;
    // The low byte goes from 16 to 24 while the format tag stays PCM, so the width alone is
    // refused.
    wide[34] = 24; // bits per sample
    std::string longChunk = bytes;
    // Without a fact chunk the data header starts at 36 and its size at 40; the size becomes 127
    // with 8 bytes left.
    longChunk[40] = char(0x7F); // data size past the end

    struct Case {
        std::string content;
        const char* message;
    } cases[] = {
        {"", "not a WAV file"},
        {"RIFF\x04\0\0\0AVI ", "not a WAV file"},
        {wide, "only 16-bit PCM and 32-bit float"},
        {longChunk, "runs past the end"},
        {bytes.substr(0, 36), "no data chunk"},
    };
    for (const Case& c : cases) {
        const std::string path = folder / "damaged.wav";
        WriteText(path, c.content);
        try {
            ReadWav(path);
            // Reached when ReadWav accepts the damaged file.
            ADD_FAILURE() << c.message;
        } catch (const Vst3HostError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
    EXPECT_THROW(ReadWav(folder / "missing.wav"), Vst3HostError);
    // The constructor opens the file, so a missing folder is reported before the first Write.
    EXPECT_THROW(WavWriter(folder.Path().string() + "/no/such/folder.wav", 2, 48000,
                           WavSampleFormat::Float32),
                 Vst3HostError);
}

} // namespace
