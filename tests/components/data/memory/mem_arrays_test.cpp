// Lists of memory blocks: the slicer, the saved wave slots and the element pickers.
#include "components/data/memory/CInstMemArrays.h"
#include "components/data/memory/CInstMemBlocks.h"

#include "tests/components/data/memory/MemBench.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Floats = std::vector<float>;
using Bytes = std::vector<BYTE>;

// The members are initialised in the order they are declared, and the source, length and probe
// need the slicer to exist already.
struct SlicerRig {
    explicit SlicerRig(MemBench& bench)
        : bench(bench),
          slicer(bench.Make<CInstMemToMemArray>(362)),
          source(bench.FeedMem(slicer, 0)),
          length(bench.Feed(slicer, 1, ctInt)),
          probe(bench.Probe(slicer))
    {
        // Clears what the probe recorded during the set-up, so later counts start from zero.
        ArrayBench::Forget({probe});
    }
    // The trigger arrives at input 0, the same input the block is linked to.
    void Trigger() { slicer->L2R_TriggerId(bench.NewId(), 0); }
    MemArray* Slices() { return slicer->R2L_GetMemArray(bench.NewId(), 0); }

    MemBench& bench;
    CInstMemToMemArray* slicer;
    CMemSourceInst* source;
    CValueInst* length;
    CProbeInst* probe;
};

