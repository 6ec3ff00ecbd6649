/*
 * Pulls values through a component's input connectors: each getter looks the connector up by index
 * and, only if there is one, draws a new id from NextTriggerId for the call.
 */
#include "components/hardware/InputValues.h"

#include "engine/protocol/CConnectorIn.h"

int InputInt(CInst& component, int input)
{
    CConnectorIn* connector = component.GetInputConnector(int16_t(input));
    return connector ? connector->R2L_GetInt(component.NextTriggerId()) : 0;
}

float InputFloat(CInst& component, int input)
{
    CConnectorIn* connector = component.GetInputConnector(int16_t(input));
    return connector ? connector->R2L_GetFloat(component.NextTriggerId()) : 0.0f;
}

bool InputBoolean(CInst& component, int input)
{
    CConnectorIn* connector = component.GetInputConnector(int16_t(input));
    return connector && connector->R2L_GetBoolean(component.NextTriggerId());
}

CString InputString(CInst& component, int input)
{
    CConnectorIn* connector = component.GetInputConnector(int16_t(input));
    return connector ? connector->R2L_GetString(component.NextTriggerId()) : CString();
}

// Pulls no value and draws no id. A connector that exists but has no links gives false here,
// although the getters would still ask it.
bool IsInputLinked(CInst& component, int input)
{
    CConnectorIn* connector = component.GetInputConnector(int16_t(input));
    return connector && !connector->GetLinks().empty();
}
