#include "components/system/CInstNetworkBase.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

CString CInstNetworkBase::InString(CallId id, int16_t input)
{
    CConnectorIn* in = GetInputConnector(input);
    return in ? in->R2L_GetString(id) : CString();
}

int CInstNetworkBase::InInt(CallId id, int16_t input)
{
    CConnectorIn* in = GetInputConnector(input);
    return in ? in->R2L_GetInt(id) : 0;
}

bool CInstNetworkBase::InBool(CallId id, int16_t input)
{
    CConnectorIn* in = GetInputConnector(input);
    return in && in->R2L_GetBoolean(id);
}

void CInstNetworkBase::Fire(int16_t output)
{
    if (CConnectorOut* out = GetOutputConnector(output))
        out->L2R_TriggerId(NextTriggerId());
}

void CInstNetworkBase::Report(const CString& line)
{
    if (!m_report)
        return;
    m_status += line;
    m_status += "\r\n";
    Fire(m_statusOutput);
}

CString CInstNetworkBase::DataLine(const char* prefix, int count, const CString& text)
{
    CString line;
    line.Format("%s%d bytes : ", prefix, count);
    return line + "\"" + text + "\"";
}
