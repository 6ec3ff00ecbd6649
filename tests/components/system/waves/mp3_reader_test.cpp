/*
 * Encodes short sine waves to MP3 files in a temporary folder, decodes them again and checks rate,
 * channels, length and pitch, since a lossy codec gives no exact samples to compare. The decoding
 * tests go through one helper that opens a file, reads it whole and returns plain values. Damaged
 * or mixed input is made by joining byte vectors around encoded files and writing the result back.
 * The last tests set the MP3 and wave readers side by side and check that the choice between them
 * follows a file's content.
 */
#include "components/system/waves/CMP3FileReader.h"
#include "components/system/waves/CWaveFileReader.h"
#include "components/system/waves/OpenReader.h"
#include "tests/components/system/waves/AudioFiles.h"
#include "tests/components/system/waves/Mp3Files.h"
#include "tests/components/system/waves/WaveBytes.h"

#include <gtest/gtest.h>

namespace {

struct Decoded {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;
};

// A file that does not open gives the default Decoded, with rate 0 and no samples, so the caller's
// comparisons fail instead of this helper.
Decoded DecodeFile(const std::string& path)
{
    AudioFile::CMP3FileReader reader;
    Decoded d;
    if (!reader.Open(CString(path.c_str())))
        return d;
    d.rate = reader.GetSampleRate();
    d.channels = reader.GetChannels();
    SampleBuffer samples;
    // The limit is the largest uint32_t, so only the end of the data stops the read. The count
    // covers the samples of all channels, not frames.
    const uint32_t n = reader.ReadAll(samples, 0xFFFFFFFF);
    if (samples)
        d.samples.assign(samples.get(), samples.get() + n);
    return d;
}

// Upward zero crossings of one channel per second.
double Frequency(const Decoded& d, int channel)
{
    // Samples are interleaved, so frame i of a channel sits at i * channels + channel. 440
    // crossings in 44100 frames at rate 44100 give 440 Hz.
    int crossings = 0;
    const size_t frames = d.samples.size() / size_t(d.channels);
    for (size_t i = 1; i < frames; ++i)
        if (d.samples[(i - 1) * d.channels + channel] < 0 && d.samples[i * d.channels + channel] >= 0)
            ++crossings;
    return crossings * double(d.rate) / double(frames);
}

std::vector<uint8_t> Id3v2Tag(size_t bodySize)
{
    std::vector<uint8_t> tag{'I', 'D', '3', 3, 0, 0};
    // The tag size is stored as four groups of 7 bits, highest first, with the top bit of each
    // byte clear: 300 is 2 * 128 + 44 and becomes 0, 0, 2, 44.
    for (int shift = 21; shift >= 0; shift -= 7)
        tag.push_back(uint8_t((bodySize >> shift) & 0x7F));
    tag.resize(tag.size() + bodySize, 0);
    return tag;
}

} // namespace

TEST(Mp3Reader, DecodesRateChannelsAndPitchOfASine)
{
    TempAudioFolder folder;
    struct Case {
        int rate;
        int channels;
    };
    for (const Case c : {Case{44100, 2}, Case{22050, 1}, Case{48000, 1}}) {
        SCOPED_TRACE(c.rate);
        const std::string path = folder.Path("sine.mp3");
        ASSERT_TRUE(WriteSineMp3(path, c.rate, c.channels, 1.0));
        const Decoded d = DecodeFile(path);
        EXPECT_EQ(d.rate, c.rate);
        EXPECT_EQ(d.channels, c.channels);
        // The length may fall 5% short of the nominal second; the last channel is measured, which
        // in the stereo case also shows that the channels are interleaved correctly.
        EXPECT_GE(d.samples.size(), size_t(c.rate * c.channels * 0.95));
        EXPECT_NEAR(Frequency(d, c.channels - 1), 440.0, 5.0);
    }
}

