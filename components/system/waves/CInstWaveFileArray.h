#pragma once
// CInstWaveFileArray: an array of memory blocks loaded from WAV or MP3 files, all in
// one channel mode (1 mono or 2 stereo; files are converted on load). Inputs (from 0):
// size, resize, clear entry, index, file, load, mono, clear all, do not store data.
// Outputs: MemArray, sample rates, frames, channel mode.
#include "engine/protocol/CInst.h"

#include <vector>

class CInstWaveFileArray : public CInst {
public:
    using CInst::Load; // the base's entry stays callable beside the helper of that name
    // Joins the components attached after a schematic load (OnAttach tells the
    // consumers of the restored data).
    CInstWaveFileArray(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstWaveFileArray() override;

    void OnAttach() override;
    MemArray* R2L_GetMemArray(CallId id, int16_t output) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;

private:
    void Resize(CallId id);
    void ClearEntry(CallId id);
    void Load(CallId id);
    void SetMono(CallId id);
    void ClearAll(CallId id);
    // The entry index of input 3, or -1 outside the array.
    int EntryIndex(CallId id);

    MemArray m_blocks;
    std::vector<float*> m_buffers;
    std::vector<int> m_sampleRates;
    std::vector<int> m_frames;
    int32_t m_channelMode = 2;
};
