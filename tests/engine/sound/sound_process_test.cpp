// The sound process: its data block and engine area, the four voice lanes, envelopes
// that decide when a released voice ends, and a voice block's end.
#include "engine/sound/CSoundProcess.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

uint32_t Word(const CSoundProcess& p, int offset, int lane)
{
    uint32_t bits;
    std::memcpy(&bits, p.GetData() + offset + 4 * lane, sizeof bits);
    return bits;
}

float Float(const CSoundProcess& p, int offset, int lane)
{
    float value;
    std::memcpy(&value, p.GetData() + offset + 4 * lane, sizeof value);
    return value;
}

// Records the voices it is told have ended.
class CVoiceOwner : public CInst {
public:
    using CInst::CInst;
    void VoiceEnded(int id) override { ended.push_back(id); }
    void SoundProcessEnded(CSoundProcess*) override { ++processesEnded; }
    std::vector<int> ended;
    int processesEnded = 0;
};

class SoundProcessTest : public ::testing::Test {
protected:
    ScopedEngineSettings settings;
    EngineBench bench;
};

TEST_F(SoundProcessTest, TheDataBlockIsAlignedZeroedAndHoldsTheEngineArea)
{
    EXPECT_EQ(CSoundProcess::kFramePosOffset, 4160);
    EXPECT_EQ(CSoundProcess::kEngineAreaSize, 12528);
    for (int size : {0, 12528, 12529, 120000}) {
        CSoundProcess p(nullptr, size);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p.GetData()) % 16, 0u);
        EXPECT_EQ(p.GetDataSize(), std::max(size, 12528));
        for (int lane = 0; lane < 4; ++lane) {
            EXPECT_EQ(Word(p, CSoundProcess::kGateOffset, lane), 0u);
            EXPECT_EQ(Word(p, CSoundProcess::kTriggerOffset, lane), 0u);
            EXPECT_EQ(Word(p, CSoundProcess::kAgeOffset, lane), 0xFFFFFFFFu);
            EXPECT_TRUE(p.IsLaneFree(lane));
        }
        EXPECT_EQ(Word(p, CSoundProcess::kFramePosOffset, 0), 0u);
        EXPECT_EQ(p.GetData()[p.GetDataSize() - 1], 0);
        EXPECT_EQ(p.FindFreeVoiceSlot(), 0);
    }
}

TEST_F(SoundProcessTest, NoteOnTriggersTheLaneAndStampsItsAge)
{
    CSoundProcess p(nullptr, 0);
    CSoundProcess::SetVoiceCounter(0);
    p.NoteOn(2, 300, 90, 7, 0.5f, 0.25f);
    EXPECT_EQ(Word(p, CSoundProcess::kGateOffset, 2), 0xFFFFFFFFu);
    EXPECT_EQ(Word(p, CSoundProcess::kMaskOffset, 2), 0xFFFFFFFFu);
    EXPECT_EQ(Float(p, CSoundProcess::kTriggerOffset, 2), 1.0f);
    EXPECT_EQ(Float(p, CSoundProcess::kAgeOffset, 2), 1.0f);
    EXPECT_EQ(p.GetNote(2), 300 & 0xFF);
    EXPECT_EQ(p.GetValue3(2), 7.0f);
    EXPECT_TRUE(p.IsLaneActive(2));
    EXPECT_EQ(p.FindFreeVoiceSlot(), 0);
    p.NoteOn(2, 60, 90, 0, 0, 0);
    EXPECT_EQ(Float(p, CSoundProcess::kTriggerOffset, 2), 2.0f);
    EXPECT_EQ(Word(p, CSoundProcess::kGateOffset, 1), 0u);
    // Lanes outside the four are ignored.
    p.NoteOn(4, 60, 90, 0, 0, 0);
    p.ReleaseVoiceSlot(-1);
    EXPECT_EQ(p.FindVoiceSlot(12345), -1);
}

TEST_F(SoundProcessTest, TheVoiceCounterStartsAgainAboveItsLimit)
{
    CSoundProcess p(nullptr, 0);
    CSoundProcess::SetVoiceCounter(16499999.0f);
    p.NoteOn(0, 60, 100, 0, 0, 0);
    EXPECT_EQ(Float(p, CSoundProcess::kAgeOffset, 0), 16500000.0f);
    p.NoteOn(1, 60, 100, 0, 0, 0);
    EXPECT_EQ(Float(p, CSoundProcess::kAgeOffset, 1), 16500001.0f);
    EXPECT_EQ(CSoundProcess::GetVoiceCounter(), 0.0f);
}

TEST_F(SoundProcessTest, ReleaseMovesRunningEnvelopesToTheirReleaseStage)
{
    CSoundProcess p(nullptr, 0);
    float attack = 0, running = 0, idle = 0, fast = 0;
    p.NoteOn(1, 60, 100, 0, 0, 0);
    p.AddReleaseAddress(&attack, 1, true, &fast);
    p.AddReleaseAddress(&running, 1, false, nullptr);
    p.AddReleaseAddress(&idle, 1, false, nullptr);
    attack = 1.0f;
    running = 2.0f;
    idle = 4.3f;
    p.ReleaseVoiceSlot(1);
    EXPECT_EQ(attack, 1.0f);
    EXPECT_EQ(running, 4.0f);
    EXPECT_EQ(idle, 4.3f);
    EXPECT_EQ(p.GetReleasedNote(1), 60);
    EXPECT_EQ(p.GetNote(1), 0);
    EXPECT_FALSE(p.IsLaneActive(1));
    EXPECT_FALSE(p.IsLaneFree(1));
    EXPECT_EQ(Word(p, CSoundProcess::kGateOffset, 1), 0u);
    p.FinishIdleEnvelopes(1);
    EXPECT_EQ(attack, 4.0f);

    p.SetEnvelopesEnabled(false);
    p.AddReleaseAddress(&attack, 1, true, nullptr);
    EXPECT_EQ(p.GetEnvelopeCount(1, true), 1);
}

