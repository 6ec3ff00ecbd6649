/*
 * Checks the wave writer byte for byte against files assembled independently by the test.
 * WriteFile takes samples through the open, write and close sequence and returns the bytes on
 * disk, while ExpectedFile builds the same file from chunks. The remaining tests cover refused
 * calls and what happens to a file already at the target path, which must survive a failed write
 * unchanged.
 */
#include "components/system/waves/CWaveFileReader.h"
#include "components/system/waves/CWaveFileWriter.h"
#include "tests/components/system/waves/AudioFiles.h"
#include "tests/components/system/waves/WaveBytes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace WaveBytes;

namespace {

// Uses EXPECT because the ASSERT macros cannot return from a function with a result. The count
// passed on is of single samples, not of frames, so a stereo pair counts as two.
Bytes WriteFile(const TempAudioFolder& folder, int code, std::initializer_list<float> samples,
                int channels = 1)
{
    const std::string path = folder.Path("out.wav");
    CWaveFileWriter writer;
    EXPECT_TRUE(writer.Open(CString(path.c_str()), code, 8000, channels));
    const std::vector<float> values(samples);
    // The writer refuses a count of zero, so an empty list goes straight from open to close and
    // gives a header-only file.
    if (!values.empty()) {
        EXPECT_TRUE(writer.Write(values.data(), uint32_t(values.size())));
    }
    EXPECT_TRUE(writer.Close());
    return TempAudioFolder::Read(path);
}

Bytes ExpectedFile(int code, uint16_t channels, const Bytes& data)
{
    // Indexed by format code. Codes 3 and 4 both use 32 bits and are told apart by the tag: 1 for
    // integers, 3 for floats.
    static constexpr uint16_t kBits[5] = {8, 16, 24, 32, 32};
    Bytes fmt = FormatBody(Format{.tag = uint16_t(code == 4 ? 3 : 1), .channels = channels,
                                  .rate = 8000, .bits = kBits[code]});
    // The float format carries an extension size of zero, which makes its fmt body 18 bytes and
    // the bare file 46 instead of 44.
    if (code == 4)
        Le16(fmt, 0);
    return Riff({Chunk("fmt ", fmt), Chunk("data", data)});
}

} // namespace

TEST(WaveWriter, WritesTheExactHeaderOfEachCodeAndPadsAnOddDataChunk)
{
    TempAudioFolder folder;
    for (int code = 0; code <= 4; ++code) {
        SCOPED_TRACE(code);
        const Bytes file = WriteFile(folder, code, {}, 2);
        EXPECT_EQ(file, ExpectedFile(code, 2, {}));
        EXPECT_EQ(file.size(), code == 4 ? 46u : 44u);
    }
    // Three 8-bit samples need one pad byte: 44 + 3 + 1 = 48 bytes in total. The RIFF size leaves
    // out its own 8-byte header and is 40, which fits in the low byte checked below.
    const Bytes odd = WriteFile(folder, 0, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(odd, ExpectedFile(0, 1, {128, 128, 128}));
    EXPECT_EQ(odd.size(), 44u + 4);
    EXPECT_EQ(odd[4], 44 + 4 - 8) << "the RIFF size counts the pad byte";
}

// The scale is the full half range, so 0.5 in 16 bits gives 0.5 * 32768 = 16384, and 1.0 would
// give 32768 and is held at 32767. A NaN becomes silence, which is 128 in unsigned 8-bit data and
// 0 elsewhere. Floats are not clamped, so 2.0 passes through.
TEST(WaveWriter, ConvertsTruncatingInsideTheRangeAndSaturatingOutside)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int code;
        std::initializer_list<float> in;
        Bytes data;
    };
    const Case cases[] = {
        {0, {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f, -3.0f, nan}, {0, 128, 192, 255, 255, 0, 128}},
        {1, {-1.0f, 0.5f, 1.0f, 2.0f, -3.0f, nan}, Samples16({-32768, 16384, 32767, 32767, -32768, 0})},
        {2, {0.5f, 1.0f, -3.0f, nan}, {0x00, 0x00, 0x40, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80, 0, 0, 0}},
        {3, {0.5f, 2.0f, -1.0f}, {0, 0, 0, 0x40, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0x80}},
        {4, {0.5f, 2.0f, nan}, Floats({0.5f, 2.0f, 0.0f})},
    };
    TempAudioFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(WriteFile(folder, c.code, c.in), ExpectedFile(c.code, 1, c.data));
    }
}

