#pragma once
// The component classes of the stream engine that the factory creates by type id.
#include "engine/protocol/InstClassEntry.h"

#include <span>

// Their registration table (entered by the catalogue's RegisterInstClassTables).
std::span<const InstClassEntry> GetStreamClasses();
