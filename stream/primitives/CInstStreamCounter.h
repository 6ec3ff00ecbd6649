#pragma once
// CInstStreamCounter and CInstStreamCounterDouble: each sample, output 0 is the count of
// each lane and the count then grows by one. The count lives in a block the component
// owns, not in the data block, so a recompile does not reset it; a trigger at input 0
// clears it from the triggering thread, without the engine lock, so the next sample reads
// 0. The float count stops at 16,777,216, where adding 1 no longer changes a float.
#include "stream/base/CInstStreamPrimitive.h"

#include <cstdint>
#include <memory>

class CInstStreamCounter : public CInstStreamPrimitive {
public:
    CInstStreamCounter(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();

    void L2R_TriggerId(CallId id, int16_t input) override;

    // The memory the code counts in: four floats, or four doubles for the Double class.
    void* GetCountBlock() const { return m_count.get(); }

protected:
    CInstStreamCounter(const PrimitiveFamily& family, int typeId, CSynth* synth,
                       CInstCustom* parent, int16_t x, int16_t y);

private:
    struct alignas(16) CountBlock {
        uint64_t words[4] = {};
    };
    std::unique_ptr<CountBlock> m_count = std::make_unique<CountBlock>();
};

class CInstStreamCounterDouble : public CInstStreamCounter {
public:
    CInstStreamCounterDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};
