#pragma once
// CInstVSTDelayCompensation: tells the host how many samples of latency the schematic
// adds. Input 0: the latency in samples.
#include "engine/protocol/CInst.h"

class CInstVSTDelayCompensation : public CInst {
public:
    using CInst::CInst;

    // The triggered latency once a trigger delivered one; before that the input's value
    // read now.
    int32_t GetLatency();
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    int32_t m_latency = 0;
    BYTE m_setByTrigger = 0;
};
