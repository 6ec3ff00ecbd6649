#pragma once
// The background colour of the application window of a schematic run as an exported
// executable: the modifier reads the first one of the schematic when it is given its
// engine. Stored as red, green and blue; the alpha is always opaque.
#include "engine/protocol/CInst.h"

class CInstExeBackCol : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;

    Gdiplus::ARGB GetColour() const { return m_colour; }

private:
    Gdiplus::ARGB m_colour = 0xFFFFFFFF;
};
