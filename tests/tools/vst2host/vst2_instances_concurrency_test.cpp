// Instances of one VST 2 product made and driven on two threads at once each have their
// own engine.
#include "Vst2Product.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace vst2_test;

// Both threads run the same lambda against one shared library handle, so making, starting and
// processing can all overlap. Each checks its own output against its own input.
TEST(Vst2Instances, TwoMadeAtOnceOnTwoThreadsHaveTheirOwnEngines)
{
    TempFolder folder;
    const std::string path = WritePassThrough(folder, "Twins");
    const Vst2Library& library = LibraryOf(path);
    std::vector<float> outputs[2];
    const auto run = [&](int which) {
        Vst2Instance instance(library);
        instance.Start(48000, 256);
        std::vector<float> in(256), left(256), right(256);
        for (int s = 0; s < 256; ++s)
            in[size_t(s)] = float(which + 1) * std::sin(0.05f * float(s));
        float* ins[] = {in.data()};
        float* outs[] = {left.data(), right.data()};
        for (int b = 0; b < 20; ++b)
            instance.ProcessReplacing(ins, outs, 256);
        // Only the last of the 20 equal blocks is compared.
        EXPECT_EQ(left, in) << which;
        // Each thread writes its own array element, which is read after both joins.
        outputs[which] = left;
    };
    std::thread first(run, 0), second(run, 1);
    first.join();
    second.join();
    // Amplitudes 1 and 2 keep the two results apart.
    EXPECT_NE(outputs[0], outputs[1]);
}
