#pragma once
// The wireless steps the component actions share after they take components out of a
// module or put them back: the Wireless Ins fed by the components' wireless outputs pass
// on that their source has gone or come back, and a component finds its wireless partners
// again.
#include "engine/handle/CInstHandle.h"

#include <vector>

// The Wireless Ins that the wireless outputs among the handles feed under the module
// each send one trigger down their first output, all with one fresh call id of the
// module; an input fed twice sends twice. Nothing when the handle names no module.
void ReannounceFedWirelessInputs(const CInstHandle& module, const std::vector<CInstHandle>& handles);

// Each input sends one trigger down its first output, all with one fresh call id of the
// module.
void TriggerWirelessInputs(const CInstHandle& module, const std::vector<CInst*>& inputs);

// A module relinks every wireless output in its tree, then the component relinks
// through its parent.
void RelinkComponentWireless(const CInstHandle& component);

// Each wireless end component of the links that cross the border of the set relinks
// through its parent.
void RelinkBoundaryWireless(const std::vector<CInstHandle>& handles);
