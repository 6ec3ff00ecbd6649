#pragma once
// Pulls in the element type of a Float, Int or String component, and firing outputs in
// order.
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"

#include <initializer_list>
#include <type_traits>
#include <vector>

template <class T> T PullNumber(CConnectorIn* in, CallId id)
{
    if (!in)
        return T();
    if constexpr (std::is_same_v<T, float>)
        return in->R2L_GetFloat(id);
    else if constexpr (std::is_same_v<T, CString>)
        return in->R2L_GetString(id);
    else
        return in->R2L_GetInt(id);
}

template <class T> const std::vector<T>* PullNumberArray(CConnectorIn* in, CallId id)
{
    if (!in)
        return nullptr;
    if constexpr (std::is_same_v<T, float>)
        return in->R2L_GetFloatArray(id);
    else if constexpr (std::is_same_v<T, CString>)
        return in->R2L_GetStringArray(id);
    else
        return in->R2L_GetIntArray(id);
}

// Fires the outputs with one call id, in the order given.
inline void FireOutputs(CInst& component, CallId id, std::initializer_list<int> outputs)
{
    for (int output : outputs)
        if (CConnectorOut* out = component.GetOutputConnector(int16_t(output)))
            out->L2R_TriggerId(id);
}

// The merged values at an input of a component; neutral for a missing input.
inline CString InputString(CInst& component, int input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in ? in->R2L_GetString(id) : CString();
}
inline int InputInt(CInst& component, int input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in ? in->R2L_GetInt(id) : 0;
}
inline bool InputBoolean(CInst& component, int input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in && in->R2L_GetBoolean(id);
}
inline const std::vector<CString>* InputStrings(CInst& component, int input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in ? in->R2L_GetStringArray(id) : nullptr;
}
