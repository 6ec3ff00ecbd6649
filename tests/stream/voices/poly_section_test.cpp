// Poly sections through the engine's compilation: voices placed in voice blocks, the
// end points' combination of the lanes in use, the envelope that lets a voice end, and
// voice events from MIDI notes.
#include "codegen/asm/text/AssembleCode.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/services/HostTransport.h"
#include "stream/voices/CInstStreamPolyToMono.h"
#include "tests/stream/voices/PolyBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr int kNoteOutput = 1;
constexpr int kVelocityOutput = 2;

void StartVoice(CInstVoicesToPoly* voices, int voiceId, int note, int velocity = 100)
{
    voices->L2R_VoiceNew(voices->NextTriggerId(), voiceId, note, velocity, 0, nullptr, 0);
}

// Code for a voice block that a small code memory cannot hold.
std::string LongSectionText()
{
    std::string text = "polyin v; polyout y; float a;\r\n";
    for (int i = 0; i < 40; ++i)
        text += "a = a * 0.5 + v * 0.25 + " + std::to_string(i) + ";\r\n";
    text += "y = a;\r\n";
    return text;
}

TEST(PolySectionTest, FiveVoicesMakeTwoBlocksAndTheSumIsTheLanesInUse)
{
    ScopedEngineSettings settings;
    PolyBench bench;
    CInstVoicesToPoly* voices = bench.Voices();
    auto* sum = bench.EndPoint<CInstStreamPolyToMono>();
    CInstFPOut* output = bench.Output();
    Connect(voices, kNoteOutput, sum, 0);
    Connect(sum, 0, output, 0);
    bench.Recompile();
    ASSERT_EQ(voices->GetEndPoints().size(), 1u);
    ASSERT_TRUE(sum->IsSectionCompiled());

    const int notes[] = {60, 61, 62, 63, 70};
    for (int i = 0; i < 5; ++i)
        StartVoice(voices, 100 + i, notes[i]);
    ASSERT_EQ(voices->GetBlockCount(), 2);
    EXPECT_EQ(sum->GetVoiceBlockCount(), 2);
    for (int lane = 0; lane < 4; ++lane) {
        EXPECT_EQ(voices->GetLaneNumber(voices->GetBlock(0), lane), float(lane));
        EXPECT_EQ(voices->GetLaneNumber(voices->GetBlock(1), lane), float(4 + lane));
    }
    // The second block's three free lanes hold nothing that reaches the sum.
    for (float value : bench.Run(output, 4))
        EXPECT_EQ(value, 60.0f + 61 + 62 + 63 + 70);

    // Released voices without an envelope end at the block's end; the blocks go.
    for (int i = 0; i < 5; ++i)
        voices->L2R_VoiceRelease(voices->NextTriggerId(), 100 + i, notes[i], 0, 0, 0);
    // Both blocks go at this block end, the second after moving into the first's place.
    bench.Synth().EndOfBlockStep(0);
    EXPECT_EQ(voices->GetBlockCount(), 0);
    EXPECT_EQ(sum->GetVoiceBlockCount(), 0);
    EXPECT_EQ(bench.Run(output, 1)[0], 0.0f);
    // A block made afresh takes the lane numbers 0 to 3 again.
    StartVoice(voices, 200, 50);
    EXPECT_EQ(voices->GetLaneNumber(voices->GetBlock(0), 0), 0.0f);
}

struct CombineCase {
    int typeId;
    std::vector<int> notes;
    float expected;
};

TEST(PolySectionTest, EachEndPointCombinesOnlyTheLanesInUse)
{
    const float inf = std::numeric_limits<float>::infinity();
    const CombineCase cases[] = {
        {CInstStreamPolyToMono::kTypeId, {}, 0.0f},
        {CInstStreamPolyToMonoMax::kTypeId, {}, -inf},
        {CInstStreamPolyToMonoMin::kTypeId, {}, inf},
        {CInstStreamPolyToMono::kTypeId, {60, 64}, 124.0f},
        {CInstStreamPolyToMonoMax::kTypeId, {60, 64}, 64.0f},
        {CInstStreamPolyToMonoMin::kTypeId, {60, 64}, 60.0f},
        {CInstStreamPolyToMonoMax::kTypeId, {60, 61, 62, 63, 20}, 63.0f},
        {CInstStreamPolyToMonoMin::kTypeId, {60, 61, 62, 63, 70}, 60.0f},
    };
    for (const CombineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.typeId << " voices " << c.notes.size());
        ScopedEngineSettings settings;
        PolyBench bench;
        CInstVoicesToPoly* voices = bench.Voices();
        CInst* endPoint = bench.Create(c.typeId);
        CInstFPOut* output = bench.Output();
        Connect(voices, kNoteOutput, endPoint, 0);
        Connect(endPoint, 0, output, 0);
        bench.Recompile();
        int id = 1;
        for (int note : c.notes)
            StartVoice(voices, id++, note);
        EXPECT_EQ(bench.Run(output, 2), std::vector<float>(2, c.expected));
    }
}

