// The connector popup: its layout from the allowed types (three to a row, grouped, the
// present type marked; the editing column beside them), where it opens near the screen's
// edges, what it paints, its tooltips, and what a run of it answers for clicks, a press
// released elsewhere, Escape and a click outside.
#include "catalogue/types/ConnectorType.h"
#include "components/gui/draw/CGOIOModifierButtons.h"
#include "editor/CIOModifierWnd.h"
#include "editor/StatusTextsRecord.h"
#include "engine/handle/CInstHandle.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/win/UiThread.h"
#include "platform/window/CFrameWnd.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/ModuleBench.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Command = ConnectorChoice::Command;

// A Float input that may also take these types.
const std::vector<int> kFloatAllows = {ctFloat, ctMono, ctInt, ctStream, ctString, ctBoolean, ctPoly};
// Far enough from the right and bottom edges of the 640 x 480 screen for the popup to open exactly
// here. Centre relies on this, as it adds this point without asking the window.
constexpr POINT kAt{200, 100};

// One button reduced to what the layout tests compare. The defaulted equality lets a whole vector
// be checked at once, so order, place and mark all count.
struct Placed {
    int typeId;
    int connectorType; // -1 for an editing button
    float x, y;
    bool checked;
    bool operator==(const Placed&) const = default;
};

std::vector<Placed> PlacedOf(const CIOModifierWnd& popup)
{
    std::vector<Placed> out;
    for (const auto& b : popup.Buttons()) {
        // The cast holds for type 51 alone, the buttons that stand for a connector type. The
        // editing buttons, 52 to 56, are other classes and get -1.
        const int type = b->GetTypeId() == 51 ? static_cast<const CGOIOModifierConnectorBtn&>(*b).GetConnectorType() : -1;
        out.push_back({b->GetTypeId(), type, b->GetRect().X, b->GetRect().Y, b->IsChecked()});
    }
    return out;
}

// Packs a point of the window as a mouse message carries it, x in the low word and y in the high
// one. Fractions are cut off, and going through SHORT keeps a negative coordinate intact.
LPARAM At(float x, float y) { return MAKELPARAM(WORD(SHORT(x)), WORD(SHORT(y))); }

class ConnectorPopupTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        Gdiplus::StartGdiplusForProcess();
        // A fixed screen size, from which the expected positions near the edges are worked out.
        backend->SetScreenRect({0, 0, 640, 480});
    }
    ConnectorRequest Request(bool edits) const
    {
        ConnectorRequest r;
        r.types = CIOModifierWnd::LayoutOrder(kFloatAllows);
        r.currentType = ctFloat;
        r.editButtons = edits;
        r.screenPoint = kAt;
        return r;
    }
    // Runs the popup while the pointer does what the steps say, from posted work inside the
    // popup's loop; the steps end with Escape so that no case can hang.
    struct Step {
        enum Kind { Press, Release, MoveTo, Escape } kind;
        POINT at{}; // on the screen
    };
    // Run does not return until the popup has an answer, so the input is posted beforehand and
    // takes effect inside the popup's loop. With no steps given, the appended Escape is the whole
    // input; after a click that chose something it changes nothing.
    std::optional<ConnectorChoice> RunWith(const ConnectorRequest& request, std::vector<Step> steps)
    {
        steps.push_back({Step::Escape});
        PostToUiThread([this, steps] {
            for (const Step& s : steps) {
                // Time moves on with each step, and the counter belongs to the fixture, so events
                // of a later run are also later than those of an earlier one.
                time += 10;
                if (s.kind == Step::Escape) {
                    backend->Key(9, XK_Escape, true, time);
                    backend->Key(9, XK_Escape, false, time);
                    continue;
                }
                // The pointer is moved for a press and a release too, so a release may happen
                // elsewhere than its press. A MoveTo step ends here, without touching the button.
                backend->MoveTo(s.at, time);
                if (s.kind != Step::MoveTo)
                    backend->Button(1, s.kind == Step::Press, time);
            }
        });
        return CIOModifierWnd::Run(request);
    }
    // The screen point of a button's centre in a popup opened at kAt.
    static POINT Centre(const CGOButton& b)
    {
        const Gdiplus::RectF r = b.GetRect();
        return {kAt.x + LONG(r.X + r.Width / 2), kAt.y + LONG(r.Y + r.Height / 2)};
    }
    static std::vector<Step> Click(POINT at) { return {{Step::Press, at}, {Step::Release, at}}; }

    uint32_t time = 1000;
};

} // namespace

