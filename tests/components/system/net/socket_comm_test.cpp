/*
 * Runs the socket class over real loopback connections and checks the address and hex text helpers
 * beside it. RecordingSocket turns the callbacks into two lists guarded by one mutex, and its
 * condition variable wakes a test as soon as enough entries are there. A test therefore acts
 * through a LoopbackPeer, waits for a count with a time limit, and only then looks at what was
 * recorded. The datagram tests start from UdpServer, and those that answer do so through
 * SendToAllPeers.
 */
#include "components/system/net/CSocketComm.h"
#include "components/system/net/CSyncInstSocket.h"
#include "components/system/net/NetworkText.h"
#include "components/system/net/SocketAddress.h"
#include "tests/components/system/net/NetworkBench.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Records what its watch thread reports.
class RecordingSocket : public CSocketComm {
public:
    // Closes while the mutex, the lists and the overrides below still exist; a callback arriving
    // as late as the base destructor would find them gone.
    ~RecordingSocket() override { Close(); }

    // The count is a total since construction, not a number of new entries, so events that came
    // before the call satisfy it at once. False means five seconds passed without reaching it.
    bool WaitForEvents(size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return events.size() >= count; });
    }
    bool WaitForData(size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return received.size() >= count; });
    }
    // Asks the socket itself for its bound port and turns it from network into host order. The
    // zeroed structure makes the result 0 if no address is filled in.
    uint16_t Port() const
    {
        sockaddr_in local{};
        LocalSocketAddress(&local);
        return ntohs(local.sin_port);
    }
    std::vector<int> Events()
    {
        std::lock_guard lock(m_mutex);
        return events;
    }

    // Nothing clears these lists, which is why the wait counts run on: a second event is awaited
    // with 2, not with 1 again.
    std::vector<int> events;
    std::vector<std::string> received;

protected:
    void OnReceived(const uint8_t* bytes, int length) override
    {
        std::lock_guard lock(m_mutex);
        // In address prefix mode the sender's address precedes the payload, and only the payload
        // is recorded. The length must cover the prefix, since the difference is converted to an
        // unsigned size.
        const int skip = GetAddressPrefixMode() ? kPrefixSize : 0;
        received.emplace_back(reinterpret_cast<const char*>(bytes) + skip, size_t(length - skip));
        m_changed.notify_all();
    }
    void OnSocketEvent(int code, const sockaddr_in&) override
    {
        std::lock_guard lock(m_mutex);
        events.push_back(code);
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// Uses EXPECT rather than ASSERT because a fatal gtest assertion can only stand in a function
// returning void.
std::unique_ptr<RecordingSocket> UdpServer()
{
    auto server = std::make_unique<RecordingSocket>();
    server->SetServerMode(true);
    server->SetAddressPrefixMode(true);
    EXPECT_TRUE(server->OpenServer("127.0.0.1", std::to_string(FreePort(SOCK_DGRAM)).c_str(), SOCK_DGRAM, 0x20));
    EXPECT_TRUE(server->StartReceiving());
    return server;
}

// A datagram to every peer heard from: the broadcast address in front.
int SendToAllPeers(CSocketComm& server, const std::string& data)
{
    // The destination travels in the same buffer as the data: a whole sockaddr_in first, then the
    // payload. With a 16-byte sockaddr_in, "nobody" makes a datagram of 22 bytes, yet the result
    // the tests expect is 6, the payload alone.
    std::vector<uint8_t> datagram(sizeof(sockaddr_in) + data.size());
    sockaddr_in all{};
    all.sin_family = AF_INET;
    all.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    std::memcpy(datagram.data(), &all, sizeof all);
    std::memcpy(datagram.data() + sizeof all, data.data(), data.size());
    return server.Send(datagram.data(), int(datagram.size()), -1);
}

} // namespace

