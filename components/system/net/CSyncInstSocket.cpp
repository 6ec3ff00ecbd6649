#include "components/system/net/CSyncInstSocket.h"

#include "components/system/net/NetworkText.h"
#include "engine/events/CSyncInst.h"
#include "engine/events/SyncEvent.h"

namespace {

const char* StatusLine(int code, bool serverMode)
{
    switch (code) {
    case CSocketComm::evConnected: return "Client connection established";
    case CSocketComm::evAcceptFailed: return "Failed to connect";
    case CSocketComm::evDropped:
        return serverMode ? "Client connection terminated" : "Connection with server terminated";
    case CSocketComm::evEmptyDatagram: return "Message too small";
    default: return "";
    }
}

} // namespace

CSyncInstSocket::CSyncInstSocket(CSyncInst* owner, int index) : m_owner(owner), m_index(index) {}

CSyncInstSocket::~CSyncInstSocket()
{
    // The threads run this class's operations: stop them before this part goes.
    Close();
}

bool CSyncInstSocket::BeginConnect()
{
    if (m_owner) {
        StartConnectThread();
        return true;
    }
    return ConnectPending();
}

void CSyncInstSocket::Post(const CString& text, int tag)
{
    if (m_owner && !Stopping())
        m_owner->PostSyncEvent(new SyncEventString(text, tag));
}

void CSyncInstSocket::ConnectWorker()
{
    Post("Trying to connect...", tagTrying);
    if (ConnectPending()) {
        if (m_owner && !Stopping())
            m_owner->PostSyncEvent(new SyncEventBool(true, tagConnected));
    } else {
        Post("Could not connect to server", tagStatus);
    }
}

void CSyncInstSocket::OnReceived(const uint8_t* bytes, int length)
{
    if (!m_owner)
        return;
    if (GetAddressPrefixMode()) {
        bytes += kPrefixSize;
        length -= kPrefixSize;
    }
    if (length <= 0)
        return;
    // Peer bytes only ever become text, never a format.
    const CString text = m_hex.load() ? BytesToHex(bytes, length)
                                      : CString(reinterpret_cast<const char*>(bytes), length);
    Post(text, tagReceived);
}

void CSyncInstSocket::OnSocketEvent(int code, const sockaddr_in&)
{
    if (!m_owner || Stopping())
        return;
    Post(StatusLine(code, GetServerMode()), tagStatus);
    m_owner->PostSyncEvent(new SyncEventInt(EventValue(code, m_index), tagSocketEvent));
}
