// A key held in the editor of a product of the real deliverable, through the test host's
// XTest key under a private Xvfb: the product's key component, asked on every tick of a
// 10 ms clock, sets the parameter the host prints, so the host sees what the component
// read while the key was down and after it came up.
#include "EditorPicture.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using namespace host_test;
using ::testing::HasSubstr;

constexpr int kTicker = 460, kIsKeyPressed = 253;

// clock -> key pressed? (of keyText) -> the parameter "Held".
std::string WriteHeldKeyBundle(const TempFolder& folder, const char* keyText)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    AddPassingPanel(product);
    auto* text = static_cast<CInstPresetString*>(product.Make(root, 536, 20, 30));
    text->AdoptValues({keyText, {keyText}});
    CInst* clock = product.Make(root, kTicker, 20, 40);
    CInst* pressed = product.Make(root, kIsKeyPressed, 30, 35);
    root->AddLink(text, 0, pressed, 0);
    root->AddLink(clock, 0, pressed, 1);
    AddFollowingParameter(product, pressed, "Held");
    return WriteNamedBundle(folder, "HeldKey", 0x3456789f, *root);
}

// What the host printed between two lines it starts with, or after the first to the end.
std::string Between(const std::string& log, const std::string& from, const std::string& to = {})
{
    const size_t start = log.find(from);
    if (start == std::string::npos)
        return {};
    const size_t end = to.empty() ? std::string::npos : log.find(to, start);
    return log.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

struct HeldKeyCase {
    const char* keyText; // what the component asks for
    const char* xKey;    // what the host holds
    int held;            // the parameter while it is held
};

TEST(HostHeldKey, TheKeyComponentReadsTheKeyHeldInTheEditorAndItsRelease)
{
    REQUIRE_XVFB(SharedXvfbServer());
    for (const HeldKeyCase& c : {HeldKeyCase{"a", "a", 1}, HeldKeyCase{"65", "a", 1}, HeldKeyCase{"ctrl", "Control_L", 1},
                                 HeldKeyCase{"a", "b", 0}}) {
        SCOPED_TRACE(std::string(c.keyText) + " with " + c.xKey + " held");
        TempFolder folder;
        const std::string bundle = WriteHeldKeyBundle(folder, c.keyText);
        const std::string command = HostCommand(folder, bundle, std::string("--seconds 0.01 --editor-key ") + c.xKey);
        ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(folder.Path() / "host.txt");
        const std::string log = ReadText(folder.Path() / "host.txt");
        EXPECT_THAT(log, HasSubstr("parameter 32768: \"Held\""));
        const std::string held = "with key " + std::string(c.xKey) + " held:\n";
        const std::string released = "with key " + std::string(c.xKey) + " released:\n";
        EXPECT_THAT(Between(log, held, released), HasSubstr("value of parameter 32768: " + std::to_string(c.held) + "\n"));
        EXPECT_THAT(Between(log, released), HasSubstr("value of parameter 32768: 0\n"));
    }
}

} // namespace