TEST(SocketComm, ATcpServerServesOneConnectionAndItsListenerIsGoneAfterwards)
{
    RecordingSocket server;
    server.SetServerMode(true);
    ASSERT_TRUE(server.OpenServer("127.0.0.1", std::to_string(FreePort()).c_str(), SOCK_STREAM, 0));
    const uint16_t port = server.Port();
    ASSERT_TRUE(server.StartReceiving());
    LoopbackPeer first(SOCK_STREAM);
    ASSERT_TRUE(first.Connect(port));
    // The connected event comes from the watch thread, so the client's successful connect alone
    // does not mean it has been recorded.
    ASSERT_TRUE(server.WaitForEvents(1));
    EXPECT_EQ(server.Events(), std::vector<int>{CSocketComm::evConnected});
    first.Send("hello");
    ASSERT_TRUE(server.WaitForData(1));
    EXPECT_EQ(server.received[0], "hello");
    LoopbackPeer second(SOCK_STREAM);
    // Refused because accepting the first connection ended the listening; the server still holds
    // that first connection at this point.
    EXPECT_FALSE(second.Connect(port));
    // The peer's close ends the connection: event 2, and the socket may be opened again.
    shutdown(first.Fd(), SHUT_RDWR);
    // Two in total: the connection from before and the drop caused by the shutdown.
    ASSERT_TRUE(server.WaitForEvents(2));
    EXPECT_EQ(server.Events().back(), CSocketComm::evDropped);
    server.Close();
    EXPECT_FALSE(server.IsOpen());
}

TEST(SocketComm, ASecondListenerOnABusyPortFails)
{
    // Both sockets live to the end of the test, so the first still holds the port when the second
    // tries it.
    RecordingSocket first, second;
    const std::string port = std::to_string(FreePort());
    ASSERT_TRUE(first.OpenServer("127.0.0.1", port.c_str(), SOCK_STREAM, 0));
    EXPECT_FALSE(second.OpenServer("127.0.0.1", port.c_str(), SOCK_STREAM, 0));
}

TEST(SocketComm, AnEmptyDatagramIsAnEventNotData)
{
    auto server = UdpServer();
    LoopbackPeer peer(SOCK_DGRAM);
    peer.SendTo(server->Port(), "");
    peer.SendTo(server->Port(), "x");
    // The "x" was sent last, so its arrival also serves as the signal that the empty datagram
    // before it has been handled.
    ASSERT_TRUE(server->WaitForData(1));
    EXPECT_EQ(server->Events(), std::vector<int>{CSocketComm::evEmptyDatagram});
    EXPECT_EQ(server->received, std::vector<std::string>{"x"});
}

TEST(SocketComm, SendingToTheBroadcastAddressReachesOnlyPeersHeardFrom)
{
    auto server = UdpServer();
    LoopbackPeer talker(SOCK_DGRAM), silent(SOCK_DGRAM);
    // With no peer known yet the send still reports the full payload length, not 0 or an error.
    EXPECT_EQ(SendToAllPeers(*server, "nobody"), 6);
    EXPECT_EQ(talker.Read(false), "");
    talker.SendTo(server->Port(), "hi");
    ASSERT_TRUE(server->WaitForData(1));
    EXPECT_EQ(SendToAllPeers(*server, "back"), 4);
    EXPECT_EQ(talker.Read(), "back");
    EXPECT_EQ(silent.Read(false), "");
}

TEST(SocketComm, ADatagramTooLargeForAnyPeerKeepsThePeers)
{
    auto server = UdpServer();
    LoopbackPeer peer(SOCK_DGRAM);
    peer.SendTo(server->Port(), "hi");
    ASSERT_TRUE(server->WaitForData(1));
    // An IPv4 datagram carries at most 65507 bytes of payload, so 70000 cannot be sent to anyone.
    // Such a failure lies with the data and must not cost the peer its place in the list.
    SendToAllPeers(*server, std::string(70000, 'x'));
    EXPECT_EQ(server->Peers().size(), 1u);
}

TEST(SocketComm, ThreeHundredSendersLeaveTheLatestPeers)
{
    auto server = UdpServer();
    std::vector<std::unique_ptr<LoopbackPeer>> peers;
    for (int i = 0; i < 300; ++i) {
        peers.push_back(std::make_unique<LoopbackPeer>(SOCK_DGRAM));
        peers.back()->SendTo(server->Port(), "p");
        // Waiting after each datagram fixes the order of arrival, which the port comparison below
        // depends on. The earlier peers stay open in the vector, so no later one can be given the
        // same port.
        ASSERT_TRUE(server->WaitForData(size_t(i + 1)));
    }
    const std::vector<sockaddr_in> kept = server->Peers();
    // The survivors are listed oldest first. If the limit were 100, kept[0] would have to be
    // peers[200] and kept[99] peers[299].
    ASSERT_EQ(kept.size(), CSocketComm::kMaxPeers);
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(ntohs(kept[i].sin_port), peers[300 - CSocketComm::kMaxPeers + i]->Port());
}

