#pragma once
// What a poly section collects with the sound-init walk: the variables its voices must
// initialise (upstream components first), the green outputs whose constant slots each
// voice's data needs, the section's start point, and the call id the section is set up
// with now.
#include "engine/ProtocolTypes.h"

#include <vector>

class CVar;
class IPolyStreamStartPoint;

struct PolySectionRecord {
    std::vector<CVar*> variables;
    std::vector<CConnectorOut*> greenOutputs;
    IPolyStreamStartPoint* startPoint = nullptr;
    CallId currentId = CallId(-1);
};
