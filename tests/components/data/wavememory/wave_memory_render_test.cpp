// Memory blocks and lists reach compiled code: what an owner makes is rendered, and what
// it makes next is rendered from the next block on.
#include "components/data/memory/CInstMemArrays.h"
#include "components/data/memory/CInstMemBlocks.h"

#include "tests/components/data/wavememory/WaveMemoryBench.h"

#include <gtest/gtest.h>

namespace {

using Floats = std::vector<float>;

// An array made a block, cut into slices of 4 samples, the first slice read to the host.
struct SlicedArray {
    SlicedArray(WaveMemoryBench& bench, const Floats& samples)
        : array(bench.Value(WaveMemoryBench::kFloats)),
          toMem(bench.Make<CInstFloatArrayToFloatMem>(457)),
          slicer(bench.Make<CInstMemToMemArray>(362)),
          reader(bench.Code(kMemArrayReader))
    {
        array->floats = samples;
        bench.Connect(array, 0, toMem, 0);
        CValueInst* length = bench.Value(WaveMemoryBench::kInt);
        length->intValue = 4;
        bench.Connect(length, 0, slicer, 1);
        bench.Connect(toMem, 0, slicer, 0);
        bench.Connect(slicer, 0, reader, 0);
        bench.ToHost(reader);
        bench.Compile();
    }
    CValueInst* array;
    CInstFloatArrayToFloatMem* toMem;
    CInstMemToMemArray* slicer;
    CInstStreamCode* reader;
};

TEST(WaveMemoryRender, AnArrayBlockIsRenderedAndItsReplacementNext)
{
    WaveMemoryBench bench;
    CValueInst* array = bench.Value(WaveMemoryBench::kFloats);
    array->floats = Floats{0.25f, -0.5f, 0.75f, 1.0f};
    auto* toMem = bench.Make<CInstFloatArrayToFloatMem>(457);
    bench.Connect(array, 0, toMem, 0);
    CInstStreamCode* reader = bench.Code(kMemReader);
    bench.Connect(toMem, 0, reader, 0);
    bench.ToHost(reader);
    bench.Compile();
    EXPECT_EQ(bench.Block(), WaveMemoryBench::Cycled(*array->floats));

    array->floats = Floats{2, 3, 4, 5};
    toMem->L2R_TriggerId(toMem->NextTriggerId(), 0);
    EXPECT_EQ(bench.Block(), WaveMemoryBench::Cycled(*array->floats));

    array->floats = Floats{};
    toMem->L2R_TriggerId(toMem->NextTriggerId(), 0);
    EXPECT_EQ(bench.Block(), Floats(WaveMemoryBench::kBlock, 0.0f)) << "no block: silence";
}

TEST(WaveMemoryRender, SlicesAndSlotsReachAListReader)
{
    WaveMemoryBench bench;
    SlicedArray sliced(bench, {1, 2, 3, 4, 5, 6, 7, 8});
    CValueInst* array = sliced.array;
    CInstFloatArrayToFloatMem* toMem = sliced.toMem;
    CInstStreamCode* reader = sliced.reader;
    EXPECT_EQ(bench.Block(), WaveMemoryBench::Cycled({1, 2, 3, 4}));
    array->floats = Floats{-1, -2, -3, -4, 9};
    toMem->L2R_TriggerId(toMem->NextTriggerId(), 0);
    EXPECT_EQ(bench.Block(), WaveMemoryBench::Cycled({-1, -2, -3, -4}));

    // The wave slots, mono, slot 0 set from the converter's block.
    auto* slots = bench.Make<CInstMemArraySetAt>(537);
    CValueInst* size = bench.Value(WaveMemoryBench::kInt);
    size->intValue = 1;
    bench.Connect(size, 0, slots, 0);
    CValueInst* mono = bench.Value(WaveMemoryBench::kBoolean);
    mono->boolValue = true;
    bench.Connect(mono, 0, slots, 6);
    bench.Connect(toMem, 0, slots, 4);
    CInstStreamCode* slotReader = bench.Code(kMemArrayReader);
    bench.Connect(slots, 0, slotReader, 0);
    bench.Connect(slotReader, 1, bench.hostOut, 0);
    for (CLink* link : std::vector<CLink*>(reader->GetOutputConnector(1)->GetLinks()))
        link->Destroy();
    bench.Compile();
    // Lengths that divide the block, so each block starts reading at sample 0.
    array->floats = Floats{-1, -2, -3, -4, 9, 10, 11, 12};
    toMem->L2R_TriggerId(toMem->NextTriggerId(), 0);
    slots->L2R_TriggerId(slots->NextTriggerId(), 6);
    slots->L2R_TriggerId(slots->NextTriggerId(), 1);
    slots->L2R_TriggerId(slots->NextTriggerId(), 5);
    EXPECT_EQ(bench.Block(), WaveMemoryBench::Cycled(*array->floats));
    array->floats = Floats{0.5f, 0.25f};
    toMem->L2R_TriggerId(toMem->NextTriggerId(), 0);
    slots->L2R_TriggerId(slots->NextTriggerId(), 5);
    EXPECT_EQ(bench.Block(), WaveMemoryBench::Cycled({0.5f, 0.25f}));
}

// The slices go with their source when its owner is deleted first: the reader falls
// silent instead of reading the freed buffer.
TEST(WaveMemoryRender, SlicesGoWithTheirSourcesOwner)
{
    WaveMemoryBench bench;
    SlicedArray sliced(bench, {1, 2, 3, 4});
    EXPECT_EQ(bench.Block(), WaveMemoryBench::Cycled({1, 2, 3, 4}));
    bench.bench.Top()->GetContents().RemoveComponent(sliced.toMem);
    delete sliced.toMem;
    EXPECT_EQ(bench.Block(), Floats(WaveMemoryBench::kBlock, 0.0f));
}

} // namespace
