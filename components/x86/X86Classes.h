#pragma once
// The component classes of the 32-bit x86 deliverables that the factory creates by type id.
#include "engine/protocol/InstClassEntry.h"

#include <span>

// Their registration table (joined by catalogue/all in 32-bit builds): one row for each
// of the twenty type ids that only these deliverables work.
std::span<const InstClassEntry> GetX86Classes();
