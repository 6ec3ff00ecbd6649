#include "components/system/net/CInstNetworkBase.h"

#include "components/system/net/NetworkText.h"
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

bool CInstNetworkBase::TakeData(CallId id, int16_t input, bool canSend, bool hex, CString* text,
                                std::vector<uint8_t>* bytes)
{
    if (!canSend) {
        Report("No connection - cannot send data");
        return false;
    }
    *text = InString(id, input);
    *bytes = DataBytes(*text, hex);
    return true;
}

void CInstNetworkBase::Sent(int16_t output, int count, const CString& text)
{
    Fire(output);
    Report(DataLine("Sent ", count, text));
}

void CInstNetworkBase::Received(const CString& text, bool hex, int16_t output)
{
    m_received = text;
    Report(DataLine("Received ", hex ? text.GetLength() / 2 : text.GetLength(), text));
    Fire(output);
}
