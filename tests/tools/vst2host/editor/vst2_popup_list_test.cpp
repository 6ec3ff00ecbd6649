// The popup list through the VST 2 deliverable and its test host under a private Xvfb: a
// press on its area, a move two rows down and the release there set the preset value it
// feeds to the entry's index.
// Before the X11 headers EditorHost.h brings, whose macros clash with the window layer's
// names.
#include "../../vst3host/editor/PopupListProduct.h"

#include "EditorHost.h"

namespace {

using namespace vst2_editor_test;

TEST(Vst2PopupList, AReleaseTwoRowsDownSetsTheValueToEntryTwo)
{
    REQUIRE_XVFB(SharedXvfbServer());
    const int row = host_test::MeasuredRowHeight({"alpha", "beta", "gamma", "delta", "epsilon"});
    ASSERT_GT(row, 0);
    TempFolder folder;
    host_test::StereoProduct product;
    host_test::AddPopupList(product, "alpha,beta,gamma,delta,epsilon");
    product.root->ArrangeConnectors();
    product.synth.AttachNewInstances();
    const std::string bundle = WriteProduct(folder, "List", *product.root, Settings("List"));
    const std::string log = (folder.Path() / "host.txt").string();
    const std::string down = std::to_string(24 + 2 * row);
    ASSERT_EQ(HostEditorScript(folder, bundle, "press 40,24\nmove 40," + down + "\nrelease 40," + down + "\n"), 0)
        << host_test::ReadText(log);
    const std::string out = host_test::ReadText(log);
    EXPECT_NE(out.find("perform edit 0 2.000000\n"), std::string::npos) << out;
}

} // namespace
