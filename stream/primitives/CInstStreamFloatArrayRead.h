#pragma once
// CInstStreamFloatArrayRead: output 0 is entry round(input 1) AND 2047 of a 2048-float
// table the component owns, so -1 reads entry 2047. The table takes the first 2048
// values of the Float array at input 0 after loading and whenever an input is triggered;
// entries beyond a shorter array keep their values (0 at first), and a missing or empty
// array changes nothing. The copy is made under the engine lock, so the code never reads
// a half-copied table.
#include "stream/base/CInstStreamPrimitive.h"

#include <array>
#include <memory>

class CInstStreamFloatArrayRead : public CInstStreamPrimitive {
public:
    static constexpr size_t kTableSize = 2048;

    CInstStreamFloatArrayRead(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                              int16_t y);
    static const PrimitiveFamily& Family();

    void OnAttach() override;
    void L2R_TriggerId(CallId id, int16_t input) override;

    const float* GetTable() const { return m_table->data(); }

private:
    void Copy();

    struct alignas(16) Table : std::array<float, kTableSize> {};
    std::unique_ptr<Table> m_table = std::make_unique<Table>();
};