TEST(MemToMemArray, SlicesWithoutCopying)
{
    struct Case {
        int length;
        std::vector<int> wantOffsets; // empty: the output answers none
    };
    // The block has 1000 bytes. Length 100 takes 400 bytes a slice, so slices start at 0 and 400
    // and the last 200 bytes are dropped; 250 fits exactly once; 300 would need 1200 bytes and
    // gives none. The length counts floats, not frames, although the block has two channels.
    const Case cases[] = {{100, {0, 400}}, {250, {0}}, {0, {}}, {-3, {}}, {300, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        MemBench bench;
        TestBlock block(Bytes(1000, 0), 2);
        SlicerRig rig(bench);
        rig.source->block = block.block.get();
        rig.length->intValue = c.length;
        rig.Trigger();
        // The output fires once even when the length yields no slices, so readers learn that the
        // old ones are gone.
        EXPECT_EQ(rig.probe->triggers.size(), 1u);
        MemArray* slices = rig.Slices();
        // No slices means a null answer, not an empty list.
        ASSERT_EQ(slices != nullptr, !c.wantOffsets.empty());
        if (!slices)
            continue;
        ASSERT_EQ(slices->size(), c.wantOffsets.size());
        for (size_t i = 0; i < slices->size(); ++i) {
            // Equal addresses show that a slice points into the source's own bytes, which is why
            // it can't outlive them.
            EXPECT_EQ((*slices)[i]->GetData(), block.bytes.data() + c.wantOffsets[i]);
            EXPECT_EQ((*slices)[i]->GetSize(), 4 * c.length);
            EXPECT_EQ((*slices)[i]->GetChannels(), 0);
        }
    }
}

// One-sample slices of a block of 2^20 + 1 samples would be more entries than a list holds.
TEST(MemToMemArray, TooManySlicesGiveAnEmptyList)
{
    MemBench bench;
    TestBlock block(Bytes(4 * ((size_t(1) << 20) + 1), 0), 1);
    SlicerRig rig(bench);
    rig.source->block = block.block.get();
    rig.length->intValue = 1;
    rig.Trigger();
    EXPECT_EQ(rig.Slices(), nullptr);
    // A refused slicing must not leave the slicer registered as a user of the block.
    EXPECT_TRUE(block.block->GetUsers().empty());
    // Length 2 halves the count: (2^20 + 1) / 2 = 2^19 slices with one sample left over, which the
    // list can hold.
    rig.length->intValue = 2;
    rig.Trigger();
    EXPECT_EQ(rig.Slices()->size(), size_t(1) << 19);
}

// In either order of the source's replacement no slice points into a released block,
// and the readers hear of it.
TEST(MemToMemArray, ReplacedSourceInBothOrders)
{
    MemBench bench;
    auto block = std::make_unique<TestBlock>(Bytes(800, 0), 1);
    TestBlock next(Bytes(400, 0), 1);
    SlicerRig rig(bench);
    rig.source->block = block->block.get();
    rig.length->intValue = 100;
    rig.Trigger();
    // Two slices of 400 bytes come from this block, yet the slicer is registered as its user once.
    ASSERT_EQ(block->block->GetUsers().size(), 1u);

    // The trigger first: the slicer moves to the new block and leaves the old one.
    rig.source->block = next.block.get();
    // The old block is still alive here, so the slicer can take itself off that block's user list.
    rig.Trigger();
    EXPECT_TRUE(block->block->GetUsers().empty());
    ASSERT_EQ(rig.Slices()->size(), 1u);
    EXPECT_EQ(rig.Slices()->at(0)->GetData(), next.bytes.data());

    // The block goes first: the slices go with it and output 0 fires.
    ArrayBench::Forget({rig.probe});
    // The source lets go first, so that it can't hand out the pointer of the block destroyed next.
    rig.source->block = nullptr;
    // No trigger is sent: destroying the block is itself what makes the slicer drop its slices and
    // fire.
    next.block.reset();
    EXPECT_EQ(rig.Slices(), nullptr);
    EXPECT_EQ(rig.probe->triggers.size(), 1u);
}

TEST(MemToMemArray, RemovingTheSlicerLeavesItsSource)
{
    MemBench bench;
    TestBlock block(Bytes(800, 0), 1);
    SlicerRig rig(bench);
    rig.source->block = block.block.get();
    rig.length->intValue = 100;
    rig.Trigger();
    // The block outlives the slicer's removal, so a user entry left behind would refer to a
    // component that is no longer in use.
    rig.slicer->OnRemove();
    EXPECT_TRUE(block.block->GetUsers().empty());
    EXPECT_EQ(rig.Slices(), nullptr);
}

// Drives the component through its inputs: 0 is the slot count and 1 applies it, 2 clears the slot
// at the index, 3 is the index, 4 the wave and 5 stores it, 6 is the mono switch and also its
// trigger. Output 0 answers the slots, output 1 the frame counts, and output 2 the channel mode as
// 1 or 2.
struct SetAtRig {
    explicit SetAtRig(MemBench& bench)
        : bench(bench),
          setAt(bench.Make<CInstMemArraySetAt>(537)),
          size(bench.Feed(setAt, 0, ctInt)),
          index(bench.Feed(setAt, 3, ctInt)),
          wave(bench.FeedMem(setAt, 4)),
          mono(bench.Feed(setAt, 6, ctBoolean)),
          out0(bench.Probe(setAt, 0)),
          out1(bench.Probe(setAt, 1))
    {
        ArrayBench::Forget({out0, out1});
    }
    void Trigger(int16_t input) { setAt->L2R_TriggerId(bench.NewId(), input); }
    void Resize(int slots)
    {
        // Changing the value alone resizes nothing; the trigger on input 1 applies it.
        size->intValue = slots;
        Trigger(1);
    }
    void Set(int slot, const CMemBlock* block)
    {
        index->intValue = slot;
        // The source's field isn't const, while callers may hold a const block.
        wave->block = const_cast<CMemBlock*>(block);
        Trigger(5);
    }
    // Dereferenced unchecked: with no slots this component answers an empty list, where the slicer
    // answers null.
    MemArray& Slots() { return *setAt->R2L_GetMemArray(bench.NewId(), 0); }
    std::vector<int> Frames() { return *setAt->R2L_GetIntArray(bench.NewId(), 1); }

    MemBench& bench;
    CInstMemArraySetAt* setAt;
    CValueInst* size;
    CValueInst* index;
    CMemSourceInst* wave;
    CValueInst* mono;
    CProbeInst* out0;
    CProbeInst* out1;
};

TEST(MemArraySetAt, ConvertsIntoTheChannelMode)
{
    struct Case {
        const char* name;
        bool mono;
        Floats samples;
        int channels;
        Floats want;
        int wantFrames;
    };
    // Mono into stereo writes each sample twice. Stereo into mono takes the mean of each pair: (1
    // + 3) / 2 = 2, (2 + 4) / 2 = 3, (5 + 5) / 2 = 5, (0 + 1) / 2 = 0.5. A channel count of 0
    // leaves the floats alone, and they count as frames of the current mode: 4 floats / 2 channels
    // = 2.
    const Case cases[] = {
        {"mono into stereo", false, {1, 2, 3}, 1, {1, 1, 2, 2, 3, 3}, 3},
        {"stereo into mono", true, {1, 3, 2, 4, 5, 5, 0, 1}, 2, {2, 3, 5, 0.5f}, 4},
        {"channel count 0 as it is", false, {1, 2, 3, 4}, 0, {1, 2, 3, 4}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemBench bench;
        SetAtRig rig(bench);
        rig.mono->boolValue = c.mono;
        // The mode is set before a wave is stored, so the conversion happens on storing and not on
        // a later switch.
        rig.Trigger(6);
        rig.Resize(2);
        TestBlock wave = TestBlock::Floats(c.samples, c.channels);
        // The mode switch and the resize may have fired the outputs; the counts below are for the
        // store alone.
        ArrayBench::Forget({rig.out0, rig.out1});
        rig.Set(1, wave.block.get());
        // Storing into slot 1 leaves slot 0 without a block, and its frame count stays 0.
        EXPECT_EQ(rig.Slots()[0], nullptr);
        EXPECT_EQ(BlockFloats(rig.Slots()[1]), c.want);
        EXPECT_EQ(rig.Slots()[1]->GetChannels(), c.mono ? 1 : 2);
        EXPECT_EQ(rig.Frames(), (std::vector<int>{0, c.wantFrames}));
        EXPECT_EQ(rig.out0->triggers.size(), 1u);
        EXPECT_EQ(rig.out1->triggers.size(), 1u);
    }
}

TEST(MemArraySetAt, ResizeClearAndModeSwitches)
{
    MemBench bench;
    SetAtRig rig(bench);
    TestBlock wave = TestBlock::Floats({1, 2}, 2);
    rig.Resize(3);
    for (int slot = 0; slot < 3; ++slot)
        rig.Set(slot, wave.block.get());
    ArrayBench::Forget({rig.out0, rig.out1});
    rig.Resize(3);
    EXPECT_TRUE(rig.out0->triggers.empty()) << "the same size does nothing";
    // One slot over 2^20: the request is dropped whole, with the three slots kept and no output
    // fired.
    rig.Resize((1 << 20) + 1);
    EXPECT_EQ(rig.Slots().size(), 3u) << "more slots than a list holds are refused";
    EXPECT_TRUE(rig.out0->triggers.empty());
    rig.Resize(1);
    EXPECT_EQ(rig.Slots().size(), 1u);
    // Slot 0 survives the shrink with its two floats, which are one stereo frame.
    EXPECT_EQ(rig.Frames(), std::vector<int>{1});
    EXPECT_EQ(rig.out0->triggers.size(), 1u);
    EXPECT_EQ(rig.out1->triggers.size(), 1u);

    // The switch also converts waves already stored: (1 + 2) / 2 = 1.5.
    rig.mono->boolValue = true;
    rig.Trigger(6);
    const CMemBlock* converted = rig.Slots()[0];
    EXPECT_EQ(BlockFloats(converted), Floats{1.5f});
    rig.Trigger(6);
    // The pointer is compared, not the samples, since a needless second conversion would give
    // equal values in a new block.
    EXPECT_EQ(rig.Slots()[0], converted) << "already mono: converted once";
    rig.mono->boolValue = false;
    rig.Trigger(6);
    // Going back to stereo doubles the mean; the original 1 and 2 aren't recovered.
    EXPECT_EQ(BlockFloats(rig.Slots()[0]), (Floats{1.5f, 1.5f}));
    EXPECT_EQ(rig.setAt->R2L_GetInt(bench.NewId(), 2), 2);

    rig.index->intValue = 0;
    rig.Trigger(2);
    // Clearing empties the slot but keeps it in the list, so the frame counts still have one
    // entry.
    EXPECT_EQ(rig.Slots()[0], nullptr);
    EXPECT_EQ(rig.Frames(), std::vector<int>{0});
}

TEST(MemArraySetAt, InformationText)
{
    MemBench bench;
    SetAtRig rig(bench);
    EXPECT_EQ(rig.setAt->R2L_GetString(bench.NewId(), 0), CString("Empty wave array"));
    TestBlock wave = TestBlock::Floats({1, 2, 3}, 2);
    rig.Resize(2);
    rig.Set(0, wave.block.get());
    // Three floats are 12 bytes but just one whole stereo frame, 3 / 2 rounded down. An empty slot
    // still gets its own line.
    EXPECT_EQ(rig.setAt->R2L_GetString(bench.NewId(), 0),
              CString("2 Waves\r\nindex\tbytes\tsamples\tchannels\r\n0\t\t12\t1\t2\r\n1\t\t<empty>\r\n"));
}

TEST(MemArraySetAt, StoredBodies)
{
    struct Case {
        const char* name;
        int16_t version;
        Bytes body;
        int wantMode;
        std::vector<Floats> wantSlots;
        std::vector<int> wantFrames;
    };
    // From 88 on a body holds the mode, the slot count and, per slot, the float count, the floats
    // and the frame count. The stored frame count is taken as it is, hence 5 for two floats.
    // Bodies of 87 and 85 have no frame count, so it is derived: 4 floats / 2 channels = 2. The 84
    // body starts with the slot count, the mode is taken as stereo, and 2 floats / 2 channels = 1
    // frame.
    const Case cases[] = {
        {"88", 88, BodyBytes().Int(1).Int(2).Int(2).Float(1).Float(2).Int(5).Int(0).Int(0).bytes, 1,
         {{1, 2}, {}}, {5, 0}},
        {"87: frames from the float count", 87, BodyBytes().Int(2).Int(1).Int(4).Float(1).Float(2).Float(3).Float(4).bytes,
         2, {{1, 2, 3, 4}}, {2}},
        {"85", 85, BodyBytes().Int(1).Int(1).Int(1).Float(7).bytes, 1, {{7}}, {1}},
        {"84: stereo without a mode field", 84, BodyBytes().Int(1).Int(2).Float(7).Float(8).bytes, 2, {{7, 8}}, {1}},
        {"no slots", 157, BodyBytes().Int(2).Int(0).bytes, 2, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemBench bench;
        auto* setAt = bench.Make<CInstMemArraySetAt>(537);
        EXPECT_EQ(DataBench::LoadBody(setAt, c.body, c.version), 0u);
        EXPECT_EQ(setAt->R2L_GetInt(bench.NewId(), 2), c.wantMode);
        MemArray& slots = *setAt->R2L_GetMemArray(bench.NewId(), 0);
        ASSERT_EQ(slots.size(), c.wantSlots.size());
        for (size_t i = 0; i < slots.size(); ++i) {
            EXPECT_EQ(BlockFloats(slots[i]), c.wantSlots[i]) << i;
            // A slot stored with no floats may come back as null, which the comparison above reads
            // as empty.
            if (slots[i]) {
                EXPECT_EQ(slots[i]->GetChannels(), c.wantMode);
            }
        }
        EXPECT_EQ(*setAt->R2L_GetIntArray(bench.NewId(), 1), c.wantFrames);
        // Saved again in the current form, it loads back to the same bytes.
        const Bytes saved = DataBench::SaveBody(setAt);
        // A second component is loaded, so that nothing left over in the first can make the bytes
        // match.
        auto* again = bench.Make<CInstMemArraySetAt>(537);
        DataBench::LoadBody(again, saved, kCurrentVersion);
        EXPECT_EQ(DataBench::SaveBody(again), saved);
    }
}

TEST(MemArraySetAt, ABodyClaimingMoreThanItHoldsFailsAndKeepsTheSlots)
{
    // The first body claims 2^30 slots and ends there. The second claims 0x7FFFFFFF floats, whose
    // byte size overflows 32 bits, and holds one. The third breaks off after the first of its two
    // slots, so the failure comes when part of the list has already been read.
    const std::vector<Bytes> bodies = {
        BodyBytes().Int(2).Int(1 << 30).bytes,
        BodyBytes().Int(2).Int(1).Int(0x7FFFFFFF).Float(1).bytes,
        BodyBytes().Int(2).Int(2).Int(1).Float(1).Int(1).bytes,
    };
    for (const Bytes& body : bodies) {
        MemBench bench;
        auto* setAt = bench.Make<CInstMemArraySetAt>(537);
        const Bytes kept = BodyBytes().Int(2).Int(1).Int(1).Float(3).Int(0).bytes;
        DataBench::LoadBody(setAt, kept, kCurrentVersion);
        EXPECT_THROW(DataBench::LoadBody(setAt, body, kCurrentVersion), CArchiveException);
        // The old slots must therefore stay in place until the whole body has been read; comparing
        // saved bytes covers the samples and the frame count together.
        EXPECT_EQ(DataBench::SaveBody(setAt), kept);
    }
}

TEST(MemGetAt, LatchesOnATriggerAndLetsGoWhenTheListIsUnlinked)
{
    struct Case {
        int index;
        int want; // -1: none
    };
    // The list has two entries, so -1 and 2 lie just outside it at either end and give null.
    const Case cases[] = {{0, 0}, {1, 1}, {-1, -1}, {2, -1}};
    for (const Case& c : cases) {
        MemBench bench;
        TestBlock a(Bytes(4, 0), 1), b(Bytes(8, 0), 1);
        MemArray list{a.block.get(), b.block.get()};
        auto* getAt = bench.Make<CInstMemGetAt>(346);
        CMemSourceInst* source = bench.FeedMemArray(getAt, 0);
        source->list = &list;
        bench.Feed(getAt, 1, ctInt)->intValue = c.index;
        CProbeInst* out0 = bench.Probe(getAt, 0);
        CProbeInst* out1 = bench.Probe(getAt, 1);
        ArrayBench::Forget({out0, out1});
        // Input 2 latches the element. Both outputs fire even when the index is out of range, so
        // readers also learn of a null.
        getAt->L2R_TriggerId(bench.NewId(), 2);
        EXPECT_EQ(getAt->R2L_GetMem(bench.NewId(), 0), c.want < 0 ? nullptr : list[size_t(c.want)]) << c.index;
        EXPECT_EQ(out0->triggers.size(), 1u);
        EXPECT_EQ(out1->triggers.size(), 1u);

        // The picker gets no trigger from the test: it must answer by the list and index linked to
        // it.
        auto* picker = bench.Make<CInstMemArrayGetAt>(361);
        bench.Connect(source, 0, picker, 0);
        bench.Feed(picker, 1, ctInt)->intValue = c.index;
        EXPECT_EQ(picker->R2L_GetMem(bench.NewId(), 0), c.want < 0 ? nullptr : list[size_t(c.want)]);
    }
    MemBench bench;
    TestBlock a(Bytes(4, 0), 1);
    MemArray list{a.block.get()};
    auto* getAt = bench.Make<CInstMemGetAt>(346);
    auto* source = bench.Make<CMemSourceInst>(MemBench::kMemArraySource);
    source->list = &list;
    CLink* link = bench.Connect(source, 0, getAt, 0);
    // No index is linked and the test sends no trigger, yet element 0 is already answered once the
    // list is linked.
    ASSERT_EQ(getAt->R2L_GetMem(bench.NewId(), 0), a.block.get());
    CProbeInst* out0 = bench.Probe(getAt, 0);
    ArrayBench::Forget({out0});
    // The input is fetched before the link is destroyed, because the link can't be asked for it
    // afterwards.
    CConnectorIn* input = link->GetEnd();
    link->Destroy();
    // The test reports the change to the input itself; after that the latched block is dropped,
    // though it still exists, and output 0 fires once.
    input->OnLinksChanged();
    EXPECT_EQ(getAt->R2L_GetMem(bench.NewId(), 0), nullptr);
    EXPECT_EQ(out0->triggers.size(), 1u);
}

} // namespace
