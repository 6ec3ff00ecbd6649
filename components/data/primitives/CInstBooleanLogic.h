#pragma once
// Boolean and bitwise logic on the green road. The pass-through members keep no value: a
// trigger at any input leaves once per call id on output 0 and the receiver pulls the
// result; the two edge detectors turn a change of their Boolean input into a trigger.
#include "engine/protocol/CInst.h"

class CArchive;

// Passes each call id on once and answers its pulls from the inputs of the moment.
class CInstLogicPassThrough : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override;

protected:
    bool PullBool(CallId id, int input);
    int PullInt(CallId id, int input);

private:
    CallId m_lastCallId = -1;
};

class CInstBooleanAnd : public CInstLogicPassThrough {
public:
    using CInstLogicPassThrough::CInstLogicPassThrough;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
};

class CInstBooleanOr : public CInstLogicPassThrough {
public:
    using CInstLogicPassThrough::CInstLogicPassThrough;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
};

class CInstBooleanXOr : public CInstLogicPassThrough {
public:
    using CInstLogicPassThrough::CInstLogicPassThrough;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
};

class CInstBoolNot : public CInstLogicPassThrough {
public:
    using CInstLogicPassThrough::CInstLogicPassThrough;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
};

// The two-input integer members read input 1 before input 0.
class CInstIntAnd : public CInstLogicPassThrough {
public:
    using CInstLogicPassThrough::CInstLogicPassThrough;
    int R2L_GetInt(CallId id, int16_t output) override;
};

class CInstIntOr : public CInstLogicPassThrough {
public:
    using CInstLogicPassThrough::CInstLogicPassThrough;
    int R2L_GetInt(CallId id, int16_t output) override;
};

class CInstIntXOr : public CInstLogicPassThrough {
public:
    using CInstLogicPassThrough::CInstLogicPassThrough;
    int R2L_GetInt(CallId id, int16_t output) override;
};

class CInstIntNot : public CInstLogicPassThrough {
public:
    using CInstLogicPassThrough::CInstLogicPassThrough;
    int R2L_GetInt(CallId id, int16_t output) override;
};

// Shift counts are the low five bits of the count, so 32 leaves the value and -1 is 31.
class CInstIntShiftLeft : public CInstLogicPassThrough {
public:
    using CInstLogicPassThrough::CInstLogicPassThrough;
    int R2L_GetInt(CallId id, int16_t output) override;
};

// Arithmetic: the sign bit fills the vacated bits.
class CInstIntShiftRight : public CInstLogicPassThrough {
public:
    using CInstLogicPassThrough::CInstLogicPassThrough;
    int R2L_GetInt(CallId id, int16_t output) override;
};

// Picks the then-value of the first if-value the value satisfies, else the else text.
class CInstIfThenElse : public CInstLogicPassThrough {
public:
    using CInstLogicPassThrough::CInstLogicPassThrough;
    CString R2L_GetString(CallId id, int16_t output) override;
};

// Samples its Boolean input at every trigger and fires on one direction of change.
class CInstBoolEdge : public CInst {
public:
    CInstBoolEdge(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y, bool rising);
    void L2R_TriggerId(CallId id, int16_t input) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;

private:
    bool m_rising;
    uint8_t m_lastState = 0;
};

class CInstBoolToTrue : public CInstBoolEdge {
public:
    CInstBoolToTrue(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
        : CInstBoolEdge(typeId, synth, parent, x, y, true)
    {
    }
};

class CInstBoolToFalse : public CInstBoolEdge {
public:
    CInstBoolToFalse(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
        : CInstBoolEdge(typeId, synth, parent, x, y, false)
    {
    }
};
