// A module of a product of the real deliverable that shows its properties panel once the
// schematic has loaded, in the test host's editor under a private Xvfb: the panel holds
// the properties modules its flagged controls build at the load, and a click on a push
// button's module fires the control's output.
#include "EditorPicture.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include "platform/mfc/CMemFile.h"

#include <gmock/gmock.h>

namespace {

using namespace host_test;
using ::testing::HasSubstr;
using ::testing::Not;

enum : int {
    kButtonTrigger = 17,
    kCounter = 326,
};

// A control's stored part: its properties flag on, no relink yet.
void TurnPropertiesOn(CInst& control)
{
    BYTE body[] = {1, 0};
    CMemFile file(body, UINT(sizeof body));
    CArchive ar(&file, CArchive::load);
    control.LoadBin(ar, 157);
}

// The root shows its properties panel when saved, with a push button flagged on: each
// press the button fires counts up the parameter "Presses".
std::string WriteButtonBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    AddPassingPanel(product);
    root->ShowPropertiesPrefab();
    CInst* button = product.Make(root, kButtonTrigger, 20, 30);
    TurnPropertiesOn(*button);
    CInst* counter = product.Make(root, kCounter, 30, 30);
    root->AddLink(button, 0, counter, 0);
    AddFollowingParameter(product, counter, "Presses");
    root->ShowPropertiesPanel();
    return WriteNamedBundle(folder, "PushButton", 0x345678e0, *root);
}

TEST(PropertiesPanelHost, AClickOnThePushButtonsPanelFiresTheControlsOutput)
{
    REQUIRE_XVFB(SharedXvfbServer());
    struct Case {
        const char* where;
        bool fires;
    };
    // The button's module hangs its one panel at the properties panel's top-left corner,
    // eight grid squares wide and two high (64 x 16 pixels).
    for (const Case c : {Case{"20,8", true}, Case{"60,12", true}, Case{"100,40", false}}) {
        SCOPED_TRACE(c.where);
        TempFolder folder;
        ASSERT_EQ(HostEditorScript(folder, WriteButtonBundle(folder), std::string("click ") + c.where + "\n"), 0)
            << ReadText(folder.Path() / "host.txt");
        const std::string log = ReadText(folder.Path() / "host.txt");
        ASSERT_THAT(log, HasSubstr("parameter 32768: \"Presses\""));
        if (c.fires) {
            EXPECT_THAT(log, HasSubstr("perform edit 32768 1.000000\n"));
            EXPECT_THAT(log, HasSubstr("Presses 0.000000 -> 1.000000\n"));
        } else {
            EXPECT_THAT(log, Not(HasSubstr("perform edit 32768")));
        }
    }
}

} // namespace
