/*
 * Plays the network client and server components against each other and against plain sockets.
 * ServerRig starts its server in the constructor, while ClientRig only sets the inputs and waits
 * for Connect or a trigger. Socket events reach the components through the sync event queue, so a
 * test that expects something from the other side pumps it with PumpUntil until the text or state
 * appears. Most checks read the status text, which the rigs switch on through the report input.
 * Trigger counts are compared before and after, because linking a probe already counts as one.
 */
#include "components/system/net/NetworkText.h"
#include "tests/components/system/net/NetworkBench.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The values are connector indexes, so their order must match the rows NetworkBench defines. A
// connector inserted there shifts all the names after it.
enum ClientInput { ciHost, ciRemotePort, ciLocalPort, ciProtocol, ciConnect, ciDisconnect, ciData, ciHex, ciSend, ciReport, ciClear };
enum ClientOutput { coConnected, coReceived, coSent, coStatus };
enum ServerInput { siAddress, siPort, siProtocol, siStart, siStop, siData, siHex, siSend, siReport, siClear };
enum ServerOutput { soRunning, soIp, soReceived, soSent, soStatus };

bool Contains(const CString& text, const char* part)
{
    return text.Find(part) >= 0;
}

int Count(const CString& text, const char* part)
{
    int count = 0;
    // The search goes on one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    for (int at = text.Find(part); at >= 0; at = text.Find(part, at + 1))
        ++count;
    return count;
}

struct ServerRig {
    // The reference comes first because the initialisers below already use it.
    NetworkBench& bench;
    CInstNetworkServer* server = bench.Make<CInstNetworkServer>(kServerId);
    CValueInst* address = bench.Feed(server, siAddress, ctString);
    CValueInst* port = bench.Feed(server, siPort, ctInt);
    CValueInst* protocol = bench.Feed(server, siProtocol, ctString);
    CValueInst* data = bench.Feed(server, siData, ctString);
    CValueInst* hex = bench.Feed(server, siHex, ctBoolean);
    CValueInst* report = bench.Feed(server, siReport, ctBoolean);
    CProbeInst* received = bench.Probe(server, soReceived);
    CProbeInst* sent = bench.Probe(server, soSent);

    ServerRig(NetworkBench& b, const char* proto) : bench(b)
    {
        address->stringValue = "127.0.0.1";
        protocol->stringValue = proto;
        // TCP and UDP ports are separate, so the free port is looked for with the socket type the
        // server will use. The protocol's case does not matter, as in the component.
        port->intValue = FreePort(CString(proto).CompareNoCase("udp") == 0 ? SOCK_DGRAM : SOCK_STREAM);
        report->boolValue = true;
        // Address, port, protocol and report must all be set by now, as the start and its status
        // line depend on them.
        bench.Trigger(server, siStart);
    }
    uint16_t Port() const { return uint16_t(port->intValue); }
    CString Status() { return server->StatusText(); }
    CString Received() { return server->R2L_GetString(0, soReceived); }
};

struct ClientRig {
    NetworkBench& bench;
    CInstNetworkClient* client = bench.Make<CInstNetworkClient>(kClientId);
    CValueInst* host = bench.Feed(client, ciHost, ctString);
    CValueInst* port = bench.Feed(client, ciRemotePort, ctInt);
    CValueInst* protocol = bench.Feed(client, ciProtocol, ctString);
    CValueInst* data = bench.Feed(client, ciData, ctString);
    CValueInst* hex = bench.Feed(client, ciHex, ctBoolean);
    CValueInst* report = bench.Feed(client, ciReport, ctBoolean);
    CProbeInst* sent = bench.Probe(client, coSent);
    CProbeInst* received = bench.Probe(client, coReceived);

    // Nothing is connected here, so a test can change the inputs or send without a connection
    // first. The local port input is left without a source.
    ClientRig(NetworkBench& b, const char* proto, uint16_t remote, const char* name = "127.0.0.1")
        : bench(b)
    {
        host->stringValue = name;
        port->intValue = remote;
        protocol->stringValue = proto;
        report->boolValue = true;
    }
    bool Connected() { return client->R2L_GetBoolean(0, coConnected); }
    bool Connect()
    {
        bench.Trigger(client, ciConnect);
        // The trigger only begins the connection; the output turns true after events have been
        // delivered. False means five seconds passed without that.
        return PumpUntil([&] { return Connected(); });
    }
    void Send(const char* text)
    {
        data->stringValue = text;
        bench.Trigger(client, ciSend);
    }
    CString Status() { return client->R2L_GetString(0, coStatus); }
    CString Received() { return client->R2L_GetString(0, coReceived); }
};