TEST(SocketComm, APeerSilentPastTheExpiryGetsNothing)
{
    auto server = UdpServer();
    auto now = CSocketComm::Clock::now();
    // The clock is replaced before the first datagram, so the time the peer was heard and the
    // later checks come from the same variable.
    server->SetPeerClock([&] { return now; });
    LoopbackPeer peer(SOCK_DGRAM);
    peer.SendTo(server->Port(), "hi");
    ASSERT_TRUE(server->WaitForData(1));
    now += CSocketComm::kPeerExpiry - std::chrono::seconds(1);
    SendToAllPeers(*server, "still");
    EXPECT_EQ(peer.Read(), "still");
    // Now one second past the expiry, counted from "hi". Had sending "still" renewed the peer,
    // only two seconds would have passed and "gone" would arrive.
    now += std::chrono::seconds(2);
    SendToAllPeers(*server, "gone");
    EXPECT_EQ(peer.Read(false), "");
    EXPECT_TRUE(server->Peers().empty());
}

TEST(SocketComm, AClientConnectsWithoutOwnerAtOnceAndRefusesAnUnknownHost)
{
    FakeHostLookup names;
    LoopbackPeer listener(SOCK_STREAM);
    // The kernel completes a connection into the listen queue, so the client can connect although
    // nothing here calls accept.
    listen(listener.Fd(), 4);
    CSyncInstSocket client;
    EXPECT_TRUE(client.OpenClient("loopback.test", std::to_string(listener.Port()).c_str(), "0", SOCK_STREAM));
    EXPECT_TRUE(client.IsOpen());
    client.Close();
    // The same object is opened again after Close; a failed lookup has to leave it closed.
    EXPECT_FALSE(client.OpenClient("nosuchhost.test", std::to_string(listener.Port()).c_str(), "0", SOCK_STREAM));
    EXPECT_FALSE(client.IsOpen());
}

TEST(SocketAddress, PortsAndAddressesOfTexts)
{
    EXPECT_EQ(PortOfText("http"), 80);
    EXPECT_EQ(PortOfText("nosuchservice"), 0);
    EXPECT_EQ(PortOfText("8080"), 8080);
    // Out of range gives 0, not the value cut to 16 bits, which would be 4464.
    EXPECT_EQ(PortOfText("70000"), 0);
    FakeHostLookup names;
    uint32_t address = 0;
    // This address has the same bits as INADDR_NONE, the error value of inet_addr, so success has
    // to be reported apart from the address.
    EXPECT_TRUE(LookUpAddress("255.255.255.255", &address));
    EXPECT_EQ(address, 0xFFFFFFFFu);
    EXPECT_TRUE(LookUpAddress("loopback.test", &address));
    // Addresses come back in host byte order, as INADDR_LOOPBACK is written.
    EXPECT_EQ(address, uint32_t(INADDR_LOOPBACK));
    EXPECT_FALSE(LookUpAddress("unknown.test", &address));
    sockaddr_in out{};
    EXPECT_FALSE(MakeAddress(&out, "unknown.test", "80"));
    EXPECT_FALSE(MakeAddress(&out, nullptr, "0"));
    char tiny[2];
    EXPECT_FALSE(LocalAddressText(nullptr, 10));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(LocalAddressText(tiny, sizeof tiny));
    EXPECT_EQ(errno, ENOBUFS);
}

TEST(NetworkText, HexPairsBothWays)
{
    const uint8_t bytes[] = {0x0A, 0xFF};
    EXPECT_EQ(BytesToHex(bytes, 2), "0AFF");
    struct Case {
        const char* text;
        std::vector<uint8_t> bytes;
    };
    // Characters are taken in pairs. In " 7zz" the first pair gives 07, and "zz", having no digit,
    // repeats it; a lone character makes no pair and so no byte.
    const Case cases[] = {
        {"0AFF", {0x0A, 0xFF}},
        {"0aff1", {0x0A, 0xFF}},       // odd last character ignored
        {" 7zz", {0x07, 0x07}},        // leading space skipped; no digit repeats
        {"zz01", {0x00, 0x01}},        // nothing before: 0
        {"a", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexToBytes(c.text, 100), c.bytes) << c.text;
    // The second argument caps the bytes produced: the text holds five pairs, of which two are
    // converted.
    EXPECT_EQ(HexToBytes("0102030405", 2).size(), 2u);
}
