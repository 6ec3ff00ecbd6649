// The host voice components played by a stand-in host shell in run mode 4: what sounds,
// which lanes the voices take, what the host is told, and handles that are no longer
// valid.
#include "tests/stream/voices/HostVoiceRig.h"
#include "tests/shell/plugin/AllocationCount.h"

#include "engine/protocol/services/EngineLock.h"
#include "platform/win/MessageBox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <limits>
#include <set>
#include <string>

namespace {

// Plays voices through a host shell and checks the result from four sides: the rendered samples,
// the voice records with their block and lane, the active and stolen lists, and the (tag, flag)
// pairs collected in `shell->over`. `Start` hands back a handle, and `Voice(handle)` reads the
// record behind it. Some changes, such as a steal or a return, happen inside the call itself,
// while a sounding voice needs rendered blocks after its release before it ends. The tests
// therefore render between steps only where time has to pass. The later tests repeat this with
// layers, where the handle names a group and the group lists the voice records.
constexpr int kLimitInput = 1;
constexpr int kKeepStolenInput = 2;
constexpr int kStealAttackInput = 3;
constexpr int kReturnAttackInput = 4;
constexpr int kRetriggerInput = 5;

class HostVoicesTest : public ::testing::Test, protected HostVoiceRig {
protected:
    HostVoicesTest() : HostVoiceRig(CInstFPVoices::kTypeId) {}
};

// Pitch 57 is 440 Hz on this scale, and 12 steps double or halve it: 69 gives 880 and 45 gives
// 220. A MIDI note table would be an octave off here.
TEST_F(HostVoicesTest, AVoiceSoundsAtTheFrequencyOfItsPitch)
{
    const struct {
        float pitch;
        double hertz;
    } cases[] = {{57.0f, 440.0}, {69.0f, 880.0}, {45.0f, 220.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        // The crossings are counted over all of `rendered`, so samples of the previous pitch would
        // spoil the measured frequency.
        rendered.clear();
        const HostVoiceHandle voice = shell->Start(c.pitch, c.pitch, 1.0f, 1);
        ASSERT_NE(voice, 0);
        RenderBlocks(16);
        EXPECT_NEAR(RisingCrossingFrequency(rendered, Synth().GetSampleRate()), c.hertz, c.hertz * 0.005);
        shell->voices->ReleaseVoice(voice);
        // The release gets two blocks before the handle is deleted. What they add to `rendered` is
        // dropped by the clear at the start of the next round.
        RenderBlocks(2);
        shell->voices->DeleteVoice(voice);
    }
}

// Levels scale to 0..127 with rounding and clamping: 0.5 gives 63.5 and so 64, 2.0 stops at 127,
// -1.0 at 0. NaN has its own row because every ordered comparison with it is false, so a clamp
// does not catch it by itself; it has to come out as 0.
TEST(HostVoiceValuesTest, TheLevelBecomesAVelocityWithinItsRange)
{
    const struct {
        float level;
        int velocity;
    } cases[] = {{0.0f, 0},   {1.0f, 127}, {0.5f, 64},
                 {2.0f, 127}, {-1.0f, 0},  {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Index 2 is the note identity, 5 the host value, 6 the level and 7 the pitch offset,
        // where -1200 must read as pitch 60.
        const float parameters[kHostVoiceParameterCount] = {0, 0, 3.0f, 0, 0, 0.5f, c.level, -1200.0f};
        const HostVoiceValues values = ReadHostVoiceValues(parameters);
        EXPECT_EQ(values.velocity, c.velocity);
        EXPECT_EQ(values.pitch, 60.0f);
        EXPECT_EQ(values.noteIdentity, 3.0f);
        float hostValue;
        // The field holds the float's bit pattern in an integer. Copying the bytes gets 0.5 back,
        // where a numeric conversion would turn the pattern into some large number.
        std::memcpy(&hostValue, &values.hostValueBits, sizeof hostValue);
        EXPECT_EQ(hostValue, 0.5f);
    }
}

TEST_F(HostVoicesTest, TheLaneCarriesTheVoicesVelocityAndPitch)
{
    // Level 0 too: its velocity 0 does not leave the lane with another pitch.
    const struct {
        float level;
        float pitch;
        int velocity;
    } cases[] = {{1.0f, 61.5f, 127}, {0.0f, 57.0f, 0}};
    float identity = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Each case has an identity of its own. With a repeated one the second voice would take
        // over the lane of the first, which is still sounding, instead of starting afresh.
        const HostVoiceHandle handle = shell->Start(++identity, c.pitch, c.level, 1);
        const FPVoiceRecord& voice = Voice(handle);
        ASSERT_NE(voice.block, nullptr);
        EXPECT_EQ(voice.block->GetVelocity(voice.lane), c.velocity);
        EXPECT_EQ(voice.block->GetValue1(voice.lane), c.pitch);
        EXPECT_TRUE(voice.block->IsLaneActive(voice.lane));
    }
}

TEST_F(HostVoicesTest, WithoutALimitNoVoiceIsStolen)
{
    // Lanes are told apart by block and number together, since lane 0 of two blocks is two
    // different lanes. Nine entries at the end prove that no two voices share one.
    std::set<std::pair<CSoundProcess*, int>> lanes;
    for (int i = 0; i < 9; ++i) {
        const HostVoiceHandle handle = shell->Start(float(i), 60.0f + float(i), 1.0f, i);
        ASSERT_NE(handle, 0);
        const FPVoiceRecord& voice = Voice(handle);
        lanes.insert({voice.block, voice.lane});
        EXPECT_EQ(voice.block->GetVoiceId(voice.lane), handle);
    }
    EXPECT_EQ(lanes.size(), 9u);
    EXPECT_EQ(host->GetActiveVoices().size(), 9u);
    EXPECT_TRUE(shell->over.empty());
}

// The match goes by note identity, not by pitch: both voices have identity 5, yet the pitches are
// 60 and 62. This happens without any voice limit being set.
TEST_F(HostVoicesTest, ASecondVoiceOfASoundingNoteTakesOverItsLaneWithAnAttack)
{
    const HostVoiceHandle first = shell->Start(5.0f, 60.0f, 1.0f, 1);
    RenderBlocks(1);
    // Block and lane are copied now because the takeover clears the block in the first voice's
    // record.
    const CSoundProcess* block = Voice(first).block;
    const int lane = Voice(first).lane;
    const HostVoiceHandle second = shell->Start(5.0f, 62.0f, 1.0f, 2);
    ASSERT_NE(second, 0);
    EXPECT_EQ(Voice(second).block, block);
    EXPECT_EQ(Voice(second).lane, lane);
    EXPECT_EQ(block->GetVoiceId(lane), second);
    // One trigger from the first voice's start and one from the attack of the takeover. A lane
    // that had merely been updated would still count 1.
    EXPECT_EQ(TriggerCount(Voice(second)), 2.0f);
    EXPECT_EQ(Voice(first).state, FPVoiceRecord::kFinished);
    EXPECT_EQ(Voice(first).block, nullptr);
}

TEST(HostVoicesStealTest, AStolenVoiceGetsItsLaneBackWhenTheVoiceThatTookItIsReleased)
{
    // The steal is an update (no new note-on); the return is an attack only when asked.
    const struct {
        bool returnAttack;
        float triggersAfterReturn;
    } cases[] = {{false, 1.0f}, {true, 2.0f}};
    // The lane's trigger count tells update from attack. The first start makes it 1 and the steal
    // leaves it at 1; the return then leaves it there or raises it to 2, as `returnAttack` says.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.returnAttack);
        HostVoiceRig rig(CInstFPVoices::kTypeId);
        rig.SetInt(kLimitInput, 1);
        rig.SetBoolean(kKeepStolenInput, true);
        rig.SetBoolean(kStealAttackInput, false);
        rig.SetBoolean(kReturnAttackInput, c.returnAttack);
        const HostVoiceHandle first = rig.shell->Start(1.0f, 60.0f, 1.0f, 11);
        rig.RenderBlocks(1);
        const CSoundProcess* block = rig.Voice(first).block;
        const int lane = rig.Voice(first).lane;
        const HostVoiceHandle second = rig.shell->Start(2.0f, 64.0f, 1.0f, 12);
        ASSERT_NE(second, 0);
        // A stolen voice keeps its record and its handle but has no block while it waits on the
        // stolen list.
        EXPECT_EQ(rig.host->GetStolenVoices(), std::vector<int32_t>{first});
        EXPECT_EQ(rig.Voice(first).block, nullptr);
        EXPECT_EQ(rig.Voice(second).block, block);
        EXPECT_EQ(HostVoiceRig::TriggerCount(rig.Voice(second)), 1.0f);
        rig.RenderBlocks(1);

        // No block is rendered after this release. The lane passes straight back to the first
        // voice, so the second has nothing left to sound out and its record is gone when the call
        // returns.
        rig.shell->voices->ReleaseVoice(second);
        EXPECT_EQ(rig.host->FindVoice(second), nullptr);
        EXPECT_TRUE(rig.host->GetStolenVoices().empty());
        EXPECT_EQ(rig.host->GetActiveVoices(), std::vector<int32_t>{first});
        EXPECT_EQ(rig.Voice(first).block, block);
        EXPECT_EQ(rig.Voice(first).lane, lane);
        EXPECT_EQ(block->GetVoiceId(lane), first);
        EXPECT_EQ(HostVoiceRig::TriggerCount(rig.Voice(first)), c.triggersAfterReturn);
        // The host is told the tag it passed to `Start`, 12, not the handle. The first voice is
        // playing again, so its tag 11 must not appear.
        EXPECT_EQ(rig.shell->over, (std::vector<std::pair<int32_t, int>>{{12, 0}}));
    }
}

// A waiting voice has no lane to fade out on, so it ends within the release call and the host
// hears of tag 21 at once. The second voice keeps the lane undisturbed.
TEST_F(HostVoicesTest, ReleasingAVoiceWaitingOnTheStolenListFreesItAndTellsTheHost)
{
    SetInt(kLimitInput, 1);
    SetBoolean(kKeepStolenInput, true);
    const HostVoiceHandle first = shell->Start(1.0f, 60.0f, 1.0f, 21);
    const HostVoiceHandle second = shell->Start(2.0f, 62.0f, 1.0f, 22);
    ASSERT_EQ(host->GetStolenVoices(), std::vector<int32_t>{first});
    shell->voices->ReleaseVoice(first);
    EXPECT_EQ(host->FindVoice(first), nullptr);
    EXPECT_TRUE(host->GetStolenVoices().empty());
    EXPECT_EQ(host->GetActiveVoices(), std::vector<int32_t>{second});
    EXPECT_EQ(shell->over, (std::vector<std::pair<int32_t, int>>{{21, 0}}));
}

TEST_F(HostVoicesTest, AVoiceWhoseLaneHasEndedIsNotStolenIntoThatLane)
{
    // The finished voice's lane is free while its block sounds on with another voice: the
    // next voice starts on a lane of its own instead of taking over the idle one.
    SetInt(kLimitInput, 2);
    const HostVoiceHandle first = shell->Start(1.0f, 57.0f, 1.0f, 31);
    const HostVoiceHandle second = shell->Start(2.0f, 64.0f, 1.0f, 32);
    RenderBlocks(2);
    shell->voices->ReleaseVoice(first);
    // Four blocks are enough for the released voice to end, while the second one keeps sounding.
    RenderBlocks(4);
    ASSERT_EQ(Voice(first).state, FPVoiceRecord::kFinished);
    EXPECT_EQ(Voice(first).block, nullptr);
    ASSERT_NE(Voice(second).block, nullptr);

    // The finished first voice still has its record here. Starting the third drops that record
    // instead of stealing, which leaves two active voices, exactly the limit, and the host has
    // heard of tag 31.
    const HostVoiceHandle third = shell->Start(3.0f, 57.0f, 1.0f, 33);
    ASSERT_NE(third, 0);
    EXPECT_EQ(host->FindVoice(first), nullptr);
    EXPECT_EQ(shell->over, (std::vector<std::pair<int32_t, int>>{{31, 0}}));
    const FPVoiceRecord& voice = Voice(third);
    ASSERT_NE(voice.block, nullptr);
    EXPECT_TRUE(voice.block->IsLaneActive(voice.lane));
    EXPECT_EQ(voice.block->GetVoiceId(voice.lane), third);
    EXPECT_EQ(host->GetActiveVoices(), (std::vector<int32_t>{second, third}));
}

// Catches the message boxes and whether another thread could take the engine lock while
// one was shown.
class BoxWatch {
public:
    // Installs a handler that captures `this`, so the object must stay where it is until the
    // destructor puts the previous handler back. The lock is tried from another thread because the
    // question is whether someone else can get it while the box is up.
    BoxWatch()
    {
        m_previous = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            texts.push_back(request.text);
            m_probe = std::async(std::launch::async, [] { EngineLockScope lock; });
            // Once false, `lockFree` stays false and later boxes skip the wait, so a lock that is
            // held costs the 20 seconds only once.
            lockFree = lockFree && m_probe.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
            return IDOK;
        });
    }
    ~BoxWatch() { SetMessageBoxHandler(m_previous); }

    std::vector<std::string> texts;
    bool lockFree = true;