TEST_F(ConnectorPopupTest, AFloatInputShowsOnlyItsAllowedTypesThreeToARowGroupedWithFloatMarked)
{
    CIOModifierWnd popup(CIOModifierWnd::LayoutOrder(kFloatAllows), ctFloat, false);
    // Buttons are 22 pixels apart: 4, 26 and 48 across, then a new row. The first group's second
    // row starts at 26 and ends at 48, and 14 pixels later the next group starts at 62.
    const std::vector<Placed> expected = {
        {51, ctBoolean, 4, 4, false}, {51, ctFloat, 26, 4, true}, {51, ctInt, 48, 4, false},
        {51, ctString, 4, 26, false}, // the group's second row
        {51, ctStream, 4, 62, false}, // each group after a 14-pixel gap with its line in the middle
        {51, ctPoly, 4, 98, false},
        {51, ctMono, 4, 134, false},
    };
    EXPECT_EQ(PlacedOf(popup), expected);
    // Each line is 7 pixels below the end of a group: 26 + 22 + 7 = 55 for the first. The last
    // group has one as well, at 134 + 22 + 7 = 163, though no group follows it.
    EXPECT_EQ(popup.Separators(), (std::vector<float>{55, 91, 127, 163}));
    // The rightmost column ends at 48 + 22 = 70 and the last row at 134 + 22 = 156; 5 pixels are
    // added on both sides, giving 75 by 161.
    EXPECT_EQ(popup.GetPopupSize().x, 70 + 5);
    EXPECT_EQ(popup.GetPopupSize().y, 156 + 5);

    // Moves the mark without a new layout. The loop goes through all the buttons, so Float must
    // have lost its mark as well as Int gained it.
    popup.SetCurrentType(ctInt);
    EXPECT_EQ(popup.GetCurrentType(), ctInt);
    for (const Placed& p : PlacedOf(popup))
        EXPECT_EQ(p.checked, p.connectorType == ctInt) << p.connectorType;
}

TEST_F(ConnectorPopupTest, UserConnectorsAddTheFiveEditingButtonsInAColumnAndMoveTheTypesTo27)
{
    // String is passed before Float, yet Float comes first in the popup: LayoutOrder sets the
    // order, not the caller's list.
    CIOModifierWnd popup(CIOModifierWnd::LayoutOrder({ctString, ctFloat}), ctString, true);
    const std::vector<Placed> expected = {
        {52, -1, 4, 4, false},  {53, -1, 4, 26, false}, {54, -1, 4, 48, false}, {55, -1, 4, 70, false},
        {56, -1, 4, 92, false}, {51, ctFloat, 27, 4, false}, {51, ctString, 49, 4, true},
    };
    EXPECT_EQ(PlacedOf(popup), expected);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(popup.Buttons()[i]->GetRect().Width, 16.0f);
    // The last editing button starts at 92 and takes 22, so the column ends at 114, far below the
    // single row of types, which ends at 26.
    EXPECT_EQ(popup.GetPopupSize().y, 114 + 5) << "the editing column is the tallest";
}

