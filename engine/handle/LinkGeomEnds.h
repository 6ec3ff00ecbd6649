#pragma once
// The components at a link's two ends, as handles (the rest of the link geometry lives
// beside the link drawing, engine/modules/LinkGeom.h).
#include "engine/handle/CInstHandle.h"
#include "engine/modules/CLinkHandle.h"

// The owner of the start (output), respectively end (input), connector; empty for the
// null handle.
CInstHandle LinkGeom_GetStartComponent(CLinkHandle link);
CInstHandle LinkGeom_GetEndComponent(CLinkHandle link);
