#include "components/system/net/CInstNetworkServer.h"

#include "components/system/net/NetworkText.h"
#include "components/system/net/SocketAddress.h"
#include "engine/events/SyncEvent.h"

#include <sys/socket.h>

#include <cstring>

namespace {

enum Input : int16_t {
    inAddress, inPort, inProtocol, inStart, inStop, inData, inHex, inSend, inReport, inClear
};
enum Output : int16_t { outRunning, outIp, outReceived, outSent, outStatus };

} // namespace

CInstNetworkServer::CInstNetworkServer(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                       int16_t y)
    : CInstNetworkBase(CarriedTypeIdIn(kTypeIds, typeId), synth, parent, x, y)
{
    m_statusOutput = outStatus;
    for (int i = 0; i < kMaxSockets; ++i) {
        m_sockets[size_t(i)] = std::make_unique<CSyncInstSocket>(this, i);
        m_sockets[size_t(i)]->SetServerMode(true);
    }
    m_listener = m_sockets[0].get();
}

CInstNetworkServer::~CInstNetworkServer()
{
    CloseAll();
}

void CInstNetworkServer::CloseAll()
{
    for (auto& socket : m_sockets)
        socket->Close();
}

void CInstNetworkServer::OnAttach()
{
    const CallId id = NextTriggerId();
    m_report = InBool(id, inReport);
    m_hex = InBool(id, inHex);
    for (auto& socket : m_sockets)
        socket->SetHexMode(m_hex);
    for (int16_t output : {outRunning, outIp, outReceived, outSent})
        Fire(output);
}

void CInstNetworkServer::L2R_TriggerId(CallId id, int16_t input)
{
    switch (input) {
    case inStart:
        m_report = InBool(id, inReport);
        Start(id);
        break;
    case inStop: Stop(); break;
    case inHex:
        m_hex = InBool(id, inHex);
        for (auto& socket : m_sockets)
            socket->SetHexMode(m_hex);
        break;
    case inSend: SendData(id); break;
    case inReport: m_report = InBool(id, inReport); break;
    case inClear:
        m_status.Empty();
        m_received.Empty();
        Fire(outReceived);
        Fire(outStatus);
        break;
    default: break;
    }
}

void CInstNetworkServer::ChooseListener()
{
    m_listener = nullptr;
    for (auto& socket : m_sockets) {
        if (!socket->IsOpen()) {
            m_listener = socket.get();
            return;
        }
    }
    CString line;
    line.Format("Exceeded max number of sockets (%d)", kMaxSockets);
    Report(line);
}

void CInstNetworkServer::Start(CallId id)
{
    if (!m_listener)
        return;
    const CString address = InString(id, inAddress);
    m_port.Format("%d", InInt(id, inPort));
    CString protocol = InString(id, inProtocol);
    m_tcp = protocol.MakeLower() != "udp";
    const bool wasRunning = m_running;
    m_listener->SetAddressPrefixMode(!m_tcp);
    const bool opened = m_listener->OpenServer(address, m_port, m_tcp ? SOCK_STREAM : SOCK_DGRAM,
                                               m_tcp ? 0 : 0x20);
    const bool receiving = opened && m_listener->StartReceiving();
    if (opened && !receiving)
        m_listener->Close();
    m_running = receiving || (wasRunning && m_tcp);
    Fire(outRunning);
    if (receiving && !m_announced) {
        m_announced = true;
        char ip[256] = {};
        char host[261] = {};
        LocalAddressText(ip, sizeof ip);
        LocalHostName(host, sizeof host);
        m_ip = ip;
        Report(CString("Server now running on: ") + host + ", IP: " + m_ip + " Port: " + m_port);
    }
    if (!receiving)
        Report("Could not start server, port may already be in use");
    if (m_running != wasRunning && m_running)
        SendBytes(reinterpret_cast<const uint8_t*>(kRunningToken), int(sizeof kRunningToken - 1));
    Fire(outIp);
}

void CInstNetworkServer::Stop()
{
    if (!m_running)
        return;
    SendBytes(reinterpret_cast<const uint8_t*>(kNotRunningToken), int(sizeof kNotRunningToken - 1));
    CloseAll();
    m_running = false;
    m_announced = false;
    m_listener = m_sockets[0].get();
    Fire(outRunning);
    m_ip.Empty();
    Fire(outIp);
    Report("Server stopped running");
}

void CInstNetworkServer::SendData(CallId id)
{
    CString text;
    std::vector<uint8_t> bytes;
    if (!TakeData(id, inData, m_running, m_hex, &text, &bytes) || bytes.empty())
        return;
    SendBytes(bytes.data(), int(bytes.size()));
    Sent(outSent, int(bytes.size()), text);
}

void CInstNetworkServer::SendBytes(const uint8_t* bytes, int length)
{
    if (!m_running)
        return;
    if (m_tcp) {
        // Every connected peer, including one accepted a moment ago whose connection the
        // server has not acted on yet (its status line can come before that).
        for (auto& socket : m_sockets)
            if (socket->IsOpen() && !socket->IsListening())
                socket->Send(bytes, length, -1);
        return;
    }
    if (!m_listener)
        return;
    // The broadcast address in front stands for every peer heard from.
    std::vector<uint8_t> datagram(sizeof(sockaddr_in) + size_t(length));
    sockaddr_in all{};
    all.sin_family = AF_INET;
    all.sin_port = htons(PortOfText(m_port));
    all.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    std::memcpy(datagram.data(), &all, sizeof all);
    std::memcpy(datagram.data() + sizeof all, bytes, size_t(length));
    m_listener->Send(datagram.data(), int(datagram.size()), -1);
}

void CInstNetworkServer::OnSocketEvent(int32_t value)
{
    if (!m_tcp)
        return;
    const int code = CSyncInstSocket::EventCode(value);
    const int index = CSyncInstSocket::EventIndex(value);
    if (index < 0 || index >= kMaxSockets || !m_running)
        return;
    if (code == CSocketComm::evConnected) {
        ChooseListener();
        if (m_listener)
            Start(NextTriggerId());
    } else if (code == CSocketComm::evAcceptFailed || code == CSocketComm::evDropped) {
        m_sockets[size_t(index)]->Close();
        if (!m_listener) {
            ChooseListener();
            Start(NextTriggerId());
        }
    }
}

void CInstNetworkServer::OnSyncEvent(SyncEvent* event)
{
    const CString* text = event->GetString();
    switch (event->GetCode()) {
    case CSyncInstSocket::tagReceived:
        if (!text)
            break;
        if (*text == kGreetingToken) {
            SendBytes(reinterpret_cast<const uint8_t*>(kRunningToken), int(sizeof kRunningToken - 1));
            break;
        }
        Received(*text, m_hex, outReceived);
        break;
    case CSyncInstSocket::tagStatus:
        if (text)
            Report(*text);
        break;
    case CSyncInstSocket::tagSocketEvent:
        if (const int32_t* value = event->GetInt())
            OnSocketEvent(*value);
        break;
    default: break;
    }
}

bool CInstNetworkServer::WantsValueOnLink(int16_t input)
{
    return input == inData || input == inSend;
}

bool CInstNetworkServer::R2L_GetBoolean(CallId, int16_t output)
{
    return output == outRunning && m_running;
}

CString CInstNetworkServer::R2L_GetString(CallId, int16_t output)
{
    switch (output) {
    case outIp: return m_ip;
    case outReceived: return m_received;
    case outStatus: return m_report ? m_status : CString();
    default: return CString();
    }
}

void CInstNetworkServer::Unregister()
{
    Stop();
    CloseAll();
    CInstNetworkBase::Unregister();
}
