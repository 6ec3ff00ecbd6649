#pragma once
// CInstSFZ: reads an SFZ instrument when its load input fires and offers it as a bus of
// named arrays, one entry per region in file order (sample paths, 14 int and 25 float
// settings). Inputs (from 0): file name, load. Outputs: status (0 read, 1 the file did not
// open, 2 the file did not parse), instrument. Samples are not read, only the loop of each
// sample's "smpl" chunk. The instrument is not stored with the schematic.
#include "components/system/waves/SfzRegion.h"
#include "engine/protocol/CInst.h"

#include <array>
#include <vector>

class CInstSFZ : public CInst {
public:
    CInstSFZ(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    int R2L_GetInt(CallId id, int16_t output) override;
    std::vector<int>* R2L_BusGetIntArray(CString bus, CallId id, int16_t output) override;
    std::vector<float>* R2L_BusGetFloatArray(CString bus, CallId id, int16_t output) override;
    std::vector<CString>* R2L_BusGetStringArray(CString bus, CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;

private:
    void LoadInstrument(CallId id);
    void Reset();
    void BuildArrays(const std::vector<SfzRegion>& regions);

    CString m_path;
    CString m_folder;
    int32_t m_status = 0;
    std::vector<CString> m_samples;
    std::array<std::vector<int>, kSfzIntCount> m_ints;
    std::array<std::vector<float>, kSfzFloatCount> m_floats;
};
