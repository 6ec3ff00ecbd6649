#include "components/system/net/CInstNetworkClient.h"

#include "components/system/net/NetworkText.h"
#include "engine/events/SyncEvent.h"

#include <sys/socket.h>

namespace {

enum Input : int16_t {
    inHost, inRemotePort, inLocalPort, inProtocol, inConnect, inDisconnect,
    inData, inHex, inSend, inReport, inClear
};
enum Output : int16_t { outConnected, outReceived, outSent, outStatus };

} // namespace

CInstNetworkClient::CInstNetworkClient(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                       int16_t y)
    : CInstNetworkBase(CarriedTypeIdIn(kTypeIds, typeId), synth, parent, x, y), m_socket(this)
{
    m_statusOutput = outStatus;
}

CInstNetworkClient::~CInstNetworkClient()
{
    m_socket.Close();
}

void CInstNetworkClient::OnAttach()
{
    const CallId id = NextTriggerId();
    m_report = InBool(id, inReport);
    m_hex = InBool(id, inHex);
    m_socket.SetHexMode(m_hex);
    for (int16_t output : {outConnected, outReceived, outSent, outStatus})
        Fire(output);
}

void CInstNetworkClient::L2R_TriggerId(CallId id, int16_t input)
{
    m_report = InBool(id, inReport);
    switch (input) {
    case inConnect: Connect(id); break;
    case inDisconnect: Disconnect(); break;
    case inHex:
        m_hex = InBool(id, inHex);
        m_socket.SetHexMode(m_hex);
        break;
    case inSend: Send(id); break;
    case inClear:
        m_status.Empty();
        Fire(outStatus);
        break;
    default: break;
    }
}

void CInstNetworkClient::Connect(CallId id)
{
    if (m_socket.IsOpen())
        return;
    const CString host = InString(id, inHost);
    const int remote = InInt(id, inRemotePort);
    const int local = InInt(id, inLocalPort);
    CString protocol = InString(id, inProtocol);
    m_remotePort.Format("%d", remote);
    m_tcp = protocol.MakeLower() != "udp";
    CString localText;
    localText.Format("%d", local);
    m_socket.OpenClient(host, m_remotePort, localText, m_tcp ? SOCK_STREAM : SOCK_DGRAM);
}

void CInstNetworkClient::Disconnect()
{
    if (!m_connected)
        return;
    m_socket.Close();
    m_connected = false;
    Fire(outConnected);
    Report("Socket closed");
}

void CInstNetworkClient::Send(CallId id)
{
    CString text;
    std::vector<uint8_t> bytes;
    if (!TakeData(id, inData, m_connected, m_hex, &text, &bytes))
        return;
    if (!bytes.empty())
        m_socket.Send(bytes.data(), int(bytes.size()), -1);
    Sent(outSent, int(bytes.size()), text);
}

void CInstNetworkClient::OnConnected(CallId id)
{
    const CString host = InString(id, inHost);
    m_remotePort.Format("%d", InInt(id, inRemotePort));
    CString protocol = InString(id, inProtocol);
    m_tcp = protocol.MakeLower() != "udp";
    m_connected = m_socket.StartReceiving();
    Fire(outConnected);
    if (!m_connected) {
        Report("Couldn't find server - no connection made");
    } else if (m_tcp) {
        Report("Connection established with server: " + host + " on port " + m_remotePort);
    } else {
        sockaddr_in local{};
        m_socket.LocalSocketAddress(&local);
        const uint32_t a = ntohl(local.sin_addr.s_addr);
        CString line;
        line.Format("Socket created IP: %u.%u.%u.%u, Port: %d", a >> 24, (a >> 16) & 255,
                    (a >> 8) & 255, a & 255, int(ntohs(local.sin_port)));
        Report(line);
    }
}

void CInstNetworkClient::OnSyncEvent(SyncEvent* event)
{
    const CString* text = event->GetString();
    switch (event->GetCode()) {
    case CSyncInstSocket::tagConnected: OnConnected(NextTriggerId()); break;
    case CSyncInstSocket::tagReceived:
        if (text)
            Received(*text, m_hex, outReceived);
        break;
    case CSyncInstSocket::tagStatus:
        if (text)
            Report(*text);
        break;
    case CSyncInstSocket::tagSocketEvent:
        if (const int32_t* value = event->GetInt();
            value && m_tcp && CSyncInstSocket::EventCode(*value) == CSocketComm::evDropped)
            Disconnect();
        break;
    case CSyncInstSocket::tagTrying:
        if (text && m_tcp)
            Report(*text);
        break;
    default: break;
    }
}

bool CInstNetworkClient::WantsValueOnLink(int16_t input)
{
    return input == inHost || input == inData || input == inSend;
}

bool CInstNetworkClient::R2L_GetBoolean(CallId, int16_t output)
{
    return output == outConnected && m_connected;
}

CString CInstNetworkClient::R2L_GetString(CallId, int16_t output)
{
    if (output == outReceived)
        return m_received;
    if (output == outStatus)
        return m_status;
    return CString();
}

void CInstNetworkClient::Unregister()
{
    Disconnect();
    m_socket.Close();
    CInstNetworkBase::Unregister();
}