TEST_F(ConnectorPopupTest, AGroupThatOffersNothingClosesNothingAndNoneIsOfferedOnlyWhenAllowed)
{
    // Midi is passed first and still comes second, in a group of its own. Groups without an
    // allowed type leave no kGroupEnd behind, and without a 0 in the input none appears in the
    // result.
    EXPECT_EQ(CIOModifierWnd::LayoutOrder({ctMidi, ctFloat}),
              (std::vector<int>{ctFloat, CIOModifierWnd::kGroupEnd, ctMidi, CIOModifierWnd::kGroupEnd}));
    // The 0 after the empty first group stands for None like any other entry, and the
    // group it opened goes on with Float.
    const std::vector<int> withNone = CIOModifierWnd::LayoutOrder({0, ctFloat});
    // The next check copies the first three entries, which must exist for the iterators to be
    // valid.
    ASSERT_GE(withNone.size(), 3u);
    EXPECT_EQ(std::vector<int>(withNone.begin(), withNone.begin() + 3),
              (std::vector<int>{0, ctFloat, CIOModifierWnd::kGroupEnd}));
    EXPECT_TRUE(CIOModifierWnd::LayoutOrder({}).empty());
}

TEST_F(ConnectorPopupTest, ItOpensInsideTheScreenNearTheRightAndBottomEdges)
{
    // The popup is 75 by 161 here. At x 600 it would reach 675, so it is pushed back to 640 - 75 =
    // 565; at y 400 it would reach 561 and goes up to 480 - 161 = 319. Each direction is corrected
    // by itself, and the last case needs both.
    const struct {
        POINT at;
        RECT expected;
    } cases[] = {
        {{100, 100}, {100, 100, 175, 261}},
        {{600, 100}, {565, 100, 640, 261}},
        {{100, 400}, {100, 319, 175, 480}},
        {{639, 479}, {565, 319, 640, 480}},
    };
    for (const auto& c : cases) {
        CIOModifierWnd popup(CIOModifierWnd::LayoutOrder(kFloatAllows), ctFloat, false);
        ASSERT_TRUE(popup.CreatePopup(nullptr, c.at));
        EXPECT_EQ(popup.GetWindowRect(), c.expected) << c.at.x << "," << c.at.y;
    }
}

TEST_F(ConnectorPopupTest, ItPaintsTheFaceTheLighterEditingStripItsLinesAndItsFrame)
{
    CIOModifierWnd popup(CIOModifierWnd::LayoutOrder(kFloatAllows), ctFloat, true);
    ASSERT_TRUE(popup.CreatePopup(nullptr, kAt));
    // The popup paints when its messages are dispatched, so the surface is read after this.
    SyncAndDispatch();
    const WindowSurface& s = popup.Surface();
    // Pixels are stored row after row, so a point is found at y times the width plus x. There is
    // no check of the range: the points must lie inside the popup.
    auto pixel = [&](int x, int y) { return s.Pixels()[size_t(y) * size_t(s.Width()) + size_t(x)]; };
    EXPECT_EQ(pixel(0, 0), 0xFF787878u) << "the frame";
    EXPECT_EQ(pixel(s.Width() - 1, s.Height() - 1), 0xFF787878u);
    // The last editing button ends at 114, so y 117 is below the column and shows the strip itself
    // rather than a button.
    EXPECT_EQ(pixel(10, 117), 0xFFE6E6E6u) << "the strip under the editing column";
    EXPECT_EQ(pixel(23, 117), 0xFFC8C8C8u) << "the strip's edge";
    EXPECT_EQ(pixel(90, 40), 0xFFD8D8D8u) << "the face beside the rows";
    EXPECT_EQ(pixel(60, 55), 0xFFC8C8C8u) << "the line between the first two groups";
}

TEST_F(ConnectorPopupTest, TheTooltipNamesWhatTheButtonUnderThePointerDoes)
{
    CIOModifierWnd popup(CIOModifierWnd::LayoutOrder(kFloatAllows), ctFloat, true);
    ASSERT_TRUE(popup.CreatePopup(nullptr, kAt));
    const struct {
        float x, y;
        std::vector<CString> lines;
        // Counted in the order of Buttons(): the five editing buttons are 0 to 4, then come
        // Boolean at 5 and Float at 6.
        int highlighted; // index of the highlighted button, -1 for none
    } cases[] = {
        {10, 80, {"Move connector pp"}, 3},
        {10, 100, {"Move connector down"}, 4},
        {10, 10, {"Add connector"}, 0},
        {10, 30, {"Delete connector"}, 1},
        {10, 50, {"Rename connector"}, 2},
        {60, 10, {"Change connector to \"Float\""}, 6},
    };
    for (const auto& c : cases) {
        popup.SendMessage(WM_MOUSEMOVE, 0, At(c.x, c.y));
        EXPECT_EQ(popup.ToolTip().Lines(), c.lines) << c.x << "," << c.y;
        // Goes through every button and not just the expected one, since the button hovered in the
        // case before must have lost its highlight.
        for (size_t i = 0; i < popup.Buttons().size(); ++i)
            EXPECT_EQ(popup.Buttons()[i]->IsHover(), int(i) == c.highlighted) << i;
    }
    popup.SendMessage(WM_MOUSELEAVE, 0, 0);
    for (const auto& b : popup.Buttons())
        EXPECT_FALSE(b->IsHover());
}

