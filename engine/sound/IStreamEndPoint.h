#pragma once
// A component whose stream code must run although no output end point pulls it. The
// engine calls it in registration order after the main output's own walks: its slots
// follow every other slot and its code follows the code of everything the output
// reaches. OnBlockEnd runs on the audio thread after each block, outside the engine
// lock. Register and Unregister do nothing without an engine.
#include "engine/protocol/services/EngineServices.h"

class IStreamEndPoint {
public:
    explicit IStreamEndPoint(CSynth* synth) : m_pStreamEndPointSynth(EngineServicesOf(synth)) {}
    IStreamEndPoint(const IStreamEndPoint&) = delete;
    IStreamEndPoint& operator=(const IStreamEndPoint&) = delete;
    virtual ~IStreamEndPoint() = default;

    virtual void CompileEndPoint(CallId, CompileTarget*, int /*section*/, CodeBuffer*,
                                 int* /*codeLength*/)
    {
    }
    virtual void AllocateEndPointOffsets(CallId, int* /*nextOffset*/) {}
    virtual void InitEndPointData(CallId, CSoundProcess*) {}
    virtual void OnBlockEnd(int /*sampleCount*/) {}
    // Kept for the layout of the interface; never called.
    virtual void ReservedEndPointOperation1() {}
    virtual void ReservedEndPointOperation2() {}

    void Register()
    {
        if (m_pStreamEndPointSynth)
            m_pStreamEndPointSynth->AddStreamEndPoint(this);
    }
    void Unregister()
    {
        if (m_pStreamEndPointSynth)
            m_pStreamEndPointSynth->RemoveStreamEndPoint(this);
    }

protected:
    IEngineServices* m_pStreamEndPointSynth;
};
