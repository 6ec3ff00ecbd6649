// The board's peripherals against a simulated board over USB: the commands their inputs
// send, the payloads they decode, spur claims and refusals, and what happens when the
// board or the peripheral goes.
#include "tests/components/hardware/TessboardBench.h"

#include "components/hardware/tessboard/TessPeripherals.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CLink.h"
#include "tests/components/hardware/BadgeProbe.h"

namespace {

using namespace hid_test;

struct PeripheralType {
    int typeId;
    std::vector<int> inputs;
    int outputs;
};

// Input types matter only where a value is pulled from a linked component.
const PeripheralType kTypes[] = {
    {1079, {ctInt, ctInt, ctBoolean}, 1},
    {1080, {ctInt, ctInt, ctInt, ctTrigger}, 1},
    {1077, {ctInt}, 4},
    {1081, {ctInt, ctInt, ctString, ctTrigger}, 1},
    {1082, {ctInt}, 2},
    {1076, {ctInt}, 3},
    {1078, {ctInt, ctBoolean, ctBoolean}, 1},
    {1083, {ctInt}, 4},
    {1075, {ctInt, ctBoolean, ctBoolean, ctBoolean, ctBoolean}, 4},
    {1084, {ctInt}, 2},
    {1086, {ctInt}, 4},
    {1087, {ctInt}, 2},
    {1088, {ctString, ctInt, ctInt, ctFloat, ctFloat, ctFloat, ctInt, ctInt, ctFloat, ctFloat, ctInt, ctTrigger,
            ctTrigger, ctTrigger},
     2},
    {1089, {ctInt, ctInt, ctInt, ctInt, ctInt, ctInt, ctTrigger}, 1},
};

const Gdiplus::RectF kBody(0, 0, 8, 6);

// Holds one simulated board that is already connected when a test body starts, so a test only has
// to attach peripherals. Both pointers below are set anew for each test.
class TessPeripheralTest : public TessboardBench {
protected:
    void SetUp() override
    {
        TessboardBench::SetUp();
        // The types must be defined before Attach makes components from them. Every output is
        // defined as ctFloat, even those the tests read as integers or booleans.
        for (const PeripheralType& type : kTypes) {
            std::vector<TestConnectorEntry> inputs, outputs;
            for (int input : type.inputs)
                inputs.push_back({input});
            for (int n = 0; n < type.outputs; ++n)
                outputs.push_back({ctFloat});
            m_bench.Catalogue().Define(type.typeId, inputs, outputs).SetBounds(kBody);
        }
        m_simulator = &Simulate("/dev/hidraw0");
        m_board = ConnectedBoard(*m_simulator);
    }

    // A peripheral on a spur (1-4, or 5 for the status output) of the board.
    template <class T>
    T* Attach(int typeId, int spur)
    {
        T* peripheral = MakeComponent<T>(typeId);
        // Board output 1 is the status output, and outputs 15 to 18 are the spurs 1 to 4, so spur
        // 2 links from output 16.
        Link(m_board, spur == 5 ? 1 : 14 + spur, peripheral, 0);
        // The link alone is not enough here: triggering input 0 makes the peripheral look at it,
        // and tests read IsLinked or IsRefused right after this.
        TriggerInput(peripheral, 0);
        return peripheral;
    }
    // Ticks until the board sent the command once more than before.
    bool Sent(const std::string& command, int before)
    {
        // The count must be taken before the action. With 0 passed as before, a command sent
        // earlier in the test would satisfy this at once.
        return TickUntil(m_board, [&] { return m_simulator->CountCommands(command) > before; });
    }
    void Payload(int spur, int type, const std::string& payload)
    {
        static int stray = 0; // a changing stray byte: every report differs
        char head[16];
        // The mask keeps the stray byte between 00 and 1F, so it can never be 23, the byte that
        // opens a packet. With a stray byte of 01, spur 1 and type 7 the head is 0123430107.
        std::snprintf(head, sizeof head, "%02X2343%02X%02X", (++stray) & 0x1F, spur, type);
        Deliver(m_board, *m_simulator, head + payload);
    }