TEST(PolySectionTest, APackedSumKeepsOneValuePerLaneAndTheHopMaskFollowsTheHopSize)
{
    ScopedEngineSettings settings;
    PolyBench bench;
    CInstVoicesToPoly* voices = bench.Voices();
    auto* packed = bench.EndPoint<CInstStreamPolyToMono>(CInstStreamPolyToMono::kPackedTypeId);
    CInstFPOut* output = bench.Output();
    Connect(voices, kNoteOutput, packed, 0);
    Connect(packed, 0, output, 0);
    bench.Recompile();
    for (int i = 0; i < 5; ++i)
        StartVoice(voices, i + 1, 10 + i);
    bench.Run(output, 1);
    const BYTE* data = bench.Synth().GetMainSoundProcess()->GetData();
    float lanes[4];
    std::memcpy(lanes, data + packed->R2L_GetOffset(0, 0), sizeof lanes);
    EXPECT_EQ(lanes[0], 10.0f + 14.0f); // lane 0 of both blocks
    EXPECT_EQ(lanes[1], 11.0f);
    EXPECT_EQ(lanes[3], 13.0f);

    const std::pair<int, int> hops[] = {{0, 0}, {-3, 0}, {1, 1}, {2, 1}, {3, 3}, {5, 7},
                                        {8, 7}, {9, 15}, {5000, 4095}};
    for (auto [size, mask] : hops)
        EXPECT_EQ(CInstStreamPolyToMonoHop::HopMaskOf(size), mask) << "hop size " << size;
}

// Each mono code has a form for either processor, so a product of either bitness (and the
// x86-64 tree writing a 32-bit one) assembles it.
TEST(PolySectionTest, EveryMonoCodeAssemblesForBothProcessors)
{
    using Poly = CInstStreamPolyToMono;
    for (int variant = Poly::kSum; variant <= Poly::kSelective; ++variant) {
        for (int target : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "variant " << variant << ", target " << target);
            const auto image = AssembleCode(CString(Poly::CodeText(variant, target).c_str()), target);
            EXPECT_FALSE(image->IsFailed());
            EXPECT_EQ(image->GetTargetMask(), target);
        }
    }
}

TEST(PolySectionTest, TheNoteTableHasItsPinnedFrequencies)
{
    const float* table = GetNoteFrequencyTable();
    EXPECT_EQ(table[69], 440.0f);
    EXPECT_NEAR(table[60], 261.6255f, 1e-3f);
    EXPECT_NEAR(table[0], 8.175795f, 1e-5f);
    EXPECT_NEAR(table[127], 12543.856f, 1e-2f);
}

