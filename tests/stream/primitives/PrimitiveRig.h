#pragma once
// One primitive under test with a code-less source on every input, its output 0 pulled
// by the bench's buffered output; inputs are set lane by lane, samples stepped one at a
// time and output lanes read back as numbers.
#include "tests/stream/primitives/PrimitiveBench.h"

#include <gtest/gtest.h>

#include <vector>

struct PrimitiveRig {
    // inputs: connector types of the primitive's inputs; outputs likewise. The id it is
    // stored as gets the same connectors. Only the first `linked` inputs get a source
    // (all of them for -1); the others stay unlinked until Link.
    template <class T>
    T* Build(int typeId, std::vector<int> inputs, std::vector<int> outputs, int linked = -1)
    {
        std::vector<TestConnectorEntry> ins, outs;
        for (int type : inputs)
            ins.push_back(TestConnectorEntry{type});
        for (int type : outputs)
            outs.push_back(TestConnectorEntry{type});
        bench.Catalogue().Define(typeId, ins, outs);
        const int storedId = StoredPrimitiveTypeId(T::Family(), typeId);
        if (storedId != typeId)
            bench.Catalogue().Define(storedId, ins, outs);
        bench.Catalogue().Register<T>(typeId);
        T* primitive = bench.Create<T>(typeId);
        for (size_t i = 0; i < inputs.size(); ++i) {
            isDoubleInput.push_back(inputs[i] == ctStreamDouble);
            sources.push_back(bench.Source(isDoubleInput.back()));
            if (linked < 0 || int(i) < linked)
                Connect(sources.back(), 0, primitive, int(i));
        }
        Connect(primitive, 0, bench.output, 0);
        bench.Recompile();
        EXPECT_NE(primitive->GetCodeImage(), nullptr);
        EXPECT_FALSE(primitive->IsErrorMarked());
        under = primitive;
        isDouble = !outputs.empty() && outputs[0] == ctStreamDouble;
        return primitive;
    }

    // Links an input left unlinked by Build to its source and recompiles.
    void Link(int input)
    {
        Connect(sources[size_t(input)], 0, under, input);
        bench.Recompile();
    }

    void Set(int input, const std::array<double, 4>& lanes)
    {
        if (isDoubleInput[size_t(input)])
            bench.SetDoubles(sources[size_t(input)], lanes);
        else
            bench.SetFloats(sources[size_t(input)], ToFloats(lanes));
    }
    void SetAll(int input, double value) { Set(input, {value, value, value, value}); }
    // A boolean input: true lanes all bits set.
    void SetMask(int input, const std::array<bool, 4>& lanes)
    {
        std::array<uint32_t, 4> bits;
        for (size_t i = 0; i < 4; ++i)
            bits[i] = lanes[i] ? 0xffffffffu : 0u;
        std::memcpy(bench.Slot(sources[size_t(input)], 0), bits.data(), sizeof bits);
    }
    // Lane values of an output after the last step, as doubles.
    std::array<double, 4> Out(int output = 0)
    {
        std::array<double, 4> lanes{};
        if (isDouble)
            std::memcpy(lanes.data(), bench.Slot(under, output), sizeof lanes);
        else {
            std::array<float, 4> floats;
            std::memcpy(floats.data(), bench.Slot(under, output), sizeof floats);
            for (size_t i = 0; i < 4; ++i)
                lanes[i] = floats[i];
        }
        return lanes;
    }
    std::array<double, 4> Step()
    {
        bench.Step();
        return Out();
    }

    PrimitiveBench bench;
    std::vector<CLaneSource*> sources;
    std::vector<bool> isDoubleInput;
    CInstStreamBase* under = nullptr;
    bool isDouble = false;
};
