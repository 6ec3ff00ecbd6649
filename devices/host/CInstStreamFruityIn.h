#pragma once
// CInstStreamFruityIn (type 500): a stereo input fed by the host of a run mode that owns
// a feeder. Two Mono outputs, left and right, read from two sample rings at one read
// counter that the compiled code advances and wraps every sample. The feeder that
// writes the rings belongs to such a host; without one the rings stay zero and the
// outputs carry silence.
//
// The engine keeps the component in its host-input slot while it is in the running
// schematic, so a feeder can find it.
#include "stream/base/CInstStreamBase.h"

#include <cstdint>
#include <span>

class CInstStreamFruityIn : public CInstStreamBase {
public:
    static constexpr int kTypeId = 500;
    static constexpr int kRingLength = 16384; // a power of two: the code masks the counter

    CInstStreamFruityIn(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstStreamFruityIn() override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void Register() override;
    void Unregister() override;

    // What a feeder writes: channel 0 is the left ring, 1 the right; any other channel
    // answers an empty span.
    std::span<float> Ring(int channel);
    int32_t GetReadCounter() const { return m_counter; }

    // The assembler text of the read.
    static const char* GetCodeText();

private:
    void SetSlot();
    void ClearSlot();

    // What the compiled code reads through the addresses bound into its image.
    int32_t m_counter = 0;
    float m_rings[2][kRingLength] = {};
};
