#pragma once
// Pulls in the element type of a Float or Int component, and firing outputs in order.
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
    else
        return in->R2L_GetInt(id);
}

template <class T> const std::vector<T>* PullNumberArray(CConnectorIn* in, CallId id)
{
    if (!in)
        return nullptr;
    if constexpr (std::is_same_v<T, float>)
        return in->R2L_GetFloatArray(id);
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
