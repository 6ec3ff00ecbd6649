#include "components/system/net/CSocketComm.h"

#include "components/system/net/SocketAddress.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

void CloseFd(int fd)
{
    if (fd >= 0) {
        shutdown(fd, SHUT_RDWR);
        close(fd);
    }
}

bool Retry(ssize_t result)
{
    return result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
}

} // namespace

CSocketComm::CSocketComm()
    : m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_clock([] { return Clock::now(); })
{
}

CSocketComm::~CSocketComm()
{
    Close();
    if (m_wake >= 0)
        close(m_wake);
}

CSocketComm::Wait CSocketComm::WaitFor(int fd, short events, int timeoutMs) const
{
    pollfd fds[2] = {{fd, events, 0}, {m_wake, POLLIN, 0}};
    for (;;) {
        if (m_stopping.load())
            return Wait::stopped;
        const int result = poll(fds, 2, timeoutMs);
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0)
            return Wait::failed;
        if (result == 0)
            return Wait::timedOut;
        if (fds[1].revents || m_stopping.load())
            return Wait::stopped;
        return Wait::ready;
    }
}

bool CSocketComm::OpenClient(const char* host, const char* remotePort, const char* localPort,
                             int socketType)
{
    if (IsOpen() || m_pending.load() >= 0 || m_wake < 0)
        return false;
    if (m_connectThread.joinable())
        m_connectThread.join();
    const int fd = socket(AF_INET, socketType | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(PortOfText(localPort));
    if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        close(fd);
        return false;
    }
    m_pending.store(fd);
    m_host = host ? host : "";
    m_port = remotePort ? remotePort : "";
    return BeginConnect();
}

bool CSocketComm::BeginConnect()
{
    StartConnectThread();
    return true;
}

void CSocketComm::StartConnectThread()
{
    m_connectThread = std::thread([this] { ConnectWorker(); });
}

