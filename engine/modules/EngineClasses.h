#pragma once
// The component classes of the engine core that the factory creates by type id: module
// inputs and outputs (138, 139 and the old typed ids), module panels (1191, 1192),
// wireless outputs and inputs (401, 419, 402 and their earlier fixed ids) and the retired
// types rebuilt as modules. The module class itself (1, 542, 543) the catalogue holds from
// its first use.
#include "engine/protocol/InstClassEntry.h"

#include <span>

// Their registration table (entered by the catalogue's RegisterInstClassTables).
std::span<const InstClassEntry> GetEngineClasses();
