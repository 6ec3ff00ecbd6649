#pragma once
// CInstStreamSamplePos (type 180) and CInstStreamSamplePosDouble (type 1152): output 0
// carries, in all four lanes, the running sample position the main sound process keeps
// at its frame position field. The code reads that field through a cell the component
// owns, kept pointing at the current main sound process (or at a zero fallback), so two
// components in one process, in one engine or two, never read each other's position.
#include "engine/sound/IMainSoundProcessListener.h"
#include "stream/base/CInstStreamBase.h"

class CInstStreamSamplePos : public CInstStreamBase, public IMainSoundProcessListener {
public:
    static constexpr int kTypeId = 180;
    static constexpr int kDoubleTypeId = 1152;
    CInstStreamSamplePos(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstStreamSamplePos() override;

    void Unregister() override;
    void Register() override;
    void OnMainSoundProcessChanged() override { RefreshCell(); }

    // What the code reads through its cell.
    const void* GetCellTarget() const { return m_cell; }

private:
    void RefreshCell();

    const void* m_cell;
    const double m_fallback = 0.0;
};

// The double variant differs only in its code text and output type.
class CInstStreamSamplePosDouble : public CInstStreamSamplePos {
public:
    using CInstStreamSamplePos::CInstStreamSamplePos;
};