private:
    MessageBoxHandler m_previous;
    // The future of `std::async` blocks in its destructor until the task is done. As a local of
    // the handler it would wait there for a lock that the thread showing the box may hold itself;
    // as a member it lets the handler return first.
    std::future<void> m_probe; // waited for only once the box is gone
};

TEST_F(HostVoicesTest, AHandleNoLongerHeldIsRefusedWithAMessageShownOutsideTheLock)
{
    const HostVoiceHandle kept = shell->Start(1.0f, 60.0f, 1.0f, 41);
    const HostVoiceHandle deleted = shell->Start(2.0f, 62.0f, 1.0f, 42);
    shell->voices->DeleteVoice(deleted);
    BoxWatch boxes;
    // A handle that was valid once, and two that were never handed out.
    const HostVoiceHandle strangers[] = {deleted, 12345, int32_t(0x80000000u | 7u)};
    for (HostVoiceHandle handle : strangers) {
        shell->voices->ReleaseVoice(handle);
        shell->voices->DeleteVoice(handle);
    }
    // Six calls but three messages: releasing an unknown handle shows one, deleting it is silent.
    EXPECT_EQ(boxes.texts, std::vector<std::string>(3, "Releasing a free voice"));
    EXPECT_TRUE(boxes.lockFree);
    EXPECT_EQ(host->GetActiveVoices(), std::vector<int32_t>{kept});
    EXPECT_EQ(Voice(kept).state, FPVoiceRecord::kPlaying);
    // The deletion of voice 42 was the host's own doing, so it is not reported back to it.
    EXPECT_TRUE(shell->over.empty());
    EXPECT_EQ(shell->voices->NewVoice(nullptr, 43), 0);
}

