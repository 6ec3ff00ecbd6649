#pragma once
// A poly bench that renders stream primitives: code-less sources whose output lanes a test
// fills in the data block, the primitive under test, and the buffered output that pulls
// the chain. Lanes are read back from the data block, bit for bit.
#include "tests/stream/voices/PolyBench.h"

#include <array>
#include <bit>
#include <cstring>
#include <initializer_list>

// A stream component without code: it only owns its output slots.
class CLaneSource : public CInstStreamBase {
public:
    using CInstStreamBase::CInstStreamBase;
};

class PrimitiveBench : public PolyBench {
public:
    static constexpr int kFloatSource = 9201;  // one Stream output
    static constexpr int kDoubleSource = 9202; // one StreamDouble output

    PrimitiveBench()
    {
        Catalogue().Define(kFloatSource, {}, {ctStream});
        Catalogue().Define(kDoubleSource, {}, {ctStreamDouble});
        Catalogue().Register<CLaneSource>(kFloatSource);
        Catalogue().Register<CLaneSource>(kDoubleSource);
        output = Output();
    }

    // The primitive class T under type id, with these connector types.
    template <class T>
    T* Primitive(int typeId, std::initializer_list<int> inputs, std::initializer_list<int> outputs)
    {
        Catalogue().Define(typeId, inputs, outputs);
        Catalogue().Register<T>(typeId);
        return Create<T>(typeId);
    }

    CLaneSource* Source(bool isDouble) { return Create<CLaneSource>(isDouble ? kDoubleSource : kFloatSource); }

    BYTE* Slot(CInstStreamBase* component, int output)
    {
        return Synth().GetMainSoundProcess()->GetData() +
               component->GetOutputOffsets()[size_t(output)];
    }
    void SetFloats(CInstStreamBase* source, const std::array<float, 4>& lanes)
    {
        std::memcpy(Slot(source, 0), lanes.data(), sizeof lanes);
    }
    void SetDoubles(CInstStreamBase* source, const std::array<double, 4>& lanes)
    {
        std::memcpy(Slot(source, 0), lanes.data(), sizeof lanes);
    }
    std::array<uint32_t, 4> Bits32(CInstStreamBase* component, int output = 0)
    {
        std::array<uint32_t, 4> lanes;
        std::memcpy(lanes.data(), Slot(component, output), sizeof lanes);
        return lanes;
    }
    std::array<uint64_t, 4> Bits64(CInstStreamBase* component, int output = 0)
    {
        std::array<uint64_t, 4> lanes;
        std::memcpy(lanes.data(), Slot(component, output), sizeof lanes);
        return lanes;
    }
    // Runs one sample through the compiled code.
    void Step() { Run(output, 1); }

    CInstFPOut* output = nullptr;
};

inline std::array<uint32_t, 4> FloatBits(const std::array<double, 4>& values)
{
    std::array<uint32_t, 4> bits;
    for (size_t i = 0; i < 4; ++i)
        bits[i] = std::bit_cast<uint32_t>(float(values[i]));
    return bits;
}

inline std::array<uint64_t, 4> DoubleBits(const std::array<double, 4>& values)
{
    std::array<uint64_t, 4> bits;
    for (size_t i = 0; i < 4; ++i)
        bits[i] = std::bit_cast<uint64_t>(values[i]);
    return bits;
}

inline std::array<float, 4> ToFloats(const std::array<double, 4>& values)
{
    return {float(values[0]), float(values[1]), float(values[2]), float(values[3])};
}