// Envelope A does not hold the voice; the code turns its release stage into the done
// signal of envelope B, which holds the voice until it is done.
TEST(PolySectionTest, AWaitingEnvelopeFreesTheLaneAtTheEndOfTheBlockItFinishes)
{
    ScopedEngineSettings settings;
    PolyBench bench;
    CInstVoicesToPoly* voices = bench.Voices();
    CInstStreamEnvelope* a = bench.Envelope();
    CInstStreamEnvelope* b = bench.Envelope();
    CValueInst* waits = bench.Value(PolyBench::kBooleanType);
    waits->boolValue = true;
    CInstStreamCode* done = bench.Code(
        "polyin vel; polyin s; polyout o; polyboolout d;\r\no = vel; d = s > 3.5;\r\n");
    CInstStreamCode* mix = bench.Code("polyin x; polyin st; polyout y;\r\ny = x + st;\r\n");
    auto* sum = bench.EndPoint<CInstStreamPolyToMono>();
    CInstFPOut* output = bench.Output();
    ASSERT_FALSE(done->IsErrorMarked());
    ASSERT_FALSE(mix->IsErrorMarked());
    Connect(voices, kVelocityOutput, done, 0);
    Connect(a, 0, done, 1);
    Connect(done, 2, b, 0);
    Connect(waits, 0, b, 1);
    Connect(done, 1, mix, 0);
    Connect(b, 0, mix, 1);
    Connect(mix, 1, sum, 0);
    Connect(sum, 0, output, 0);
    bench.Recompile();

    StartVoice(voices, 7, 60, 127);
    CSoundProcess* block = voices->GetBlock(0);
    EXPECT_EQ(block->GetEnvelopeCount(0, true), 1);  // b waits
    EXPECT_EQ(block->GetEnvelopeCount(0, false), 1); // a does not
    // Stage 1 for exactly one sample, then 3.
    EXPECT_EQ(bench.Run(output, 3), (std::vector<float>{2.0f, 4.0f, 4.0f}));

    voices->L2R_VoiceRelease(voices->NextTriggerId(), 7, 60, 0, 0, 0);
    bench.Synth().EndOfBlockStep(0); // b is released but not done: the voice stays
    ASSERT_EQ(voices->GetBlockCount(), 1);
    EXPECT_FALSE(block->IsLaneFree(0));
    // The block that drives b to 5 ends the voice at its end.
    EXPECT_EQ(bench.Run(output, 2), (std::vector<float>{5.0f, 6.0f}));
    EXPECT_EQ(voices->GetBlockCount(), 0);
    EXPECT_EQ(sum->GetVoiceBlockCount(), 0);
    EXPECT_EQ(bench.Run(output, 1)[0], 0.0f);
}

// Starting a voice initialises its lane only: the double state of a sounding voice, whose
// lanes are eight bytes wide, keeps both of its halves.
TEST(PolySectionTest, StartingAVoiceKeepsTheDoubleStateOfVoicesSounding)
{
    ScopedEngineSettings settings;
    PolyBench bench;
    CInstVoicesToPoly* voices = bench.Voices();
    CInstStreamCode* counter =
        bench.Code("polyin v; polyout y; double acc;\r\n"
                   "stage(0) { acc = 0.25; }\r\nacc = acc + 0.5; y = acc;\r\n");
    auto* sum = bench.EndPoint<CInstStreamPolyToMono>();
    CInstFPOut* output = bench.Output();
    ASSERT_FALSE(counter->IsErrorMarked());
    Connect(voices, kVelocityOutput, counter, 0);
    Connect(counter, 1, sum, 0);
    Connect(sum, 0, output, 0);
    bench.Recompile();
    StartVoice(voices, 1, 60);
    EXPECT_EQ(bench.Run(output, 3), (std::vector<float>{0.75f, 1.25f, 1.75f}));
    for (int id = 2; id <= 4; ++id)
        StartVoice(voices, id, 60);
    // Voice 1 goes on from 1.75; the new ones start from the init code's 0.25.
    EXPECT_EQ(bench.Run(output, 2), (std::vector<float>{2.25f + 3 * 0.75f, 2.75f + 3 * 1.25f}));
}

TEST(PolySectionTest, TwoEndPointsOfOneVoiceSourceKeepTheirStateApartInTheVoiceBlock)
{
    ScopedEngineSettings settings;
    PolyBench bench;
    CInstVoicesToPoly* voices = bench.Voices();
    // Each section keeps a count of its own and adds the note the voice source gives.
    CInstStreamCode* ones =
        bench.Code("polyin v; polyout y; float acc;\r\nacc = acc + 1; y = v + acc;\r\n");
    CInstStreamCode* hundreds =
        bench.Code("polyin v; polyout y; float acc;\r\nacc = acc + 100; y = v + acc;\r\n");
    auto* left = bench.EndPoint<CInstStreamPolyToMono>();
    auto* right = bench.EndPoint<CInstStreamPolyToMono>();
    CInstFPOut* output = bench.Output();
    ASSERT_FALSE(ones->IsErrorMarked());
    ASSERT_FALSE(hundreds->IsErrorMarked());
    Connect(voices, kNoteOutput, ones, 0);
    Connect(voices, kNoteOutput, hundreds, 0);
    Connect(ones, 1, left, 0);
    Connect(hundreds, 1, right, 0);
    Connect(left, 0, output, 0);
    Connect(right, 0, output, 1);
    bench.Recompile();
    ASSERT_EQ(voices->GetEndPoints().size(), 2u);
    StartVoice(voices, 1, 60);
    EXPECT_EQ(bench.Run(output, 3), (std::vector<float>{61.0f, 62.0f, 63.0f}));
    const float* r = output->GetRightBuffer();
    EXPECT_EQ(std::vector<float>(r, r + 3), (std::vector<float>{160.0f, 260.0f, 360.0f}));
}