// The server opens its next listener on the UI thread after the accept's events arrive.
bool ConnectOnceListening(LoopbackPeer& peer, uint16_t port)
{
    // A refused attempt is simply repeated, and PumpUntil drains the queue in between, which is
    // what lets the server open its listener.
    return PumpUntil([&] { return peer.Connect(port); });
}

} // namespace

TEST(NetworkComponents, AClientAndServerExchangeDataOverEitherProtocol)
{
    // "" and any case of "udp" choose the protocol.
    for (const char* protocol : {"", "tcp", "UDP", "udp"}) {
        SCOPED_TRACE(protocol);
        NetworkBench bench;
        ServerRig server(bench, protocol);
        ASSERT_TRUE(server.server->R2L_GetBoolean(0, soRunning));
        ClientRig client(bench, protocol, server.Port());
        ASSERT_TRUE(client.Connect());
        const size_t sentBefore = client.sent->triggers.size();
        client.Send("ping");
        ASSERT_TRUE(PumpUntil([&] { return server.Received() == "ping"; }));
        EXPECT_TRUE(Contains(client.Status(), "Sent 4 bytes : \"ping\""));
        EXPECT_EQ(client.sent->triggers.size(), sentBefore + 1);
        server.data->stringValue = "pong";
        bench.Trigger(server.server, siSend);
        ASSERT_TRUE(PumpUntil([&] { return client.Received() == "pong"; }));
        EXPECT_TRUE(Contains(client.Status(), "Received 4 bytes : \"pong\""));
        // Serving a client must not announce the server a second time.
        EXPECT_EQ(Count(server.Status(), "Server now running on: "), 1);
    }
}

TEST(NetworkComponents, HexModeSendsPairsAndShowsBytesAsDigits)
{
    NetworkBench bench;
    ServerRig server(bench, "tcp");
    server.hex->boolValue = true;
    // The value is set before the trigger on the same input, so the component finds the new mode
    // when it is told.
    bench.Trigger(server.server, siHex);
    ClientRig client(bench, "tcp", server.Port());
    client.hex->boolValue = true;
    bench.Trigger(client.client, ciHex);
    ASSERT_TRUE(client.Connect());
    // The pairs are 0a, FF, 10, 20 and 3x, which makes five bytes. In the last pair only the 3
    // counts, so it is sent as 03.
    client.Send("0aFF10203x");
    EXPECT_TRUE(Contains(client.Status(), "Sent 5 bytes : \"0aFF10203x\""));
    ASSERT_TRUE(PumpUntil([&] { return !server.Received().IsEmpty(); }));
    // The receiver shows upper-case digits made from the bytes, so "3x" comes back as "03", while
    // the sender's status keeps the text as it was typed.
    EXPECT_EQ(server.Received(), "0AFF102003");
    EXPECT_TRUE(Contains(server.Status(), "Received 5 bytes : \"0AFF102003\""));
}

TEST(NetworkComponents, TheGreetingIsAnsweredToEveryPeerAndNeverOutput)
{
    for (const char* protocol : {"tcp", "udp"}) {
        SCOPED_TRACE(protocol);
        NetworkBench bench;
        ServerRig server(bench, protocol);
        const int type = CString(protocol) == "udp" ? SOCK_DGRAM : SOCK_STREAM;
        LoopbackPeer first(type), second(type);
        if (type == SOCK_STREAM) {
            ASSERT_TRUE(first.Connect(server.Port()));
            ASSERT_TRUE(PumpUntil([&] { return Contains(server.Status(), "Client connection established"); }));
            // The second peer may find no listener for a moment after the first was accepted,
            // hence the retry.
            ASSERT_TRUE(ConnectOnceListening(second, server.Port()));
            ASSERT_TRUE(PumpUntil([&] { return Count(server.Status(), "Client connection established") == 2; }));
            first.Send(kGreetingToken);
        } else {
            // UDP has no connections, so the server knows a peer only from its datagrams. This one
            // has to be processed before the greeting, or the second peer would get no answer.
            second.SendTo(server.Port(), "here");
            ASSERT_TRUE(PumpUntil([&] { return server.Received() == "here"; }));
            first.SendTo(server.Port(), kGreetingToken);
        }
        // Both peers are awaited before either is read, because the reads block and would keep the
        // queue from being drained.
        ASSERT_TRUE(PumpUntil([&] { return first.Readable() && second.Readable(); }));
        EXPECT_EQ(first.Read(), kRunningToken);
        EXPECT_EQ(second.Read(), kRunningToken);
        // The greeting is answered by the component itself and must not show up as received data.
        EXPECT_NE(server.Received(), kGreetingToken);
    }
}