TEST_F(ConnectorPopupTest, TheHoverTextAlsoReachesTheOwnersFrame)
{
    struct TextsFrame : CFrameWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            // The popup reports to its owner with a notification whose lParam points at the
            // record. Title and hint are joined with a bar so that one string shows both, and
            // other messages go on to the frame's own handling.
            if (message == WM_NOTIFY && wParam == kStatusTextsNotify) {
                const auto* record = reinterpret_cast<const StatusTextsRecord*>(lParam);
                texts.push_back(record->title + "|" + record->hint);
                return 1;
            }
            return CFrameWnd::WindowProc(message, wParam, lParam);
        }
        std::vector<CString> texts;
    } frame;
    ASSERT_TRUE(frame.Create(WS_POPUP | WS_VISIBLE, {0, 0, 300, 200}, nullptr));
    CIOModifierWnd popup(CIOModifierWnd::LayoutOrder(kFloatAllows), ctFloat, true);
    ASSERT_TRUE(popup.CreatePopup(&frame, kAt));
    popup.SendMessage(WM_MOUSEMOVE, 0, At(10, 80));
    popup.SendMessage(WM_MOUSELEAVE, 0, 0);
    // The title is empty both times. Leaving the popup sends an empty pair, so the owner does not
    // keep showing the hint of a button no longer under the pointer.
    EXPECT_EQ(frame.texts, (std::vector<CString>{"|Move connector pp", "|"}));
}

