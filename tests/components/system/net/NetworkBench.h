#pragma once
// The small engine the network tests share: the client's and server's rows, value
// sources on every input the tests set, probes on the outputs, loopback peers of the
// test's own, and pumping the sync events until a condition holds (bounded).
#include "catalogue/types/ConnectorType.h"
#include "components/system/net/CInstNetworkClient.h"
#include "components/system/net/CInstNetworkServer.h"
#include "components/system/net/SocketAddress.h"
#include "engine/events/SyncEventQueue.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>

inline constexpr int kServerId = 1115;
inline constexpr int kClientId = 1116;

// Delivers queued sync events until done() holds or five seconds pass; answers done().
inline bool PumpUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        SyncEventQueue::Get().Drain();
        std::this_thread::yield();
    }
    return true;
}

inline int ThreadCount()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir))
            count += entry->d_name[0] != '.';
        closedir(dir);
    }
    return count;
}

// The thread count once exited threads have left the process's task list: a joined thread
// can still be listed for a moment after its join returns, so a count is read again for a
// while before it is taken; a thread really left behind stays listed.
inline int SettledThreadCount(int expected)
{
    int count = ThreadCount();
    for (int tries = 0; count > expected && tries < 200; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        count = ThreadCount();
    }
    return count;
}

// A plain loopback socket of the test, bound to an ephemeral port.
class LoopbackPeer {
public:
    explicit LoopbackPeer(int type) : m_fd(socket(AF_INET, type | SOCK_CLOEXEC, 0))
    {
        sockaddr_in local = Address(0);
        bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        timeval wait{5, 0};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~LoopbackPeer() { close(m_fd); }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    static sockaddr_in Address(uint16_t port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    int Fd() const { return m_fd; }
    uint16_t Port() const
    {
        sockaddr_in local{};
        socklen_t length = sizeof local;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&local), &length);
        return ntohs(local.sin_port);
    }
    bool Connect(uint16_t port)
    {
        sockaddr_in to = Address(port);
        return connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }
    void SendTo(uint16_t port, const std::string& data)
    {
        sockaddr_in to = Address(port);
        sendto(m_fd, data.data(), data.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    bool Readable() const
    {
        pollfd fd{m_fd, POLLIN, 0};
        return poll(&fd, 1, 0) == 1;
    }
    void Send(const std::string& data) { send(m_fd, data.data(), data.size(), MSG_NOSIGNAL); }
    // What one read gives (waiting at most five seconds); empty when nothing came.
    std::string Read(bool wait = true)
    {
        char buffer[4096];
        const ssize_t count = recv(m_fd, buffer, sizeof buffer, wait ? 0 : MSG_DONTWAIT);
        return count > 0 ? std::string(buffer, size_t(count)) : std::string();
    }
    // For a listening peer: the accepted connection's descriptor.
    int Accept()
    {
        listen(m_fd, 16);
        return accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    }

private:
    int m_fd;
};

// A free port: bound once, then released.
inline uint16_t FreePort(int type = SOCK_STREAM)
{
    LoopbackPeer probe(type);
    return probe.Port();
}

// Host names resolve only to what the test says.
class FakeHostLookup {
public:
    FakeHostLookup() { m_previous = ReplaceHostLookup(&Answer); }
    ~FakeHostLookup() { ReplaceHostLookup(m_previous); }

private:
    static bool Answer(const char* name, uint32_t* address)
    {
        if (std::string(name) != "loopback.test")
            return false;
        *address = INADDR_LOOPBACK;
        return true;
    }
    HostLookupFunction m_previous;
};

class NetworkBench {
public:
    NetworkBench()
    {
        using T = std::initializer_list<int>;
        m_bench.Catalogue().Define(kServerId,
                                   T{ctString, ctInt, ctString, ctTrigger, ctTrigger, ctString,
                                     ctBoolean, ctTrigger, ctBoolean, ctTrigger},
                                   T{ctBoolean, ctString, ctString, ctTrigger, ctString});
        m_bench.Catalogue().Define(kClientId,
                                   T{ctString, ctInt, ctInt, ctString, ctTrigger, ctTrigger, ctString,
                                     ctBoolean, ctTrigger, ctBoolean, ctTrigger},
                                   T{ctBoolean, ctString, ctTrigger, ctString});
        for (int type : {ctString, ctInt, ctBoolean})
            m_bench.Catalogue().Define(kSourceBase + type, {}, {type});
        m_bench.Catalogue().Define(kProbeId, {ctTrigger}, {ctTrigger});
    }

    template <class T> T* Make(int typeId) { return m_bench.Make<T>(typeId); }
    CValueInst* Feed(CInst* component, int input, int type)
    {
        CValueInst* source = Make<CValueInst>(kSourceBase + type);
        CLink* link = Link(source, 0, component, input);
        link->GetStart()->OnLinksChanged();
        link->GetEnd()->OnLinksChanged();
        return source;
    }
    CProbeInst* Probe(CInst* component, int output)
    {
        CProbeInst* probe = Make<CProbeInst>(kProbeId);
        CLink* link = Link(component, output, probe, 0);
        link->GetStart()->OnLinksChanged();
        link->GetEnd()->OnLinksChanged();
        return probe;
    }
    void Trigger(CInst* component, int input)
    {
        component->L2R_TriggerId(m_bench.Top()->NextTriggerId(), int16_t(input));
    }
    EngineBench& Bench() { return m_bench; }

private:
    static constexpr int kSourceBase = 9000;
    static constexpr int kProbeId = 9200;
    EngineBench m_bench;
};