TEST_F(SoundProcessTest, SetVoiceSlotUpdatesRetriggersOrFastReleases)
{
    const struct {
        bool releaseFirst;
        int velocity;
        float trigger;  // after the call
        float stage;    // of the lane's envelope
        uint32_t fast;  // its fast-release word
    } cases[] = {
        {false, 80, 1.0f, 2.0f, 0},           // active: new values, no new trigger
        {true, 80, 2.0f, 1.0f, 0},            // releasing: retriggered
        {false, 0, 1.0f, 2.0f, 0xFFFFFFFFu},  // velocity 0: fast release only
    };
    for (const auto& c : cases) {
        CSoundProcess p(nullptr, 0);
        float stage = 0;
        uint32_t fast = 0;
        p.NoteOn(0, 60, 100, 0, 0, 0);
        p.AddReleaseAddress(&stage, 0, true, reinterpret_cast<float*>(&fast));
        stage = 2.0f;
        if (c.releaseFirst) {
            p.ReleaseVoiceSlot(0);
            stage = 2.0f;
        }
        p.SetVoiceSlot(0, 64, c.velocity, 3, 1.5f, 0);
        EXPECT_EQ(Float(p, CSoundProcess::kTriggerOffset, 0), c.trigger) << c.velocity;
        EXPECT_EQ(stage, c.stage) << c.velocity;
        EXPECT_EQ(fast, c.fast) << c.velocity;
        EXPECT_EQ(p.GetNote(0), c.velocity ? 64 : (c.releaseFirst ? 0 : 60));
    }
}

TEST_F(SoundProcessTest, AReleasedLaneIsFreedOnceItsEndingEnvelopesFinish)
{
    auto* p = new CSoundProcess(nullptr, 0);
    float stage = 0;
    p->NoteOn(0, 60, 100, 0, 0, 0);
    p->NoteOn(1, 62, 100, 0, 0, 0);
    p->AddReleaseAddress(&stage, 1, true, nullptr);
    p->ReleaseVoiceSlot(0);
    p->ReleaseVoiceSlot(1);
    stage = 4.4f;
    EXPECT_FALSE(p->EndOfBlockStep());
    EXPECT_TRUE(p->IsLaneFree(0)); // no ending envelope
    EXPECT_EQ(Word(*p, CSoundProcess::kMaskOffset, 0), 0u);
    EXPECT_EQ(Word(*p, CSoundProcess::kAgeOffset, 0), 0xFFFFFFFFu);
    EXPECT_FALSE(p->IsLaneFree(1));
    EXPECT_EQ(p->GetEnvelopeCount(1, true), 1);
    stage = 4.5f;
    EXPECT_TRUE(p->EndOfBlockStep()); // every lane free: the block is gone
}

TEST_F(SoundProcessTest, AVoiceBlockWhoseLanesAreAllFreeDisposesOfItself)
{
    CVoiceOwner* owner = bench.Make<CVoiceOwner>(0);
    CVoiceOwner* user = bench.Make<CVoiceOwner>(0);
    auto* block = new CSoundProcess(&bench.Synth(), 0);
    block->SetVoiceOwner(owner);
    block->AddEndPoint(user);
    EXPECT_EQ(block->AddEndPoint(user), 0);
    block->ActivateVoiceSlot(3, true);
    block->SetVoiceId(3, 41);
    EXPECT_EQ(bench.Synth().GetSoundProcesses(), std::vector<CSoundProcess*>{block});
    EXPECT_FALSE(block->EndOfBlockStep());
    block->ReleaseVoiceSlot(3);
    EXPECT_TRUE(block->EndOfBlockStep()); // block is gone
    ASSERT_FALSE(owner->ended.empty());
    EXPECT_EQ(owner->ended.front(), 41);
    EXPECT_EQ(user->processesEnded, 1);
    EXPECT_TRUE(bench.Synth().GetSoundProcesses().empty());

    // A process that never carried a voice stays, whatever its lanes say.
    CSoundProcess main(&bench.Synth(), 0);
    EXPECT_FALSE(main.EndOfBlockStep());
}

TEST_F(SoundProcessTest, VoiceIdsAreForgottenWhenLanesEndInTheHostVoiceModes)
{
    ScopedRunMode mode(kRunModeFLStudio);
    CVoiceOwner* owner = bench.Make<CVoiceOwner>(0);
    auto* block = new CSoundProcess(nullptr, 0);
    block->SetVoiceOwner(owner);
    block->NoteOn(0, 60, 100, 0, 0, 0);
    block->NoteOn(1, 60, 100, 0, 0, 0);
    block->SetVoiceId(0, 5);
    block->SetVoiceId(1, 6);
    block->ReleaseVoiceSlot(0);
    EXPECT_FALSE(block->EndOfBlockStep());
    EXPECT_EQ(block->GetVoiceId(0), 0);
    block->Dispose(nullptr); // lane 1 still plays: its voice ends with the block
    EXPECT_EQ(owner->ended, std::vector<int>({5, 6}));
}

} // namespace
