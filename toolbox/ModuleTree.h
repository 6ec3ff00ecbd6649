#pragma once
// Searches of a module tree that the export and the plug-in load share. Both walk the
// contents depth first in list order: a sub-module is searched where it stands in the
// list, before the components behind it.
class CInst;
class CInstCustom;
class CInstPresetManager;

// The first component whose type id equals typeId; null when there is none. The module
// itself is not a candidate.
CInst* FindInstanceByType(const CInstCustom* module, int typeId);
// The module's own preset manager, else the first one set in its sub-modules; null
// without one.
CInstPresetManager* FindPresetStorage(const CInstCustom* module);
// The component of that preset manager (type 190 in the module that holds it); null
// without one.
CInst* FindPresetStorageComponent(const CInstCustom* module);

constexpr int kPresetManagerTypeId = 190;
