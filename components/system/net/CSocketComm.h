#pragma once
// CSocketComm: one IPv4 socket with its own receive thread (the watch thread). A client
// socket connects to a server; a server socket accepts one TCP connection or receives UDP
// datagrams from many senders. Received data and connection events go to virtual
// operations that a subclass overrides.
//
// The connect and watch threads wait in poll on the socket and on an eventfd of this
// object; Close signals that descriptor, joins the threads and only then closes the
// socket, so no thread ever waits on a descriptor number the system may already have
// handed to someone else.
//
// In address prefix mode (UDP servers) every datagram travels with the peer's 16-byte
// sockaddr_in in front. The peers heard from are kept, at most kMaxPeers of them (a new
// sender evicts the one heard from longest ago); a peer silent for kPeerExpiry is dropped
// at the next receive or send.
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CSocketComm {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kMaxPeers = 256;
    static constexpr std::chrono::seconds kPeerExpiry{300};
    static constexpr int kReceiveSize = 262144;
    static constexpr int kPrefixSize = int(sizeof(sockaddr_in));

    enum Event { evConnected = 0, evAcceptFailed = 1, evDropped = 2, evEmptyDatagram = 3 };

    CSocketComm();
    CSocketComm(const CSocketComm&) = delete;
    CSocketComm& operator=(const CSocketComm&) = delete;
    virtual ~CSocketComm();

    // socketType SOCK_STREAM or SOCK_DGRAM. Binds to any local address at the local port
    // and starts connecting (BeginConnect).
    bool OpenClient(const char* host, const char* remotePort, const char* localPort, int socketType);
    // Flag 4 is accepted for compatibility (stream listeners always reuse the address);
    // flag 0x20 sets the broadcast option on a datagram socket.
    bool OpenServer(const char* address, const char* port, int socketType, int options);
    bool StartReceiving();
    void Close();

    // Count read, or -1 (closed, nothing read, failure, time-out).
    int Receive(uint8_t* buffer, int size, int timeoutMs);
    // Count sent (the datagram's length in prefix mode), 0 when closed or timed out, -1 on
    // failure.
    int Send(const uint8_t* bytes, int length, int timeoutMs);

    bool IsOpen() const { return m_socket.load() >= 0; }
    // Whether the socket still waits for a peer (a stream server that has accepted none).
    bool IsListening() const { return m_listening.load(); }
    void SetServerMode(bool on);
    void SetAddressPrefixMode(bool on);
    bool GetServerMode() const { return m_serverMode; }
    bool GetAddressPrefixMode() const { return m_prefixMode; }
    bool PeerAddress(sockaddr_in* out) const;
    bool LocalSocketAddress(sockaddr_in* out) const;

    std::vector<sockaddr_in> Peers() const;
    // For tests: the clock that dates the peers.
    void SetPeerClock(std::function<Clock::time_point()> clock);

protected:
    virtual void ConnectWorker() {}
    virtual void OnReceived(const uint8_t*, int) {}
    virtual void OnSocketEvent(int, const sockaddr_in&) {}
    virtual void ReceiveLoop();
    virtual bool BeginConnect();

    // For BeginConnect and ConnectWorker: connects the pending socket to the host and port
    // given to OpenClient; on success it becomes the socket. Gives up when Close signals.
    bool ConnectPending();
    void StartConnectThread();
    bool Stopping() const { return m_stopping.load(); }

private:
    enum class Wait { ready, stopped, timedOut, failed };
    Wait WaitFor(int fd, short events, int timeoutMs) const;
    bool AcceptOne();
    int ReceiveDatagram(uint8_t* buffer, int size, int timeoutMs);
    int SendDatagram(const uint8_t* bytes, int length, int timeoutMs);
    int SendTo(const sockaddr_in& to, const uint8_t* bytes, int length, int timeoutMs);
    void HeardFrom(const sockaddr_in& peer);
    void ForgetPeer(const sockaddr_in& peer);
    void DropExpiredPeers();

    struct Peer {
        sockaddr_in address;
        Clock::time_point heard;
    };

    sockaddr_in m_remote{};
    std::thread m_connectThread;
    std::atomic<int> m_pending{-1};
    std::atomic<int> m_socket{-1};
    std::atomic<bool> m_listening{false};
    std::thread m_watchThread;
    int m_wake = -1;
    std::atomic<bool> m_stopping{false};
    bool m_serverMode = false;
    bool m_prefixMode = false;
    std::vector<Peer> m_peers; // oldest first
    mutable std::mutex m_peerLock;
    std::function<Clock::time_point()> m_clock;
    std::string m_host;
    std::string m_port;
};
