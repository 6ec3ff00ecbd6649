#pragma once
// Triggers a hardware component sends on its own outputs; an output without a connector
// is skipped.
#include "engine/protocol/CInst.h"

#include <cstdint>
#include <span>

void FireOutputWithId(CInst& component, int output, CallId id);
// Outputs first to last (inclusive), all with the one call id.
void FireOutputRange(CInst& component, int first, int last, CallId id);
// Button bits: each bit of word, in the order of bits, is stored into states; an output
// firstOutput + i fires for each that changed, all with the one call id. The stored
// states are written before any trigger, so a trigger's receiver reads the new ones.
void FireChangedBits(CInst& component, uint16_t word, std::span<const uint16_t> bits, std::span<bool> states,
                     int firstOutput, CallId id);