TEST(Mp3Reader, SkipsAnId3TagAndJunkInFront)
{
    TempAudioFolder folder;
    const std::string plain = folder.Path("plain.mp3");
    ASSERT_TRUE(WriteSineMp3(plain, 44100, 2, 0.5));
    std::vector<uint8_t> bytes = Id3v2Tag(300);
    // The byte 'j' is 0x6A, so the filler holds no 0xFF that could begin a frame sync.
    bytes.resize(bytes.size() + 2048, 'j');
    const std::vector<uint8_t> mp3 = TempAudioFolder::Read(plain);
    bytes.insert(bytes.end(), mp3.begin(), mp3.end());
    const Decoded d = DecodeFile(folder.Write("tagged.mp3", bytes));
    EXPECT_EQ(d.rate, 44100);
    EXPECT_EQ(d.samples.size(), DecodeFile(plain).samples.size());
}

TEST(Mp3Reader, AShortFileDecodesToItsEnd)
{
    TempAudioFolder folder;
    const std::string path = folder.Path("short.mp3");
    ASSERT_TRUE(WriteSineMp3(path, 44100, 1, 0.3));
    // The case is about a whole file below 32 KiB, so it stops here if the encoder wrote more.
    ASSERT_LT(TempAudioFolder::Read(path).size(), 32u * 1024);
    const Decoded d = DecodeFile(path);
    EXPECT_GE(d.samples.size(), size_t(44100 * 0.3 * 0.95));
    // 0.3 seconds are 13230 samples; up to two extra frames of 1152 samples are allowed for
    // encoder padding.
    EXPECT_LE(d.samples.size(), size_t(44100 * 0.3) + 2 * 1152);
}

TEST(Mp3Reader, AFrameOfAnotherRateEndsTheData)
{
    TempAudioFolder folder;
    ASSERT_TRUE(WriteSineMp3(folder.Path("a.mp3"), 44100, 1, 0.5));
    ASSERT_TRUE(WriteSineMp3(folder.Path("b.mp3"), 22050, 1, 0.5));
    std::vector<uint8_t> joined = TempAudioFolder::Read(folder.Path("a.mp3"));
    const std::vector<uint8_t> second = TempAudioFolder::Read(folder.Path("b.mp3"));
    joined.insert(joined.end(), second.begin(), second.end());
    const Decoded d = DecodeFile(folder.Write("joined.mp3", joined));
    EXPECT_EQ(d.rate, 44100);
    // The first file's rate stands, and at most one frame of 1152 samples may follow its own data.
    EXPECT_LE(d.samples.size(), DecodeFile(folder.Path("a.mp3")).samples.size() + 1152);
}

TEST(AudioFileReaders, RefuseTextAndEmptyFiles)
{
    TempAudioFolder folder;
    const std::string text = folder.Write("notes.mp3", std::vector<uint8_t>(5000, 'a'));
    const std::string empty = folder.Write("empty.wav", {});
    for (const std::string& path : {text, empty}) {
        SCOPED_TRACE(path);
        AudioFile::CWaveFileReader wave;
        AudioFile::CMP3FileReader mp3;
        EXPECT_FALSE(wave.Open(CString(path.c_str())));
        EXPECT_FALSE(mp3.Open(CString(path.c_str())));
        EXPECT_EQ(AudioFile::OpenReader(CString(path.c_str())), nullptr);
    }
}

TEST(AudioFileReaders, OpenReaderPicksByContentNotByName)
{
    using namespace WaveBytes;
    TempAudioFolder folder;
    // The names are crossed on purpose: wave bytes under .mp3 here, MP3 data under .wav below.
    const std::string wav = folder.Write(
        "x.mp3", Riff({Chunk("fmt ", FormatBody(Format{})), Chunk("data", Samples16({1}))}));
    const std::string mp3 = folder.Path("y.wav");
    ASSERT_TRUE(WriteSineMp3(mp3, 44100, 2, 0.2));
    auto first = AudioFile::OpenReader(CString(wav.c_str()));
    EXPECT_NE(dynamic_cast<AudioFile::CWaveFileReader*>(first.get()), nullptr);
    auto second = AudioFile::OpenReader(CString(mp3.c_str()));
    EXPECT_NE(dynamic_cast<AudioFile::CMP3FileReader*>(second.get()), nullptr);
    EXPECT_EQ(AudioFile::OpenReader(CString("")), nullptr);
}