    TessboardSimulator* m_simulator = nullptr;
    CInstTessboard* m_board = nullptr;
};

// A command reads as 2343, the spur, a byte for the kind of peripheral and then its values. The
// expected strings need only be the beginning of what is sent.
TEST_F(TessPeripheralTest, CommandsOfTheirInputs)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        std::string command;
    };
    // The cases capture this by reference and take its c_str(), so it has to outlive them.
    const std::string seventy(70, 'x');
    const Case cases[] = {
        {"7-segment", [&] {
             auto* led = Attach<CInstTess7SegLED>(1079, 1);
             // The number travels as a single byte, which keeps the low eight bits: 300 - 256 =
             // 44, or 2C. The linked true follows as 01.
             LinkInt(led, 1, 300);
             LinkBool(led, 2, true);
             TriggerInput(led, 2);
         }, "23430100" "2C01"},
        {"spur 3 prefix", [&] {
             auto* led = Attach<CInstTess7SegLED>(1079, 3);
             // Nothing is linked to inputs 1 and 2, so both bytes go out as 00, and the third byte
             // of the command names spur 3.
             TriggerInput(led, 1);
         }, "23430300" "0000"},
        {"8x8 mode 0", [&] {
             auto* led = Attach<CInstTess8x8LED>(1081, 1);
             LinkInt(led, 1, 0);
             // Mode 0 sends the length before the characters: 02, then 41 and 42 for A and B, then
             // a closing 00.
             LinkString(led, 2, "AB");
             TriggerInput(led, 3);
         }, "23430103" "00" "02" "4142" "00"},
        {"8x8 mode 1", [&] {
             auto* led = Attach<CInstTess8x8LED>(1081, 1);
             LinkInt(led, 1, 1);
             // Mode 1 sends just the first character and no length, so the B is dropped.
             LinkString(led, 2, "AB");
             TriggerInput(led, 3);
         }, "23430103" "01" "41" "00"},
        {"8x8 mode 2 stops at a stray character", [&] {
             auto* led = Attach<CInstTess8x8LED>(1081, 1);
             LinkInt(led, 1, 2);
             // In mode 2 the text is itself hex digits. 01 and 02 are copied as they stand, the z
             // ends the reading, and the valid digits after it are lost.
             LinkString(led, 2, "0102z30405");
             TriggerInput(led, 3);
         }, "23430103" "02" "0102" "00"},
        {"8x8 text capped to one report", [&] {
             auto* led = Attach<CInstTess8x8LED>(1081, 1);
             LinkInt(led, 1, 0);
             // The length byte 3A is 58, not 70: six bytes stand before the text, and 6 + 58 = 64.
             LinkString(led, 2, seventy.c_str());
             TriggerInput(led, 3);
         }, "23430103" "00" "3A" "7878"},
        {"segway on the status output", [&] {
             auto* segway = Attach<CInstTessSegway>(1088, 5);
             TriggerInput(segway, 11);
         }, "2343050C" "8000" "00"},
        {"LED strip", [&] {
             auto* strip = Attach<CInstTessLEDStrip>(1089, 2);
             LinkInt(strip, 1, 1);
             // This input is sent as a word, which clamps: 70000 becomes FFFF. The 7-segment
             // number above wraps instead.
             LinkInt(strip, 4, 70000);
             TriggerInput(strip, 6);
         }, "2343020D" "01" "00" "00" "FFFF" "00"},
    };
    // All cases share one board and leave their peripherals attached, so each compares with its
    // own earlier count instead of expecting a fixed total.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = m_simulator->CountCommands(c.command);
        c.act(); // a peripheral found also sends what its inputs held before
        EXPECT_TRUE(Sent(c.command, before));
    }
}

// A tone below the threshold is sent as 0000 and leaves output 0 false. A second buzzer is refused
// although its own spur is free, because the limit holds for the whole board.
TEST_F(TessPeripheralTest, TheBuzzerPlaysFromFiftyAndIsTheBoardsOnlyOne)
{
    auto* buzzer = Attach<CInstTessBuzzer>(1080, 1);
    CProbeInst* probe = Probe(buzzer, 1);
    CValueInst* tone = LinkInt(buzzer, 1, 40);
    // Attaching may already have sent the silent command, so its count is taken before the
    // trigger.
    const int silent = m_simulator->CountCommands("234301010000");
    TriggerInput(buzzer, 1);
    EXPECT_TRUE(Sent("234301010000", silent));
    EXPECT_FALSE(buzzer->R2L_GetBoolean(0, 0));
    // The buzzer pulls the linked value when triggered, so the change takes effect with the next
    // trigger. 440 is 01B8.
    tone->intValue = 440;
    TriggerInput(buzzer, 1);
    EXPECT_TRUE(Sent("2343010101B8", 0));
    EXPECT_TRUE(buzzer->R2L_GetBoolean(0, 0));
    // Two triggers gave one firing: output 0 fires when playing starts, not for the silent command
    // before it.
    EXPECT_EQ(Fired(probe), std::vector<int>{0});

    auto* second = Attach<CInstTessBuzzer>(1080, 2);
    EXPECT_FALSE(second->IsLinked());
    EXPECT_TRUE(second->IsRefused());
    EXPECT_EQ(second->RefusalReason(), 1);
}

