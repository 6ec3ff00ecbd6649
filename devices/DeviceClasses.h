#pragma once
// The component classes of the host end points that the factory creates by type id:
// the plug-in audio input (207) and output (332), the host MIDI input (6) and output
// (331).
#include "engine/protocol/InstClassEntry.h"

#include <span>

// Their registration table (entered by the catalogue's RegisterInstClassTables).
std::span<const InstClassEntry> GetDeviceClasses();