bool CSocketComm::ConnectPending()
{
    const int fd = m_pending.load();
    if (fd < 0)
        return false;
    bool ok = MakeAddress(&m_remote, m_host.c_str(), m_port.c_str()) &&
              ntohs(m_remote.sin_port) != 0;
    if (ok && connect(fd, reinterpret_cast<const sockaddr*>(&m_remote), sizeof m_remote) != 0) {
        ok = errno == EINPROGRESS && WaitFor(fd, POLLOUT, -1) == Wait::ready;
        int error = 0;
        socklen_t length = sizeof error;
        ok = ok && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    if (ok && !m_stopping.load()) {
        m_socket.store(m_pending.exchange(-1));
        return true;
    }
    // Close closes a pending socket itself once it has joined this thread.
    if (!m_stopping.load())
        close(m_pending.exchange(-1));
    return false;
}

bool CSocketComm::OpenServer(const char* address, const char* port, int socketType, int options)
{
    if (IsOpen() || m_wake < 0)
        return false;
    const int fd = socket(AF_INET, socketType | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const int on = 1;
    bool ok = true;
    // Linux refuses a new listener on a port an accepted connection still holds unless
    // the address may be reused; a port with a live listener still fails to bind.
    if (socketType == SOCK_STREAM)
        ok = setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0;
    if (ok && socketType == SOCK_DGRAM && (options & 0x20))
        ok = setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0;
    sockaddr_in local{};
    ok = ok && MakeAddress(&local, address && *address ? address : nullptr, port);
    ok = ok && bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
    if (ok && socketType == SOCK_STREAM)
        ok = listen(fd, SOMAXCONN) == 0;
    if (!ok) {
        close(fd);
        return false;
    }
    m_socket.store(fd);
    m_listening.store(socketType == SOCK_STREAM);
    return true;
}

bool CSocketComm::StartReceiving()
{
    if (m_watchThread.joinable() || !IsOpen())
        return false;
    m_watchThread = std::thread([this] { ReceiveLoop(); });
    return true;
}

void CSocketComm::Close()
{
    m_stopping.store(true);
    if (m_wake >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(m_wake, &one, sizeof one);
    }
    if (m_connectThread.joinable())
        m_connectThread.join();
    if (m_watchThread.joinable())
        m_watchThread.join();
    CloseFd(m_pending.exchange(-1));
    CloseFd(m_socket.exchange(-1));
    m_listening.store(false);
    {
        std::lock_guard lock(m_peerLock);
        m_peers.clear();
    }
    if (m_wake >= 0) {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t read_ = read(m_wake, &count, sizeof count);
    }
    m_stopping.store(false);
}

void CSocketComm::SetServerMode(bool on)
{
    if (!m_watchThread.joinable())
        m_serverMode = on;
}

void CSocketComm::SetAddressPrefixMode(bool on)
{
    if (!m_watchThread.joinable())
        m_prefixMode = on;
}

bool CSocketComm::AcceptOne()
{
    const int listener = m_socket.load();
    for (;;) {
        const Wait wait = WaitFor(listener, POLLIN, -1);
        if (wait == Wait::stopped)
            return false;
        const int accepted =
            wait == Wait::ready ? accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK) : -1;
        if (Retry(accepted))
            continue;
        if (m_stopping.load()) {
            if (accepted >= 0)
                close(accepted);
            return false;
        }
        if (accepted < 0) {
            OnSocketEvent(evAcceptFailed, sockaddr_in{});
            return false;
        }
        CloseFd(m_socket.exchange(accepted));
        m_listening.store(false);
        sockaddr_in peer{};
        PeerAddress(&peer);
        OnSocketEvent(evConnected, peer);
        return true;
    }
}

void CSocketComm::ReceiveLoop()
{
    if (m_serverMode && !m_prefixMode && !AcceptOne())
        return;
    // One buffer per watch thread, reused for every read.
    std::vector<uint8_t> buffer(size_t(kReceiveSize + (m_prefixMode ? kPrefixSize : 0)));
    while (IsOpen() && !m_stopping.load()) {
        const int count = Receive(buffer.data(), int(buffer.size()), -1);
        if (m_stopping.load())
            return;
        if (count < 0) {
            sockaddr_in peer{};
            if (!m_prefixMode)
                PeerAddress(&peer);
            OnSocketEvent(evDropped, peer);
            if (!m_prefixMode)
                return;
        } else if (m_prefixMode && count == kPrefixSize) {
            sockaddr_in peer;
            std::memcpy(&peer, buffer.data(), sizeof peer);
            OnSocketEvent(evEmptyDatagram, peer);
        } else if (count > 0) {
            OnReceived(buffer.data(), count);
        }
    }
}

int CSocketComm::Receive(uint8_t* buffer, int size, int timeoutMs)
{
    const int fd = m_socket.load();
    if (fd < 0 || !buffer || size <= 0)
        return -1;
    if (m_prefixMode)
        return ReceiveDatagram(buffer, size, timeoutMs);
    for (;;) {
        if (WaitFor(fd, POLLIN, timeoutMs) != Wait::ready)
            return -1;
        const ssize_t count = recv(fd, buffer, size_t(size), 0);
        if (Retry(count))
            continue;
        return count > 0 ? int(count) : -1;
    }
}

int CSocketComm::ReceiveDatagram(uint8_t* buffer, int size, int timeoutMs)
{
    const int fd = m_socket.load();
    if (size < kPrefixSize) {
        errno = EMSGSIZE;
        return -1;
    }
    for (;;) {
        if (WaitFor(fd, POLLIN, timeoutMs) != Wait::ready)
            return -1;
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t count = recvfrom(fd, buffer + kPrefixSize, size_t(size - kPrefixSize), 0,
                                       reinterpret_cast<sockaddr*>(&from), &length);
        if (Retry(count))
            continue;
        std::lock_guard lock(m_peerLock);
        DropExpiredPeers();
        if (count < 0) {
            if ((errno == ECONNREFUSED || errno == ECONNRESET) && m_peers.size() == 1)
                m_peers.clear();
            return -1;
        }
        std::memset(from.sin_zero, 0, sizeof from.sin_zero);
        ForgetPeer(from);
        HeardFrom(from);
        std::memcpy(buffer, &from, sizeof from);
        return int(count) + kPrefixSize;
    }
}

int CSocketComm::Send(const uint8_t* bytes, int length, int timeoutMs)
{
    const int fd = m_socket.load();
    if (fd < 0 || !bytes)
        return 0;
    if (m_prefixMode)
        return SendDatagram(bytes, length, timeoutMs);
    int sent = 0;
    while (sent < length) {
        const Wait wait = WaitFor(fd, POLLOUT, timeoutMs);
        if (wait == Wait::timedOut)
            return sent;
        if (wait != Wait::ready)
            return -1;
        const ssize_t count = send(fd, bytes + sent, size_t(length - sent), MSG_NOSIGNAL);
        if (Retry(count))
            continue;
        if (count < 0)
            return -1;
        sent += int(count);
    }
    return sent;
}

int CSocketComm::SendTo(const sockaddr_in& to, const uint8_t* bytes, int length, int timeoutMs)
{
    const int fd = m_socket.load();
    for (;;) {
        const Wait wait = WaitFor(fd, POLLOUT, timeoutMs);
        if (wait == Wait::timedOut)
            return 0;
        if (wait != Wait::ready)
            return -1;
        const ssize_t count = sendto(fd, bytes, size_t(length), MSG_NOSIGNAL,
                                     reinterpret_cast<const sockaddr*>(&to), sizeof to);
        if (Retry(count))
            continue;
        return count < 0 ? -1 : int(count);
    }
}

int CSocketComm::SendDatagram(const uint8_t* bytes, int length, int timeoutMs)
{
    if (length < kPrefixSize) {
        errno = EMSGSIZE;
        return -1;
    }
    sockaddr_in destination;
    std::memcpy(&destination, bytes, sizeof destination);
    const uint8_t* payload = bytes + kPrefixSize;
    const int payloadLength = length - kPrefixSize;
    if (destination.sin_addr.s_addr != htonl(INADDR_BROADCAST))
        return SendTo(destination, payload, payloadLength, timeoutMs);
    // The broadcast address stands for the peers heard from, never the network's.
    std::vector<sockaddr_in> failed;
    for (const sockaddr_in& peer : Peers()) {
        // A datagram too large for any peer is the sender's fault, not the peer's.
        if (SendTo(peer, payload, payloadLength, timeoutMs) < 0 && errno != EMSGSIZE)
            failed.push_back(peer);
    }
    std::lock_guard lock(m_peerLock);
    for (const sockaddr_in& peer : failed)
        ForgetPeer(peer);
    return payloadLength;
}

std::vector<sockaddr_in> CSocketComm::Peers() const
{
    std::lock_guard lock(m_peerLock);
    const_cast<CSocketComm*>(this)->DropExpiredPeers();
    std::vector<sockaddr_in> peers;
    peers.reserve(m_peers.size());
    for (const Peer& peer : m_peers)
        peers.push_back(peer.address);
    return peers;
}

void CSocketComm::SetPeerClock(std::function<Clock::time_point()> clock)
{
    std::lock_guard lock(m_peerLock);
    m_clock = std::move(clock);
}

void CSocketComm::HeardFrom(const sockaddr_in& peer)
{
    if (m_peers.size() >= kMaxPeers)
        m_peers.erase(m_peers.begin());
    m_peers.push_back({peer, m_clock()});
}

void CSocketComm::ForgetPeer(const sockaddr_in& peer)
{
    std::erase_if(m_peers, [&](const Peer& known) { return SameAddress(known.address, peer); });
}

void CSocketComm::DropExpiredPeers()
{
    const Clock::time_point now = m_clock();
    std::erase_if(m_peers, [&](const Peer& known) { return now - known.heard >= kPeerExpiry; });
}

bool CSocketComm::PeerAddress(sockaddr_in* out) const
{
    socklen_t length = sizeof *out;
    const int fd = m_socket.load();
    return fd >= 0 && getpeername(fd, reinterpret_cast<sockaddr*>(out), &length) == 0;
}

bool CSocketComm::LocalSocketAddress(sockaddr_in* out) const
{
    socklen_t length = sizeof *out;
    const int fd = m_socket.load();
    return fd >= 0 && getsockname(fd, reinterpret_cast<sockaddr*>(out), &length) == 0;
}
