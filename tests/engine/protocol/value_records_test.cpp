/*
 * Checks which users hear of a memory block's deletion, and what two record initialisers and the
 * voice id counters give back. A test user takes a block as its source and cuts it into sections,
 * and a section can be the source of further users, so one deletion can run down a chain. Whether
 * a user is called depends on its type id in the fixture's catalogue, and a user that is called
 * acts only if the deleted block is its source. Blocks and sections point into the fixture's byte
 * array, which outlives them.
 */
#include "engine/protocol/CInst.h"
#include "engine/protocol/CMemBlock.h"
#include "engine/protocol/PointArrayRef.h"
#include "engine/sound/VoiceRecord.h"
#include "tests/support/TestTypeRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int kMemToMemArray = 362;
constexpr int kMemToMipmap = 448;

// Behaves as the memory users do: takes a block as its source, cuts it into sections
// (blocks into the source's memory) and ends them when its source goes.
class TestMemUser : public CInst, public IMemBlockUser {
public:
    using CInst::CInst;
    ~TestMemUser() override
    {
        // Sections point into the source's memory, so they go first. A source that was deleted
        // earlier is null by now, which keeps RemoveUser off a freed block.
        DropSections();
        if (source)
            source->RemoveUser(this);
    }

    void Take(CMemBlock* block)
    {
        if (source)
            source->RemoveUser(this);
        DropSections();
        source = block;
        block->AddUser(this);
    }
    void Cut(int count)
    {
        // Integer division: 64 bytes cut in 4 gives sections of 16 bytes at 0, 16, 32 and 48, and
        // a remainder would fall in no section. Needs a source and a nonzero count.
        int length = source->GetSize() / count;
        for (int i = 0; i < count; ++i)
            sections.push_back(new CMemBlock(source->GetData() + i * length, length, 0));
    }
    void OnMemBlockDeleted(CMemBlock* block) override
    {
        // Counted before the source check, so a test can tell an ignored call from no call.
        ++calls;
        if (block != source)
            return;
        // Deleting a section calls that section's own users in turn, which carries the teardown to
        // the next level.
        DropSections();
        source = nullptr;
    }

    CMemBlock* source = nullptr;
    std::vector<CMemBlock*> sections;
    int calls = 0;

private:
    void DropSections()
    {
        for (CMemBlock* section : sections)
            delete section;
        sections.clear();
    }
};

class MemBlockTeardown : public testing::Test {
protected:
    MemBlockTeardown()
    {
        m_catalogue.Define(kMemToMemArray, {35, 3}, {36});
        m_catalogue.Define(kMemToMipmap, {35}, {36});
        // Has a record but is not a memory id; id 5 stays undefined so that its users have no
        // record at all.
        m_catalogue.Define(99, {35}, {});
    }

    TestCatalogue m_catalogue;
    BYTE m_data[64] = {};
};

TEST_F(MemBlockTeardown, EmptyListLeavesTheData)
{
    m_data[3] = 7;
    auto* block = new CMemBlock(m_data, 64, 1);
    EXPECT_EQ(block->GetChannels(), 1);
    delete block;
    EXPECT_EQ(m_data[3], 7);
}

TEST_F(MemBlockTeardown, TellsOnlyMemoryUsersWithTypeRecords)
{
    TestMemUser toArray(kMemToMemArray, nullptr, nullptr, 0, 0);
    TestMemUser toMipmap(kMemToMipmap, nullptr, nullptr, 0, 0);
    TestMemUser otherType(99, nullptr, nullptr, 0, 0);
    TestMemUser noRecord(5, nullptr, nullptr, 0, 0);
    ASSERT_EQ(noRecord.GetTypeRecord(), nullptr);
    auto* block = new CMemBlock(m_data, 64, 2);
    for (TestMemUser* user : {&toArray, &toMipmap, &otherType, &noRecord})
        user->Take(block);
    toArray.Cut(2);
    toMipmap.Cut(4);
    delete block;
    EXPECT_EQ(toArray.calls, 1);
    EXPECT_EQ(toArray.source, nullptr);
    EXPECT_TRUE(toArray.sections.empty());
    // The mipmap users are told like the memory-to-array users, so none keeps a block
    // that no longer exists.
    EXPECT_EQ(toMipmap.calls, 1);
    EXPECT_EQ(toMipmap.source, nullptr);
    EXPECT_TRUE(toMipmap.sections.empty());
    EXPECT_EQ(otherType.calls, 0);
    EXPECT_EQ(noRecord.calls, 0);
    otherType.source = nullptr;  // the block is gone; nothing to let go of
    noRecord.source = nullptr;
}

