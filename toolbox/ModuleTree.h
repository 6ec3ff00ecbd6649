#pragma once
// Searches of a module tree that the export and the plug-in load share. Both walk the
// contents depth first in list order: a sub-module is searched where it stands in the
// list, before the components behind it. The walks are the module's own
// (CInstCustom::FindPresetStorage, CInstCustom::FindInstanceByType).
#include "shell/SchematicPaths.h"

class CInst;
class CInstCustom;
class CInstPresetManager;

// The module's own preset manager, else the first one set in its sub-modules; null
// without one.
CInstPresetManager* FindPresetStorage(const CInstCustom* module);
// The component of that preset manager (type 190 in the module that holds it); null
// without one.
CInst* FindPresetStorageComponent(const CInstCustom* module);

// A free component (no engine, no parent, at 0, 0) standing for a type in the toolbox;
// null for a type without a catalogue entry or one the toolbox does not offer: offered are
// types with flag bit 0 or 5, and in the host-specific run modes 4 and 5 also those with
// bit 6, there never those with bit 7.
CInst* CreateToolboxComponent(int typeId);
