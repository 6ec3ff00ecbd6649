#pragma once
// CInstWaveSave: writes a memory block to a WAV file. Inputs (from 0): Mem, save, file,
// sample rate, format ("float32", "int24", "int32", "int8"; anything else 16-bit).
// Outputs: saved, failed. The name is used as given, its extension replaced by ".wav";
// a missing folder is made. "saved" fires only when the file is in place.
#include "engine/protocol/CInst.h"

class CInstWaveSave : public CInst {
public:
    using CInst::Save; // the base's entry stays callable beside the helper of that name
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    bool Save(CallId id);
};
