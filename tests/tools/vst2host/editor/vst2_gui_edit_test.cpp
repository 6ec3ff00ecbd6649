// The front-panel edit through the VST 2 deliverable and its test host under a private
// Xvfb: a text box typed into sets the preset value it feeds, once, at Return.
#include "EditorHost.h"

#include "../../vst3host/editor/GuiEditProduct.h"

namespace {

using namespace vst2_editor_test;

TEST(Vst2GuiEdit, TextTypedIntoTheBoxSetsTheValueAtReturn)
{
    REQUIRE_XVFB(SharedXvfbServer());
    TempFolder folder;
    host_test::StereoProduct product;
    host_test::AddValueEdit(product, {true, false});
    product.root->ArrangeConnectors();
    product.synth.AttachNewInstances();
    const std::string bundle = WriteProduct(folder, "Edit", *product.root, Settings("Edit"));
    const std::string log = (folder.Path() / "host.txt").string();
    ASSERT_EQ(HostEditorScript(folder, bundle, "click 100,40\ntype \"0.25\"\nkey Return\n"), 0)
        << host_test::ReadText(log);
    const std::string out = host_test::ReadText(log);
    EXPECT_NE(out.find("perform edit 0 0.250000\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("perform edit 0 0.2000"), std::string::npos) << "sent once, at the end: " << out;
}

} // namespace
