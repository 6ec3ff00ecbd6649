// Popup menus tracked with a chooser: what may be chosen, how the choice comes back
// (returned or sent as WM_COMMAND before tracking returns), and what counts as cancelled.
#include "platform/window/CMenu.h"
#include "tests/platform/window/TestMenu.h"
#include "tests/platform/window/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {


// Tracks a menu with a submenu while a chooser function stands in for the user, then checks the
// return value and the WM_COMMAND messages the owner recorded. SetUp fills the menus and opens the
// owner; a test sets its chooser before it calls TrackPopupMenu.
class PopupMenuTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        FillTestMenu(menu, sub);
        Open(owner, {0, 0, 50, 50});
    }
    void TearDown() override
    {
        // The choosers here may hold references to a test's locals or to the fixture, so none may
        // stay set after the test.
        SetPopupMenuChooser({});
        HeadlessWindowTest::TearDown();
    }
    void Choose(UINT id)
    {
        SetPopupMenuChooser([id](const CMenu&, POINT) { return id; });
    }
    std::vector<Recorded> Commands() const { return owner.Only({WM_COMMAND}); }

    // The submenu is declared first and so destroyed last, after the menu that points to it.
    CMenu sub, menu;
    RecordingWnd owner;
};

TEST_F(PopupMenuTest, OnlyEnabledCommandItemsOfTheMenuAndItsSubmenusCanBeChosen)
{
    const struct {
        UINT chosen;
        BOOL returned;
    } cases[] = {{kCut, BOOL(kCut)}, {kCopy, BOOL(kCopy)}, {kDeep, BOOL(kDeep)}, {kGreyed, 0}, {0, 0}, {999, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        Choose(c.chosen);
        EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &owner), c.returned);
    }
    EXPECT_TRUE(Commands().empty()) << "TPM_RETURNCMD sends nothing";

    // Both calls return the item's state before the change, and -1 for an id that isn't found.
    EXPECT_EQ(menu.CheckMenuItem(kCopy, MF_UNCHECKED), int(MF_CHECKED));
    EXPECT_EQ(menu.EnableMenuItem(kGreyed, MF_ENABLED), int(MF_GRAYED));
    EXPECT_EQ(menu.EnableMenuItem(kDeep, MF_GRAYED), 0);
    EXPECT_EQ(menu.CheckMenuItem(999, MF_CHECKED), -1);
    EXPECT_TRUE(menu.IsChoosable(kGreyed));
    EXPECT_FALSE(menu.IsChoosable(kDeep));
    EXPECT_EQ(menu.GetSubMenu(4), &sub);
    EXPECT_EQ(menu.GetSubMenu(1), nullptr);
    // A menu inside itself would make a search through its submenus endless.
    EXPECT_FALSE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(&menu), "Itself"));
}

TEST_F(PopupMenuTest, AChoiceIsSentToTheOwnerBeforeTrackingReturns)
{
    std::optional<POINT> seenAt;
    SetPopupMenuChooser([&](const CMenu& shown, POINT at) {
        EXPECT_EQ(&shown, &menu);
        seenAt = at;
        return kCut;
    });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RIGHTBUTTON, 30, 40, &owner), TRUE);
    EXPECT_EQ(Commands(), (std::vector<Recorded>{{WM_COMMAND, kCut, 0}}));
    ASSERT_TRUE(seenAt);
    EXPECT_EQ(seenAt->x, 30);
    EXPECT_EQ(seenAt->y, 40);

    Choose(kCopy);
    // The choice still counts, but nothing is sent: the one command is from the first call.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_NONOTIFY, 0, 0, &owner), TRUE);
    EXPECT_EQ(Commands().size(), 1u);
}

TEST_F(PopupMenuTest, CancelledWithoutOwnerOrWhenTheOwnerGoes)
{
    Choose(kCut);
    EXPECT_EQ(menu.TrackPopupMenu(0, 0, 0, nullptr), 0);
    SetPopupMenuChooser([&](const CMenu&, POINT) {
        // The owner goes while the menu is up, so even an enabled item chosen afterwards counts as
        // cancelled.
        owner.DestroyWindow();
        return kCut;
    });
    EXPECT_EQ(menu.TrackPopupMenu(0, 0, 0, &owner), 0);
    EXPECT_TRUE(Commands().empty());
}

} // namespace