// A reset finishes the voices and removes their blocks, but the records stay readable by handle
// and the host gets no call. Teardown of the engine differs: there the host is told.
TEST_F(HostVoicesTest, AResetOfTheEngineEndsEveryVoice)
{
    const HostVoiceHandle first = shell->Start(1.0f, 60.0f, 1.0f, 51);
    const HostVoiceHandle second = shell->Start(2.0f, 64.0f, 1.0f, 52);
    RenderBlocks(1);
    Synth().Recompile(true);
    EXPECT_EQ(Voice(first).state, FPVoiceRecord::kFinished);
    EXPECT_EQ(Voice(second).state, FPVoiceRecord::kFinished);
    EXPECT_EQ(Voice(first).block, nullptr);
    EXPECT_EQ(toPoly->GetBlockCount(), 0);
    EXPECT_TRUE(shell->over.empty());
}

// What a host shell that outlives its engine hears.
class VoiceOverRecorder : public IHostVoiceHandler {
public:
    virtual ~VoiceOverRecorder() = default;
    void VoiceOver(int32_t tag, int flag) override { over.emplace_back(tag, flag); }
    std::vector<std::pair<int32_t, int>> over;
};

TEST(HostVoicesTeardownTest, TheHostHearsOfEverySoundingVoiceWhenTheEngineGoes)
{
    for (int typeId : {CInstFPVoices::kTypeId, CInstFPMultiVoices::kTypeId}) {
        SCOPED_TRACE(typeId);
        // Declared outside the inner scope so that it outlives the rig, whose destruction makes
        // the calls being checked.
        VoiceOverRecorder recorder;
        {
            HostVoiceRig rig(typeId);
            // The layered component starts nothing without a limit, so it needs one before the two
            // voices can sound.
            if (typeId == CInstFPMultiVoices::kTypeId)
                rig.SetInt(0, 8);
            ASSERT_NE(rig.shell->Start(1.0f, 60.0f, 1.0f, 91), 0);
            ASSERT_NE(rig.shell->Start(2.0f, 64.0f, 1.0f, 92), 0);
            rig.RenderBlocks(1);
            rig.shell->voices->SetHostVoiceHandler(&recorder);
            rig.shell->voices = nullptr; // this shell stays behind the engine
        }
        // The flag is 0 for layered groups too, whereas a group whose voices have all ended in
        // normal play is reported with 1.
        EXPECT_EQ(recorder.over, (std::vector<std::pair<int32_t, int>>{{91, 0}, {92, 0}}));
    }
}