TEST(NetworkComponents, TheTenthClientFillsTheServerAndADropReopensIt)
{
    NetworkBench bench;
    ServerRig server(bench, "tcp");
    // The peers can't be copied or moved, so the vector holds them by pointer. They stay open
    // until the test ends, which keeps the places taken.
    std::vector<std::unique_ptr<LoopbackPeer>> clients;
    for (int i = 0; i < CInstNetworkServer::kMaxSockets; ++i) {
        clients.push_back(std::make_unique<LoopbackPeer>(SOCK_STREAM));
        ASSERT_TRUE(ConnectOnceListening(*clients.back(), server.Port()));
        // Each acceptance is awaited before the next peer comes, so the count of messages equals
        // the number of places taken.
        ASSERT_TRUE(PumpUntil([&] { return Count(server.Status(), "Client connection established") == i + 1; }));
    }
    EXPECT_TRUE(PumpUntil([&] { return Contains(server.Status(), "Exceeded max number of sockets (10)"); }));
    LoopbackPeer eleventh(SOCK_STREAM);
    // With all places taken no listener is left, so the connection is refused at once.
    EXPECT_FALSE(eleventh.Connect(server.Port()));
    // shutdown ends the connection but leaves the descriptor to the peer's destructor; a close
    // here would make that one close it a second time.
    shutdown(clients[3]->Fd(), SHUT_RDWR);
    ASSERT_TRUE(PumpUntil([&] { return Contains(server.Status(), "Client connection terminated"); }));
    LoopbackPeer again(SOCK_STREAM);
    EXPECT_TRUE(ConnectOnceListening(again, server.Port()));
    // Opening the listener again after a drop is not a new start and adds no second message.
    EXPECT_EQ(Count(server.Status(), "Server now running on: "), 1);
}

TEST(NetworkComponents, FailuresAreReportedAndFireNothing)
{
    NetworkBench bench;
    // Replaces the name lookup for the whole test, so the unknown name fails without asking a real
    // name server. The destructor puts the former lookup back.
    FakeHostLookup names;
    {
        // Not connected: the send reports and the sent output stays silent.
        ClientRig client(bench, "tcp", FreePort());
        // The probe's link has already left its own trigger here, so only a change from this count
        // would mean that something was sent.
        const size_t sentBefore = client.sent->triggers.size();
        client.Send("x");
        EXPECT_TRUE(Contains(client.Status(), "No connection - cannot send data"));
        EXPECT_EQ(client.sent->triggers.size(), sentBefore);
    }
    for (const char* protocol : {"tcp", "udp"}) {
        // An unknown name never connects and never sends, UDP included.
        ClientRig client(bench, protocol, 80, "nosuchhost.test");
        bench.Trigger(client.client, ciConnect);
        ASSERT_TRUE(PumpUntil([&] { return Contains(client.Status(), "Could not connect to server"); }));
        EXPECT_FALSE(client.Connected());
    }
    {
        // Nobody listening.
        ClientRig client(bench, "tcp", FreePort());
        bench.Trigger(client.client, ciConnect);
        ASSERT_TRUE(PumpUntil([&] { return Contains(client.Status(), "Could not connect to server"); }));
    }
    {
        ServerRig first(bench, "tcp");
        ServerRig second(bench, "tcp");
        second.port->intValue = first.Port();
        // The constructor has already started this server on a port of its own. It must stop
        // first, so that the start below binds to the port the first one holds.
        second.server->L2R_TriggerId(bench.Bench().Top()->NextTriggerId(), siStop);
        bench.Trigger(second.server, siStart);
        EXPECT_TRUE(Contains(second.Status(), "Could not start server, port may already be in use"));
    }
}