TEST(PolySectionTest, ASectionThatDoesNotFitIsSilentAndReportedOnTheWindowPath)
{
    ScopedEngineSettings settings;
    PolyBench bench;
    CInstVoicesToPoly* voices = bench.Voices();
    CInstStreamCode* big = bench.Code(LongSectionText().c_str());
    auto* sum = bench.EndPoint<CInstStreamPolyToMono>();
    CInstFPOut* output = bench.Output();
    ASSERT_FALSE(big->IsErrorMarked());
    Connect(voices, kVelocityOutput, big, 0);
    Connect(big, 1, sum, 0);
    Connect(sum, 0, output, 0);
    SetMaxCodeSize(600); // room for the main code, not for the section's
    MessageBoxCapture boxes;
    bench.Recompile();
    ASSERT_TRUE(output->IsCompiled());
    EXPECT_TRUE(boxes.Texts().empty()); // never under the engine lock
    StartVoice(voices, 1, 60);
    EXPECT_EQ(bench.Run(output, 2), std::vector<float>(2, 0.0f));
    {
        EngineLockScope lock; // the event clock moves with the audio blocks
        bench.Synth().GetScheduler()->RunAudioBlock(nullptr, 0, 64, false);
    }
    bench.Synth().GetScheduler()->RunWindowTick();
    EXPECT_EQ(boxes.Texts().size(), 1u);
    bench.Synth().GetScheduler()->RunWindowTick();
    EXPECT_EQ(boxes.Texts().size(), 1u);
}

// The silent section hands its voices' loop zero however the code before the loop left
// the registers: here the other channel's constant, stored last every sample.
TEST(PolySectionTest, ASectionThatDoesNotFitIsSilentBesideASoundingChannel)
{
    ScopedEngineSettings settings;
    PolyBench bench;
    CInstVoicesToPoly* voices = bench.Voices();
    CInstStreamCode* big = bench.Code(LongSectionText().c_str());
    CInstStreamCode* constant = bench.Code("streamout o;\r\no = 7;\r\n");
    auto* sum = bench.EndPoint<CInstStreamPolyToMono>();
    CInstFPOut* output = bench.Output();
    Connect(voices, kVelocityOutput, big, 0);
    Connect(big, 1, sum, 0);
    Connect(sum, 0, output, 0);
    Connect(constant, 1, output, 1);
    SetMaxCodeSize(600); // room for the main code, not for the section's
    MessageBoxCapture boxes;
    bench.Recompile();
    ASSERT_TRUE(output->IsCompiled());
    StartVoice(voices, 1, 60);
    StartVoice(voices, 2, 64);
    EXPECT_EQ(bench.Run(output, 4), std::vector<float>(4, 0.0f));
    const float* right = output->GetRightBuffer();
    EXPECT_EQ(std::vector<float>(right, right + 4), std::vector<float>(4, 7.0f));
}

TEST(PolySectionTest, TheSelectiveEndPointGivesTheLanesOfOneBlockByItsTablePosition)
{
    ScopedEngineSettings settings;
    PolyBench bench;
    CInstVoicesToPoly* voices = bench.Voices();
    auto* selective = bench.EndPoint<CInstStreamPolyToMonoSelective>();
    CInstStreamCode* select = bench.Code("streamout o;\r\no = 1;\r\n");
    CInstFPOut* output = bench.Output();
    Connect(voices, kNoteOutput, selective, 0);
    Connect(select, 1, selective, 1);
    Connect(selective, 0, output, 0);
    bench.Recompile();
    for (int i = 0; i < 9; ++i)
        StartVoice(voices, i + 1, 20 + i);
    ASSERT_EQ(selective->GetVoiceBlockCount(), 3);
    // The end point runs where stage 1 runs: it sees the selection of the sample before.
    bench.Run(output, 2);
    float lanes[4];
    std::memcpy(lanes, bench.Synth().GetMainSoundProcess()->GetData() + selective->R2L_GetOffset(0, 0),
                sizeof lanes);
    EXPECT_EQ(std::vector<float>(lanes, lanes + 4), (std::vector<float>{24, 25, 26, 27}));
}