// Both values are exact in 24 bits, so the round trip can be compared without a tolerance.
TEST(WaveWriter, WhatItWritesReadsBack)
{
    TempAudioFolder folder;
    WriteFile(folder, 2, {0.25f, -0.5f}, 2);
    AudioFile::CWaveFileReader reader;
    ASSERT_TRUE(reader.Open(CString(folder.Path("out.wav").c_str())));
    SampleBuffer samples;
    ASSERT_EQ(reader.ReadAll(samples, 0xFFFFFFFF), 2u);
    EXPECT_EQ(samples[0], 0.25f);
    EXPECT_EQ(samples[1], -0.5f);
}

// Valid codes run from 0 to 4, and at least one channel is needed. A refused open leaves the
// writer usable for the next one.
TEST(WaveWriter, RefusesAZeroCountWithoutFailingAndBadArgumentsAtOpen)
{
    TempAudioFolder folder;
    const CString path(folder.Path("a.wav").c_str());
    CWaveFileWriter writer;
    EXPECT_FALSE(writer.Open(path, 5, 44100, 2));
    EXPECT_FALSE(writer.Open(path, 1, 44100, 0));
    EXPECT_FALSE(writer.Write(nullptr, 0)) << "nothing open";
    ASSERT_TRUE(writer.Open(path, 1, 44100, 1));
    const float one = 0.5f;
    // Returns false but must not mark the file as failed: the following write and close still
    // succeed, giving 44 + 2 bytes.
    EXPECT_FALSE(writer.Write(&one, 0));
    EXPECT_TRUE(writer.Write(&one, 1));
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(TempAudioFolder::Read(folder.Path("a.wav")).size(), 46u);
    EXPECT_FALSE(writer.Close()) << "nothing open any more";
}

TEST(WaveWriter, KeepsAnExistingFilesModeWhenReplacingIt)
{
    TempAudioFolder folder;
    const std::string path = folder.Write("out.wav", {'o', 'l', 'd'});
    chmod(path.c_str(), 0640);
    WriteFile(folder, 1, {0.0f});
    struct stat st{};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that stat reports along with the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A low file size limit makes the system refuse the write part way. The old file of 3000 bytes is
// created before the limit is lowered, because it would exceed the limit itself.
TEST(WaveWriter, AWriteFailingMidFileLeavesTheOldFileAndNoTemporaryFile)
{
    TempAudioFolder folder;
    const Bytes old(3000, 'o');
    const std::string path = folder.Write("out.wav", old);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default this signal ends the process when the limit is hit. Ignoring it turns the event
    // into an ordinary write error.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit low = saved;
    // Only the soft limit is lowered. The hard limit stays, so the saved value can be restored
    // without privileges.
    low.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    bool closed = true;
    {
        // The inner scope destroys the writer before the limit is restored and the folder is
        // examined, so its cleanup has finished by then.
        CWaveFileWriter writer;
        const bool opened = writer.Open(CString(path.c_str()), 1, 44100, 2);
        const std::vector<float> samples(200000, 0.25f);
        // The result is not checked here, since buffering may delay the error. What counts is that
        // Close reports it.
        writer.Write(samples.data(), uint32_t(samples.size()));
        closed = opened && writer.Close();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(closed);
    EXPECT_EQ(TempAudioFolder::Read(path), old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.wav"});
}

// The writer does not create folders, unlike the save component, which makes missing ones.
TEST(WaveWriter, AMissingFolderFailsAtOpen)
{
    TempAudioFolder folder;
    CWaveFileWriter writer;
    EXPECT_FALSE(writer.Open(CString(folder.Path("no/such/x.wav").c_str()), 1, 44100, 2));
}
