// The components that make, copy, inspect and convert single memory blocks.
#include "components/data/memory/CInstMemAccess.h"
#include "components/data/memory/CInstMemBlocks.h"

#include "tests/components/data/memory/MemBench.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

using Floats = std::vector<float>;
using Bytes = std::vector<BYTE>;

// Byte i holds i + 1, so a copied range shows which offset it was taken from. The cast wraps after
// 255, and callers here stay at 100 bytes or fewer, so no value repeats.
Bytes Count(size_t n)
{
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = BYTE(i + 1);
    return bytes;
}

// Members are initialised in declaration order, so create has to stay declared ahead of size,
// stereo and probe, which are all wired to it.
struct CreateRig {
    explicit CreateRig(MemBench& bench)
        : bench(bench),
          create(bench.Make<CInstMemCreate>(344)),
          size(bench.Feed(create, 0, ctInt)),
          stereo(bench.Feed(create, 3, ctBoolean)),
          probe(bench.Probe(create))
    {
        // Trigger counts in the tests are exact, so anything the probe recorded while the rig was
        // being wired has to be dropped first.
        ArrayBench::Forget({probe});
    }
    void Trigger(int16_t input) { create->L2R_TriggerId(bench.NewId(), input); }

    MemBench& bench;
    CInstMemCreate* create;
    CValueInst* size;
    CValueInst* stereo;
    CProbeInst* probe;
};

TEST(BlockBuffers, SizesABlockCanDescribe)
{
    struct Case {
        int64_t bytes;
        bool made;
    };
    const Case cases[] = {{1, true}, {10, true}, {16, true}, {0, false}, {-1, false},
                          {int64_t(INT32_MAX) + 1, false}, {int64_t(1) << 40, false}};
    for (const Case& c : cases) {
        // Sizes are passed as 64-bit values, so INT32_MAX + 1 arrives intact and is refused
        // instead of wrapping to a negative int.
        float* buffer = AllocateBlockBuffer(c.bytes);
        EXPECT_EQ(buffer != nullptr, c.made) << c.bytes;
        if (buffer) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer) % 16, 0u);
            // Sixteen bytes are read even for the 1-byte case, so the buffer must be padded to at
            // least 16 bytes and the padding zeroed as well.
            EXPECT_EQ(Bytes(reinterpret_cast<BYTE*>(buffer), reinterpret_cast<BYTE*>(buffer) + 16), Bytes(16, 0));
        }
        // The refused sizes reach this line with a null buffer, and adopting that must give an
        // owner that tests false. For the other sizes the test leaves the buffer to the owner and
        // does not free it.
        COwnedMemBlock owned = COwnedMemBlock::Adopt(buffer, c.bytes, 1);
        EXPECT_EQ(bool(owned), c.made);
    }
}

TEST(MemCreate, SizesAndChannels)
{
    struct Case {
        int size;
        bool stereo;
        std::optional<int> wantChannels; // none: no block
    };
    const Case cases[] = {{10, false, 1}, {10, true, 2}, {0, false, std::nullopt}, {-5, true, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        MemBench bench;
        CreateRig rig(bench);
        rig.size->intValue = c.size;
        rig.stereo->boolValue = c.stereo;
        rig.Trigger(1);
        // One trigger is expected for sizes 0 and -5 too: listeners hear about a build that gave
        // no block.
        EXPECT_EQ(rig.probe->triggers.size(), 1u);
        const CMemBlock* block = rig.create->Current();
        // This has to be an ASSERT: if a block were missing where one is wanted, or present where
        // none is, the lines below would read a null pointer or an empty optional.
        ASSERT_EQ(block != nullptr, c.wantChannels.has_value());
        if (!block)
            continue;
        EXPECT_EQ(block->GetSize(), c.size);
        EXPECT_EQ(block->GetChannels(), *c.wantChannels);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block->GetData()) % 16, 0u);
        // The block is 10 bytes long, so this also reads the 6 padding bytes after its end.
        EXPECT_EQ(Bytes(block->GetData(), block->GetData() + 16), Bytes(16, 0)) << "zeroed to 16";
    }
}

