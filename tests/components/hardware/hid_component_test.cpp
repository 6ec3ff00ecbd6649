// The HID component over the fake library: the lists, connecting and disconnecting,
// sends, the reports it announces and a device unplugged while connected.
#include "tests/components/hardware/HidBench.h"

#include "components/hardware/hid/CInstHID.h"

namespace {

using namespace hid_test;

// Counts the calls of the disconnect hook, which the outputs alone do not show.
class CRecordingHID : public CInstHID {
public:
    using CInstHID::CInstHID;
    void OnDisconnected() override { ++disconnections; }
    int disconnections = 0;
};

// Inputs are 0 the index, 1 connect, 2 disconnect, 3 the text to send, 4 send and 5 list again.
// Outputs are 0 connected, 1 to 3 the lists and 4 the last report.
class HidComponentTest : public HidBench {
protected:
    // The devices go into the fake library before OnAttach, which reads the lists. There are two
    // paths, so devices may be at most 2.
    CRecordingHID* MakeHid(int devices = 1)
    {
        static const char* const kPaths[] = {"/dev/hidraw0", "/dev/hidraw1"};
        for (int n = 0; n < devices; ++n)
            fake_hid_add(kPaths[n], 0x1234, uint16_t(n + 1), 1, L"Pad", L"Maker", nullptr, nullptr);
        auto* hid = MakeComponent<CRecordingHID>(kHidType);
        hid->OnAttach();
        return hid;
    }
    // Links the index on the first call and then reuses that link. It belongs to the component of
    // that call, so a test that makes another one must set m_index to null first. Returns the
    // connected state after the attempt.
    bool ConnectTo(CRecordingHID* hid, int index)
    {
        if (!m_index)
            m_index = LinkInt(hid, 0, index);
        m_index->intValue = index;
        TriggerInput(hid, 1);
        return hid->R2L_GetBoolean(0, 0);
    }
    CValueInst* m_index = nullptr;
};

TEST_F(HidComponentTest, AttachListsTheDevicesAndFiresEveryOutput)
{
    auto* hid = MakeComponent<CRecordingHID>(kHidType);
    fake_hid_add("/dev/hidraw0", 0x1234, 0x00AB, 0x0200, L"Pad", L"Maker", nullptr, nullptr);
    CProbeInst* probe = Probe(hid, 5);
    hid->OnAttach();
    EXPECT_EQ(Fired(probe), (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(hid->R2L_GetStringArray(0, 3)->size(), 1u);
    // Ids are written as four lower-case hex digits with leading zeros: 0x00AB becomes 00ab.
    EXPECT_EQ((*hid->R2L_GetStringArray(0, 3))[0], CString("vid_1234&pid_00ab&rev_0200"));
    EXPECT_EQ((*hid->R2L_GetStringArray(0, 1))[0], CString("Pad"));
    EXPECT_EQ(hid->R2L_GetStringArray(0, 0), nullptr);

    fake_hid_add("/dev/hidraw1", 0x1234, 0x00AC, 0x0200, L"Pad", L"Maker", nullptr, nullptr);
    // Listing again fires the three list outputs only; the connection and the report are not
    // touched.
    TriggerInput(hid, 5);
    EXPECT_EQ(Fired(probe), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(hid->R2L_GetStringArray(0, 3)->size(), 2u);
}

TEST_F(HidComponentTest, IdenticalReportsAreAnnouncedOnce)
{
    CRecordingHID* hid = MakeHid();
    CProbeInst* probe = Probe(hid, 5);
    ASSERT_TRUE(ConnectTo(hid, 0));
    Fired(probe);
    const std::vector<std::vector<unsigned char>> reports = {{0x01}, {0x01}, {0x02}};
    std::vector<int> firings;
    for (const auto& report : reports) {
        // Taken before the push, because the report is read in the background and might be counted
        // before a later look. Repeated reports raise the count too, so the wait also ends for the
        // second 01.
        const int before = hid->Device().GetReadCount();
        Push("/dev/hidraw0", report);
        ASSERT_TRUE(WaitFor([&] { return hid->Device().GetReadCount() > before; }));
        hid->Tick();
        firings.push_back(int(Fired(probe).size()));
    }
    // The second report equals the first and fires nothing; the third differs and does.
    EXPECT_EQ(firings, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(hid->R2L_GetString(0, 4), CString("02"));
}

// Connecting closes the open device even if the new index is bad. Index 1 fires output 0 twice,
// for the close and the open; 2 and -1 fire it once, for the close. Device 0 has no open handle
// left in any case.
TEST_F(HidComponentTest, ConnectFirstDisconnectsAndOpensOnlyAListedIndex)
{
    struct Case {
        int index;
        bool connected;
        std::vector<int> fired; // output 0 firings after a first connection to device 0
    };
    const Case cases[] = {
        {1, true, {0, 0}},
        {2, false, {0}}, // the number of listed ids
        {-1, false, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        fake_hid_reset();
        // The old link belongs to the component of the case before; ConnectTo must make a new one.
        m_index = nullptr;
        CRecordingHID* hid = MakeHid(2);
        CProbeInst* probe = Probe(hid, 1);
        ASSERT_TRUE(ConnectTo(hid, 0));
        Fired(probe);
        EXPECT_EQ(ConnectTo(hid, c.index), c.connected);
        EXPECT_EQ(Fired(probe), c.fired);
        EXPECT_EQ(fake_hid_open_handles("/dev/hidraw0"), 0);
    }
}

// The first disconnect fires 0 and 4 and empties the report text. The second finds nothing open,
// so output 0 is quiet and 4 fires alone.
TEST_F(HidComponentTest, DisconnectFiresTheReportOutputOpenOrNot)
{
    CRecordingHID* hid = MakeHid();
    CProbeInst* probe = Probe(hid, 5);
    ASSERT_TRUE(ConnectTo(hid, 0));
    Push("/dev/hidraw0", {0x07});
    ASSERT_TRUE(WaitFor([&] { return hid->Device().GetReadCount() == 1; }));
    hid->Tick();
    Fired(probe);
    TriggerInput(hid, 2);
    EXPECT_EQ(Fired(probe), (std::vector<int>{0, 4}));
    EXPECT_TRUE(hid->R2L_GetString(0, 4).IsEmpty());
    TriggerInput(hid, 2);
    EXPECT_EQ(Fired(probe), (std::vector<int>{4}));
}

// A send while closed is dropped and not kept for later: after connecting, two triggers give one
// write, as the second must wait for an answer to the first.
TEST_F(HidComponentTest, SendWritesTheTextOfInputThreeOnlyWhileOpen)
{
    CRecordingHID* hid = MakeHid();
    LinkString(hid, 3, "01ff");
    TriggerInput(hid, 4);
    EXPECT_EQ(fake_hid_writes("/dev/hidraw0"), 0);
    ASSERT_TRUE(ConnectTo(hid, 0));
    TriggerInput(hid, 4);
    TriggerInput(hid, 4); // unanswered: dropped
    EXPECT_EQ(fake_hid_writes("/dev/hidraw0"), 1);
}

TEST_F(HidComponentTest, AnUnpluggedDeviceIsDisconnectedWithinOneTick)
{
    CRecordingHID* hid = MakeHid();
    CProbeInst* probe = Probe(hid, 1);
    ASSERT_TRUE(ConnectTo(hid, 0));
    Fired(probe);
    fake_hid_unplug("/dev/hidraw0");
    // The read that fails on the unplugged device is counted as well, which tells the test that
    // the loss has been seen. The tick then closes the device and calls the hook once.
    ASSERT_TRUE(WaitFor([&] { return hid->Device().GetReadCount() == 1; }));
    hid->Tick();
    EXPECT_FALSE(hid->R2L_GetBoolean(0, 0));
    EXPECT_EQ(Fired(probe), (std::vector<int>{0}));
    EXPECT_EQ(hid->disconnections, 1);
}

// Removal is silent, unlike the disconnect input, which would fire outputs 0 and 4 here.
TEST_F(HidComponentTest, RemovalClosesTheDeviceAndFiresNothing)
{
    CRecordingHID* hid = MakeHid();
    CProbeInst* probe = Probe(hid, 5);
    ASSERT_TRUE(ConnectTo(hid, 0));
    Fired(probe);
    hid->Unregister();
    EXPECT_FALSE(hid->R2L_GetBoolean(0, 0));
    EXPECT_EQ(fake_hid_open_handles("/dev/hidraw0"), 0);
    EXPECT_TRUE(Fired(probe).empty());
}

} // namespace
