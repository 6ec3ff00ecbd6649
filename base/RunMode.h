#pragma once
// The run mode: what kind of program the system runs as. A process-wide value, 0 until
// the start-up road sets it once, then read from any thread. Tests set it around code
// that branches on it.
#include <cstdint>

enum : int32_t {
    kRunModeEditor = 0,
    kRunModeExecutable = 1,
    kRunModeVst2 = 2,
    kRunModeVst3 = 3,
    kRunModeFLStudio = 4,  // 4 and 5: plug-ins built for the FL Studio host
    kRunModeFLStudioAlt = 5,
};

void SetRunMode(int32_t mode);
int32_t GetRunMode();
// Run modes 4 and 5.
bool IsFLStudioRunMode();
