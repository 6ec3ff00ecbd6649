/*
 * Each helper looks up one input connector of a component, narrowing the index to 16 bits, and
 * pulls its value under an id newly taken from that component. The null check on the connector
 * supplies false, 0 or an empty string instead. Linked only counts links and takes no id.
 */
#include "shell/presets/PresetInputs.h"

#include "engine/protocol/CConnectorIn.h"

namespace preset_inputs {

bool Linked(CInst& component, int input)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in && in->GetLinkCount() > 0;
}

float Float(CInst& component, int input)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in ? in->R2L_GetFloat(component.NextTriggerId()) : 0.0f;
}

int Int(CInst& component, int input)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in ? in->R2L_GetInt(component.NextTriggerId()) : 0;
}

bool Boolean(CInst& component, int input)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in && in->R2L_GetBoolean(component.NextTriggerId());
}

CString Text(CInst& component, int input)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in ? in->R2L_GetString(component.NextTriggerId()) : CString();
}

} // namespace preset_inputs
