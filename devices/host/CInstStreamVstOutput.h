#pragma once
// CInstStreamVstOutput (type 332): the plug-in's audio output to the host and its main
// audio output. One Mono input per host output channel, added as the shell builds its
// buses; each sample, lane 0 of every input's value goes to (or is added to) the host's
// buffer of that channel.
//
// The engine knows it only as its host end-point interface.
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/IAudioOutputProcessing.h"
#include "engine/sound/IHostEndPoints.h"

#include <vector>

class CInstStreamVstOutput : public CInst, public IAudioOutputProcessing, public IPluginAudioOutput {
public:
    static constexpr int kTypeId = 332;

    CInstStreamVstOutput(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    // Clears the engine's reference and releases the code, under the engine lock.
    ~CInstStreamVstOutput() override;

    // Appends a Mono input; null without an engine.
    CConnectorIn* AddInput() override;
    // The host's buffers of the next run of samples, how many there are, and whether
    // samples replace (write) or add to what they hold. Under the engine lock.
    void SetHostOutputs(float** buffers, int channelCount, bool write) override
    {
        m_hostOutputs = buffers;
        m_hostChannelCount = channelCount;
        m_write = write;
    }

    // ---- IAudioOutputProcessing -----------------------------------------------------
    CInst* GetInst() override { return this; }
    CInst* AsInst() override { return this; }
    IAudioOutputProcessing* AsProcessing() override { return this; }
    using IAudioOutputProcessing::GetSoundProcess; // the same process as the component's
    // The base compile, then every input's value address in the data block.
    void Compile(CallId id) override;
    void WriteOutputSample(int index, int channelCount) override;
    // Each channel copied (or added) straight into the host's buffer.
    bool PlanOutputRun(int first, int count, int channelCount, OutputRunPlan& plan) override;

    // ---- CInst ------------------------------------------------------------------------
    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void OnRemove() override;
    void OnReinsert() override;
    // A relink with a new call id rebuilds the code on the same data block.
    void L2R_ReLink(CallId id, int16_t input) override;
    // The output consumes every stream upstream.
    bool L2R_StreamIsActive(CallId, int16_t) override { return true; }

private:
    // How many channels a sample writes: none without host buffers.
    int WrittenChannelCount(int channelCount) const;

    std::vector<float*> m_channelPointers; // null: the channel writes silence
    CallId m_lastRelinkId = CallId(-1);
    bool m_write = true;
    float** m_hostOutputs = nullptr;
    int m_hostChannelCount = 0;
};
