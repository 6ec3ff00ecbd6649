#pragma once
// A plain component that counts its own destruction, so that a test tells a component an
// action deleted from one it left alone.
#include "engine/protocol/CInst.h"

class CCountedInst : public CInst {
public:
    CCountedInst(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y, int* deaths)
        : CInst(typeId, synth, parent, x, y), m_deaths(deaths)
    {
    }
    ~CCountedInst() override { ++*m_deaths; }

private:
    int* m_deaths;
};
