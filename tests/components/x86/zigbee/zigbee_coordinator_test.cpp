// The ZigBee coordinator over the fake network: the settings it refuses, the start's
// results, the one network every coordinator shows and the withdrawal that stops it.
#include "tests/components/x86/zigbee/ZigBeeBench.h"

#include "platform/win/MessageBox.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using namespace zigbee_test;
using Log = std::vector<std::string>;
using ::testing::ElementsAre;

// Fixture that puts a recorder in place of the message box handler, so a box raised by a connect
// is kept as text and answered with IDOK instead of waiting for someone to close it.
class ZigBeeCoordinatorTest : public ZigBeeBench {
protected:
    void SetUp() override
    {
        ZigBeeBench::SetUp();
        m_previous = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            m_shown.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        // The base goes first, so a box raised during its teardown still reaches the recorder. The
        // handler captures this fixture, so it has to be replaced before the fixture is destroyed.
        ZigBeeBench::TearDown();
        SetMessageBoxHandler(m_previous);
    }
    // Feeds inputs 1 and 2 from Int sources; input 0 is the trigger that connects. The two values
    // come back as the middle numbers of the start call, so (2, 7) is logged as "zb_dev_initialize
    // 0 2 7 0".
    CInstNetvoxUSB* Coordinator(int first, int second)
    {
        auto* usb = MakeOwned<CInstNetvoxUSB>(kUsbType);
        LinkInt(usb, 1, first);
        LinkInt(usb, 2, second);
        return usb;
    }
    static CString Status(CInstNetvoxUSB* usb) { return usb->R2L_GetString(0, 1); }

    std::vector<std::string> m_shown;
    MessageBoxHandler m_previous;
};

TEST_F(ZigBeeCoordinatorTest, RefusedSettingsLeaveTheNetworkDownAndTheStatusAsItWas)
{
    // The first pair has a negative first value. The second pair is refused for its second value,
    // since (0, 1) starts a network in the tests below.
    for (auto [first, second] : {std::pair{-1, 5}, std::pair{0, 0}}) {
        auto* usb = Coordinator(first, second);
        CProbeInst* probe = Probe(usb, 2);
        Press(usb, 0);
        EXPECT_FALSE(usb->R2L_GetBoolean(0, 0));
        EXPECT_EQ(Status(usb), CString("Not Connected"));
        // Both outputs fire on a refusal even though neither value has changed.
        EXPECT_THAT(Fired(probe), ElementsAre(0, 1));
    }
    EXPECT_EQ(FakeZigBeeLog(), Log{});
}

TEST_F(ZigBeeCoordinatorTest, AStartedNetworkIsReadyAndClearedOnceAndARestartSkipsTheShutDown)
{
    auto* usb = Coordinator(2, 7);
    CProbeInst* probe = Probe(usb, 2);
    // The id is taken by hand rather than through Press, so that the outputs' triggers can be
    // compared with it after the drain.
    const CallId id = usb->NextTriggerId();
    usb->L2R_TriggerId(id, 0);
    EXPECT_TRUE(probe->triggers.empty()) << "the connect waits for the UI thread";
    Drain();
    // The Boolean reads true at index 1 as well, whereas the string getter gives its text at index
    // 1 and an empty string at index 0.
    EXPECT_TRUE(usb->R2L_GetBoolean(0, 1));
    EXPECT_EQ(Status(usb), CString("Connected"));
    EXPECT_EQ(usb->R2L_GetString(0, 0), CString());
    EXPECT_EQ(FakeZigBeeLog(), (Log{"zb_dev_initialize 0 2 7 0", "zb_clear_node"}));
    ASSERT_EQ(probe->triggers.size(), 2u);
    EXPECT_EQ(probe->triggers[0].id, id);
    EXPECT_EQ(probe->triggers[1].id, id);
    fake_zb_clear_log();
    Press(usb, 0);
    // The second connect repeats the same two calls with no zb_dev_invalidate before them,
    // although the network was already up.
    EXPECT_EQ(FakeZigBeeLog(), (Log{"zb_dev_initialize 0 2 7 0", "zb_clear_node"}));
}

TEST_F(ZigBeeCoordinatorTest, AFailedStartShowsItsReason)
{
    // Two negative results and a positive one: -1 has its own text, while -2 and 5 share the
    // other.
    const struct {
        int result;
        const char* status;
    } cases[] = {{-1, "Netvox DLLs Missing"}, {-2, "Device Not Found"}, {5, "Device Not Found"}};
    auto* usb = Coordinator(0, 1);
    for (const auto& c : cases) {
        fake_zb_set_init_result(c.result);
        Press(usb, 0);
        EXPECT_FALSE(usb->R2L_GetBoolean(0, 0)) << c.result;
        EXPECT_EQ(Status(usb), CString(c.status)) << c.result;
    }
    // The log is not cleared between cases, so this covers all three failed starts: the node list
    // is cleared only after a start that succeeds.
    EXPECT_EQ(FakeZigBeeLog("zb_clear_node"), Log{});
}

TEST_F(ZigBeeCoordinatorTest, AMissingLibraryIsToldOnTheFirstConnectOnly)
{
    SetVendorLibraryFiles(VendorFamily::zigbee, {"/nonexistent/libzbdevice.so.1"});
    ForgetZBDeviceApi();
    auto* usb = Coordinator(0, 1);
    CProbeInst* probe = Probe(usb, 2);
    Press(usb, 0);
    Press(usb, 0);
    Drain();
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_THAT(m_shown[0], ::testing::HasSubstr("libzbdevice.so.1"));
    // Unlike refused settings, a missing library fires no output at all.
    EXPECT_TRUE(Fired(probe).empty());
}

TEST_F(ZigBeeCoordinatorTest, TwoEnginesShowOneNetworkAndWithdrawingEitherStopsIt)
{
    auto* first = Coordinator(0, 1);
    // A second engine with its own catalogue, so the two coordinators have no component or link in
    // common and can agree only through state outside both engines.
    EngineBench other;
    other.Catalogue().Define(kUsbType, ConnectorRows({ctTrigger, ctInt, ctInt}), ConnectorRows({ctBoolean, ctString}));
    auto* second = other.Make<CInstNetvoxUSB>(kUsbType);
    Press(first, 0);
    EXPECT_TRUE(second->R2L_GetBoolean(0, 0));
    EXPECT_EQ(second->R2L_GetString(0, 1), CString("Connected"));
    fake_zb_clear_log();
    // The coordinator that is withdrawn is not the one that started the network, yet the network
    // stops for both.
    second->Unregister();
    Drain();
    EXPECT_FALSE(first->R2L_GetBoolean(0, 0));
    EXPECT_EQ(Status(first), CString("Not Connected"));
    EXPECT_EQ(FakeZigBeeLog(), Log{"zb_dev_invalidate"});
    first->Unregister();
    Drain();
    // The log still holds the entry from the first withdrawal, so a second stop would show up here
    // as a second line.
    EXPECT_EQ(FakeZigBeeLog(), Log{"zb_dev_invalidate"}) << "a network that is down is not stopped again";
    // The component has to leave the other engine's contents before it is deleted, or that
    // container would keep a dangling pointer.
    other.Top()->GetContents().RemoveComponent(second);
    delete second;
}

} // namespace
