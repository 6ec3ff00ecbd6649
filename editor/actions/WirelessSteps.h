#pragma once
// The wireless steps the component actions share after components leave a module or come
// back into it.
#include "engine/handle/CInstHandle.h"

#include <vector>

// The Wireless Ins that the wireless outputs among the handles feed (searched from the
// module) each send one trigger down their first output, all with one fresh call id of
// the module: their source has gone or come back. An input fed twice sends twice.
void ReannounceFedInputs(const CInstHandle& module, const std::vector<CInstHandle>& handles);

// A module relinks every wireless output of its tree, then the component relinks through
// its parent.
void RelinkComponentWireless(const CInstHandle& component);

// Each wireless end component of the links that cross the border of the set relinks
// through its parent.
void RelinkBoundaryWireless(const std::vector<CInstHandle>& handles);