// ---- Layers ------------------------------------------------------------------------------------

constexpr int kMultiLimitInput = 0;
// The layered component numbers its inputs differently: the limit is input 0 here and input 1 on
// the plain one.
constexpr int kLowPitchInput = 1;

class HostMultiVoicesTest : public ::testing::Test, protected HostVoiceRig {
protected:
    HostMultiVoicesTest() : HostVoiceRig(CInstFPMultiVoices::kTypeId) {}
    // The cast holds because the fixture always builds its rig with the layered type.
    CInstFPMultiVoices* Multi() { return static_cast<CInstFPMultiVoices*>(host); }
};

// The opposite of the plain component, where an unset limit means any number of voices may start.
TEST_F(HostMultiVoicesTest, WithoutALimitNothingStarts)
{
    EXPECT_EQ(shell->Start(1.0f, 60.0f, 1.0f, 1), 0);
    EXPECT_TRUE(host->GetActiveVoices().empty());
    EXPECT_EQ(toPoly->GetBlockCount(), 0);
}

TEST_F(HostMultiVoicesTest, AVoiceTakesALanePerMatchingLayerAndItsGroupIsOverOnce)
{
    SetInt(kMultiLimitInput, 8);
    // Pitch 64 reaches the low bounds 0 and 62 but not 100, so layers 0 and 1 match and the group
    // gets two records.
    SetInts(kLowPitchInput, {0, 62, 100});
    const HostVoiceHandle group = shell->Start(1.0f, 64.0f, 1.0f, 61);
    ASSERT_NE(group, 0);
    const FPVoiceGroup* voices = Multi()->FindGroup(group);
    ASSERT_NE(voices, nullptr);
    ASSERT_EQ(voices->records.size(), 2u);
    for (int layer = 0; layer < 2; ++layer) {
        const FPVoiceRecord& voice = Voice(voices->records[size_t(layer)]);
        EXPECT_EQ(voice.layer, layer);
        ASSERT_NE(voice.block, nullptr);
        EXPECT_EQ(voice.block->GetVoiceId(voice.lane), voice.id);
    }
    RenderBlocks(1);
    shell->voices->ReleaseVoice(group);
    RenderBlocks(4);
    EXPECT_TRUE(host->GetActiveVoices().empty());
    // Two voices ended, but the host hears once, with the group's tag.
    EXPECT_EQ(shell->over, (std::vector<std::pair<int32_t, int>>{{61, 1}}));
    shell->voices->DeleteVoice(group);
    EXPECT_EQ(Multi()->FindGroup(group), nullptr);

    BoxWatch boxes;
    shell->voices->ReleaseVoice(group);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Releasing a free voice"});
    EXPECT_TRUE(boxes.lockFree);
}

