// The VST 2 test host moves the plug-in's own clock as the VST 3 one does: with a script
// that advances, the product's 10 ms ticker steps once for each 10 ms of the script and
// never between its timed lines.
#include "EditorHost.h"

#include "../../vst3host/editor/EditorPicture.h"
#include <regex>
#include <vector>

namespace {

using namespace vst2_editor_test;

// A product whose parameter "Count" follows a counter that the 10 ms ticker steps, with
// a front panel for its editor; made of the library's test build.
std::string WriteCountingProduct(const TempFolder& folder)
{
    host_test::StereoProduct product;
    host_test::AddPassingPanel(product);
    CInst* counter = product.Make(product.root, 326, 5, 35);
    product.root->AddLink(product.Make(product.root, 460, 5, 30), 0, counter, 0);
    host_test::AddFollowingParameter(product, counter, "Count");
    product.root->ArrangeConnectors();
    product.synth.AttachNewInstances();
    return WriteProduct(folder, "Counting", *product.root, Settings("Counting"), CORVANE_PLEXA2_TEST_LIBRARY);
}

TEST(Vst2EditorClock, TheProductsTickerStepsOnlyUnderAdvance)
{
    REQUIRE_XVFB(SharedXvfbServer());
    TempFolder folder;
    const std::string log = (folder.Path() / "host.txt").string();
    ASSERT_EQ(HostEditorScript(folder, WriteCountingProduct(folder),
                               "advance 20\nprint-clipboard\nmove 5,5\nmove 6,6\nprint-clipboard\nadvance 10\n"),
              0)
        << host_test::ReadText(log);
    const std::string out = host_test::ReadText(log);
    std::vector<std::string> seen;
    const std::regex line("perform edit 0 ([0-9.]+)\n|clipboard [^\n]*\n");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
        seen.push_back((*it)[1].matched ? (*it)[1].str() : "|");
    EXPECT_EQ(seen, (std::vector<std::string>{"1.000000", "2.000000", "|", "|", "3.000000"})) << out;
}

} // namespace