TEST_F(ConnectorPopupTest, ARunAnswersTheClickedButtonOrNothing)
{
    const ConnectorRequest withEdits = Request(true);
    // A second popup that is not opened, built from the same types and used just for the places of
    // its buttons. b refers into it, so it has to live as long as b is used.
    CIOModifierWnd layout(withEdits.types, withEdits.currentType, true);
    const auto& b = layout.Buttons();
    // After the five editing buttons come Boolean, Float and Int, which makes Int number 7.
    const POINT intButton = Centre(*b[7]), addButton = Centre(*b[0]), renameButton = Centre(*b[2]);
    // With the editing column the types start at 27, three of them take 66 and the border 5, so
    // the popup is 98 wide and 200 lies beyond it. The point beside, at 90 and 40, is next to the
    // second row, which holds String alone.
    const POINT outside{kAt.x + 200, kAt.y + 10};
    const POINT beside{kAt.x + 90, kAt.y + 40}; // inside the popup, on no button
    const struct {
        const char* what;
        std::vector<Step> steps;
        std::optional<ConnectorChoice> answer;
    } cases[] = {
        {"a type", Click(intButton), ConnectorChoice{Command::Type, ctInt}},
        {"add", Click(addButton), ConnectorChoice{Command::Add, 0}},
        {"rename", Click(renameButton), ConnectorChoice{Command::Rename, 0}},
        {"Escape", {}, std::nullopt},
        {"a click outside", Click(outside), std::nullopt},
        {"a press released beside its button keeps the popup open for the next click",
         {{Step::Press, addButton}, {Step::Release, beside}, {Step::Press, intButton}, {Step::Release, intButton}},
         ConnectorChoice{Command::Type, ctInt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<ConnectorChoice> answer = RunWith(withEdits, c.steps);
        // Stops the test if one has an answer and the other has not, so that c.answer may be read
        // whenever answer is set.
        ASSERT_EQ(answer.has_value(), c.answer.has_value());
        if (answer) {
            EXPECT_EQ(answer->command, c.answer->command);
            EXPECT_EQ(answer->type, c.answer->type);
        }
        // However the run ended, by a choice, Escape or a click outside, the pointer and the
        // keyboard must have been let go, or the next case would start with them still held.
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_EQ(backend->KeyboardGrabbed(), 0u);
    }
}

TEST_F(ConnectorPopupTest, AnOwnerDestroyedWhileThePopupRunsEndsItWithNothingChosen)
{
    RecordingWnd owner;
    Open(owner, {0, 0, 50, 50});
    ConnectorRequest request = Request(false);
    request.owner = &owner;
    CIOModifierWnd layout(request.types, request.currentType, false);
    // Without the editing column the first button is Boolean, number 0.
    const POINT boolean = Centre(*layout.Buttons()[0]);
    PostToUiThread([&] {
        backend->MoveTo(boolean, ++time);
        backend->Button(1, true, ++time);
        // The owner goes between press and release on the same button, a click that would
        // otherwise choose Boolean. No Escape follows, so the popup has to end its loop by itself
        // for Run to return.
        owner.DestroyWindow();
        backend->Button(1, false, ++time);
    });
    EXPECT_EQ(CIOModifierWnd::Run(request), std::nullopt);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(ConnectorPopupTest, TheBuiltInHandlerRunsTheRequestsPopup)
{
    ConnectorRequest request = Request(false);
    // The request carries the function that shows it, and ChooseConnector of the built-in handler
    // goes through this.
    request.show = &CIOModifierWnd::Run;
    // Null selects the built-in handler and the call returns the one set before, which has to be
    // put back for later tests.
    DialogHandler* before = SetDialogHandler(nullptr);
    CIOModifierWnd layout(request.types, request.currentType, false);
    PostToUiThread([&] {
        const POINT at = Centre(*layout.Buttons()[0]);
        backend->MoveTo(at, ++time);
        backend->Button(1, true, ++time);
        backend->Button(1, false, ++time);
    });
    const std::optional<ConnectorChoice> answer = GetDialogHandler().ChooseConnector(request);
    // Comes before the assertion, because a failed ASSERT leaves the test at once and would skip
    // it.
    SetDialogHandler(before);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->type, ctBoolean);
}

namespace {

// A component whose input may change its type, with the same allowed types at whatever index is
// asked for. The editable flag can be switched between requests, so one object serves both cases.
class CSettableInst : public CInst {
public:
    using CInst::CInst;
    std::vector<int> GetAllowedInputTypes(int16_t) override { return kFloatAllows; }
    bool IsInputTypeSettable(int) override { return true; }
    bool HasEditableConnectors() override { return editable; }
    bool editable = false;
};

} // namespace

TEST(ConnectorPopupRequest, TheRequestTakesTheConnectorsAllowedTypesPresentTypeAndEditingButtons)
{
    ModuleBench bench;
    bench.Catalogue().Define(990, {ctFloat}, {ctFloat});
    bench.Catalogue().Register<CSettableInst>(990);
    auto* component = bench.Create<CSettableInst>(990, nullptr, 2, 2);
    ASSERT_NE(component, nullptr);
    for (const bool editable : {false, true}) {
        component->editable = editable;
        // Connector 0 is the Float input of type 990, whence the present type expected below. The
        // editing buttons follow the component's own answer, which the loop switches.
        const ConnectorRequest r = CIOModifierWnd::RequestFor(CInstHandle(component), 0, {5, 6}, nullptr);
        EXPECT_EQ(r.types, CIOModifierWnd::LayoutOrder(kFloatAllows));
        EXPECT_EQ(r.currentType, ctFloat);
        EXPECT_EQ(r.editButtons, editable);
        EXPECT_EQ(r.screenPoint.x, 5);
        // A request without a function to show it could not be run by the built-in handler.
        EXPECT_TRUE(r.show);
    }
}
