#pragma once
// The value pulls and the firing of the small utility components: an input or output the
// component lacks gives the neutral value or does nothing.
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"

namespace input_pulls {

inline CString Text(CInst& component, int input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in ? in->R2L_GetString(id) : CString();
}
inline int Int(CInst& component, int input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in ? in->R2L_GetInt(id) : 0;
}
inline float Float(CInst& component, int input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in ? in->R2L_GetFloat(id) : 0.0f;
}
inline bool Boolean(CInst& component, int input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in && in->R2L_GetBoolean(id);
}
inline bool Linked(CInst& component, int input)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in && in->GetLinkCount() > 0;
}
inline void Fire(CInst& component, int output, CallId id)
{
    if (CConnectorOut* out = component.GetOutputConnector(int16_t(output)))
        out->L2R_TriggerId(id);
}

} // namespace input_pulls