TEST(NetworkComponents, ConnectionEndsAreReportedOnBothSidesAndClearingEmptiesTheTexts)
{
    NetworkBench bench;
    ServerRig server(bench, "tcp");
    ClientRig client(bench, "tcp", server.Port());
    ASSERT_TRUE(client.Connect());
    ASSERT_TRUE(PumpUntil([&] { return Contains(server.Status(), "Client connection established"); }));
    bench.Trigger(server.server, siStop);
    // The client learns of the server's stop only through its own socket events, so its side is
    // awaited while the server's status is read straight away.
    ASSERT_TRUE(PumpUntil([&] { return !client.Connected(); }));
    EXPECT_TRUE(Contains(client.Status(), "Connection with server terminated"));
    EXPECT_TRUE(Contains(client.Status(), "Socket closed"));
    EXPECT_TRUE(Contains(server.Status(), "Server stopped running"));

    // Clearing is done on each component separately; on the server it empties the received text
    // along with the status.
    bench.Trigger(client.client, ciClear);
    EXPECT_TRUE(client.Status().IsEmpty());
    bench.Trigger(server.server, siClear);
    EXPECT_TRUE(server.Status().IsEmpty());
    EXPECT_TRUE(server.Received().IsEmpty());

    // The same ending from the other side: here the client leaves and a fresh server has to notice
    // it.
    ServerRig other(bench, "tcp");
    ClientRig leaving(bench, "tcp", other.Port());
    ASSERT_TRUE(leaving.Connect());
    bench.Trigger(leaving.client, ciDisconnect);
    ASSERT_TRUE(PumpUntil([&] { return Contains(other.Status(), "Client connection terminated"); }));
}

TEST(NetworkComponents, APeerClosingMidSendLeavesTheProcessAlive)
{
    NetworkBench bench;
    LoopbackPeer listener(SOCK_STREAM);
    listen(listener.Fd(), 1);
    ClientRig client(bench, "tcp", listener.Port());
    // The kernel completes the connection from the listen queue, so the client is connected before
    // accept4 is called.
    ASSERT_TRUE(client.Connect());
    const int accepted = accept4(listener.Fd(), nullptr, nullptr, SOCK_CLOEXEC);
    // Lingering for zero seconds makes close send a reset instead of an orderly end, so the
    // client's later writes meet a broken connection.
    linger reset{1, 0};
    setsockopt(accepted, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    close(accepted);
    std::string big(200000, 'x');
    // The first write may still succeed before the reset is noticed, so several large ones follow
    // to make sure some run into the error.
    for (int i = 0; i < 5; ++i)
        client.Send(big.c_str());
    // Still here: no SIGPIPE.
    SUCCEED();
}

TEST(NetworkComponents, RemovingComponentsLeavesNoThreadBehind)
{
    int before = 0;
    // Twenty rounds make even one thread left behind per round add up well past the starting
    // count.
    for (int cycle = 0; cycle < 20; ++cycle) {
        // The first cycle starts what lives for the whole process.
        if (cycle == 1)
            before = ThreadCount();
        // The rigs hold plain pointers and have no destructor, so their components stay until this
        // bench goes at the end of the round.
        NetworkBench bench;
        {
            // Connecting to a listener that never accepts.
            LoopbackPeer silent(SOCK_STREAM);
            // The connection is begun and then left alone, and the listener closes with the block,
            // so the client may be torn down while still connecting.
            listen(silent.Fd(), 0);
            ClientRig client(bench, "tcp", silent.Port());
            bench.Trigger(client.client, ciConnect);
        }
        ServerRig server(bench, "tcp");
        std::vector<std::unique_ptr<ClientRig>> clients;
        for (int i = 0; i < 10; ++i) {
            clients.push_back(std::make_unique<ClientRig>(bench, "tcp", server.Port()));
            // None of these connections is awaited, so the round can end with clients in different
            // stages, which is when a thread is most easily left behind.
            bench.Trigger(clients.back()->client, ciConnect);
        }
        ServerRig udp(bench, "udp");
        LoopbackPeer sender(SOCK_DGRAM);
        sender.SendTo(udp.Port(), "data");
        // Some sends may come before their connection is up and are then only reported as failed.
        for (auto& client : clients)
            client->Send("data");
        SyncEventQueue::Get().Drain();
    }
    // Events queued by the last round are delivered after its components are gone, which has to
    // work without touching them.
    SyncEventQueue::Get().Drain();
    EXPECT_EQ(SettledThreadCount(before), before);
}
