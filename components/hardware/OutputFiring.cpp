#include "components/hardware/OutputFiring.h"

#include "engine/protocol/CConnectorOut.h"

void FireOutputWithId(CInst& component, int output, CallId id)
{
    if (CConnectorOut* connector = component.GetOutputConnector(int16_t(output)))
        connector->L2R_TriggerId(id);
}

void FireOutputRange(CInst& component, int first, int last, CallId id)
{
    for (int output = first; output <= last; ++output)
        FireOutputWithId(component, output, id);
}