TEST(PolySectionTest, ThePolyImpulseIsOneOnTheFirstSampleOfEachVoice)
{
    ScopedEngineSettings settings;
    PolyBench bench;
    CInstVoicesToPoly* voices = bench.Voices();
    auto* impulse = bench.Create<CInstStreamPolyImpulse>(CInstStreamPolyImpulse::kTypeId);
    CInstStreamCode* voice = bench.Code("polyin x; polyin v; polyout y;\r\ny = x + v * 0;\r\n");
    auto* sum = bench.EndPoint<CInstStreamPolyToMono>();
    CInstFPOut* output = bench.Output();
    Connect(impulse, 0, voice, 0);
    Connect(voices, kVelocityOutput, voice, 1);
    Connect(voice, 1, sum, 0);
    Connect(sum, 0, output, 0);
    bench.Recompile();
    StartVoice(voices, 1, 60);
    EXPECT_EQ(bench.Run(output, 3), (std::vector<float>{1, 0, 0}));
    StartVoice(voices, 2, 62);
    EXPECT_EQ(bench.Run(output, 2), (std::vector<float>{1, 0}));

    // Triggered, it runs one block of its own through the end points below it, which
    // goes at the end of the block.
    impulse->L2R_TriggerId(impulse->NextTriggerId(), 0);
    EXPECT_TRUE(impulse->IsRunning());
    EXPECT_EQ(sum->GetVoiceBlockCount(), 2);
    bench.Run(output, 1);
    EXPECT_FALSE(impulse->IsRunning());
    EXPECT_EQ(sum->GetVoiceBlockCount(), 1);
}

// The voice table holds a bounded number of blocks: a voice that would need one more is
// refused, and its manager hears at once that it ended.
TEST(PolySectionTest, AVoiceBeyondTheVoiceTableIsRefusedAndItsManagerTold)
{
    ScopedEngineSettings settings;
    PolyBench bench;
    CInstVoicesToPoly* voices = bench.Voices();
    auto* sum = bench.EndPoint<CInstStreamPolyToMono>();
    auto* manager = bench.Create<CVoiceRecorder>(PolyBench::kRecorderType);
    VoiceManager voiceManager{manager};
    CInstFPOut* output = bench.Output();
    Connect(voices, kNoteOutput, sum, 0);
    Connect(sum, 0, output, 0);
    bench.Recompile();
    const int fitting = CInstStreamPolyToMonoBase::kMaxVoiceBlocks * CSoundProcess::kLaneCount;
    for (int id = 1; id <= fitting + 1; ++id)
        voices->L2R_VoiceNew(voices->NextTriggerId(), id, 1, 100, 0, &voiceManager, 0);
    EXPECT_EQ(sum->GetVoiceBlockCount(), CInstStreamPolyToMonoBase::kMaxVoiceBlocks);
    EXPECT_EQ(voices->GetBlockCount(), CInstStreamPolyToMonoBase::kMaxVoiceBlocks);
    EXPECT_EQ(manager->ended, std::vector<int>{fitting + 1});
    EXPECT_EQ(bench.Run(output, 1)[0], float(fitting));
}

TEST(PolySectionTest, TheHopEndPointRunsItsSectionOnlyOnItsSamples)
{
    ScopedEngineSettings settings;
    PolyBench bench;
    CInstVoicesToPoly* voices = bench.Voices();
    CInstStreamCode* counter =
        bench.Code("polyin v; polyout y; float c;\r\nc = c + 1; y = c + v * 0;\r\n");
    auto* hop = bench.EndPoint<CInstStreamPolyToMonoHop>();
    CValueInst* size = bench.Value(PolyBench::kIntType);
    size->intValue = 3; // every fourth sample
    CInstFPOut* output = bench.Output();
    Connect(voices, kVelocityOutput, counter, 0);
    Connect(counter, 1, hop, 0);
    Connect(size, 0, hop, 1);
    Connect(hop, 0, output, 0);
    hop->L2R_TriggerId(hop->NextTriggerId(), 1);
    ASSERT_EQ(hop->GetHopMask(), 3);
    bench.Recompile();
    StartVoice(voices, 1, 60);
    EXPECT_EQ(bench.Run(output, 9), (std::vector<float>{1, 1, 1, 1, 2, 2, 2, 2, 3}));
}