// Each sensor has its own scaling, checked with payloads at the ends and the middle of the range
// where possible.
TEST_F(TessPeripheralTest, PayloadsAreDecoded)
{
    auto* accel = Attach<CInstTessAccel>(1083, 1);
    EXPECT_FLOAT_EQ(accel->R2L_GetFloat(0, 1), -1.0f); // before any data
    // One byte for each axis, with 80 as the zero point: FF gives 1, 80 gives 0 and 00 gives -1.
    Payload(1, 7, "FF8000");
    EXPECT_FLOAT_EQ(accel->R2L_GetFloat(0, 1), 1.0f);
    EXPECT_FLOAT_EQ(accel->R2L_GetFloat(0, 2), 0.0f);
    EXPECT_FLOAT_EQ(accel->R2L_GetFloat(0, 3), -1.0f);

    auto* gyro = Attach<CInstTessGyro>(1086, 2);
    // Each axis is a word less 32768, so 0000 gives -32768, 8000 gives 0 and FFFF gives 32767.
    Payload(2, 10, "00008000FFFF");
    EXPECT_EQ(gyro->R2L_GetInt(0, 1), -32768);
    EXPECT_EQ(gyro->R2L_GetInt(0, 2), 0);
    EXPECT_EQ(gyro->R2L_GetInt(0, 3), 32767);

    auto* temperature = Attach<CInstTessTempIR>(1076, 3);
    // The words are hundredths and arrive in the reverse order of the outputs: 0BB8 is 3000, read
    // as 30.0 on output 2, and 09C4 is 2500, read as 25.0 on output 1.
    Payload(3, 5, "0BB809C4");
    EXPECT_FLOAT_EQ(temperature->R2L_GetFloat(0, 1), 25.0f);
    EXPECT_FLOAT_EQ(temperature->R2L_GetFloat(0, 2), 30.0f);

    // Spurs 3 and 4 form a pair, so spur 3 is emptied before the proximity sensor needs that pair.
    temperature->Unregister();
    auto* proximity = Attach<CInstTessProximity>(1082, 4);
    EXPECT_FLOAT_EQ(proximity->R2L_GetFloat(0, 1), 0.0f);
    Payload(4, 4, "00090000");
    EXPECT_FLOAT_EQ(proximity->R2L_GetFloat(0, 1), 0.2f);
}

TEST_F(TessPeripheralTest, SpeechFiresEveryTimeAndAnswersMinusOneBeforeData)
{
    auto* speech = Attach<CInstTessSpeakup>(1084, 1);
    CProbeInst* probe = Probe(speech, 2);
    EXPECT_EQ(speech->R2L_GetInt(0, 1), -1);
    // Fired also empties the probe's record, so this call discards whatever linking the probe
    // caused.
    Fired(probe);
    Payload(1, 9, "0003");
    // The payload is the same as before, yet output 1 must fire again, since the same word can be
    // spoken twice.
    Payload(1, 9, "0003");
    EXPECT_EQ(Fired(probe), (std::vector<int>{1, 1}));
    EXPECT_EQ(speech->R2L_GetInt(0, 1), 3);
}

TEST_F(TessPeripheralTest, PairedSpursAreClaimedAndReleasedOnRemoval)
{
    auto* accel = Attach<CInstTessAccel>(1083, 1);
    // The accelerometer has claimed spurs 1 and 2, but a gyro is not a paired kind and may still
    // sit on spur 2.
    auto* gyro = Attach<CInstTessGyro>(1086, 2);
    EXPECT_TRUE(accel->IsLinked());
    EXPECT_TRUE(gyro->IsLinked());
    gyro->Unregister();
    auto* proximity = Attach<CInstTessProximity>(1082, 2);
    // Spur 2 is empty again, but the claim made from spur 1 still covers it.
    EXPECT_TRUE(proximity->IsRefused());
    auto* other = Attach<CInstTessProximity>(1082, 3);
    EXPECT_TRUE(other->IsLinked());

    accel->Unregister(); // a deleted accelerometer frees its pair
    // The test triggers the refused sensor again after the claim is gone, and this attempt links
    // it.
    TriggerInput(proximity, 0);
    EXPECT_TRUE(proximity->IsLinked());
    EXPECT_FALSE(proximity->IsRefused());
}

