// The Wii remote, its infra-red camera and its Nunchuk over the fake remote library:
// numbers in the process-wide list, buttons, the pitch gate, LEDs and rumble, a remote
// that goes away, and a missing library.
#include "components/hardware/VendorLibrary.h"
#include "components/hardware/wii/CInstWiiNunchuck.h"
#include "components/hardware/wii/CInstWiimote.h"
#include "components/hardware/wii/CInstWiimoteIR.h"
#include "components/hardware/wii/XwiiApi.h"
#include "tests/components/hardware/ValueBench.h"
#include "tests/components/hardware/wii/FakeXwiimote.h"

#include <cmath>
#include <numeric>

namespace {

constexpr int kWiimoteType = 583;
constexpr int kIrType = 584;
constexpr int kNunchukType = 585;
const char* const kPaths[] = {"/sys/wii/0", "/sys/wii/1", "/sys/wii/2"};
constexpr unsigned kAll = XWII_IFACE_CORE | XWII_IFACE_ACCEL | XWII_IFACE_IR | XWII_IFACE_NUNCHUK;

std::vector<int> Range(int count)
{
    std::vector<int> all(size_t(count), 0);
    std::iota(all.begin(), all.end(), 0);
    return all;
}

// Fixture that defines the three component types with the connector layout the tests index into,
// and points the vendor library loader at the fake. Tests queue events on a path, call Tick on the
// remote to take them in, then trigger a reader component to see what it sends.
class WiiTest : public hardware_test::ValueBench {
protected:
    void SetUp() override
    {
        auto& catalogue = m_bench.Catalogue();
        // Eighteen outputs: 0 is connected, 1 to 11 are the buttons, 12 to 16 the float values (12
        // pitch, 13 roll, 15 the Y acceleration), and 17 the number in the list. Probes on a
        // remote therefore cover 18 outputs.
        std::vector<int> remoteOutputs(12, ctBoolean);
        remoteOutputs.resize(17, ctFloat);
        remoteOutputs.push_back(ctInt);
        catalogue.Define(kWiimoteType, ConnectorRows({ctTrigger, ctBoolean, ctBoolean, ctBoolean, ctBoolean, ctBoolean}),
                         ConnectorRows(remoteOutputs));
        // Output 0 tells whether the remote was found; each dot d then takes three outputs from 1
        // + 3 * d: visible, x and y. Dot 1 has 4, 5 and 6, and the total is 13.
        std::vector<int> irOutputs = {ctBoolean};
        for (int d = 0; d < 4; ++d)
            irOutputs.insert(irOutputs.end(), {ctBoolean, ctFloat, ctFloat});
        catalogue.Define(kIrType, ConnectorRows({ctInt}), ConnectorRows(irOutputs));
        // Three booleans at 0 to 2, then seven floats at 3 to 9.
        std::vector<int> nunchukOutputs(3, ctBoolean);
        nunchukOutputs.resize(10, ctFloat);
        catalogue.Define(kNunchukType, ConnectorRows({ctInt}), ConnectorRows(nunchukOutputs));
        fake_xwii_reset();
        SetVendorLibraryFiles(VendorFamily::wiimote, {CORVANE_FAKE_XWIIMOTE});
    }
    void TearDown() override
    {
        // The components go first, while the fake still knows their remotes, so that whatever they
        // release reaches the paths they opened.
        DestroyOwned();
        fake_xwii_reset();
        ResetVendorLibraryFiles(VendorFamily::wiimote);
    }
    // Creates a remote component and triggers its connect input. The check does not stop the test,
    // so the pointer comes back even when connecting failed.
    CInstWiimote* ConnectedRemote()
    {
        auto* remote = MakeOwned<CInstWiimote>(kWiimoteType);
        TriggerInput(remote, 0);
        EXPECT_TRUE(remote->R2L_GetBoolean(0, 0));
        return remote;
    }
    // Creates a component that reads from a remote by number. The number's source is kept in
    // m_numbers, so a test can point the latest reader at another remote through back().
    template <class T>
    T* Reader(int type, int number)
    {
        auto* reader = MakeOwned<T>(type);
        m_numbers.push_back(LinkInt(reader, 0, number));
        return reader;
    }
    // Key data and abs share a union in the event, so a key event must come with an empty abs
    // list, or the loop below would overwrite its code and state.
    static void Push(const char* path, unsigned type, std::vector<xwii_event_abs> abs, unsigned key = 0,
                     unsigned state = 0)
    {
        xwii_event event{};
        event.type = type;
        if (type == XWII_EVENT_KEY || type == kXwiiEventNunchukKey) {
            event.v.key.code = key;
            event.v.key.state = state;
        }
        for (size_t i = 0; i < abs.size(); ++i)
            event.v.abs[i] = abs[i];
        fake_xwii_push(path, &event);
    }
    // Fills up to four dots with 1023 in both coordinates, the mark of a dot that is not seen. One
    // coordinate at 1023 is still a visible dot at the edge.
    static void Dots(const char* path, std::vector<xwii_event_abs> dots)
    {
        dots.resize(4, {1023, 1023, 0});
        Push(path, XWII_EVENT_IR, dots);
    }

