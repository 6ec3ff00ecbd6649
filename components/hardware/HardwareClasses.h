#pragma once
// The hardware I/O component classes that the factory creates by type id.
#include "engine/protocol/InstClassEntry.h"

#include <span>

// Their registration table (joined by catalogue/all).
std::span<const InstClassEntry> GetHardwareClasses();
