#pragma once
// The component classes of the stream engine that the factory creates by type id.
#include "engine/EngineClasses.h"

// Enters them; called once on the start-up road, and by tests.
void RegisterStreamClasses(InstClassRegistrar registerClass);
