/*
 * Asks a capability question up the first input and keeps the yes or no, so that pulls of the
 * answer read the kept value and do not ask again. Attaching asks and then fires whatever the
 * answer; a later trigger asks again but fires only when the answer changed.
 */
#include "devices/host/CInstVstCanDo.h"

#include "catalogue/StringResources.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

CInstVstCanDo::CInstVstCanDo(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

CString CInstVstCanDo::GetTypeName()
{
    return LoadStringResource(26008);
}

CString CInstVstCanDo::GetTypeDescription()
{
    return LoadStringResource(26007);
}

bool CInstVstCanDo::Ask()
{
    CConnectorIn* text = GetInputConnector(1);
    CConnectorIn* line = GetInputConnector(0);
    if (!text || !line)
        return false;
    const CString capability = text->R2L_GetString(NextTriggerId());
    return line->R2L_GetVstCanDo(NextTriggerId(), capability);
}

void CInstVstCanDo::Fire(CallId id)
{
    if (CConnectorOut* out = GetOutputConnector(1))
        out->L2R_TriggerId(id);
}

void CInstVstCanDo::OnAttach()
{
    CInst::OnAttach();
    m_result = Ask();
    Fire(NextTriggerId());
}

void CInstVstCanDo::L2R_TriggerId(CallId id, int16_t)
{
    const bool answer = Ask();
    if (answer == m_result)
        return;
    // Stored before firing, because a receiver that pulls the boolean during the trigger reads
    // m_result.
    m_result = answer;
    Fire(id);
}

bool CInstVstCanDo::R2L_GetBoolean(CallId, int16_t)
{
    return m_result;
}