TEST_F(TessPeripheralTest, AReconnectedBoardGetsTheCommandsAndTheAttachAgain)
{
    auto* led = Attach<CInstTess7SegLED>(1079, 1);
    ASSERT_TRUE(TickUntil(m_board, [&] { return m_simulator->CountCommands("23580100") == 1; }));
    const int commands = m_simulator->CountCommands("23430100");
    // Triggering input 0 of a connected board makes it connect again. The simulator keeps its
    // counts across this, so the second attach command brings the total to 2.
    TriggerInput(m_board, 0);
    // The peripheral may be linked or not at this moment, but never to a board without a number.
    EXPECT_FALSE(led->IsLinked() && m_board->BoardNumber() == 0);
    ASSERT_TRUE(TickUntil(m_board, [&] { return m_simulator->CountCommands("23580100") == 2; }));
    EXPECT_GT(m_simulator->CountCommands("23430100"), commands);
    EXPECT_TRUE(led->IsLinked());
}

TEST_F(TessPeripheralTest, ABoardThatGoesResetsItsPeripherals)
{
    auto* gyro = Attach<CInstTessGyro>(1086, 1);
    // A reading other than 0 is needed, or the reset below could not be told from no change.
    Payload(1, 10, "FFFF00000000");
    ASSERT_EQ(gyro->R2L_GetInt(0, 1), 32767);
    CProbeInst* probe = Probe(gyro, 4);
    m_simulator->StopStreaming();
    m_simulator->Unplug();
    ASSERT_TRUE(TickUntil(m_board, [&] { return !m_board->R2L_GetBoolean(0, 0); }));
    EXPECT_FALSE(gyro->IsLinked());
    // The reset value is the middle, 0. A payload of zero bytes would have read as -32768.
    EXPECT_EQ(gyro->R2L_GetInt(0, 1), 0);
    EXPECT_EQ(Fired(probe), (std::vector<int>{0, 1, 2, 3}));
}

} // namespace

namespace {

// A refused peripheral at (4, 5) draws the board's badge and a press on it tells why:
// the pair's text for a paired kind, the buzzer's reason for a buzzer. Accepted ones draw
// no badge and take no press, and removing the link clears it.
TEST_F(TessPeripheralTest, ARefusedPeripheralShowsTheBadgeAndAPressTellsWhy)
{
    using namespace badge_test;
    // The first buzzer and the accelerometer on spur 3 are accepted and cause the two refusals
    // below: one takes the board's only buzzer place, the other the pair of spurs 3 and 4.
    Attach<CInstTessBuzzer>(1080, 1);
    auto* accel = Attach<CInstTessAccel>(1083, 3);
    struct Case {
        CInstTessBase* peripheral;
        const char* text;
    };
    auto* buzzer = Attach<CInstTessBuzzer>(1080, 2);
    auto* proximity = Attach<CInstTessProximity>(1082, 4);
    for (const Case& c : {Case{buzzer, tess_badge::kBuzzerTakenText}, Case{proximity, tess_badge::kPairText}}) {
        SCOPED_TRACE(c.text);
        CInstTessBase& peripheral = *c.peripheral;
        ASSERT_TRUE(peripheral.IsRefused());
        peripheral.MoveBy(4, 5);
        const std::vector<Gdiplus::ARGB> badged = Paint(peripheral);
        // The badge starts one grid unit inside the body's left edge and ends at its bottom edge.
        // At zoom 8 that is x = 40 and y = 88.
        const int left = 4 * int(kZoom) + int(kZoom);
        const int bottom = (5 + 6) * int(kZoom);
        EXPECT_EQ(At(badged, left + 2, bottom - 12), tess_badge::kFill);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // The fill colour may appear in 45 by 16 pixels at most, and the loop searches the
                // whole picture for it outside them.
                const bool inside = x >= left && x < left + 45 && y >= bottom - 16 && y < bottom;
                ASSERT_TRUE(inside || At(badged, x, y) != tess_badge::kFill) << x << "," << y;
            }
        EXPECT_EQ(Press(peripheral, 5, 10.5f), std::vector<std::string>{c.text});
        // Presses are given in grid units, and their area is not the painted one: x = 9 lies five
        // units right of the body's edge and already misses.
        EXPECT_TRUE(Press(peripheral, 9, 10.5f).empty());
        // The body ends at y = 11, so this press is 2.5 units above the bottom and passes over the
        // badge.
        EXPECT_TRUE(Press(peripheral, 5, 8.5f).empty());
    }

    EXPECT_TRUE(Press(*accel, 1, 5).empty()); // accepted: no badge at its corner
    const std::vector<Gdiplus::ARGB> accepted = Paint(*accel);
    EXPECT_EQ(std::count(accepted.begin(), accepted.end(), tess_badge::kFill), 0);

    // Attach made the single link on this input, so the front one is the link to the board.
    proximity->GetInputConnector(0)->GetLinks().front()->Destroy();
    proximity->UpdateInputProperties(0); // as the editor does once a link is gone
    EXPECT_FALSE(proximity->IsRefused());
    EXPECT_TRUE(Press(*proximity, 5, 10.5f).empty());
}

} // namespace
