#pragma once
// Counts of a schematic for the export progress display and the editor's action panel.
// What lies inside the prefab modules of property controls is counted apart.
#include <cstdint>

struct ModuleStatistics {
    int32_t links = 0;
    int32_t modules = 0;
    int32_t primitives = 0;
    int32_t wirelessLinks = 0; // wireless inputs fed by wireless outputs
    int32_t prefabLinks = 0;
    int32_t prefabModules = 0;
    int32_t prefabPrimitives = 0;
    int32_t prefabDepth = 0; // working value of the walk: property prefabs it is inside
};
