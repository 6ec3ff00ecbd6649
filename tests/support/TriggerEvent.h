#pragma once
// A timed event that triggers one input of its target when it runs: a trigger that comes
// from inside an audio block (or the scheduler's path) in a test.
#include "engine/protocol/services/CTimedEventBase.h"
#include "engine/protocol/CInst.h"

class CTriggerEvent : public CTimedEventBase {
public:
    CTriggerEvent(CInst* target, double time, int16_t input)
        : CTimedEventBase(target, time), m_input(input)
    {
    }
    void Execute() override
    {
        if (CInst* target = GetTarget())
            target->L2R_TriggerId(target->NextTriggerId(), m_input);
    }

private:
    int16_t m_input;
};
