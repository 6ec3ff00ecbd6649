// Old VST 2 products whose schematics still hold retired component types: the real
// deliverable loads them and processes with them. 141 and 427 are live components there.
#include "Vst2Product.h"

#include "tests/support/RetiredRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

#ifdef CORVANE_PLEXA2_LIBRARY

using namespace vst2_test;

constexpr int32_t kBlock = 512;
constexpr int32_t kRate = 48000;

// Builds a product around a plain input, adder and output chain, puts the retired records beside
// it in the stream, and expects the loaded product to pass its input through.
TEST(Vst2RetiredTypes, AProductHoldingEveryRetiredRecordLoadsAndProcessesTwoSeconds)
{
    std::vector<int> ids(kRetiredTypeIds.begin(), kRetiredTypeIds.end());
    std::erase_if(ids, [](int id) { return id == 141 || id == 427; });
    // Pins the count, so a change to the list of ids shows up here before a product is built.
    ASSERT_EQ(ids.size(), 75u);

    Product product;
    CInst* in = product.Make(kUntypedIn, 1, 1);
    CInst* add = product.Make(kStreamAdd, 10, 1);
    CInst* out = product.Make(kUntypedOut, 30, 1);
    product.Link(in, 0, add, 0);
    product.Link(add, 0, out, 0);
    const RetiredStandIns standIns = AddRetiredStandIns(product.synth, *product.root, ids);
    product.root->ArrangeConnectors();
    product.synth.AttachNewInstances();
    const std::vector<BYTE> stream = WithRetiredRecords(Vst2StreamBytes(*product.root, Settings("Retired")), standIns);
    ASSERT_FALSE(stream.empty());
    TempFolder folder;
    Vst2Instance instance(LibraryOf(WriteStreamProduct(folder, "Retired", stream)));
    instance.Start(kRate, kBlock);
    ASSERT_EQ(instance.Effect().numInputs, 1);
    ASSERT_EQ(instance.Effect().numOutputs, 1);
    std::vector<float> input(kBlock), output(kBlock);
    float* inputs[] = {input.data()};
    float* outputs[] = {output.data()};
    // Two seconds are 96000 samples, or 187.5 blocks, so the loop runs 188 whole blocks and the
    // last begins at 95744.
    for (int32_t done = 0; done < 2 * kRate; done += kBlock) {
        for (int32_t s = 0; s < kBlock; ++s)
            input[size_t(s)] = 0.5f * std::sin(0.01f * float(done + s));
        // The input stays within 0.5 of zero, so a block the product leaves unwritten keeps -7 and
        // fails the comparison.
        std::fill(output.begin(), output.end(), -7.0f);
        instance.ProcessReplacing(inputs, outputs, kBlock);
        // Only one input of the adder is linked, so the samples must match exactly.
        ASSERT_EQ(output, input) << "block at " << done;
    }
}

#endif

} // namespace
