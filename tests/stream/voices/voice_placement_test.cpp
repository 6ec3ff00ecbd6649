// Where a voice source puts its voices: a new block takes the smallest multiple of four no
// live block uses, a new voice the first free lane of the oldest block that has one, and
// voice events find every lane of their id. Checked over random starts, releases and
// block ends against a plain model of the rule.
#include "stream/voices/VoiceBlockNumbers.h"
#include "tests/stream/voices/PolyBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

// The smallest multiple of four no number in use has.
int LowestFreeNumber(const std::set<int>& used)
{
    int number = 0;
    while (used.count(number))
        number += 4;
    return number;
}

TEST(VoiceBlockNumbersTest, TakesTheLowestFreeMultipleOfFourOverRandomTakesAndGives)
{
    VoiceBlockNumbers numbers(1001);
    std::set<int> used;
    std::mt19937 random(7);
    for (int step = 0; step < 6000; ++step) {
        const bool give = !used.empty() && (used.size() >= 1001 || random() % 100 < 45);
        if (give) {
            auto it = used.begin();
            std::advance(it, random() % used.size());
            numbers.Give(*it);
            used.erase(it);
            continue;
        }
        const int expected = LowestFreeNumber(used);
        ASSERT_EQ(numbers.Take(), expected) << "step " << step;
        used.insert(expected);
    }
}

// The voice source's rule, as a list of blocks in creation order.
class PlacementModel {
public:
    struct Lane {
        int id = 0;
        bool free = true;
        bool held = false;
    };
    struct Block {
        int number;
        Lane lanes[4];
    };

    // The lane number the voice gets.
    int Start(int id)
    {
        for (Block& block : m_blocks)
            for (int lane = 0; lane < 4; ++lane)
                if (block.lanes[lane].free)
                    return Take(block, lane, id);
        std::set<int> used;
        for (const Block& block : m_blocks)
            used.insert(block.number);
        m_blocks.push_back(Block{LowestFreeNumber(used), {}});
        return Take(m_blocks.back(), 0, id);
    }
    void Release(int id)
    {
        for (Block& block : m_blocks)
            for (Lane& lane : block.lanes)
                if (lane.id == id && lane.held) {
                    lane.held = false;
                    break;
                }
    }
    // A released lane (no envelope) is free at the block's end; a block all free goes.
    void EndOfBlock()
    {
        for (Block& block : m_blocks)
            for (Lane& lane : block.lanes)
                lane.free = lane.free || !lane.held;
        m_blocks.erase(std::remove_if(m_blocks.begin(), m_blocks.end(),
                                      [](const Block& b) {
                                          return std::all_of(std::begin(b.lanes), std::end(b.lanes),
                                                             [](const Lane& l) { return l.free; });
                                      }),
                       m_blocks.end());
    }
    std::vector<int> Held() const
    {
        std::vector<int> ids;
        for (const Block& block : m_blocks)
            for (const Lane& lane : block.lanes)
                if (lane.held)
                    ids.push_back(lane.id);
        return ids;
    }
    const std::vector<Block>& Blocks() const { return m_blocks; }

private:
    int Take(Block& block, int lane, int id)
    {
        block.lanes[lane] = Lane{id, false, true};
        return block.number + lane;
    }
    std::vector<Block> m_blocks;
};

// The lane number of the held lane of the voice, -1 when it has none.
int LaneNumberOf(CInstVoicesToPoly* voices, int id)
{
    for (int b = 0; b < voices->GetBlockCount(); ++b) {
        CSoundProcess* block = voices->GetBlock(b);
        for (int lane = 0; lane < 4; ++lane)
            if (block->GetVoiceId(lane) == id && block->IsLaneActive(lane))
                return int(voices->GetLaneNumber(block, lane));
    }
    return -1;
}

TEST(VoicePlacementTest, RandomStartsAndReleasesPlaceVoicesAsTheRuleSays)
{
    PolyBench bench;
    CInstVoicesToPoly* voices = bench.Voices();
    CInstStreamCode* code = bench.Code("polyin f; polyout o; o = f;\r\n");
    auto* sum = bench.EndPoint<CInstStreamPolyToMono>();
    CInstFPOut* output = bench.Output();
    Connect(voices, 0, code, 0);
    Connect(code, 1, sum, 0);
    Connect(sum, 0, output, 0);
    bench.Recompile();
    ASSERT_EQ(voices->GetEndPoints().size(), 1u);

    PlacementModel model;
    std::mt19937 random(11);
    int nextId = 1;
    for (int round = 0; round < 300; ++round) {
        // Bursts that grow the list, then thin it from anywhere, so numbers and lanes
        // are freed in the middle and taken again.
        const int starts = int(random() % 40);
        for (int i = 0; i < starts && model.Blocks().size() < 900; ++i) {
            const int id = nextId++;
            const int expected = model.Start(id);
            voices->L2R_VoiceNew(voices->NextTriggerId(), id, 60, 100, 0, nullptr, 0);
            ASSERT_EQ(LaneNumberOf(voices, id), expected) << "round " << round << " voice " << id;
        }
        std::vector<int> held = model.Held();
        std::shuffle(held.begin(), held.end(), random);
        held.resize(held.size() * (random() % 100) / 100);
        for (int id : held) {
            model.Release(id);
            voices->L2R_VoiceRelease(voices->NextTriggerId(), id, 60, 0, 0, 0);
            ASSERT_EQ(LaneNumberOf(voices, id), -1) << "round " << round << " voice " << id;
        }
        if (random() % 3 != 0) {
            model.EndOfBlock();
            bench.Synth().EndOfBlockStep(16);
        }
        ASSERT_EQ(voices->GetBlockCount(), int(model.Blocks().size())) << "round " << round;
        for (size_t b = 0; b < model.Blocks().size(); ++b)
            ASSERT_EQ(voices->GetLaneNumber(voices->GetBlock(int(b)), 0),
                      float(model.Blocks()[b].number))
                << "round " << round << " block " << b;
        ASSERT_EQ(sum->GetVoiceBlockCount(), voices->GetBlockCount());
    }
}

// One id on lanes of several blocks (two links into the source): an event reaches each
// of them, the first lane of the id in every block, in list order.
TEST(VoicePlacementTest, AnEventReachesEveryBlockHoldingItsId)
{
    PolyBench bench;
    CInstVoicesToPoly* voices = bench.Voices();
    auto* sum = bench.EndPoint<CInstStreamPolyToMono>();
    CInstFPOut* output = bench.Output();
    Connect(voices, 1, sum, 0);
    Connect(sum, 0, output, 0);
    bench.Recompile();
    for (int i = 0; i < 9; ++i) // ids 1..4 twice, in blocks 0 and 1, then id 5
        voices->L2R_VoiceNew(voices->NextTriggerId(), i < 8 ? 1 + i % 4 : 5, 60 + i, 100, 0,
                             nullptr, 0);
    ASSERT_EQ(voices->GetBlockCount(), 3);
    voices->L2R_VoiceRelease(voices->NextTriggerId(), 2, 0, 0, 0, 0);
    for (int b = 0; b < 3; ++b)
        for (int lane = 0; lane < 4; ++lane) {
            CSoundProcess* block = voices->GetBlock(b);
            EXPECT_EQ(block->IsLaneActive(lane), b < 2 ? lane != 1 : lane == 0)
                << "block " << b << " lane " << lane;
        }
}

} // namespace