    std::vector<CValueInst*> m_numbers;
};

TEST_F(WiiTest, NumbersArePositionsThatStayWhenAnEarlierRemoteLeaves)
{
    for (const char* path : kPaths)
        fake_xwii_add(path, kAll);
    CInstWiimote* first = ConnectedRemote();
    CInstWiimote* second = ConnectedRemote();
    EXPECT_EQ(first->R2L_GetInt(0, 17), 1);
    EXPECT_EQ(second->R2L_GetInt(0, 17), 2);
    EXPECT_EQ(fake_xwii_open_handles(kPaths[0]), 1);
    EXPECT_EQ(fake_xwii_open_handles(kPaths[1]), 1); // the first remote no other holds

    // Gives the second remote one visible dot, so the readers below can tell that number 2 still
    // reaches it and not merely some remote.
    Dots(kPaths[1], {{512, 384, 0}});
    second->Tick();
    CProbeInst* probe = Probe(first, 18);
    first->Unregister();
    EXPECT_EQ(Fired(probe), (std::vector<int>{17}));
    EXPECT_EQ(first->R2L_GetInt(0, 17), 0);
    EXPECT_EQ(fake_xwii_open_handles(kPaths[0]), 0);

    // Place 1 is empty after the first remote left, and the second does not move up into it.
    // Number 3 lies past the end and 0 stands for no remote.
    struct Case {
        int number;
        bool found;
        bool dot0;
    } const cases[] = {{1, false, false}, {2, true, true}, {3, false, false}, {0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        auto* ir = Reader<CInstWiimoteIR>(kIrType, c.number);
        TriggerInput(ir, 0);
        EXPECT_EQ(ir->R2L_GetBoolean(0, 0), c.found);
        EXPECT_EQ(ir->R2L_GetBoolean(0, 1), c.dot0);
    }
}

TEST_F(WiiTest, InfraRedSendsTheDotsThatAreVisibleOrChanged)
{
    fake_xwii_add(kPaths[0], kAll);
    CInstWiimote* remote = ConnectedRemote();
    auto* ir = Reader<CInstWiimoteIR>(kIrType, 1);
    CProbeInst* probe = Probe(ir, 13);
    // Dot 0 is out of view and was so before, hence it is not sent. Dot 1 is visible at x 1023 and
    // y 0, which read as 1.0 and 0.0, so outputs 4, 5 and 6 fire after output 0.
    Dots(kPaths[0], {{1023, 1023, 0}, {1023, 0, 0}});
    remote->Tick();
    TriggerInput(ir, 0);
    EXPECT_EQ(Fired(probe), (std::vector<int>{0, 4, 5, 6}));
    EXPECT_FLOAT_EQ(ir->R2L_GetFloat(0, 5), 1.0f);
    EXPECT_FLOAT_EQ(ir->R2L_GetFloat(0, 6), 0.0f);
    Dots(kPaths[0], {});
    remote->Tick();
    TriggerInput(ir, 0);
    EXPECT_EQ(Fired(probe), (std::vector<int>{0, 4, 5, 6})); // dot 1 went out of view
    // With no dot visible and none changed since the last trigger, only the found output is left
    // to send.
    TriggerInput(ir, 0);
    EXPECT_EQ(Fired(probe), (std::vector<int>{0}));

    // A remote number beyond the connected ones: not found, every dot invisible.
    fake_xwii_add(kPaths[1], kAll);
    // A second connected remote makes the list two long, so number 3 is just past its end.
    ConnectedRemote();
    m_numbers.back()->intValue = 3;
    TriggerInput(ir, 0);
    EXPECT_FALSE(ir->R2L_GetBoolean(0, 0));
    for (int d = 0; d < 4; ++d)
        EXPECT_FALSE(ir->R2L_GetBoolean(0, int16_t(1 + 3 * d))) << d;
}

TEST_F(WiiTest, ButtonsFollowTheirBitsAndTheTiltOnlyWhileStill)
{
    fake_xwii_add(kPaths[0], kAll);
    CInstWiimote* remote = ConnectedRemote();
    CProbeInst* probe = Probe(remote, 18);
    struct Case {
        const char* what;
        unsigned key;
        std::vector<int> fired; // the buttons' outputs; the values and number follow
    } const keys[] = {
        {"A", XWII_KEY_A, {1}},       {"home", XWII_KEY_HOME, {9}}, {"two", XWII_KEY_TWO, {11}},
        {"left", XWII_KEY_LEFT, {5}}, {"minus", XWII_KEY_MINUS, {7}},
    };
    // No release is queued, so earlier buttons stay down. They must not fire again: after A,
    // pressing home gives 9 and then 12 to 17, without 1.
    for (const Case& c : keys) {
        SCOPED_TRACE(c.what);
        Push(kPaths[0], XWII_EVENT_KEY, {}, c.key, 1);
        remote->Tick();
        std::vector<int> fired = c.fired;
        fired.insert(fired.end(), {12, 13, 14, 15, 16, 17});
        EXPECT_EQ(Fired(probe), fired);
        EXPECT_TRUE(remote->R2L_GetBoolean(0, int16_t(c.fired[0])));
    }
    remote->Tick(); // nothing waiting: nothing sent
    EXPECT_TRUE(Fired(probe).empty());

    // Readings are in hundredths: 70 gives 0.7. For {0, 70, 70} the length is about 99, close to
    // 100 at rest, and the pitch is 45 degrees. For {0, 200, 0} it is 200, so the pitch keeps the
    // 45 of the row before while the acceleration still becomes 2.0. The rows depend on their
    // order.
    struct Tilt {
        xwii_event_abs accel;
        float pitch, roll, accelY;
    } const tilts[] = {
        {{0, 0, 100}, 0.0f, 0.0f, 0.0f},
        {{0, 70, 70}, 45.0f, 0.0f, 0.7f},
        {{0, 200, 0}, 45.0f, 0.0f, 2.0f}, // moving: the tilt stays
        {{-70, 0, 70}, 0.0f, -45.0f, 0.0f},
    };
    for (const Tilt& t : tilts) {
        SCOPED_TRACE(t.accel.y);
        Push(kPaths[0], XWII_EVENT_ACCEL, {t.accel});
        remote->Tick();
        EXPECT_NEAR(remote->R2L_GetFloat(0, 12), t.pitch, 1e-3f);
        EXPECT_NEAR(remote->R2L_GetFloat(0, 13), t.roll, 1e-3f);
        EXPECT_NEAR(remote->R2L_GetFloat(0, 15), t.accelY, 1e-5f);
    }
}

TEST_F(WiiTest, LedsAndRumbleFollowTheirInputs)
{
    fake_xwii_add(kPaths[0], kAll);
    auto* remote = MakeOwned<CInstWiimote>(kWiimoteType);
    TriggerInput(remote, 0);
    for (unsigned led = 1; led <= 4; ++led)
        EXPECT_TRUE(fake_xwii_led(kPaths[0], led)) << led; // all on at connection
    CValueInst* led2 = LinkBool(remote, 2, true);
    CValueInst* rumble = LinkBool(remote, 5, true);
    TriggerInput(remote, 2);
    TriggerInput(remote, 5);
    // Connecting lit all four. Inputs 1, 3 and 4 have no link, so their LEDs are expected off
    // although only input 2 was triggered among the LED inputs.
    const bool expected[] = {false, true, false, false};
    for (unsigned led = 1; led <= 4; ++led)
        EXPECT_EQ(bool(fake_xwii_led(kPaths[0], led)), expected[led - 1]) << led;
    EXPECT_TRUE(fake_xwii_rumble(kPaths[0]));
    led2->boolValue = false;
    rumble->boolValue = false;
    TriggerInput(remote, 2);
    TriggerInput(remote, 5);
    EXPECT_FALSE(fake_xwii_led(kPaths[0], 2));
    EXPECT_FALSE(fake_xwii_rumble(kPaths[0]));
}

TEST_F(WiiTest, ALostRemoteClearsConnectedOnceAndConnectsAgainInItsPlace)
{
    fake_xwii_add(kPaths[0], kAll);
    CInstWiimote* remote = ConnectedRemote();
    CProbeInst* probe = Probe(remote, 18);
    fake_xwii_unplug(kPaths[0]);
    // The first dispatch after unplugging reports the remote gone and later ones fail with ENODEV.
    // Three ticks must still send the connected output only once.
    remote->Tick();
    remote->Tick();
    remote->Tick();
    EXPECT_EQ(Fired(probe), (std::vector<int>{0}));
    EXPECT_FALSE(remote->R2L_GetBoolean(0, 0));
    EXPECT_EQ(remote->R2L_GetInt(0, 17), 1); // still in the list

    // Discovery skips the unplugged path, so the trigger finds this new remote, and the component
    // takes it under its old number 1.
    fake_xwii_add(kPaths[1], kAll);
    TriggerInput(remote, 0);
    EXPECT_TRUE(remote->R2L_GetBoolean(0, 0));
    EXPECT_EQ(remote->R2L_GetInt(0, 17), 1);
    EXPECT_EQ(fake_xwii_open_handles(kPaths[1]), 1);
}

TEST_F(WiiTest, ANunchukTriggerSendsEachValueOnce)
{
    fake_xwii_add(kPaths[0], kAll);
    CInstWiimote* remote = ConnectedRemote();
    auto* nunchuk = Reader<CInstWiiNunchuck>(kNunchukType, 1);
    CProbeInst* probe = Probe(nunchuk, 10);
    Push(kPaths[0], kXwiiEventNunchukKey, {}, kXwiiKeyZ, 1);
    Push(kPaths[0], kXwiiEventNunchukMove, {{100, -50, 0}, {0, 0, 200}});
    // One tick has to take in both queued events, since the trigger below expects the key and the
    // movement together.
    remote->Tick();
    TriggerInput(nunchuk, 0);
    // Output 1 is missing because that button did not change. The stick's 100 and -50 read as 1.0
    // and -0.5, and the 200 as 1.0 on output 9.
    EXPECT_EQ(Fired(probe), (std::vector<int>{0, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(nunchuk->R2L_GetBoolean(0, 2));
    EXPECT_FALSE(nunchuk->R2L_GetBoolean(0, 1));
    EXPECT_FLOAT_EQ(nunchuk->R2L_GetFloat(0, 3), 1.0f);
    EXPECT_FLOAT_EQ(nunchuk->R2L_GetFloat(0, 4), -0.5f);
    EXPECT_FLOAT_EQ(nunchuk->R2L_GetFloat(0, 9), 1.0f);
    TriggerInput(nunchuk, 0);
    // The held button is unchanged and stays silent, while the floats are sent at each trigger.
    EXPECT_EQ(Fired(probe), (std::vector<int>{0, 3, 4, 5, 6, 7, 8, 9}));

    // Without a remote: every value cleared and sent.
    m_numbers.back()->intValue = 2;
    TriggerInput(nunchuk, 0);
    EXPECT_EQ(Fired(probe), Range(10));
    EXPECT_FALSE(nunchuk->R2L_GetBoolean(0, 2));
    EXPECT_EQ(nunchuk->R2L_GetFloat(0, 3), 0.0f);
}

TEST_F(WiiTest, AMissingLibraryOrNoRemoteConnectsNothing)
{
    auto* remote = MakeOwned<CInstWiimote>(kWiimoteType);
    CProbeInst* probe = Probe(remote, 18);
    TriggerInput(remote, 0); // no remote
    // The remote is added only after the library path is made invalid, so the second trigger can
    // fail for no reason but the library.
    SetVendorLibraryFiles(VendorFamily::wiimote, {"/nonexistent/corvane/libxwiimote.so.2"});
    fake_xwii_add(kPaths[0], kAll);
    TriggerInput(remote, 0);
    EXPECT_FALSE(remote->R2L_GetBoolean(0, 0));
    EXPECT_EQ(remote->R2L_GetInt(0, 17), 0);
    EXPECT_TRUE(Fired(probe).empty());
    remote->Tick();
    EXPECT_TRUE(Fired(probe).empty());
}

TEST_F(WiiTest, AttachAndANewLinkSendWhatTheyShould)
{
    fake_xwii_add(kPaths[0], kAll);
    CInstWiimote* remote = MakeOwned<CInstWiimote>(kWiimoteType);
    CProbeInst* remoteProbe = Probe(remote, 18);
    // Attaching sends all 18 outputs even though no remote is connected yet.
    remote->OnAttach();
    EXPECT_EQ(Fired(remoteProbe), Range(18));
    TriggerInput(remote, 0);
    auto* ir = Reader<CInstWiimoteIR>(kIrType, 1);
    CProbeInst* irProbe = Probe(ir, 13);
    ir->OnAttach();
    EXPECT_EQ(Fired(irProbe), Range(13));
    // Stands for a new link on the number input: it looks the remote up, and with no dot seen or
    // changed only output 0 fires.
    ir->UpdateInputProperties(0);
    EXPECT_EQ(Fired(irProbe), (std::vector<int>{0}));
    EXPECT_TRUE(ir->R2L_GetBoolean(0, 0));
}

} // namespace
