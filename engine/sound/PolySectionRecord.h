#pragma once
// What a poly section collects with the sound-init walk: the variables its voices must
// initialise (upstream components first), the green outputs whose constant slots each
// voice's data needs, the section's start point, and the call id the section is set up
// with now.
#include "engine/protocol/ProtocolTypes.h"

#include <vector>

class CInstStreamBase;
class CVar;
class IPolyStreamStartPoint;

struct PolySectionRecord {
    std::vector<CVar*> variables;
    std::vector<CConnectorOut*> greenOutputs;
    IPolyStreamStartPoint* startPoint = nullptr;
    CallId currentId = CallId(-1);
    // Components that initialise each starting lane themselves (envelopes), each once;
    // accepted only while collecting.
    std::vector<CInstStreamBase*> hooks;
    bool collecting = false;
    bool reset = false;
    // Voice-block offsets of the voice source's per-voice outputs, -1 when absent.
    enum VoiceField { vfPitch, vfNote, vfVelocity, vfLayer, vfHostValue, vfLaneNumber, vfCount };
    int voiceOffsets[vfCount] = {-1, -1, -1, -1, -1, -1};
    // Voice-block bytes that hold one value for the whole block (a delay line's ring, its
    // address and read position), not a column a lane: a starting lane's copy leaves them.
    struct BlockRange {
        int offset;
        int bytes;
    };
    std::vector<BlockRange> blockRanges;

    // Takes the component into the hook list; false when not collecting.
    bool AddHook(CInstStreamBase* component)
    {
        if (!collecting)
            return false;
        for (CInstStreamBase* hook : hooks) {
            if (hook == component)
                return true;
        }
        hooks.push_back(component);
        return true;
    }
};