TEST_F(MemBlockTeardown, UserOfAnotherSourceIgnoresIt)
{
    TestMemUser user(kMemToMemArray, nullptr, nullptr, 0, 0);
    // Declared after user and so destroyed first: its teardown clears user.source before user's
    // own destructor looks at it.
    CMemBlock other(m_data, 32, 1);
    auto* block = new CMemBlock(m_data, 64, 1);
    block->AddUser(&user);  // listed, but its source is another block
    user.Take(&other);
    user.Cut(2);
    delete block;
    EXPECT_EQ(user.calls, 1);
    EXPECT_EQ(user.source, &other);
    EXPECT_EQ(user.sections.size(), 2u);
}

TEST_F(MemBlockTeardown, SectionsOfEveryLevelEnd)
{
    TestMemUser first(kMemToMemArray, nullptr, nullptr, 0, 0);
    TestMemUser second(kMemToMemArray, nullptr, nullptr, 0, 0);
    TestMemUser third(kMemToMipmap, nullptr, nullptr, 0, 0);
    auto* block = new CMemBlock(m_data, 64, 1);
    first.Take(block);
    first.Cut(2);
    EXPECT_EQ(first.sections[1]->GetData(), m_data + 32);
    second.Take(first.sections[1]);
    second.Cut(4);
    third.Take(second.sections[0]);
    third.Cut(2);
    // The call to first deletes its sections, which calls second, whose sections then call third.
    // Sizes on the way are 64, 32, 8 and 4 bytes.
    delete block;
    for (TestMemUser* user : {&first, &second, &third}) {
        EXPECT_EQ(user->calls, 1);
        EXPECT_EQ(user->source, nullptr);
        EXPECT_TRUE(user->sections.empty());
    }
}

TEST(PointArrayRecord, Init)
{
    std::vector<float> xs{1, 2};
    // Starts with a count and pointers set, so the checks fail if Init leaves a field alone.
    PointArrayRef record{5, &xs, &xs};
    EXPECT_EQ(PointArrayRef_Init(&record, 0), &record);
    EXPECT_EQ(record.count, 0);
    EXPECT_EQ(record.x, nullptr);
    EXPECT_EQ(record.y, nullptr);
}

TEST(VoiceRecords, InitAndIds)
{
    VoiceRecord record{};
    EXPECT_EQ(VoiceRecord_Init(&record, 4, 60, 100.0f, 2), &record);
    EXPECT_EQ(record.id, 4);
    EXPECT_EQ(record.note, 60);
    EXPECT_EQ(record.velocity, 100.0f);
    EXPECT_EQ(record.layer, 2);

    VoiceIdCounter counter;
    EXPECT_EQ(counter.Next(), 1);
    EXPECT_EQ(counter.Next(), 2);

    // One counter per class, shared process-wide.
    int voices = MidiToVoicesIds().Next();
    // Drawn between the two voice ids, so the +1 checks also show that the counters are separate.
    // Only differences are compared, as other tests in the process may have drawn ids.
    int multi = MidiToMultiVoiceIds().Next();
    EXPECT_EQ(MidiToVoicesIds().Next(), voices + 1);
    EXPECT_EQ(MidiToMultiVoiceIds().Next(), multi + 1);
}

}  // namespace
