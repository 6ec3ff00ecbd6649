#pragma once
// CInstStreamVstInput (type 207): the host's audio input channels in the stream engine.
// One Mono output per host input channel, added as the shell builds its buses. Its
// compiled code copies, for every sample, the host's sample of each channel into all
// four lanes of that output's value; the engine hands it the host's buffers at the start
// of every run of samples. Its code's second form, for a pass of four consecutive samples,
// copies four samples of each channel, one a lane.
//
// The engine knows it only as its host end-point interface.
#include "engine/sound/IHostEndPoints.h"
#include "stream/base/CInstStreamBase.h"

#include <algorithm>
#include <cstdint>
#include <memory>

class CInstStreamVstInput : public CInstStreamBase, public IPluginAudioInput {
public:
    static constexpr int kTypeId = 207;
    static constexpr int kMaxChannels = 64;

    CInstStreamVstInput(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstStreamVstInput() override;

    // Appends a Mono output; null without an engine.
    CConnectorOut* AddOutput() override;
    // The host's input channels for count samples from first; under the engine lock on
    // the audio thread. Copies at most kMaxChannels output offsets; allocates nothing.
    void SetInputBuffers(float** buffers, int first, int count) override;
    void SetHostChannelCount(int channels) override { m_hostChannelLimit = std::clamp(channels, 0, kMaxChannels); }
    CInst* AsInst() override { return this; }

    // Its code, and where a pair pass may take its four-sample form whole once a group,
    // the slots that form writes: this input's outputs, which is all it writes.
    void R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                     int* codeLength, int16_t output) override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    // Joining and leaving the running schematic (also on removal and re-insertion) sets
    // and clears the engine's plug-in input.
    void Register() override;
    void Unregister() override;

    // The assembler text of the copy (x86-64 and 32-bit x86).
    static const char* GetCodeText();

private:
    void BindFields(CCodeImage* image);

    // The four-sample form of the code image, which that image names.
    std::unique_ptr<CCodeImage> m_fourSampleImage;
    // What the compiled code reads through the addresses bound into its image.
    int32_t m_channelCount = 0;
    int m_hostChannelLimit = kMaxChannels;
    int32_t m_currentIndex = 0;
    int32_t m_lastIndex = 0;
    float** m_hostInputs = nullptr;
    int32_t m_outputOffsets[kMaxChannels] = {};
};
