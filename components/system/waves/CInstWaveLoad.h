#pragma once
// CInstWaveLoad: loads a WAV or MP3 file into a memory block, all channels or one
// (channel choice c > 0) or their mean (c < 0). Inputs (from 0): file, load, clear,
// channel choice. Outputs: Mem, sample rate, channels, frames, status (0 empty,
// 1 loading, 2 loaded, 3 opened but no samples, 4 no reader). The samples are stored
// with the component.
#include "engine/protocol/CInst.h"

class CInstWaveLoad : public CInst {
public:
    using CInst::Load; // the base's entry stays callable beside the helper of that name
    // Joins the components attached after a schematic load (OnAttach tells the
    // consumers of the restored data).
    CInstWaveLoad(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstWaveLoad() override;

    void OnAttach() override;
    CMemBlock* R2L_GetMem(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;

private:
    void Load(CallId id);
    void Clear(CallId id);
    // Puts the new block and buffer in place, fires outputs 0 to 3, then releases the
    // old ones.
    void Replace(CMemBlock* block, float* buffer, CallId id);
    void FireStatus(int status);

    int32_t m_sampleRate = 0;
    int32_t m_channels = 0;
    int32_t m_sampleCount = 0;
    float* m_buffer = nullptr;
    CMemBlock* m_block = nullptr;
    int32_t m_status = 0;
};
