#pragma once
// CInstStreamEnvelope (type 481): the stage marker of a voice in a poly section. Each
// lane's stage (1 started, 3 running, 4 released, 5 done; 4.5 and above is finished) and
// fast-release flag live in the voice block; the component registers their addresses
// with the block for every lane that starts, and the block moves the stage on attack
// and release and frees the lane once a waiting envelope has finished.
// Input 0 (StreamBoolean) sets the stage to 5; input 1 (Boolean) says whether the voice
// waits for this envelope. Output 0 the stage, output 1 the fast-release flag.
//
// The code copies a value to an output only while that output is linked: one text for
// each combination of linked outputs, chosen each time a compilation places the
// component's variables, so the recompilation after a link change picks it afresh.
#include "stream/base/CInstStreamBase.h"

#include <array>
#include <memory>

class CInstStreamEnvelope : public CInstStreamBase {
public:
    static constexpr int kTypeId = 481;
    CInstStreamEnvelope(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    void R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t output) override;
    int R2L_InitSound(CallId id, PolySectionRecord* record, int16_t output) override;
    void InitLane(CallId id, CSoundProcess* block, int lane, int16_t output) override;

private:
    static constexpr int kBothOutputs = 3;
    int LinkedOutputs() const;
    void RunTextFor(int outputs);

    // The texts not running, by the outputs they write (bit 0 the stage, bit 1 the
    // fast-release flag); the running one is the base's and writes m_written.
    std::array<std::unique_ptr<CCodeImage>, kBothOutputs + 1> m_idle;
    int m_written = kBothOutputs;
};