TEST_F(HostMultiVoicesTest, AGroupDeletedBeforeItIsOverTakesItsVoicesAlong)
{
    SetInt(kMultiLimitInput, 8);
    SetInts(kLowPitchInput, {0, 0});
    const HostVoiceHandle group = shell->Start(1.0f, 64.0f, 1.0f, 85);
    // A copy, not a reference: deleting the group destroys its own list, and the ids are needed
    // afterwards to look for the records.
    const std::vector<int32_t> records = Multi()->FindGroup(group)->records;
    ASSERT_EQ(records.size(), 2u);
    shell->voices->DeleteVoice(group);
    EXPECT_EQ(Multi()->FindGroup(group), nullptr);
    for (int32_t id : records)
        EXPECT_EQ(host->FindVoice(id), nullptr);
    EXPECT_TRUE(host->GetActiveVoices().empty());
    // Their lanes end in their own time; the host, done with the group, hears nothing.
    RenderBlocks(2);
    Synth().Recompile(true);
    EXPECT_TRUE(shell->over.empty());
}

TEST_F(HostMultiVoicesTest, VoicesEndOnTheAudioThreadWithoutAllocating)
{
#ifdef CORVANE_SANITIZED
    GTEST_SKIP() << "the sanitizers keep their own allocator";
#endif
    SetInt(kMultiLimitInput, 8);
    SetInts(kLowPitchInput, {0, 0});
    // Room made in advance, so that noting the host call in `over` does not itself count as an
    // allocation.
    shell->over.reserve(4);
    const HostVoiceHandle group = shell->Start(1.0f, 64.0f, 1.0f, 81);
    ASSERT_EQ(Multi()->FindGroup(group)->records.size(), 2u);
    Render(0, kBlock, 1);
    shell->voices->ReleaseVoice(group);
    allocation_count::t_allocations = 0;
    // Counting starts after the release and stops before the checks, so just the four blocks in
    // which the voices end are measured.
    allocation_count::t_counting = true;
    for (int block = 0; block < 4; ++block)
        Render(0, kBlock, 1);
    allocation_count::t_counting = false;
    EXPECT_EQ(allocation_count::t_allocations, 0);
    EXPECT_EQ(shell->over, (std::vector<std::pair<int32_t, int>>{{81, 1}}));
}

