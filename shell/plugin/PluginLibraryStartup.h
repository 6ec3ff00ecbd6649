#pragma once
// The start-up of a plug-in library, whatever format its host speaks: the process-wide
// start-up in the run mode of the format, then, once per process, every component class
// registered and the catalogue built. Never throws; false when the start-up failed.
#include <cstdint>

bool StartPluginLibrary(int32_t runMode) noexcept;