// An envelope first read through one output only: nothing writes the other output's
// slot. Once that output is linked and the engine recompiles, it carries its value.
TEST(PolySectionTest, AnEnvelopeOutputLinkedLaterCarriesItsValue)
{
    constexpr int16_t kStage = 0;
    constexpr int16_t kFastRelease = 1;
    for (const int16_t later : {kStage, kFastRelease}) {
        SCOPED_TRACE(testing::Message() << "output linked later " << later);
        ScopedEngineSettings settings;
        PolyBench bench;
        CInstVoicesToPoly* voices = bench.Voices();
        CInstStreamEnvelope* envelope = bench.Envelope();
        CInstStreamCode* mix =
            bench.Code("polyin v; polyin a; polyin b; polyout y;\r\ny = v * 0 + a + b;\r\n");
        auto* sum = bench.EndPoint<CInstStreamPolyToMono>();
        CInstFPOut* output = bench.Output();
        ASSERT_FALSE(mix->IsErrorMarked());
        Connect(voices, kVelocityOutput, mix, 0);
        Connect(envelope, int16_t(1 - later), mix, 1);
        Connect(mix, 1, sum, 0);
        Connect(sum, 0, output, 0);
        bench.Recompile();
        StartVoice(voices, 1, 60);
        CSoundProcess* block = voices->GetBlock(0);
        ASSERT_NE(block, nullptr);
        const auto fastRelease = [&] {
            for (int lane = 0; later == kFastRelease && lane < CSoundProcess::kLaneCount; ++lane)
                voices->GetBlock(0)->SetVoiceSlot(lane, 60, 0, 0, 0, 0); // the flag's bits all set
        };
        fastRelease();
        bench.Run(output, 2);
        float slot = -1.0f;
        std::memcpy(&slot, block->GetData() + envelope->R2L_GetOffset(0, later), sizeof slot);
        EXPECT_EQ(slot, 0.0f);

        Connect(envelope, later, mix, 2);
        bench.Synth().NotifyPreCompileAndRecompile();
        bench.Synth().EndOfBlockStep(0);
        StartVoice(voices, 2, 60);
        ASSERT_NE(voices->GetBlock(0), nullptr);
        fastRelease();
        const std::vector<float> after = bench.Run(output, 2);
        std::memcpy(&slot, voices->GetBlock(0)->GetData() + envelope->R2L_GetOffset(0, later),
                    sizeof slot);
        const std::vector<float> stageAlone{1.0f, 3.0f};
        if (later == kStage) {
            EXPECT_EQ(after, stageAlone);
            EXPECT_EQ(slot, 3.0f);
        } else {
            EXPECT_NE(after, stageAlone); // the flag reaches the sum
            EXPECT_TRUE(std::isnan(slot)) << slot;
        }
    }
}

// An envelope whose end input is unlinked runs without it and moves through its stages
// as before; linked later, the recompiled envelope reads it again and a voice it sets
// jumps to stage 5.
TEST(PolySectionTest, AnEnvelopesEndInputLinkedLaterEndsItsVoice)
{
    ScopedEngineSettings settings;
    PolyBench bench;
    CInstVoicesToPoly* voices = bench.Voices();
    CInstStreamEnvelope* envelope = bench.Envelope();
    CInstStreamCode* mix = bench.Code("polyin v; polyin st; polyout y;\r\ny = v * 0 + st;\r\n");
    CInstStreamCode* end = bench.Code("polyin v; polyboolout d;\r\nd = v > 0.5;\r\n");
    auto* sum = bench.EndPoint<CInstStreamPolyToMono>();
    CInstFPOut* output = bench.Output();
    ASSERT_FALSE(mix->IsErrorMarked());
    ASSERT_FALSE(end->IsErrorMarked());
    Connect(voices, kVelocityOutput, mix, 0);
    Connect(envelope, 0, mix, 1);
    Connect(mix, 1, sum, 0);
    Connect(sum, 0, output, 0);
    Connect(voices, kVelocityOutput, end, 0);
    bench.Recompile();
    StartVoice(voices, 1, 60, 127);
    StartVoice(voices, 2, 62, 20);
    EXPECT_EQ(bench.Run(output, 3), (std::vector<float>{2.0f, 6.0f, 6.0f}));

    Connect(end, 1, envelope, 0);
    bench.Synth().NotifyPreCompileAndRecompile();
    bench.Synth().EndOfBlockStep(0);
    StartVoice(voices, 3, 60, 127); // velocity 1: at stage 5 after its first sample
    StartVoice(voices, 4, 62, 20);  // below a half: runs on
    EXPECT_EQ(bench.Run(output, 3), (std::vector<float>{2.0f, 8.0f, 8.0f}));
}

} // namespace
