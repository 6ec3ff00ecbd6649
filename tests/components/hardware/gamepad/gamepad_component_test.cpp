// The joystick, the controller list and the game pad over SDL's virtual controllers:
// connecting, the values and which outputs a tick sends, choosing a listed controller,
// the motors, unplugging, and a missing SDL.
#include "tests/components/hardware/gamepad/GamepadBench.h"

#include "components/hardware/gamepad/CInstDirectInputJoystick.h"
#include "components/hardware/gamepad/CInstDirectInputJoystickList.h"
#include "components/hardware/gamepad/CInstXBox360.h"
#include "components/hardware/DriverNotices.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiThread.h"

#include <functional>
#include <numeric>

namespace {

using namespace gamepad_test;
using Kind = VirtualController::Kind;

// Drives the joystick through its two inputs, the instance text at 0 and connect at 1. Of its 14
// outputs, 0 is the connected state, 1 the button array, 2 to 9 the axes and 10 to 13 the hats.
class JoystickTest : public GamepadBench {
protected:
    CInstDirectInputJoystick* MakeJoystick(const char* instance = "")
    {
        auto* joystick = MakeOwned<CInstDirectInputJoystick>(kJoystickType);
        m_instance = LinkString(joystick, 0, instance);
        m_connect = LinkBool(joystick, 1, false);
        return joystick;
    }
    // Writes to the connect value of the joystick made last, because MakeJoystick replaces
    // m_connect. With several joysticks, connect each one before making the next, or the trigger
    // reads a value that was not changed.
    void SetConnect(CInst* joystick, bool connect)
    {
        m_connect->boolValue = connect;
        TriggerInput(joystick, 1);
    }
    CValueInst* m_instance = nullptr;
    CValueInst* m_connect = nullptr;
};

// An export of a module holding any of them shows the notice that names SDL.
TEST_F(JoystickTest, EveryControllerComponentNeedsTheFamilyWhoseNoticeNamesSdl)
{
    // The mask is compared for equality with the notice's bit, so a controller component that came
    // to need a second library would fail here too.
    const DriverNoticeRow* notice = FindDriverNotice(7507);
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(std::string(notice->text).find("SDL2"), std::string::npos);
    // The casts give the braced list one element type; three different pointer types would not
    // deduce.
    for (CInst* component : {static_cast<CInst*>(MakeOwned<CInstDirectInputJoystick>(kJoystickType)),
                             static_cast<CInst*>(MakeOwned<CInstDirectInputJoystickList>(kListType)),
                             static_cast<CInst*>(MakeOwned<CInstXBox360>(kPadType))})
        EXPECT_EQ(component->GetRequiredLibraryMask(), notice->bit) << component->GetTypeName().GetString();
}

TEST_F(JoystickTest, EmptyTextOpensTheFirstAndASecondConnectDoesNothing)
{
    auto pad = Plug(Kind::joystick);
    CInstDirectInputJoystick* joystick = MakeJoystick();
    CProbeInst* probe = Probe(joystick, 14);
    // Fired hands over the outputs triggered so far and empties the record, so each expectation
    // counts only what came since the call before. The second connect with true must add nothing
    // to the single firing of output 0.
    SetConnect(joystick, true);
    SetConnect(joystick, true);
    EXPECT_EQ(Fired(probe), (std::vector<int>{0}));
    EXPECT_TRUE(joystick->R2L_GetBoolean(0, 0));
    SetConnect(joystick, false);
    EXPECT_EQ(Fired(probe), (std::vector<int>{0}));
    EXPECT_FALSE(joystick->R2L_GetBoolean(0, 0));
}

// Axis n is read at output 2 + n and hat n at output 10 + n: axis 5 gives output 7, hat 3 gives
// output 13. The cases share one controller, so earlier moves stay in place, and each case reads
// only the output it moved.
TEST_F(JoystickTest, AxesHatsAndButtonsReadAsTheJoystickOutputsThem)
{
    auto pad = Plug(Kind::joystick);
    CInstDirectInputJoystick* joystick = MakeJoystick();
    SetConnect(joystick, true);
    struct Case {
        const char* what;
        std::function<void(VirtualController&)> move;
        int output;
        float value;
    } const cases[] = {
        {"centre", [](VirtualController& c) { c.Axis(0, 0); }, 2, 0.0f},
        {"low end", [](VirtualController& c) { c.Axis(1, -32768); }, 3, -1.0f},
        {"high end", [](VirtualController& c) { c.Axis(5, 32767); }, 7, 1.0f},
        {"slider 2", [](VirtualController& c) { c.Axis(7, -32768); }, 9, -1.0f},
        {"hat centred", [](VirtualController& c) { c.Hat(0, SDL_HAT_CENTERED); }, 10, -1.0f},
        {"hat right", [](VirtualController& c) { c.Hat(1, SDL_HAT_RIGHT); }, 11, 90.0f},
        {"hat down left", [](VirtualController& c) { c.Hat(3, SDL_HAT_LEFTDOWN); }, 13, 225.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.move(*pad);
        // SDL applies a virtual axis, hat or button only at its next joystick update, so the
        // outputs are read after a tick and not straight after the move.
        joystick->Tick();
        EXPECT_EQ(joystick->R2L_GetFloat(0, int16_t(c.output)), c.value);
    }
    // Button 31 is the last of the 32 the virtual joystick has, so it also proves that the array
    // covers them all. Entries are 1 for down and 0 for up.
    pad->Button(31, true);
    joystick->Tick();
    const std::vector<int>* buttons = joystick->R2L_GetIntArray(0, 1);
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->size(), 32u);
    EXPECT_EQ((*buttons)[31], 1);
    EXPECT_EQ((*buttons)[0], 0);
}

// State carries over from case to case: the last case presses a button that is already down and so
// expects nothing. Fired outputs come in ascending order whatever the order of the moves, so
// moving hat 3 and then axis 0 gives 2, 13. The move of axis 0 to 5 out of 32767 shows that there
// is no dead zone.
TEST_F(JoystickTest, ATickSendsOnlyWhatChangedWithOneCallId)
{
    auto pad = Plug(Kind::joystick);
    CInstDirectInputJoystick* joystick = MakeJoystick();
    CProbeInst* probe = Probe(joystick, 14);
    SetConnect(joystick, true);
    joystick->Tick(); // the first state after connecting
    // Drops what connecting and the first tick sent, so the first case starts from an empty
    // record.
    Fired(probe);
    struct Case {
        const char* what;
        std::function<void(VirtualController&)> move;
        std::vector<int> fired;
    } const cases[] = {
        {"nothing", [](VirtualController&) {}, {}},
        {"Rz alone", [](VirtualController& c) { c.Axis(5, 1000); }, {7}},
        {"hat 4 and X", [](VirtualController& c) { c.Hat(3, SDL_HAT_UP), c.Axis(0, 5); }, {2, 13}},
        {"a button", [](VirtualController& c) { c.Button(3, true); }, {1}},
        {"the same button", [](VirtualController& c) { c.Button(3, true); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.move(*pad);
        joystick->Tick();
        // Copied before Fired empties the probe, as the call ids are still needed below.
        const std::vector<ProbeTrigger> triggers = probe->triggers;
        EXPECT_EQ(Fired(probe), c.fired);
        // With no triggers the loop does not run, so front() is not called on an empty vector.
        for (const ProbeTrigger& trigger : triggers)
            EXPECT_EQ(trigger.id, triggers.front().id);
    }
}

TEST_F(JoystickTest, TheListNamesControllersInOrderAndItsTextOpensThatOne)
{
    CInstDirectInputJoystickList* list = MakeOwned<CInstDirectInputJoystickList>(kListType);
    CProbeInst* listProbe = Probe(list, 2);
    // With no controller attached both outputs still fire, and the array is a null pointer, not an
    // empty vector, so readers have to test for null.
    TriggerInput(list, 0);
    EXPECT_EQ(list->R2L_GetStringArray(0, 0), nullptr); // none attached
    EXPECT_EQ(Fired(listProbe), (std::vector<int>{0, 1}));

    auto first = Plug(Kind::joystick, "First stick");
    auto second = Plug(Kind::joystick, "Second stick");
    TriggerInput(list, 0);
    ASSERT_NE(list->R2L_GetStringArray(0, 0), nullptr);
    EXPECT_EQ(*list->R2L_GetStringArray(0, 0), (std::vector<CString>{"First stick", "Second stick"}));
    // Output 0 holds the names and output 1 the instance texts at the same positions. The texts
    // are copied, since they are used after further components have run.
    const std::vector<CString> texts = *list->R2L_GetStringArray(0, 1);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0], texts[1]);

    // Each text opens its own controller: only that one's axis moves the output.
    first->Axis(0, -32768);
    // The two sticks stand at opposite ends, so the sign of the X output tells which controller a
    // text opened.
    second->Axis(0, 32767);
    const float expected[] = {-1.0f, 1.0f};
    for (size_t n = 0; n < texts.size(); ++n) {
        SCOPED_TRACE(n);
        CInstDirectInputJoystick* joystick = MakeJoystick(texts[n]);
        SetConnect(joystick, true);
        ASSERT_TRUE(joystick->R2L_GetBoolean(0, 0));
        joystick->Tick();
        EXPECT_EQ(joystick->R2L_GetFloat(0, 2), expected[n]);
    }
}

// A failed connect is announced as well: output 0 fires once although its value stays false, and
// the axes keep reading 0.
TEST_F(JoystickTest, AnUnknownOrUnreadableTextConnectsNothing)
{
    auto pad = Plug(Kind::joystick);
    for (const char* text : {"{00000000-0000-0000-0000-000000000000}", "not a guid", "{"}) {
        SCOPED_TRACE(text);
        CInstDirectInputJoystick* joystick = MakeJoystick(text);
        CProbeInst* probe = Probe(joystick, 1);
        SetConnect(joystick, true);
        EXPECT_FALSE(joystick->R2L_GetBoolean(0, 0));
        EXPECT_EQ(Fired(probe), (std::vector<int>{0}));
        EXPECT_EQ(joystick->R2L_GetFloat(0, 2), 0.0f);
    }
}

// Unregister has to close the controller and forget that it was connected. If the old state
// stayed, the second connect would be taken for a repeat and ignored, as in the test of two
// connects in a row.
TEST_F(JoystickTest, LeavingTheEngineLetsALaterConnectOpenAgain)
{
    auto pad = Plug(Kind::joystick);
    CInstDirectInputJoystick* joystick = MakeJoystick();
    CProbeInst* probe = Probe(joystick, 1);
    SetConnect(joystick, true);
    joystick->Unregister();
    EXPECT_FALSE(joystick->R2L_GetBoolean(0, 0));
    // Whatever leaving may have sent is thrown away, so the last check sees the reconnect alone.
    Fired(probe);
    SetConnect(joystick, true);
    EXPECT_TRUE(joystick->R2L_GetBoolean(0, 0));
    EXPECT_EQ(Fired(probe), (std::vector<int>{0}));
}

// No controller is plugged in here: attaching sends outputs 0 to 13 with their resting values.
// Neither input asks for its value when a link is made, so linking a true value to connect does
// not open a controller by itself; the pad differs in this.
TEST_F(JoystickTest, AttachSendsEveryOutputOnce)
{
    CInstDirectInputJoystick* joystick = MakeJoystick();
    CProbeInst* probe = Probe(joystick, 14);
    joystick->OnAttach();
    std::vector<int> all(14);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(Fired(probe), all);
    EXPECT_FALSE(joystick->WantsValueOnLink(0));
    EXPECT_FALSE(joystick->WantsValueOnLink(1));
}

// Drives the pad through its four inputs: index, connect, left motor, right motor. Output 0 is the
// connected state, 1 to 14 are buttons, and 15 to 20 are left X, left Y, right X, right Y and the
// two triggers. The value pointers belong to the pad made last.
class PadTest : public GamepadBench {
protected:
    CInstXBox360* MakePad(int index = 0)
    {
        auto* pad = MakeOwned<CInstXBox360>(kPadType);
        LinkInt(pad, 0, index);
        m_connect = LinkBool(pad, 1, false);
        m_left = LinkFloat(pad, 2, 0.0f);
        m_right = LinkFloat(pad, 3, 0.0f);
        return pad;
    }
    void SetConnect(CInst* pad, bool connect)
    {
        m_connect->boolValue = connect;
        TriggerInput(pad, 1);
    }
    CValueInst* m_connect = nullptr;
    CValueInst* m_left = nullptr;
    CValueInst* m_right = nullptr;
};

// Speeds are limited to 0 to 1 and then scaled to 65535 with the fraction cut: 1.5 gives 65535,
// -0.2 gives 0, and 0.5 gives 32767 from 32767.5.
TEST_F(PadTest, MotorsAreLimitedAndHeldAndClosingStopsThem)
{
    auto device = Plug(Kind::pad);
    CInstXBox360* pad = MakePad();
    SetConnect(pad, true);
    ASSERT_TRUE(pad->R2L_GetBoolean(0, 0));
    device->rumbles.clear(); // connecting applies the linked motors: both 0
    struct Case {
        float left, right;
        VirtualController::Rumble rumble;
    } const cases[] = {{1.5f, 0.0f, {65535, 0}}, {-0.2f, 0.5f, {0, 32767}}, {0.0f, 0.0f, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        m_left->floatValue = c.left;
        m_right->floatValue = c.right;
        // Only the left motor's input is triggered, yet the right value must arrive too: SDL sets
        // both motors in one call, so a trigger on either input sends the pair.
        TriggerInput(pad, 2);
        ASSERT_FALSE(device->rumbles.empty());
        EXPECT_EQ(device->rumbles.back(), c.rumble);
    }
    // Leaves the left motor running at full speed, so that the tick and the disconnect below have
    // a rumble to keep and to stop.
    m_left->floatValue = 1.0f;
    TriggerInput(pad, 3);
    device->rumbles.clear();
    pad->Tick(); // a tick does not end a held rumble
    EXPECT_TRUE(device->rumbles.empty());
    SetConnect(pad, false);
    // The virtual controller holds its own open handle, so the pad's close is not the last one and
    // SDL would not stop the motors for it. The single 0, 0 has to come from disconnecting.
    EXPECT_EQ(device->rumbles, (std::vector<VirtualController::Rumble>{{0, 0}}));
}

TEST_F(PadTest, SticksTriggersAndButtonsReadAsThePadOutputsThem)
{
    auto device = Plug(Kind::pad);
    CInstXBox360* pad = MakePad();
    CProbeInst* probe = WideProbe(pad, 21);
    SetConnect(pad, true);
    pad->Tick();
    Fired(probe);
    device->Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    // SDL's Y axes grow downwards and the pad's grow upwards: -32768 on left Y reads as 1 at
    // output 16, and 32767 on right Y reads as -1 at output 18.
    device->Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    device->Axis(SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    device->Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    device->Button(SDL_CONTROLLER_BUTTON_A, true);
    device->Button(SDL_CONTROLLER_BUTTON_BACK, true);
    pad->Tick();
    struct Case {
        int output;
        float value;
    } const floats[] = {{15, -1.0f}, {16, 1.0f}, {17, 0.0f}, {18, -1.0f}, {19, 0.0f}, {20, 1.0f}};
    for (const Case& c : floats)
        EXPECT_NEAR(pad->R2L_GetFloat(0, int16_t(c.output)), c.value, 1e-4f) << c.output;
    // Outputs 1 and 12 are the pressed A and Back; the other twelve buttons must stay false, which
    // catches a shifted button table.
    for (int output = 1; output <= 14; ++output)
        EXPECT_EQ(pad->R2L_GetBoolean(0, int16_t(output)), output == 1 || output == 12) << output;
    // The buttons that changed with one call id, then every stick and trigger with another.
    const std::vector<ProbeTrigger> triggers = probe->triggers;
    EXPECT_EQ(Fired(probe), (std::vector<int>{1, 12, 15, 16, 17, 18, 19, 20}));
    EXPECT_EQ(triggers[0].id, triggers[1].id);
    EXPECT_NE(triggers[1].id, triggers[2].id);
    // Nothing moved, yet all six sticks and triggers are sent again. The pad sends them on each
    // connected tick and only its buttons on change, while the joystick sends changes only.
    pad->Tick();
    EXPECT_EQ(Fired(probe), (std::vector<int>{15, 16, 17, 18, 19, 20}));
}

TEST_F(PadTest, UnpluggingSendsEveryOutputOnceAndClearsTheValues)
{
    auto device = Plug(Kind::pad);
    CInstXBox360* pad = MakePad();
    CProbeInst* probe = WideProbe(pad, 21);
    SetConnect(pad, true);
    device->Button(SDL_CONTROLLER_BUTTON_Y, true);
    device->Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad->Tick();
    Fired(probe);
    device->Unplug();
    // The loss is noticed in the tick. It sends outputs 0 to 20 once and resets them, so a button
    // held while unplugging, here Y at output 4, does not stay down.
    pad->Tick();
    std::vector<int> all(21);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(Fired(probe), all);
    EXPECT_FALSE(pad->R2L_GetBoolean(0, 0));
    EXPECT_FALSE(pad->R2L_GetBoolean(0, 4));
    EXPECT_EQ(pad->R2L_GetFloat(0, 15), 0.0f);
    // A connected pad would send its sticks on this tick; silence shows that it has stopped
    // polling.
    pad->Tick();
    EXPECT_TRUE(Fired(probe).empty());
}

// The joystick is plugged in first, so pad index 0 is not SDL's device index 0. Left X is 1 only
// on the second pad, which shows which one was opened. With two pads, 2 and -1 are both out of
// range: output 0 still fires, with false.
TEST_F(PadTest, TheIndexCountsPadsAndAMissingPadStaysDisconnected)
{
    auto joystick = Plug(Kind::joystick); // not a game pad: not counted
    auto first = Plug(Kind::pad);
    auto second = Plug(Kind::pad);
    second->Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    struct Case {
        int index;
        bool connected;
        float leftX;
    } const cases[] = {{0, true, 0.0f}, {1, true, 1.0f}, {2, false, 0.0f}, {-1, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CInstXBox360* pad = MakePad(c.index);
        CProbeInst* probe = Probe(pad, 1);
        SetConnect(pad, true);
        EXPECT_EQ(pad->R2L_GetBoolean(0, 0), c.connected);
        EXPECT_EQ(Fired(probe), (std::vector<int>{0}));
        pad->Tick();
        EXPECT_NEAR(pad->R2L_GetFloat(0, 15), c.leftX, 1e-4f);
    }
}

TEST_F(PadTest, AMissingLibraryShowsItsMessageOnceAndNothingConnects)
{
    // A pad is plugged in, so the failed connect can only come from the library that cannot be
    // loaded.
    auto device = Plug(Kind::pad);
    std::vector<std::string> shown;
    MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& request) {
        shown.push_back(request.text);
        return IDOK;
    });
    SetVendorLibraryFiles(VendorFamily::xinput, {"/nonexistent/corvane/libSDL2-2.0.so.0"});
    CInstXBox360* pad = MakePad();
    CProbeInst* probe = Probe(pad, 1);
    SetConnect(pad, true);
    SetConnect(pad, true);
    // The message waits for the UI thread's queue, so the queue is drained while the recording
    // handler is still set.
    UiThread::RunOneDrain();
    // Put back before the first ASSERT, which may leave the test early: the handler refers to the
    // local vector and must not outlive it.
    SetMessageBoxHandler(previous);
    EXPECT_FALSE(pad->R2L_GetBoolean(0, 0));
    // Unlike a missing pad, a missing library does not even fire output 0.
    EXPECT_TRUE(Fired(probe).empty());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("libSDL2-2.0.so.0"), std::string::npos);

    // The joystick and the list take no message of their own.
    CInstDirectInputJoystickList* list = MakeOwned<CInstDirectInputJoystickList>(kListType);
    TriggerInput(list, 0);
    EXPECT_EQ(list->R2L_GetStringArray(0, 0), nullptr);
}

TEST_F(PadTest, NewLinksApplyConnectAndMotorsButNotTheIndex)
{
    CInstXBox360* pad = MakePad();
    // By input: index, connect, left motor, right motor. The index is read when connecting, so a
    // new link to it has nothing to apply at once.
    const bool wants[] = {false, true, true, true};
    for (int input = 0; input < 4; ++input)
        EXPECT_EQ(pad->WantsValueOnLink(int16_t(input)), wants[input]) << input;
}

} // namespace
