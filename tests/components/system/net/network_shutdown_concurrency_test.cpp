// Network components removed at their busiest moments (while connecting, while ten
// clients send, while a UDP server receives) stop every thread of theirs first: nothing
// is left behind and no thread touches a component that is gone.
#include "tests/components/system/net/NetworkBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

enum { ciHost, ciRemotePort, ciLocalPort, ciProtocol, ciConnect, ciDisconnect, ciData, ciHex, ciSend };
enum { siAddress, siPort, siProtocol, siStart };

CInstNetworkClient* Client(NetworkBench& bench, uint16_t port)
{
    auto* client = bench.Make<CInstNetworkClient>(kClientId);
    bench.Feed(client, ciHost, ctString)->stringValue = "127.0.0.1";
    bench.Feed(client, ciRemotePort, ctInt)->intValue = port;
    bench.Feed(client, ciData, ctString)->stringValue = "data";
    return client;
}

CInstNetworkServer* Server(NetworkBench& bench, const char* protocol, uint16_t port)
{
    auto* server = bench.Make<CInstNetworkServer>(kServerId);
    bench.Feed(server, siAddress, ctString)->stringValue = "127.0.0.1";
    bench.Feed(server, siPort, ctInt)->intValue = port;
    bench.Feed(server, siProtocol, ctString)->stringValue = protocol;
    bench.Trigger(server, siStart);
    return server;
}

void WhileConnecting(NetworkBench& bench)
{
    LoopbackPeer silent(SOCK_STREAM);
    listen(silent.Fd(), 0);
    bench.Trigger(Client(bench, silent.Port()), ciConnect);
}

void WhileTenClientsSend(NetworkBench& bench)
{
    const uint16_t port = FreePort();
    Server(bench, "tcp", port);
    std::vector<CInstNetworkClient*> clients;
    for (int i = 0; i < 10; ++i) {
        clients.push_back(Client(bench, port));
        bench.Trigger(clients.back(), ciConnect);
    }
    // Let some connect; the rest are removed still connecting or refused.
    for (int i = 0; i < 1000 && !clients.front()->R2L_GetBoolean(0, 0); ++i) {
        SyncEventQueue::Get().Drain();
        std::this_thread::yield();
    }
    for (CInstNetworkClient* client : clients)
        bench.Trigger(client, ciSend);
}

void WhileUdpReceives(NetworkBench& bench)
{
    const uint16_t port = FreePort(SOCK_DGRAM);
    Server(bench, "udp", port);
    LoopbackPeer sender(SOCK_DGRAM);
    for (int i = 0; i < 20; ++i)
        sender.SendTo(port, "datagram");
}

} // namespace

TEST(NetworkShutdown, RemovedComponentsLeaveNoThreadBehind)
{
    using Scenario = void (*)(NetworkBench&);
    const Scenario scenarios[] = {&WhileConnecting, &WhileTenClientsSend, &WhileUdpReceives};
    int before = 0;
    for (int cycle = 0; cycle < 1000; ++cycle) {
        {
            NetworkBench bench;
            scenarios[cycle % 3](bench);
            SyncEventQueue::Get().Drain();
        }
        // The first cycles start what lives for the whole process.
        if (cycle == 2)
            before = ThreadCount();
    }
    SyncEventQueue::Get().Drain();
    EXPECT_EQ(SettledThreadCount(before), before);
}
