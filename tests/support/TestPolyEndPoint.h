#pragma once
// A component standing for a poly section's end point of one kind (voices, or analysis
// when analysis is true); it answers the end-point walk with itself.
#include "engine/protocol/CInst.h"
#include "engine/protocol/IPolyStreamEndPoint.h"

template <bool analysis> class CEndPointInst : public CInst, public IPolyStreamEndPoint {
public:
    using CInst::CInst;
    void L2R_GetPolyStreamEndPoints(CallId, PolyEndPointList* list, int16_t) override { list->push_back(this); }
    bool SkipsVoiceBlocks() override { return analysis; }
    bool SetVoiceSource(IPolyStreamStartPoint*) override { return false; }
    bool HasActiveConsumer() override { return false; }
    void PolyStreamEndPointCompileAndInit(CallId, BYTE*) override {}
    void CompilePolySection(CallId, BYTE*) override {}
    void InitPolySection(CallId, bool) override {}
    int RequestDataSize(CallId, int*) override { return 0; }
    int GetDataSize() override { return 0; }
    void StartVoiceLane(CallId, CSoundProcess*, int) override {}
    void InitVoiceLane(CallId, CSoundProcess*, int) override {}
    void InitVoiceBlock(CallId, CSoundProcess*) override {}
    void UpdateVoiceLane(CallId, CSoundProcess*, int) override {}
    bool AddVoiceBlock(CSoundProcess*) override { return false; }
    void ReinitBusyLanes(CallId) override {}
    void ForwardToSection(BYTE*) override {}
};
