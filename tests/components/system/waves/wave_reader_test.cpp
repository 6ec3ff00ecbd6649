/*
 * Feeds hand-built wave files to the wave reader and checks what it accepts, which samples it
 * returns and how much it allocates. Most tests build the file as bytes and pass it through
 * ReadBytes, which opens a reader on memory and copies the outcome into a ReadResult. The tests of
 * piecewise reading and of paths drive a reader directly, since they depend on its state between
 * calls. A refused file must also leave no samples behind.
 */
#include "components/system/waves/CWaveFileReader.h"
#include "tests/components/system/waves/AudioFiles.h"
#include "tests/components/system/waves/SampleAllocations.h"
#include "tests/components/system/waves/WaveBytes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace WaveBytes;

namespace {

// Holds copies of what the reader answered, so a test can compare them after the reader is gone.
struct ReadResult {
    bool opened = false;
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;
};

// ReadAll is called even when the open was refused, so a rejected file is also shown to yield
// nothing. The largest 32-bit count asks for all samples, leaving the reader to limit the amount
// by the data present.
ReadResult ReadBytes(const Bytes& bytes)
{
    AudioFile::CWaveFileReader reader;
    ReadResult result;
    result.opened = reader.OpenSource(std::make_unique<CMemoryByteSource>(bytes));
    result.channels = reader.GetChannels();
    result.rate = reader.GetSampleRate();
    SampleBuffer samples;
    const uint32_t n = reader.ReadAll(samples, 0xFFFFFFFF);
    // The buffer can stay null when nothing was read. It is then not touched and the sample list
    // stays empty.
    if (samples)
        result.samples.assign(samples.get(), samples.get() + n);
    return result;
}

Format Mono16() { return Format{}; }

// Cuts or zero-extends the 16-byte format body. Size 14 loses the final bits-per-sample field,
// while size 18 gains two zero bytes, as in a header with an empty extension.
Bytes FormatChunkOfSize(size_t size)
{
    Bytes body = FormatBody(Mono16());
    body.resize(size);
    return Chunk("fmt ", body);
}

struct OpenCase {
    const char* name;
    Bytes file;
    bool opens;
    std::vector<float> samples;
};

} // namespace