TEST(MemCreate, TheStereoInputRelabelsTheBytesAndFreeDropsTheBlock)
{
    MemBench bench;
    CreateRig rig(bench);
    rig.Trigger(3);
    EXPECT_TRUE(rig.probe->triggers.empty()) << "no block: nothing to relabel";
    rig.size->intValue = 8;
    rig.Trigger(1);
    // Marks the last of the 8 bytes. If relabelling built a new zeroed block instead of keeping
    // the bytes, the 42 would be gone.
    rig.create->Current()->GetData()[7] = 42;
    rig.stereo->boolValue = true;
    rig.Trigger(3);
    ASSERT_EQ(rig.create->Current()->GetChannels(), 2);
    EXPECT_EQ(rig.create->Current()->GetData()[7], 42);
    rig.Trigger(0);
    rig.Trigger(2);
    EXPECT_EQ(rig.create->Current(), nullptr);
    // The four triggers sent since the block was first made (inputs 1, 3, 0 and 2) must fire three
    // times in total, so one of them stays silent.
    EXPECT_EQ(rig.probe->triggers.size(), 3u);
}

// A stored body is the size, then the channel count from version 106 on, then the bytes. Each case
// loads one and saves it again, and saving uses the newer layout: the 105 body {3, 7 8 9} comes
// back as {3, 1, 7 8 9}. Without a block only a size of 0 is written, so -4 is saved as 0.
TEST(MemCreate, StoredBodies)
{
    struct Case {
        const char* name;
        int16_t version;
        Bytes body;
        Bytes wantBytes;
        int wantChannels;
        Bytes wantSaved;
    };
    const Bytes stereo10 = BodyBytes().Int(3).Int(2).bytes;
    Bytes at106 = stereo10;
    at106.insert(at106.end(), {7, 8, 9});
    Bytes at105 = BodyBytes().Int(3).bytes;
    at105.insert(at105.end(), {7, 8, 9});
    Bytes savedMono = BodyBytes().Int(3).Int(1).bytes;
    savedMono.insert(savedMono.end(), {7, 8, 9});
    const Case cases[] = {
        {"106 with channels", 106, at106, {7, 8, 9}, 2, at106},
        {"105: mono, no channel field", 105, at105, {7, 8, 9}, 1, savedMono},
        {"size 0", 157, BodyBytes().Int(0).bytes, {}, 0, BodyBytes().Int(0).bytes},
        {"negative size", 157, BodyBytes().Int(-4).bytes, {}, 0, BodyBytes().Int(0).bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemBench bench;
        auto* create = bench.Make<CInstMemCreate>(344);
        EXPECT_EQ(DataBench::LoadBody(create, c.body, c.version), 0u);
        EXPECT_EQ(BlockBytes(create->Current()), c.wantBytes);
        // Channels can be read only from a block, so wantChannels is not compared in the two rows
        // that load none.
        if (create->Current()) {
            EXPECT_EQ(create->Current()->GetChannels(), c.wantChannels);
        }
        EXPECT_EQ(DataBench::SaveBody(create), c.wantSaved);
    }
}

TEST(MemCreate, ABodyClaimingMoreThanItHoldsFails)
{
    // Both bodies have a complete size and channel count followed by 3 bytes. A claim of 4 is one
    // byte short; 0x7FFFFFFF is the largest size an int32 can state, and it must fail in the same
    // way.
    for (int32_t claimed : {4, 0x7FFFFFFF}) {
        MemBench bench;
        auto* create = bench.Make<CInstMemCreate>(344);
        Bytes body = BodyBytes().Int(claimed).Int(1).bytes;
        body.insert(body.end(), {1, 2, 3});
        EXPECT_THROW(DataBench::LoadBody(create, body, 157), CArchiveException) << claimed;
        // After the exception no half-filled block may remain in the component.
        EXPECT_EQ(create->Current(), nullptr);
    }
}

TEST(MemCreate, AttachingFiresTheLoadedBlock)
{
    MemBench bench;
    auto* create = bench.Make<CInstMemCreate>(344);
    CProbeInst* probe = bench.Probe(create);
    ArrayBench::Forget({probe});
    // Nothing has been loaded or built at this point, yet attaching must still fire exactly once.
    create->OnAttach();
    EXPECT_EQ(probe->triggers.size(), 1u);
}

TEST(MemFromArrays, Conversions)
{
    MemBench bench;
    auto* floats = bench.Make<CInstFloatArrayToFloatMem>(457);
    auto* toFloat = bench.Make<CInstIntArrayToFloatMem>(458);
    auto* toInt = bench.Make<CInstIntArrayToIntMem>(490);
    CValueInst* fs = bench.Source(ctFloatArray);
    fs->floats = Floats{1.5f, -2, 3};
    CValueInst* is = bench.Source(ctIntArray);
    is->ints = std::vector<int>{7, -1};
    bench.Connect(fs, 0, floats, 0);
    bench.Connect(is, 0, toFloat, 0);
    bench.Connect(is, 0, toInt, 0);
    // The element type is spelled out because the three pointers have different types, from which
    // no common list type can be deduced. Attaching alone must run the conversion, as no trigger
    // is sent before the checks.
    for (CInst* c : std::initializer_list<CInst*>{floats, toFloat, toInt})
        c->OnAttach();
    EXPECT_EQ(BlockFloats(floats->Current()), (Floats{1.5f, -2, 3}));
    EXPECT_EQ(floats->Current()->GetChannels(), 1);
    EXPECT_EQ(BlockFloats(toFloat->Current()), (Floats{7, -1}));
    // The int conversion keeps the bit patterns, so -1 stays four 0xFF bytes, while the float
    // conversion above turns the same -1 into -1.0f.
    Bytes bits = BodyBytes().Int(7).Int(-1).bytes;
    EXPECT_EQ(BlockBytes(toInt->Current()), bits);

    CProbeInst* probe = bench.Probe(floats);
    ArrayBench::Forget({probe});
    // An empty array and an absent one must act alike: each drops the block left by the previous
    // conversion and still fires, which makes the 2 triggers counted below.
    for (std::optional<Floats> empty : {std::optional<Floats>(Floats{}), std::optional<Floats>()}) {
        fs->floats = empty;
        floats->L2R_TriggerId(bench.NewId(), 0);
        EXPECT_EQ(floats->Current(), nullptr);
    }
    EXPECT_EQ(probe->triggers.size(), 2u);
}

TEST(MemSection, Table)
{
    struct Case {
        int offset;
        int length;
        std::optional<Bytes> want;
    };
    const Bytes all = Count(100);
    // A length of 0 means up to the end, so offset 90 gives 10 bytes. A negative offset becomes 0
    // without shortening the length: -3 with 4 gives bytes 0 to 3. A length past the end is cut,
    // so 95 with 50 gives 5 bytes, and an offset equal to the size gives no block.
    const Case cases[] = {
        {90, 0, Bytes(all.begin() + 90, all.end())},
        {100, 0, std::nullopt},
        {-3, 4, Bytes(all.begin(), all.begin() + 4)},
        {95, 50, Bytes(all.begin() + 95, all.end())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        MemBench bench;
        TestBlock source(all, 2);
        auto* section = bench.Make<CInstMemSection>(1180);
        bench.FeedMem(section, 0)->block = source.block.get();
        bench.Feed(section, 1, ctInt)->intValue = c.offset;
        bench.Feed(section, 2, ctInt)->intValue = c.length;
        CProbeInst* probe = bench.Probe(section);
        ArrayBench::Forget({probe});
        section->L2R_TriggerId(bench.NewId(), 3);
        EXPECT_EQ(probe->triggers.size(), 1u);
        ASSERT_EQ(section->Current() != nullptr, c.want.has_value());
        if (c.want) {
            EXPECT_EQ(BlockBytes(section->Current()), *c.want);
            // The section takes its channel count from the source block, which was made with 2.
            EXPECT_EQ(section->Current()->GetChannels(), 2);
        }
    }
}

TEST(MemCopy, CopiesWhatFitsAndOverlapsAsMemmove)
{
    MemBench bench;
    TestBlock source(Count(50), 1);
    TestBlock destination(Bytes(20, 0), 1);
    auto* copy = bench.Make<CInstMemCopy>(1181);
    CMemSourceInst* to = bench.FeedMem(copy, 0);
    CValueInst* offset = bench.Feed(copy, 1, ctInt);
    CMemSourceInst* from = bench.FeedMem(copy, 2);
    to->block = destination.block.get();
    from->block = source.block.get();
    // The offset applies to the destination: 20 - 5 leaves room for 15 of the 50 source bytes, and
    // the first 5 destination bytes stay 0.
    offset->intValue = 5;
    copy->L2R_TriggerId(bench.NewId(), 3);
    Bytes want(5, 0);
    want.insert(want.end(), source.bytes.begin(), source.bytes.begin() + 15);
    EXPECT_EQ(destination.bytes, want);

    TestBlock self(Count(8), 1);
    // Source and destination are now the same block, so bytes 0 to 5 move onto 2 to 7. A plain
    // forward byte loop would read bytes it had already overwritten and give 1, 2, 1, 2, 1, 2, 1,
    // 2.
    to->block = from->block = self.block.get();
    offset->intValue = 2;
    copy->L2R_TriggerId(bench.NewId(), 3);
    EXPECT_EQ(self.bytes, (Bytes{1, 2, 1, 2, 3, 4, 5, 6}));
}

TEST(MemReadByte, PositionsAndSentinels)
{
    struct Case {
        bool block;
        int position;
        int want;
    };
    // 9999 stands for a position outside the block and -9999 for having no block, so a caller can
    // tell the two apart. Position 4 is the first one past a 4-byte block.
    const Case cases[] = {{true, 3, 4}, {true, 4, 9999}, {true, -1, 9999}, {false, 0, -9999}};
    for (const Case& c : cases) {
        MemBench bench;
        TestBlock block(Bytes{1, 2, 3, 4}, 1);
        auto* read = bench.Make<CInstMemReadByte>(378);
        bench.FeedMem(read, 0)->block = c.block ? block.block.get() : nullptr;
        bench.Feed(read, 1, ctInt)->intValue = c.position;
        EXPECT_EQ(read->R2L_GetInt(bench.NewId(), 0), c.want) << c.position;
        // An output index other than 0 gives -9999 even when a block is connected.
        EXPECT_EQ(read->R2L_GetInt(bench.NewId(), 1), -9999);
    }
}

TEST(MemWriteByte, WritesTheLowByteInsideTheBlockOnly)
{
    MemBench bench;
    TestBlock block(Bytes(4, 0), 1);
    auto* write = bench.Make<CInstMemWriteByte>(380);
    bench.FeedMem(write, 0)->block = block.block.get();
    CValueInst* position = bench.Feed(write, 1, ctInt);
    bench.Feed(write, 2, ctInt)->intValue = 0x1FF;
    // The two positions just outside the block come first, so the last write also shows that a
    // refused one does not stop later ones. Of 0x1FF only 0xFF is stored.
    for (int p : {-1, 4, 2}) {
        position->intValue = p;
        write->L2R_TriggerId(bench.NewId(), 3);
    }
    EXPECT_EQ(block.bytes, (Bytes{0, 0, 0xFF, 0}));
}

TEST(MemToFloatArray, Table)
{
    struct Case {
        int offset;
        int count;
        Floats want;
    };
    // A 10-byte block holds 2 whole values.
    const Case cases[] = {{0, 0, {1, 2}}, {1, 5, {2}}, {-4, 1, {1}}, {2, 0, {}}};
    for (const Case& c : cases) {
        MemBench bench;
        Bytes ten = BodyBytes().Float(1).Float(2).bytes;
        ten.insert(ten.end(), {9, 9});
        TestBlock block(ten, 1);
        auto* convert = bench.Make<CInstMemToFloatArray>(1179);
        bench.FeedMem(convert, 0)->block = block.block.get();
        bench.Feed(convert, 1, ctInt)->intValue = c.offset;
        bench.Feed(convert, 2, ctInt)->intValue = c.count;
        CProbeInst* probe = bench.Probe(convert);
        ArrayBench::Forget({probe});
        convert->L2R_TriggerId(bench.NewId(), 3);
        EXPECT_EQ(*convert->R2L_GetFloatArray(bench.NewId(), 0), c.want) << c.offset;
        EXPECT_EQ(convert->R2L_GetInt(bench.NewId(), 0), int(c.want.size()));
        EXPECT_EQ(probe->triggers.size(), 1u);
    }
}

TEST(MemStereoToFloatArray, Overviews)
{
    struct Case {
        const char* name;
        Floats samples;
        int channels;
        int perPoint;
        std::vector<Floats> want; // min left, max left, min right, max right
    };
    Floats stereo10;
    // Left rises from 0 to 9 while right falls from 0 to -9, so swapped sides or a swapped minimum
    // and maximum show up in the result.
    for (int f = 0; f < 10; ++f) {
        stereo10.push_back(float(f));
        stereo10.push_back(float(-f));
    }
    // A last, partly filled point is kept: 10 frames by 3 give 4 points, the fourth made of frame
    // 9 alone. One sample in a 2-channel block is no whole frame, and 0 frames a point gives empty
    // arrays too.
    const Case cases[] = {
        {"stereo, 10 frames by 3", stereo10, 2, 3,
         {{0, 3, 6, 9}, {2, 5, 8, 9}, {-2, -5, -8, -9}, {0, -3, -6, -9}}},
        {"mono gives both sides alike", {1, 5, -1}, 1, 2, {{1, -1}, {5, -1}, {1, -1}, {5, -1}}},
        {"more frames a point than frames", {1, 5, -1}, 1, 50, {{-1}, {5}, {-1}, {5}}},
        {"under one stereo frame", {1}, 2, 1, {{}, {}, {}, {}}},
        {"no frames a point", {1, 2}, 1, 0, {{}, {}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemBench bench;
        TestBlock block = TestBlock::Floats(c.samples, c.channels);
        auto* overview = bench.Make<CInstMemStereoToFloatArray>(347);
        bench.FeedMem(overview, 0)->block = block.block.get();
        bench.Feed(overview, 1, ctInt)->intValue = c.perPoint;
        CProbeInst* probe = bench.Probe(overview, 4);
        ArrayBench::Forget({probe});
        overview->L2R_TriggerId(bench.NewId(), 1);
        for (int16_t k = 0; k < 4; ++k)
            EXPECT_EQ(*overview->R2L_GetFloatArray(bench.NewId(), k), c.want[size_t(k)]) << k;
        EXPECT_EQ(overview->R2L_GetInt(bench.NewId(), 4), int(c.want[0].size()));
        EXPECT_EQ(probe->triggers.size(), 1u);
    }
}

TEST(MemInfo, ReportsTheBlockOrZerosAndAlwaysFires)
{
    MemBench bench;
    TestBlock block(Bytes(12, 0), 2);
    auto* info = bench.Make<CInstMemInfo>(1182);
    CMemSourceInst* source = bench.FeedMem(info, 0);
    std::vector<CProbeInst*> probes;
    for (int k = 0; k < 4; ++k)
        probes.push_back(bench.Probe(info, k));
    source->block = block.block.get();
    info->L2R_TriggerId(bench.NewId(), 0);
    const auto address = reinterpret_cast<uintptr_t>(block.bytes.data());
    // The address is split over two int outputs, high half first. It is widened to 64 bits before
    // the shift, since shifting a 32-bit value by 32 is undefined, and compared unsigned because
    // either half may come back as a negative int.
    EXPECT_EQ(uint32_t(info->R2L_GetInt(bench.NewId(), 0)), uint32_t(uint64_t(address) >> 32));
    EXPECT_EQ(uint32_t(info->R2L_GetInt(bench.NewId(), 1)), uint32_t(address));
    EXPECT_EQ(info->R2L_GetInt(bench.NewId(), 2), 12);
    EXPECT_EQ(info->R2L_GetInt(bench.NewId(), 3), 2);
    source->block = nullptr;
    for (CProbeInst* p : probes)
        p->triggers.clear();
    info->L2R_ReLinkAll(bench.NewId(), 0);
    // Index 4 lies one past the four probed outputs and must read 0 as well.
    for (int16_t k = 0; k < 5; ++k)
        EXPECT_EQ(info->R2L_GetInt(bench.NewId(), k), 0) << k;
    for (CProbeInst* p : probes)
        EXPECT_EQ(p->triggers.size(), 1u);
}

} // namespace
