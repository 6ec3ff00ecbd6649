// The I/O board component over USB against the board simulator: finding a board by name
// or number, the registration sequence, commands from its inputs, the replies it parses,
// the watchdog, the delayed mask and the process's board numbers.
#include "tests/components/hardware/TessboardBench.h"

#include "tests/components/hardware/BadgeProbe.h"

#include "base/COptions.h"
#include "components/hardware/tessboard/TessboardList.h"

namespace {

using namespace hid_test;
using TessboardTest = TessboardBench;

// An empty name takes the first board, and a number counts from 0, so 1 is the second. A name that
// matches no board falls back to the first, but a number past the end opens nothing.
TEST_F(TessboardTest, BoardsAreFoundByNameOrNumber)
{
    struct Case {
        const char* name;
        const char* opened; // null: none
    };
    const Case cases[] = {
        {"", "/dev/hidraw0"}, {"1", "/dev/hidraw1"}, {"x", "/dev/hidraw0"},
        {"Kit", "/dev/hidraw1"}, {"com7", nullptr}, {"2", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake_hid_reset();
        m_simulators.clear();
        // This device is listed first and still takes no number, since the empty name opens
        // hidraw0 and 1 opens hidraw1.
        fake_hid_add("/dev/hidraw9", 1, 1, 1, L"Tessboard Odd", L"Other", nullptr, nullptr); // not a board
        Simulate("/dev/hidraw0", L"Tessboard Lab");
        Simulate("/dev/hidraw1", L"Tessboard Kit");
        CInstTessboard* board = MakeBoard(c.name);
        TriggerInput(board, 0);
        EXPECT_EQ(board->R2L_GetBoolean(0, 0), c.opened != nullptr);
        if (c.opened) {
            // A connected board holds two handles on its device.
            EXPECT_EQ(fake_hid_open_handles(c.opened), 2);
        }
        // The board lets go of its device here, before the next case resets the fake devices.
        board->Unregister();
    }
}

TEST_F(TessboardTest, ANamedBoardIsStoredAndAnnouncedWithItsVersion)
{
    TessboardSimulator& simulator = Simulate("/dev/hidraw0");
    CInstTessboard* board = MakeBoard("Lab");
    TriggerInput(board, 0);
    ASSERT_TRUE(board->R2L_GetBoolean(0, 0));
    EXPECT_EQ(GetOptions().boardConnection, CString("Lab"));
    // The board asks for the revision only once it has read the version reply, so this command
    // shows that the version is known.
    ASSERT_TRUE(TickUntil(board, [&] { return simulator.CountCommands("2348") == 1; }));
    // The revision stays -1 until its reply is delivered by hand below. The extid is the link code
    // of spur 5 on board 1: 0x05000001.
    EXPECT_EQ(Status(board), "Lab, version 1.2 rev -1, 4 spurs supported, extid 83886081");
    Deliver(board, simulator, "234807");
    EXPECT_EQ(Status(board), "Lab, version 1.2 rev 7, 4 spurs supported, extid 83886081");
}

TEST_F(TessboardTest, RegistrationSendsVersionRegisterMaskChannelsAndValue)
{
    TessboardSimulator& simulator = Simulate("/dev/hidraw0");
    CInstTessboard* board = MakeBoard("");
    TriggerInput(board, 0);
    ASSERT_TRUE(TickUntil(board, [&] { return simulator.CountCommands("2348") == 1; }));
    // Each mask command replaces one still queued, so how many of the four go out
    // depends on how fast the board answers: runs of them count once here.
    std::vector<std::string> heads;
    for (const std::string& command : simulator.Commands()) {
        const std::string head = command.substr(0, 8);
        // Only repeated mask commands are folded into one. The two 23500063 heads are different
        // commands and must both stay in the list.
        if (heads.empty() || heads.back() != head || !head.starts_with("234C"))
            heads.push_back(head);
    }
    EXPECT_EQ(heads, (std::vector<std::string>{"23560000", "23520000", "234C0000", "23500063", "23500063",
                                               "23480000"}));
    // The version and register commands come first, then the masks, so the channel command has the
    // index masks + 2. Its first channel packet starts after the eight digits of the value packet.
    EXPECT_EQ(simulator.Commands()[size_t(simulator.CountCommands("234C")) + 2].substr(8, 8), "23530000");
}

TEST_F(TessboardTest, ChannelInputsOfOneChainGiveOneClampedCommand)
{
    TessboardSimulator& simulator = Simulate("/dev/hidraw0");
    CInstTessboard* board = MakeBoard("");
    LinkInt(board, 6, 1500);
    LinkInt(board, 7, -5);
    TriggerInput(board, 0);
    ASSERT_TRUE(TickUntil(board, [&] { return simulator.CountCommands("2348") == 1; }));
    // Registration has already sent commands that start with 2350, so they are counted before the
    // triggers.
    const int before = simulator.CountCommands("2350");
    // One id makes the three triggers one chain. With an id for each, the two channel changes
    // would not belong together.
    const CallId id = board->NextTriggerId();
    board->L2R_TriggerId(id, 6);
    board->L2R_TriggerId(id, 7);
    board->L2R_TriggerId(id, 14);
    ASSERT_TRUE(TickUntil(board, [&] { return simulator.CountCommands("2350") == before + 2; }));
    const std::vector<std::string> commands = simulator.Commands();
    const std::string& combined = commands[commands.size() - 2];
    // The unlinked value 0063 comes first, then channel 0 with 1500 clamped to 03E7, channel 1
    // with -5 clamped to 0000, and the start of channel 2.
    EXPECT_EQ(combined.substr(0, 32), "2350006323530003E723530100002353");
    EXPECT_EQ(commands.back().substr(0, 8), "23500063"); // input 14 unlinked
}

// The steps build on one another: an output fires when its value differs from the one left by an
// earlier step, so their order matters. Type 9 payloads are the exception and fire each time.
TEST_F(TessboardTest, RepliesFireTheOutputsThatChanged)
{
    TessboardSimulator& simulator = Simulate("/dev/hidraw0");
    CInstTessboard* board = MakeBoard("");
    TriggerInput(board, 0);
    ASSERT_TRUE(TickUntil(board, [&] { return simulator.CountCommands("2348") == 1; }));
    CProbeInst* probe = Probe(board, 19);
    Fired(probe);
    struct Step {
        std::string reply;
        std::vector<int> fired;
    };
    // In the first step 05 has bits 0 and 2 set, which fires outputs 2 and 4. Spur 2 answers on
    // output 16, one past spur 1 on output 15.
    const Step steps[] = {
        {"234205", {2, 4}},
        {"11234205", {}},                    // a later report, the same bits
        {"23430207AABBCC", {16}},
        {"1123430207AABBCC", {}},            // the same payload
        {"23430209AABB", {16}},              // type 9: every time
        {"1123430209AABB", {16}},
        {"234100010000000000000002", {6, 10}}, // the fifth value fires output 10
        {"234410", {14}},                      // the fifth bit fires output 14
        {"23430507AABBCC", {1}},               // spur 5 is the status output
        {"234302", {}},                        // a cut packet ends the walk
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.reply);
        Deliver(board, simulator, step.reply);
        EXPECT_EQ(Fired(probe), step.fired);
    }
    // The spur index counts from 0, so 1 is spur 2. It still holds the last whole payload, and the
    // cut packet at the end did not touch it.
    EXPECT_EQ(board->GetSpurPayload(1), CString("AABB"));
    EXPECT_EQ(board->R2L_GetInt(0, 10), 2);
}

TEST_F(TessboardTest, RelinkedOutputsFireOnTheNextReplyButForType9)
{
    TessboardSimulator& simulator = Simulate("/dev/hidraw0");
    CInstTessboard* board = MakeBoard("");
    TriggerInput(board, 0);
    ASSERT_TRUE(TickUntil(board, [&] { return simulator.CountCommands("2348") == 1; }));
    CProbeInst* probe = Probe(board, 19);
    // This stands for a changed link on output 15, after which all four spur outputs fire with the
    // next reply, though only spur 2 reports.
    board->UpdateOutputProperties(15);
    Deliver(board, simulator, "23430209AABB");
    EXPECT_EQ(Fired(probe), (std::vector<int>{15, 16, 17, 18}));
    // The packet ends after AABB, as type 9 has two bytes. The extra 11 only makes this report
    // differ from the one before.
    Deliver(board, simulator, "23430209AABB11");
    EXPECT_EQ(Fired(probe), (std::vector<int>{16}));
}

TEST_F(TessboardTest, ASilentDeviceIsClosedAfterFiftyOnePollsAndShowsTheBadge)
{
    TessboardSimulator& simulator = Simulate("/dev/hidraw0");
    // Both calls are needed: a streamed report or an answer would count as a sign of life and
    // start the silent polls over.
    simulator.StopStreaming();
    simulator.SetSilent(true);
    CInstTessboard* board = MakeBoard("");
    TriggerInput(board, 0);
    // Opening the device is enough to count as connected, with no answer from the board.
    ASSERT_TRUE(board->R2L_GetBoolean(0, 0));
    for (int poll = 0; poll < 51; ++poll)
        board->Tick();
    EXPECT_TRUE(board->R2L_GetBoolean(0, 0));
    board->Tick(); // the 51st silent poll marked it failed
    EXPECT_TRUE(board->NeedsClick());
    board->Tick();
    EXPECT_FALSE(board->R2L_GetBoolean(0, 0));
    EXPECT_EQ(board->BoardNumber(), 0);
    // Both handles are closed, so the device can be opened again.
    EXPECT_EQ(fake_hid_open_handles("/dev/hidraw0"), 0);
}

// The badge at zoom 8 on a board at (2, 3): left edge L one grid unit into the body,
// bottom B the body's; a body smaller than the badge cuts it at its edges.
TEST_F(TessboardTest, AStalledBoardsBadgeIsDrawnInsideItsBodyAndAPressOnItExplains)
{
    using namespace badge_test;
    struct Case {
        Gdiplus::RectF body;
        const char* path;
    };
    // The default body has room for the whole badge. The 4 by 1 body is only 8 pixels high at zoom
    // 8, so the badge is cut at its top and right edges.
    for (const Case& c : {Case{kBoardBody, "/dev/hidraw0"}, Case{Gdiplus::RectF(0, 0, 4, 1), "/dev/hidraw1"}}) {
        SCOPED_TRACE(c.path);
        DefineBoard(c.body);
        TessboardSimulator& simulator = Simulate(c.path);
        simulator.StopStreaming();
        simulator.SetSilent(true);
        CInstTessboard* board = MakeBoard("");
        board->MoveBy(2, 3);
        TriggerInput(board, 0);
        // Painted while connected and before the stall, so the difference from the later picture
        // is the badge alone.
        const std::vector<Gdiplus::ARGB> plain = Paint(*board);
        const float h = c.body.Height;
        EXPECT_TRUE(Press(*board, 3, 3 + h - 1).empty()); // no badge yet
        // The 52nd tick raises the badge, and one more would close the device, so the count must
        // be exact.
        for (int poll = 0; poll < 52; ++poll)
            board->Tick();
        ASSERT_TRUE(board->NeedsClick());

        const std::vector<Gdiplus::ARGB> badged = Paint(*board);
        const std::vector<Pixel> added = Added(plain, badged);
        const int left = int((c.body.X + 2) * kZoom) + int(kZoom);
        const int top = int((c.body.Y + 3) * kZoom);
        const int right = int((c.body.X + c.body.Width + 2) * kZoom);
        const int bottom = int((c.body.Y + c.body.Height + 3) * kZoom);
        ASSERT_FALSE(added.empty());
        for (const Pixel& p : added) {
            ASSERT_TRUE(p.x >= left && p.x < right && p.y >= top && p.y < bottom) << p.x << "," << p.y;
            // This limit covers every changed pixel, not just those in the fill colour, and so
            // allows one pixel more each way than the 45 by 16 of the fill.
            ASSERT_TRUE(p.x < left + 46 && p.y >= bottom - 17) << p.x << "," << p.y;
        }
        EXPECT_EQ(At(badged, left + 2, bottom - 5), tess_badge::kFill);
        // These points lie more than one grid unit up or far to the right, where the small body
        // has nothing painted.
        if (c.body.Height >= 2) {
            EXPECT_EQ(At(badged, left + 2, bottom - 12), tess_badge::kFill);
            EXPECT_EQ(At(badged, left + 40, bottom - 3), tess_badge::kFill);
            // White pixels well inside the badge show that its text was drawn.
            const bool text = std::any_of(added.begin(), added.end(), [&](const Pixel& p) {
                return p.x >= left + 6 && p.x < left + 42 && p.y >= bottom - 13 && IsWhite(p.colour);
            });
            EXPECT_TRUE(text);
        }

        EXPECT_EQ(Press(*board, 3, 3 + h - 1), std::vector<std::string>{tess_badge::kStallText});
        // x = 2 is the body's left edge, one unit left of the painted badge, and still counts as a
        // press on it.
        EXPECT_EQ(Press(*board, 2, 3 + h - 0.5f), std::vector<std::string>{tess_badge::kStallText});
        // The press area ends less than 4.5 units from the body's left edge, short of where the
        // painted badge ends on the default body.
        EXPECT_TRUE(Press(*board, 2 + 4.5f, 3 + h - 1).empty());
        EXPECT_TRUE(Press(*board, 3, 3 + h - 2.5f).empty());
        EXPECT_TRUE(Press(*board, 1.5f, 3 + h - 1).empty());
    }
}

TEST_F(TessboardTest, TheMaskGoesOutAgainOnPolls351And352)
{
    TessboardSimulator& simulator = Simulate("/dev/hidraw0");
    CInstTessboard* board = MakeBoard("");
    TriggerInput(board, 0);
    for (int poll = 1; poll <= 350; ++poll)
        ASSERT_TRUE(PollWithProgress(board)) << poll;
    // Masks from the registration may still be queued, and one written later would be counted as a
    // repeat.
    ASSERT_TRUE(QueuedReportsWritten(board));
    const int masks = simulator.CountCommands("234C");
    for (int poll = 351; poll <= 352; ++poll) {
        SCOPED_TRACE(poll);
        ASSERT_TRUE(PollWithProgress(board));
        // Each of the two polls adds exactly one mask: masks + 1 at poll 351 and masks + 2 at 352.
        EXPECT_TRUE(WaitFor([&] { return simulator.CountCommands("234C") == masks + poll - 350; }));
    }
    // Eight more polls show that no third mask follows.
    for (int poll = 353; poll <= 360; ++poll)
        ASSERT_TRUE(PollWithProgress(board)) << poll;
    ASSERT_TRUE(QueuedReportsWritten(board));
    EXPECT_EQ(simulator.CountCommands("234C"), masks + 2);
    EXPECT_TRUE(board->R2L_GetBoolean(0, 0));
    simulator.StopStreaming();
}

TEST_F(TessboardTest, BoardsKeepTheirNumbersWhenAnotherLeaves)
{
    Simulate("/dev/hidraw0");
    Simulate("/dev/hidraw1", L"Tessboard Kit");
    Simulate("/dev/hidraw2", L"Tessboard Pro");
    CInstTessboard* first = MakeBoard("Lab");
    CInstTessboard* second = MakeBoard("Kit");
    CInstTessboard* third = MakeBoard("Pro");
    TriggerInput(first, 0);
    TriggerInput(second, 0);
    EXPECT_EQ(first->BoardNumber(), 1);
    EXPECT_EQ(second->BoardNumber(), 2);
    TriggerInput(first, 2); // registering is not repeated by other inputs
    first->Unregister();
    {
        // The block ends the lock before the third board is triggered and takes its number.
        auto lock = TessboardList::Get().Lock();
        EXPECT_EQ(TessboardList::Get().Find(2), second); // a peripheral on board 2 still reaches it
        EXPECT_EQ(TessboardList::Get().Find(1), nullptr);
    }
    // The second board keeps number 2, so output 16, which is spur 2, still gives 2 in the top
    // byte and 2 below.
    EXPECT_EQ(second->R2L_GetInt(0, 16), 0x02000002);
    TriggerInput(third, 0);
    // The lowest free number is given out again: 1 was left by the first board, so the third does
    // not become 3.
    EXPECT_EQ(third->BoardNumber(), 1);
}

TEST_F(TessboardTest, RemovalClosesTheDeviceAndLeavesTheList)
{
    Simulate("/dev/hidraw0");
    CInstTessboard* board = MakeBoard("");
    TriggerInput(board, 0);
    ASSERT_EQ(board->BoardNumber(), 1);
    // Unregistering alone must close both handles and take the board off the list, without any
    // further tick.
    board->Unregister();
    EXPECT_EQ(fake_hid_open_handles("/dev/hidraw0"), 0);
    auto lock = TessboardList::Get().Lock();
    EXPECT_EQ(TessboardList::Get().Count(), 0u);
}

} // namespace
