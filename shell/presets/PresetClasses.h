#pragma once
// The preset, latency and host-information component classes that the factory creates
// by type id (189, 190, 409, 453, 536, 1117).
#include "engine/EngineClasses.h"

// Enters the classes above; called once on the start-up road, and by tests.
void RegisterPresetClasses(InstClassRegistrar registerClass);
