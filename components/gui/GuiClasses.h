#pragma once
// The front-panel component classes that the factory creates by type id.
#include "engine/EngineClasses.h"

// Enters the classes of this library; called once on the start-up road, and by tests.
void RegisterGuiClasses(InstClassRegistrar registerClass);
