/*
 * Steps from a link to the component that owns the connector at either end, giving an empty handle
 * when the link or that connector is missing.
 */
#include "engine/handle/LinkGeomEnds.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"

CInstHandle LinkGeom_GetStartComponent(CLinkHandle link)
{
    const CConnectorOut* start = link.Get() ? link.Get()->GetStart() : nullptr;
    return CInstHandle(start ? start->GetOwner() : nullptr);
}

CInstHandle LinkGeom_GetEndComponent(CLinkHandle link)
{
    const CConnectorIn* end = link.Get() ? link.Get()->GetEnd() : nullptr;
    return CInstHandle(end ? end->GetOwner() : nullptr);
}
