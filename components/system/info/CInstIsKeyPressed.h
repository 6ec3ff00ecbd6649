#pragma once
// CInstIsKeyPressed: whether a key is held, read when the output is. Inputs (from 0): key
// text, trigger; a trigger on either is passed on with its call id. The key text is a
// virtual-key code (a positive number), a modifier named anywhere in it ("ctrl" or
// "control", "shift", "alt"; in any case), or a character typed with at most Shift.
#include "engine/protocol/CInst.h"

class CInstIsKeyPressed : public CInst {
public:
    CInstIsKeyPressed(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    bool R2L_GetBoolean(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
};

// The virtual key a key text names, or 0 for none.
int KeyOfText(CString text);
