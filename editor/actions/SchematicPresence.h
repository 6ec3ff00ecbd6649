#pragma once
// Whether a component an action names still stands in the schematic: an edit another edit
// took out (or whose module it took out) belongs to that edit, and nothing else may link,
// delete or take it.
#include "engine/handle/CInstHandle.h"

// The component and each module around it are in their modules' contents, up to the top
// module; false for an empty handle.
bool StandsInTheSchematic(const CInstHandle& handle);
