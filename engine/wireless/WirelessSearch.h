#pragma once
// The walks of the module tree that wireless links rest on: which Wireless Ins a Wireless
// Out reaches, which Wireless Outs may feed a Wireless In, and which outputs relink after
// a module was loaded, cloned or edited.
//
// A Wireless Out reaches the Wireless Ins of every module below its scope module (never
// those directly in the scope), except below a module that directly holds an alike
// Wireless Out of its own (same input type and name), which takes over from there; the
// Wireless Ins directly in such a module are still reached. The switched-on prefabs of a
// module count as held by it.
#include "platform/mfc/CString.h"

#include <vector>

class CInst;
class IParentModule;
class CInstWirelessIn;
class CInstWirelessOut;

// Collects the targets of output reached from module (the scope when it is the output's
// scope module) into the output's target list; no source entries are made.
void RelinkWirelessBelow(IParentModule* module, CInstWirelessOut* output);

// From start up to the top: at each level the Wireless Outs directly in the module (not
// of type 419), the type-419 Wireless Outs of the modules directly inside it and those of
// the level's switched-on prefabs that are alike `like` or, for a type code of 0 or more,
// match type and name. Stops after the first level that found any.
void FindMatchingWirelessOuts(IParentModule* start, CInstWirelessOut* like, int type,
                              const CString& name, std::vector<CInstWirelessOut*>& result);
// The same walk to the top, taking the Wireless Outs that `input` matches or that match
// type and name.
void FindAllMatchingWirelessOuts(IParentModule* start, CInstWirelessIn* input, int type,
                                 const CString& name, std::vector<CInstWirelessOut*>& result);

// After a module was loaded into the editor or cloned: every Wireless Out in its tree,
// depth first in contents order, then those of its switched-on prefabs.
void RelinkWirelessRecursive(IParentModule* module);
// After its properties were rebuilt: the Wireless Outs named "Properties" directly in the
// module, then that of its switched-on properties prefab.
void RelinkPropertiesWireless(IParentModule* module);
// After a wireless component or a module inside module was edited; the previous type
// code and name are what the edited component matched before.
void RelinkWirelessComponent(IParentModule* module, CInst* edited, int previousType,
                             const CString& previousName);

// The Wireless Ins inside the module tree without a source, and the front-panel prefab's
// input when it has none, in walk order.
void CollectUnlinkedWirelessIns(IParentModule* module, std::vector<CInstWirelessIn*>& list);
// The type-419 Wireless Outs directly in the module, in contents order.
void CollectWirelessOuts419(IParentModule* module, std::vector<CInstWirelessOut*>& list);
// The module directly holds a type-419 Wireless Out alike `like` (any when null).
bool ContainsWirelessOut419(IParentModule* module, CInstWirelessOut* like);
