#pragma once
// Triggers a hardware component sends on its own outputs; an output without a connector
// is skipped.
#include "engine/protocol/CInst.h"

void FireOutputWithId(CInst& component, int output, CallId id);
// Outputs first to last (inclusive), all with the one call id.
void FireOutputRange(CInst& component, int first, int last, CallId id);
