#pragma once
// CInstFPOut: the buffered audio output (type 487), the end point of last choice for the
// main output and the one headless tests drive. It owns a sound process with the code of
// everything upstream of its two Mono inputs and, per sample, stores lane 0 of each input
// in a sample buffer of its own (left, right). Its String output lists its compiled code.
//
// The engine's render paths never drive it: its loop runs only when a caller calls
// ProcessSamples. A sample index outside the buffers is dropped.
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/IAudioOutputProcessing.h"

#include <array>

class CInstFPOut : public CInst, public IAudioOutputProcessing {
public:
    static constexpr int kTypeId = 487;
    static constexpr int kBufferSamples = 8192;
    // The sound process it has until the first recompilation.
    static constexpr int kProvisionalDataSize = 120000;
    // Instructions each code listing shows at most.
    static constexpr int kListingLines = 400;

    CInstFPOut(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstFPOut() override;

    // ---- The output end point ----------------------------------------------------------
    CInst* GetInst() override { return this; }
    // The end point's process, which it keeps in step with the component's field.
    using IAudioOutputProcessing::GetSoundProcess;
    // The common compile, then each input's value pointer into the new code's data block.
    void Compile(CallId id) override;
    // The common recompile, then a trigger on the listing output.
    void Recompile() override;
    void WriteOutputSample(int index, int channelCount) override;
    // Plain copies into its buffers while the run lies inside them.
    bool PlanOutputRun(int first, int count, int channelCount, OutputRunPlan& plan) override;

    const float* GetLeftBuffer() const { return m_left.data(); }
    const float* GetRightBuffer() const { return m_right.data(); }

    // ---- The component ----------------------------------------------------------------
    void OnRemove() override;
    void OnReinsert() override;
    // Deactivation: the engine's buffered output is cleared when it is this component.
    void Unregister() override;
    // Activation: the component is the engine's buffered output again.
    void Register() override;
    void OnAttach() override;
    // The inputs list their offsets, then the init and the process code.
    CString R2L_GetString(CallId id, int16_t output) override;
    // Recompiles the code on the existing data block, once per call id.
    void L2R_ReLink(CallId id, int16_t input) override;
    // Generic streams upstream adopt Mono.
    void L2R_ReLinkAll(CallId id, int16_t input) override;
    bool L2R_StreamIsActive(CallId, int16_t) override { return true; }

private:
    static constexpr int kInputs = 2;

    void SendListingTrigger();

    CallId m_reLinkId = CallId(-1);
    CallId m_reLinkAllId = CallId(-1);
    const float* m_inputData[kInputs] = {nullptr, nullptr};
    std::array<float, kBufferSamples> m_left{};
    std::array<float, kBufferSamples> m_right{};
};
