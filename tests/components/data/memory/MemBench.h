/*
 * Gives the memory component tests a bench on which a component can be fed blocks and lists
 * straight from test code. The bench constructor defines the catalogue rows, after which a source
 * is made, linked to an input and given a raw pointer by the test. The sources hand that pointer
 * on without owning it, so the block or list has to outlive its use. Results are copied out as
 * bytes or floats for comparison.
 */
#pragma once
// The data bench with the memory components' catalogue rows, and test sources that
// answer a memory block or a list of blocks the test owns.
#include "engine/protocol/CMemBlock.h"
#include "tests/components/data/arrays/ArrayBench.h"

#include <cstring>
#include <memory>
#include <vector>

class CMemSourceInst : public CInst {
public:
    using CInst::CInst;
    // The same pointer is answered whatever the output index, and null until the test sets one.
    CMemBlock* R2L_GetMem(CallId, int16_t) override { return block; }
    MemArray* R2L_GetMemArray(CallId, int16_t) override { return list; }
    CMemBlock* block = nullptr;
    MemArray* list = nullptr;
};

// A block over bytes the test owns.
struct TestBlock {
    TestBlock(std::vector<BYTE> data, int32_t channels)
        : bytes(std::move(data)), block(std::make_unique<CMemBlock>(bytes.data(), int32_t(bytes.size()), channels))
    {
    }
    static TestBlock Floats(const std::vector<float>& values, int32_t channels)
    {
        std::vector<BYTE> data(values.size() * 4);
        std::memcpy(data.data(), values.data(), data.size());
        return TestBlock(std::move(data), channels);
    }
    // Declared before the block, because the block is built from the address of these bytes and
    // must be destroyed first.
    std::vector<BYTE> bytes;
    std::unique_ptr<CMemBlock> block;
};

inline std::vector<BYTE> BlockBytes(const CMemBlock* block)
{
    // A missing block reads as empty, so a comparison of contents alone can't tell it from a block
    // of size 0.
    if (!block)
        return {};
    return std::vector<BYTE>(block->GetData(), block->GetData() + block->GetSize());
}

inline std::vector<float> BlockFloats(const CMemBlock* block)
{
    // Whole floats only: a block of 10 bytes gives 2 values.
    std::vector<float> values(block ? size_t(block->GetSize() / 4) : 0);
    if (!values.empty())
        std::memcpy(values.data(), block->GetData(), values.size() * 4);
    return values;
}

class MemBench : public ArrayBench {
public:
    static constexpr int kMemSource = 9300;
    static constexpr int kMemArraySource = 9301;

    MemBench()
    {
        // A component whose type id has no row here needs one added before a test makes it.
        for (int id : {344, 457, 458, 490, 1180, 1181, 1182, 378, 380, 1179, 347, 362, 537, 346, 361, 1178, 448,
                       1195, 1196, 1197, 1198, 229})
            DefineFromCatalogue(id);
        Bench().Catalogue().Define(kMemSource, {}, {ctMem});
        Bench().Catalogue().Define(kMemArraySource, {}, {ctMemArray});
    }
    // A block source linked to an input.
    CMemSourceInst* FeedMem(CInst* component, int input)
    {
        auto* source = Make<CMemSourceInst>(kMemSource);
        Connect(source, 0, component, input);
        return source;
    }
    CMemSourceInst* FeedMemArray(CInst* component, int input)
    {
        auto* source = Make<CMemSourceInst>(kMemArraySource);
        Connect(source, 0, component, input);
        return source;
    }
};