TEST_F(HostMultiVoicesTest, AStealBeyondTheLimitMovesTheLaneToTheNewGroup)
{
    SetInt(kMultiLimitInput, 1);
    SetBoolean(5, true); // keep stolen
    const HostVoiceHandle first = shell->Start(1.0f, 60.0f, 1.0f, 71);
    // The group handle is not a voice id. With no ranges linked the group has a single record, and
    // its id is the one the stolen list shows.
    const int32_t firstVoice = Multi()->FindGroup(first)->records.at(0);
    const CSoundProcess* block = Voice(firstVoice).block;
    const HostVoiceHandle second = shell->Start(2.0f, 62.0f, 1.0f, 72);
    ASSERT_NE(second, 0);
    const int32_t secondVoice = Multi()->FindGroup(second)->records.at(0);
    EXPECT_EQ(Voice(secondVoice).block, block);
    EXPECT_EQ(host->GetStolenVoices(), std::vector<int32_t>{firstVoice});
    // The second released: the first gets its lane back and the second's group is over.
    shell->voices->ReleaseVoice(second);
    EXPECT_EQ(Voice(firstVoice).block, block);
    EXPECT_EQ(block->GetVoiceId(Voice(firstVoice).lane), firstVoice);
    // Handing the lane back empties the second group at once, without a rendered block. The first
    // group is sounding again, so 71 is not reported.
    EXPECT_EQ(shell->over, (std::vector<std::pair<int32_t, int>>{{72, 1}}));
}

} // namespace
