#pragma once
// The wireless steps the component actions share after components leave a module or come
// back into it.
#include "engine/handle/CInstHandle.h"

#include <vector>

// The Wireless Ins that the wireless outputs among the handles feed (searched from the
// module) each send one trigger down their first output, all with one fresh call id of
// the module: their source has gone or come back. An input fed twice sends twice. Nothing
// when the handle names no module.
void ReannounceFedWirelessInputs(const CInstHandle& module, const std::vector<CInstHandle>& handles);

// Each input sends one trigger down its first output, all with one fresh call id of the
// module.
void TriggerWirelessInputs(const CInstHandle& module, const std::vector<CInst*>& inputs);

// A module relinks every wireless output of its tree, then the component relinks through
// its parent.
void RelinkComponentWireless(const CInstHandle& component);

// Each wireless end component of the links that cross the border of the set relinks
// through its parent.
void RelinkBoundaryWireless(const std::vector<CInstHandle>& handles);

// After a link between the two changed: a Wireless In source sends a trigger down its
// first output, a Wireless Out 401 target runs its trigger for input 0.
void RefireLinkEnds(const CInstHandle& source, const CInstHandle& target);

// Each wireless end of a changed link finds its partners again, given the previous type
// of its connector on the link.
void RelinkLinkEndsAs(const CInstHandle& source, int previousOutType, const CInstHandle& target,
                      int previousInType);
