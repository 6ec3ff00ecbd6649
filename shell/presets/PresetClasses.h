#pragma once
// The preset, latency and host-information component classes that the factory creates
// by type id (189, 190, 409, 453, 536, 1117).
#include "engine/protocol/InstClassEntry.h"

#include <span>

// Their registration table (entered by the catalogue's RegisterInstClassTables).
std::span<const InstClassEntry> GetPresetClasses();
