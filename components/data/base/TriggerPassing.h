#pragma once
// The two ways a stateless component passes a trigger on through output 0 with its call
// id: a relay on every trigger, or once per call id whichever input it came through.
#include "components/data/base/GreenRoad.h"
#include "engine/protocol/CInst.h"

class CRelayInst : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t) override { FireOutputs(*this, id, {0}); }
};

class COncePerCallInst : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t) override
    {
        if (CheckNewCallId(id, &m_lastCallId))
            FireOutputs(*this, id, {0});
    }

private:
    CallId m_lastCallId = CallId(-1);
};
