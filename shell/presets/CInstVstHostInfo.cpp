/*
 * Answers from what HostSync knows of the host and, until that is known, forwards triggers and
 * reads between inputs and outputs of the same number. The component enters itself with HostSync
 * on creation and on Register, and takes itself out on Unregister and destruction, because
 * HostSync is handed a raw pointer to it.
 */
#include "shell/presets/CInstVstHostInfo.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/HostTransport.h"

CInstVstHostInfo::CInstVstHostInfo(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                   int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    HostSync_AddHostInfoComponent(this);
    RegisterForActivation();
}

CInstVstHostInfo::~CInstVstHostInfo()
{
    HostSync_RemoveHostInfoComponent(this);
    UnregisterForActivation();
}

void CInstVstHostInfo::Unregister()
{
    CInst::Unregister();
    HostSync_RemoveHostInfoComponent(this);
}

void CInstVstHostInfo::Register()
{
    CInst::Register();
    HostSync_AddHostInfoComponent(this);
}

void CInstVstHostInfo::L2R_TriggerId(CallId id, int16_t input)
{
    // Once the host is known the inputs no longer matter, so their triggers stop here.
    if (HostSync_IsHostInfoKnown())
        return;
    if (CConnectorOut* out = GetOutputConnector(input))
        out->L2R_TriggerId(id);
}

CString CInstVstHostInfo::R2L_GetString(CallId id, int16_t output)
{
    if (output != 0 && output != 1)
        return CString();
    // The text numbers run the other way round: output 0 takes text 1 and output 1 takes text 0.
    if (HostSync_IsHostInfoKnown())
        return HostSync_GetHostText(output == 0 ? 1 : 0);
    CConnectorIn* in = GetInputConnector(output);
    return in ? in->R2L_GetString(id) : CString();
}

int CInstVstHostInfo::R2L_GetInt(CallId id, int16_t output)
{
    if (output != 2)
        return 0;
    if (HostSync_IsHostInfoKnown())
        return HostSync_GetHostNumber();
    CConnectorIn* in = GetInputConnector(2);
    return in ? in->R2L_GetInt(id) : 0;
}
