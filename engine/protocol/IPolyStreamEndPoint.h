#pragma once
// A component where a poly section ends: it compiles everything upstream of its poly
// input into section code of its own, which runs once per voice block of four voices,
// and it fills the lanes of the voice blocks its voice source hands it. All operations
// run under the engine lock. It stands with the component protocol, below the stream
// components that implement it, so that the editor's handle can ask an end point's kind.
#include "engine/protocol/ProtocolTypes.h"

class CSoundProcess;
class IPolyStreamStartPoint;

class IPolyStreamEndPoint {
public:
    IPolyStreamEndPoint() = default;
    IPolyStreamEndPoint(const IPolyStreamEndPoint&) = delete;
    IPolyStreamEndPoint& operator=(const IPolyStreamEndPoint&) = delete;
    virtual ~IPolyStreamEndPoint() = default;

    // True for end points that take no part in voice handling (the analysis kind); the
    // others end voices. One poly section never mixes the two.
    virtual bool SkipsVoiceBlocks() { return false; }
    // Remembers the start point when output 0 has an active consumer.
    virtual bool SetVoiceSource(IPolyStreamStartPoint* start) = 0;
    virtual bool HasActiveConsumer() = 0;
    virtual void PolyStreamEndPointCompileAndInit(CallId id, BYTE* mainData) = 0;
    virtual void CompilePolySection(CallId id, BYTE* mainData) = 0;
    virtual void InitPolySection(CallId id, bool reset) = 0;
    // Sizes the section's voice-block slots from *runningOffset; the new running offset.
    virtual int RequestDataSize(CallId id, int* runningOffset) = 0;
    virtual int GetDataSize() = 0;
    virtual void StartVoiceLane(CallId id, CSoundProcess* block, int lane) = 0;
    virtual void InitVoiceLane(CallId id, CSoundProcess* block, int lane) = 0;
    virtual void InitVoiceBlock(CallId id, CSoundProcess* block) = 0;
    virtual void UpdateVoiceLane(CallId id, CSoundProcess* block, int lane) = 0;
    // False when the block cannot join (the voice table is full).
    virtual bool AddVoiceBlock(CSoundProcess* block) = 0;
    virtual void ReinitBusyLanes(CallId id) = 0;
    virtual void ForwardToSection(BYTE* templateData) = 0;
};
