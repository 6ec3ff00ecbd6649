#pragma once
// CInstStreamEnvelope (type 481): the stage marker of a voice in a poly section. Each
// lane's stage (1 started, 3 running, 4 released, 5 done; 4.5 and above is finished) and
// fast-release flag live in the voice block; the component registers their addresses
// with the block for every lane that starts, and the block moves the stage on attack
// and release and frees the lane once a waiting envelope has finished.
// Input 0 (StreamBoolean) sets the stage to 5; input 1 (Boolean) says whether the voice
// waits for this envelope. Output 0 the stage, output 1 the fast-release flag.
//
// The code copies a value to an output only while that output is linked, and takes in
// input 0 only while it is linked: one text for each combination, chosen each time a
// compilation places the component's variables, so the recompilation after a link change
// picks it afresh.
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

    // The bits of a text's form: the outputs it writes and whether it reads input 0.
    static constexpr int kStageOutput = 1;
    static constexpr int kFastReleaseOutput = 2;
    static constexpr int kBothOutputs = 3;
    static constexpr int kEndInput = 4;
    static constexpr int kFullForm = kBothOutputs | kEndInput;
    static constexpr int kFormCount = 8;

private:
    int LinkedForm() const;
    void RunTextFor(int form);

    // The texts not running, by form; the running one is the base's, of form m_running.
    std::array<std::unique_ptr<CCodeImage>, kFormCount> m_idle;
    int m_running = kFullForm;
};
