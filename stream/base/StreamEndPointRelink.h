#pragma once
// What the stream end points that no output pulls do on a re-link: once the engine has
// compiled, the active main output recompiles its code on its existing sound process.
#include "engine/protocol/ProtocolTypes.h"

class IEngineServices;

void RelinkMainOutput(IEngineServices* synth, CallId id);
