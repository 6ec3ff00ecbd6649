#pragma once
// Component paths: how the editor, the undo actions, the loader and the wireless links find
// "the same" component again in a tree that was rebuilt, cloned or saved. A path holds the
// child positions from a component up to just below a start module, bottom level first. A
// position is an index in the module's component list, or the list's size plus the number
// of a prefab part.
#include <cstdint>
#include <vector>

class CInst;

// The built-in components of a module's prefabs, which stand outside its component list,
// in the order component paths number them after the list.
enum class ModulePrefabPart { guiPrefabGui, propertiesPrefabGui, guiPrefabWirelessIn,
                              guiPrefabWirelessOut, propertiesPrefabWirelessOut };
constexpr int kModulePrefabPartCount = 5;

// The part's component when module is a module whose prefab of that kind is on; else null.
CInst* ModulePrefabPartOf(CInst* module, ModulePrefabPart part);

// The path of component below start; false, with the path empty, when the walk up never
// reaches start. With leaveOut, modules left out of an export are not counted, and a way
// through one of them fails.
bool MakeComponentPath(const CInst* component, const CInst* start, bool leaveOut,
                       std::vector<int32_t>& path);
// The path as it is stored: modules left out of an export are left out while the engine
// saves one.
bool MakeStoredComponentPath(const CInst* component, CInst* start, std::vector<int32_t>& path);
// path[0] is the number of positions that follow. Null when a step does not exist.
CInst* ResolveComponentPath(CInst* start, const int32_t* path);
