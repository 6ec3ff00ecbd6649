#pragma once
// CInstStreamDirectSoundIn (type 552): the DirectSound stream's capture side as two Mono
// outputs, left and right. Its face lists the capture devices; selecting a row opens the
// stream through the engine. Each 256-frame block is taken into its ring before the
// block renders, and its code (assembled once per process) copies the frame at the
// counter into all four lanes of both outputs, advancing the counter by a frame.
#include "devices/audio/CInstAudioDeviceSelector.h"
#include "devices/code/DeviceInputCode.h"
#include "engine/protocol/services/IAudioDeviceEndPoints.h"

#include <cstdint>
#include <vector>

class CInstStreamDirectSoundIn final : public CInstAudioDeviceSelector, public IDirectSoundInputEndPoint {
public:
    static constexpr int kTypeId = 552;
    static constexpr int kRingFloats = 16384; // interleaved stereo; the code masks with it
    static constexpr int kMaxFrames = kRingFloats / 2;

    CInstStreamDirectSoundIn(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstStreamDirectSoundIn() override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;

    // ---- What the engine's DirectSound path calls ------------------------------------------
    // The capture device of the selected row; -1 without one.
    int GetSelectedDeviceId() const override;
    // The selection is cleared and the ring silenced.
    void CloseDevice() override;
    // At the start of each block: the read counter back to 0, then frames interleaved
    // stereo frames (at most 8192) / 32767 into the ring.
    void ReceiveSamples(const int16_t* samples, int frames) override;

    // ---- The selector -----------------------------------------------------------------------
    void SelectOption(int row, bool byUser) override;
    void DeselectOption(int row) override;
    int GetRequiredRows() override;

    // ---- CInst ----------------------------------------------------------------------------
    // The selection as stored: the stream opens when the component joins the engine.
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void Register() override;
    void Unregister() override;

    // ---- The compile walks ------------------------------------------------------------------
    void R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t output) override;
    // The slot of output i; 0 beyond the outputs.
    int R2L_GetOffset(CallId id, int16_t output) override;
    void R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer, int* codeLength,
                     int16_t output) override;
    void R2L_InitData(CallId id, CSoundProcess* process, int16_t output) override;

    int32_t GetReadCounter() const { return m_counter; }

private:
    std::vector<int> m_deviceIds;
    std::vector<int> m_outOffsets;
    // What the compiled code reads through the addresses bound into its image.
    int32_t m_counter = 0;
    std::vector<float> m_ring; // made with the component
    DeviceInputCode m_code{this};
};
