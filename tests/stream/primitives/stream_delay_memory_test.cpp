// The memory a poly delay line's rings take: sized by the voices that sound, grown on the
// window path when more sound at once, and a length or a compile whose memory cannot be
// had refused with a report while what plays goes on.
#include "engine/events/CTimedEventScheduler.h"
#include "engine/events/ThreadActivity.h"
#include "platform/win/MessageBox.h"
#include "tests/shell/plugin/AllocationCount.h"
#include "tests/stream/primitives/DelayVoiceBench.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kOneSecond = 48000;

size_t ResidentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

// The boxes shown while it lives.
class BoxRecorder {
public:
    BoxRecorder()
    {
        m_previous = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            texts.push_back(request.text);
            return DefaultMessageBoxAnswer(request.type);
        });
    }
    ~BoxRecorder() { SetMessageBoxHandler(m_previous); }
    bool Shown(const std::string& part) const
    {
        for (const std::string& text : texts)
            if (text.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> texts;

private:
    MessageBoxHandler m_previous;
};

class PolyDelayMemory : public ::testing::Test, protected DelayVoiceBench {
protected:
    explicit PolyDelayMemory(int length = 10) : DelayVoiceBench(length) {}
    void Tick() { Synth().GetScheduler()->RunWindowTick(); }
    void HoldNotes(int count)
    {
        for (int n = 0; n < count; ++n)
            Send(0x90, 20 + n % 100, 127);
        RenderSample();
    }
    BoxRecorder boxes;
};

// A second of delay in a source with no voice limit: the blocks the pool makes before any
// note carry their rings, so they are what the product keeps resident.
TEST(PolyDelayMemoryTest, ASecondOfPolyDelayKeepsTensOfMegabytesResidentNotAGigabyte)
{
    const size_t before = ResidentBytes();
    DelayVoiceBench bench(kOneSecond);
    const size_t after = ResidentBytes();
    ASSERT_EQ(bench.line->GetBlockRingSlots(), 65536);
    const double mib = double(after > before ? after - before : 0) / (1024.0 * 1024.0);
    std::printf("resident growth with a 1 s poly delay: %.1f MiB (%d blocks prepared)\n", mib,
                bench.voices->GetPreparedBlocks());
    RecordProperty("resident_mib", std::to_string(mib));
    EXPECT_LT(mib, 64.0);
}

// Notes on the audio thread past the prepared blocks do not start and allocate nothing;
// the window path grows the pool and later notes sound.
TEST_F(PolyDelayMemory, ABurstPastThePoolIsRefusedOnTheAudioThreadUntilTheWindowPathGrowsIt)
{
    const int prepared = voices->GetPreparedBlocks();
    ASSERT_EQ(prepared, CInstVoicesToPoly::kStartBlocks);
    const int voiceCount = (prepared + 2) * 4;
#ifndef CORVANE_SANITIZED
    allocation_count::t_allocations = 0;
    allocation_count::t_counting = true;
#endif
    HoldNotes(voiceCount);
#ifndef CORVANE_SANITIZED
    allocation_count::t_counting = false;
    EXPECT_EQ(allocation_count::t_allocations, 0);
#endif
    EXPECT_EQ(voices->GetBlockCount(), prepared);
    EXPECT_EQ(int(midi->GetVoices().size()), prepared * 4); // the refused ones ended
    Tick();
    EXPECT_GE(voices->GetPreparedBlocks(), 2 * prepared);
    EXPECT_EQ(voices->GetPool().GetBlockCount(), voices->GetPreparedBlocks());
    HoldNotes(8);
    EXPECT_EQ(voices->GetBlockCount(), prepared + 2);
    EXPECT_TRUE(boxes.texts.empty());
}

// A longer length whose rings cannot be had: the box says why, the line keeps its length
// and the voices sounding through the running code go on.
TEST_F(PolyDelayMemory, ALengthWhoseMemoryCannotBeHadLeavesThePreviousCodePlaying)
{
    Send(0x90, 60, 127);
    for (int n = 0; n < 20; ++n)
        RenderSample();
    ASSERT_EQ(LaneOutput(0, 0), 1.0f);
    CVoiceBlockPool& pool = voices->GetPool();
    pool.SetByteLimit(pool.GetHeldBytes() + 1024 * 1024); // not 8 blocks of 1 MiB more
    CSoundProcess* block = voices->GetBlock(0);
    SetLength(kOneSecond);
    RenderSample(); // the window path takes what was posted before now
    Tick();
    EXPECT_TRUE(boxes.Shown("Not enough memory for a delay line of 48000 samples"))
        << (boxes.texts.empty() ? "no box" : boxes.texts.front());
    EXPECT_EQ(line->GetLength(), 10);
    EXPECT_EQ(line->GetWaitingLength(), 0);
    EXPECT_EQ(line->GetBlockRingSlots(), 16);
    for (int n = 0; n < 20; ++n) {
        RenderSample();
        ASSERT_EQ(voices->GetBlockCount(), 1);
        ASSERT_EQ(voices->GetBlock(0), block);
        ASSERT_EQ(LaneOutput(0, 0), 1.0f) << n;
    }
    // With the memory there, the same change goes through.
    pool.SetByteLimit(size_t(-1));
    SetLength(kOneSecond);
    RenderSample();
    Tick();
    EXPECT_EQ(line->GetLength(), kOneSecond);
    EXPECT_EQ(line->GetBlockRingSlots(), 65536);
}

// A compile whose blocks cannot be had (a length that waited on the audio thread, taken
// by the next compile) throws nothing: the notes find no block and end, and the window
// path reports it.
TEST_F(PolyDelayMemory, ACompileWhoseBlocksCannotBeHadStartsNoVoiceAndSaysWhy)
{
    {
        ThreadActivityScope audio(ThreadActivity::audioBlock);
        SetLength(100);
    }
    voices->GetPool().SetByteLimit(0);
    EXPECT_NO_THROW(Synth().Recompile(true));
    ASSERT_EQ(line->GetBlockRingSlots(), 128);
    EXPECT_EQ(voices->GetPool().GetBlockCount(), 0);
    HoldNotes(3);
    EXPECT_EQ(voices->GetBlockCount(), 0);
    EXPECT_TRUE(midi->GetVoices().empty());
    Tick();
    EXPECT_TRUE(boxes.Shown("Not enough memory for the voices of a poly section"))
        << (boxes.texts.empty() ? "no box" : boxes.texts.front());
}

} // namespace