// Opening and reading are judged apart. A file can open and still give no samples, as with 64-bit
// floats, widths below 8 bits, or a data chunk that claims 1000 bytes where 4 follow. The last
// case returns nothing rather than the two samples that are present.
TEST(WaveReader, OpensOnlyFormatsItCanReadAndReadsTheirSamplesExactly)
{
    const Bytes data16 = Chunk("data", Samples16({-32768, 16384}));
    Format stereo24{.tag = 1, .channels = 2, .rate = 48000, .bits = 24};
    Format float32{.tag = 3, .channels = 2, .rate = 48000, .bits = 32};
    Format adpcm{.tag = 2, .channels = 1, .rate = 22050, .bits = 4, .blockAlign = 256};
    // Little-endian triples: 00 00 40 is 0x400000, and 0x400000 / 0x800000 is 0.5. The second
    // triple is 0xC00000, whose sign bit makes it -0.5.
    const Bytes samples24{0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}; // 0x400000, -0x400000
    // Chunk order is free, so data may come before fmt. The 5-byte LIST chunk is followed by a pad
    // byte, and a reader that ignored it would look for the next header one byte too early. A
    // block align of 3 is refused for 2 channels because 3 does not divide evenly between them.
    const OpenCase cases[] = {
        {"fmt of 16 bytes", Riff({FormatChunkOfSize(16), data16}), true, {-1.0f, 0.5f}},
        {"fmt of 14 bytes", Riff({FormatChunkOfSize(14), data16}), false, {}},
        {"fmt of 18 bytes", Riff({FormatChunkOfSize(18), data16}), true, {-1.0f, 0.5f}},
        {"tag 2 (ADPCM)", Riff({Chunk("fmt ", FormatBody(adpcm)), data16}), false, {}},
        {"extensible PCM 24-bit",
         Riff({Chunk("fmt ", ExtensibleBody(stereo24, 1, 24)), Chunk("data", samples24)}),
         true, {0.5f, -0.5f}},
        {"extensible float",
         Riff({Chunk("fmt ", ExtensibleBody(float32, 3, 32)), Chunk("data", Floats({0.25f, -0.75f}))}),
         true, {0.25f, -0.75f}},
        {"extensible ADPCM", Riff({Chunk("fmt ", ExtensibleBody(adpcm, 2, 4)), data16}), false, {}},
        {"extensible, short body", Riff({Chunk("fmt ", FormatBody(Format{.tag = 0xFFFE})), data16}),
         false, {}},
        {"64-bit float opens, no samples",
         Riff({Chunk("fmt ", FormatBody(Format{.tag = 3, .bits = 64})), Chunk("data", Bytes(16, 0))}),
         true, {}},
        {"bits below 8 open, no samples",
         Riff({Chunk("fmt ", FormatBody(Format{.bits = 4, .blockAlign = 1})), Chunk("data", Bytes(4, 0))}),
         true, {}},
        {"0 channels", Riff({Chunk("fmt ", FormatBody(Format{.channels = 0, .blockAlign = 2})), data16}),
         false, {}},
        {"block align 0", Riff({Chunk("fmt ", FormatBody(Format{.bits = 0})), data16}), false, {}},
        {"block align not a multiple of the channels",
         Riff({Chunk("fmt ", FormatBody(Format{.channels = 2, .blockAlign = 3})), data16}), false, {}},
        {"data claiming more than follows",
         Riff({Chunk("fmt ", FormatBody(Mono16())), Chunk("data", Samples16({1, 2}), 1000)}), true, {}},
        {"LIST, smpl and an odd chunk before data",
         Riff({Chunk("fmt ", FormatBody(Mono16())), Chunk("LIST", Bytes(5, 'x')),
               Chunk("smpl", Bytes(36, 0)), data16, Chunk("junk", Bytes(3, 1))}),
         true, {-1.0f, 0.5f}},
        {"data before fmt", Riff({data16, Chunk("fmt ", FormatBody(Mono16()))}), true, {-1.0f, 0.5f}},
        {"no data chunk", Riff({Chunk("fmt ", FormatBody(Mono16()))}), false, {}},
        {"no fmt chunk", Riff({data16}), false, {}},
        {"not RIFF", Bytes{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, {}},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n', '!', '!'}, false, {}},
        {"empty", Bytes{}, false, {}},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = ReadBytes(c.file);
        EXPECT_EQ(r.opened, c.opens);
        EXPECT_EQ(r.samples, c.samples);
    }
}

// Each width is divided by its own half range, so the negative limit gives exactly -1 and the
// positive limit stays just below 1. 8-bit data is unsigned around 128: 255 gives (255 - 128) /
// 128 = 0.9921875. The wider formats are signed, so 24-bit FF FF FF is -1 / 8388608.
TEST(WaveReader, ConvertsEachWidthToTheNominalRange)
{
    struct Case {
        uint16_t bits;
        Bytes data;
        std::vector<float> samples;
    };
    const Case cases[] = {
        {8, {0, 128, 255}, {-1.0f, 0.0f, 0.9921875f}},
        {16, Samples16({-32768, 0, 16384}), {-1.0f, 0.0f, 0.5f}},
        {24, {0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF}, {0.5f, -1.0f / 8388608.0f}},
        {32, {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40}, {-1.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const ReadResult r =
            ReadBytes(Riff({Chunk("fmt ", FormatBody(Format{.bits = c.bits})), Chunk("data", c.data)}));
        EXPECT_EQ(r.samples, c.samples);
    }
}

TEST(WaveReader, AnswersTheFormatsChannelsAndRateAndDefaultsWhenClosed)
{
    const ReadResult r = ReadBytes(Riff({Chunk("fmt ", FormatBody(Format{.channels = 2, .rate = 22050})),
                                         Chunk("data", Samples16({1, 2}))}));
    EXPECT_EQ(r.channels, 2);
    EXPECT_EQ(r.rate, 22050);
    // A reader that never opened anything answers no channels but still a usable rate.
    AudioFile::CWaveFileReader closed;
    EXPECT_EQ(closed.GetChannels(), 0);
    EXPECT_EQ(closed.GetSampleRate(), 44100);
}

// The chunk header claims about 2 GB while 64 bytes follow. Sizing a buffer from the claim would
// show up in the largest recorded allocation, which may not exceed the file's 108 bytes.
TEST(WaveReader, AHugeClaimedDataChunkAllocatesNothingBeyondTheFile)
{
    const Bytes file =
        Riff({Chunk("fmt ", FormatBody(Format{.bits = 8})), Chunk("data", Bytes(64, 128), 0x7FFFFFF0)});
    // Clears the record first, so only allocations made while reading this file count.
    SampleAllocations::Reset();
    EXPECT_TRUE(ReadBytes(file).samples.empty());
    EXPECT_LE(SampleAllocations::Largest(), file.size());
}

// Three samples are taken with room for two and then four. The counts 2, 1 and 0 show that a short
// read reports what it delivered and that the end answers zero.
TEST(WaveReader, ReadsInPiecesUpToTheDataEnd)
{
    AudioFile::CWaveFileReader reader;
    const Bytes file = Riff({Chunk("fmt ", FormatBody(Mono16())), Chunk("data", Samples16({1, 2, 3}))});
    ASSERT_TRUE(reader.OpenSource(std::make_unique<CMemoryByteSource>(file)));
    float out[4] = {};
    EXPECT_EQ(reader.Read(out, 2), 2u);
    EXPECT_EQ(reader.Read(out, 4), 1u);
    // The second read starts again at the front of the buffer, so the third sample now stands
    // where the first one was.
    EXPECT_EQ(out[0], 3.0f / 32768.0f);
    EXPECT_EQ(reader.Read(out, 4), 0u);
    EXPECT_EQ(reader.Read(nullptr, 4), 0u);
}

// One reader is reused without closing it in between. An open that fails on a blank path also
// drops the file opened before, so IsOpen turns false.
TEST(WaveReader, OpensAFileByItsTrimmedPathAndRefusesAnEmptyOne)
{
    TempAudioFolder folder;
    const std::string path =
        folder.Write("take.wav", Riff({Chunk("fmt ", FormatBody(Mono16())), Chunk("data", Samples16({7}))}));
    AudioFile::CWaveFileReader reader;
    EXPECT_TRUE(reader.Open(CString(("  " + path + " \t").c_str())));
    EXPECT_TRUE(reader.IsOpen());
    EXPECT_FALSE(reader.Open(CString("   ")));
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(reader.Open(CString(folder.Root().c_str()))) << "a folder is no file";
    EXPECT_FALSE(reader.Open(CString(folder.Path("missing.wav").c_str())));
}
