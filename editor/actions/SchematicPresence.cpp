/*
 * Climbs the parents, testing placement at each level but the parentless top.
 */
#include "editor/actions/SchematicPresence.h"

bool StandsInTheSchematic(const CInstHandle& handle)
{
    for (CInstHandle at = handle; !at.GetParent().IsEmpty(); at = at.GetParent())
        if (!at.IsPlaced())
            return false;
    return !handle.IsEmpty();
}
