#include "engine/synth/ConnectorCommands.h"

#include "engine/protocol/CInst.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/RepaintRequests.h"

void SendConnectorCommand(CInst& component, const CString& command, int index, int type)
{
    CSynth* synth = component.GetSynth();
    if (synth && synth->GetView())
        GetSchematicViewServices().ApplyConnectorCommand(synth->GetView(), &component, command, index, type);
}

void RedrawConnectorStrips(CInst& component)
{
    if (CSynth* synth = component.GetSynth())
        synth->RedrawComponentConnectors(&component, false, false);
}
