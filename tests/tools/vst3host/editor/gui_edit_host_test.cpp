// The front-panel edit through the real deliverable and the test host under a private
// Xvfb: a text box over the whole panel whose text sets the preset value "Value", typed
// into, pasted into, copied from, cancelled and left, as a script plays it; the host
// prints each edit of the value.
#include "EditorPicture.h"
#include "GuiEditProduct.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include <X11/Xlib.h>
#include <gmock/gmock.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace host_test;

// The panel's text box (the whole panel: 240 x 96 pixels) feeding the preset value.
std::string WriteEditBundle(const TempFolder& folder, EditOptions options)
{
    StereoProduct product;
    AddValueEdit(product, options);
    return WriteNamedBundle(folder, "Edit", 0x45444954, *product.root);
}

// The values of the log's perform edits of "Value", in order.
std::vector<std::string> ValueEdits(const std::string& log)
{
    std::vector<std::string> values;
    const std::regex perform("perform edit 32768 ([-0-9.]+)\n");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), perform); it != std::sregex_iterator(); ++it)
        values.push_back((*it)[1]);
    return values;
}

// Who holds the shared server's keyboard focus.
Window ServerFocus()
{
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return None;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    XCloseDisplay(d);
    return focus;
}

bool SamePicture(Gdiplus::Bitmap* a, Gdiplus::Bitmap* b)
{
    if (!a || !b || a->GetWidth() != b->GetWidth() || a->GetHeight() != b->GetHeight())
        return false;
    for (UINT y = 0; y < a->GetHeight(); ++y)
        for (UINT x = 0; x < a->GetWidth(); ++x) {
            Gdiplus::Color ca, cb;
            a->GetPixel(INT(x), INT(y), &ca);
            b->GetPixel(INT(x), INT(y), &cb);
            if (ca.GetValue() != cb.GetValue())
                return false;
        }
    return true;
}

class GuiEditHostTest : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_XVFB(SharedXvfbServer()); }
    std::string Log() const { return ReadText(folder.Path() / "host.txt"); }
    // The screen over the editor once the text was typed into the opened box, which is
    // still open when the editor closes: the box hands the server's focus back to its
    // holder, so later keys still reach whoever they are typed for.
    std::unique_ptr<Gdiplus::Bitmap> TypedPicture(const std::string& bundle, const std::string& text)
    {
        const std::string png = (folder.Path() / "typed.png").string();
        const Window before = ServerFocus();
        EXPECT_EQ(HostEditorScript(folder, bundle,
                                   "click 100,40\ntype \"" + text + "\"\npng-screen \"" + png +
                                       "\" 0,0 240x96\n"),
                  0)
            << Log();
        EXPECT_NE(before, None);
        EXPECT_EQ(ServerFocus(), before);
        return ReadPicture(png);
    }

    TempFolder folder;
};

TEST_F(GuiEditHostTest, TypedPastedCancelledAndLeftTextSetsTheValueAsTheBoxSends)
{
    struct Case {
        const char* what;
        EditOptions options;
        std::string script;
        std::vector<std::string> values;
    };
    const std::vector<Case> cases = {
        {"sent on end: once, at Return", {true, false}, "click 100,40\ntype \"0.25\"\nkey Return\n", {"0.250000"}},
        {"sent at each change", {false, false}, "click 100,40\ntype \"0.25\"\nkey Return\n",
         {"0.000000", "0.000000", "0.200000", "0.250000"}},
        {"the box keeps the keys with the pointer off the editor", {true, false},
         "click 100,40\nmove 400,300\ntype \"0.5\"\nkey Return\n", {"0.500000"}},
        // The end sends the text the box opened with, never what was typed before Escape.
        {"Escape gives back the value the box opened with", {true, false},
         "click 100,40\ntype \"0.25\"\nkey Return\nclick 100,40\nctrl+key a\ntype \"0.75\"\nkey Escape\n",
         {"0.250000", "0.250000"}},
        {"Escape sends the old text back after the changes", {false, false},
         "click 100,40\ntype \"0.5\"\nkey Return\nclick 100,40\nctrl+key a\ntype \"7\"\nkey Escape\n",
         {"0.000000", "0.000000", "0.500000", "7.000000", "0.500000"}},
        {"a paste of another program's text", {true, false},
         "clipboard \"0.5\"\nclick 100,40\nctrl+key v\nkey Return\n", {"0.500000"}},
        {"the focus taken away ends the edit: later keys type nothing", {true, false},
         "click 100,40\ntype \"0.3\"\nfocus-away\ntype \"9\"\n", {"0.300000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bundle = WriteEditBundle(folder, c.options);
        ASSERT_EQ(HostEditorScript(folder, bundle, c.script), 0) << Log();
        EXPECT_EQ(ValueEdits(Log()), c.values) << Log();
    }
}

TEST_F(GuiEditHostTest, SelectAllAndCopyPutTheTextOnTheClipboard)
{
    const std::string bundle = WriteEditBundle(folder, {true, false});
    ASSERT_EQ(HostEditorScript(folder, bundle,
                               "click 100,40\ntype \"0.25\"\nctrl+key a\nctrl+key c\nprint-clipboard\nkey Return\n"),
              0)
        << Log();
    EXPECT_THAT(Log(), ::testing::HasSubstr("clipboard \"0.25\"\n"));
    EXPECT_EQ(ValueEdits(Log()), std::vector<std::string>{"0.250000"});
}

TEST_F(GuiEditHostTest, APasswordBoxShowsTheSameCirclesWhateverIsTyped)
{
    const std::string password = WriteEditBundle(folder, {false, true});
    const std::unique_ptr<Gdiplus::Bitmap> abc = TypedPicture(password, "abc");
    const std::unique_ptr<Gdiplus::Bitmap> xyz = TypedPicture(password, "xyz");
    const std::unique_ptr<Gdiplus::Bitmap> none = TypedPicture(password, "");
    ASSERT_TRUE(abc && xyz && none);
    EXPECT_TRUE(SamePicture(abc.get(), xyz.get())) << "one circle a character, whatever the character";
    EXPECT_FALSE(SamePicture(abc.get(), none.get())) << "the circles show";
    const std::string plain = WriteEditBundle(folder, {false, false});
    const std::unique_ptr<Gdiplus::Bitmap> plainAbc = TypedPicture(plain, "abc");
    const std::unique_ptr<Gdiplus::Bitmap> plainXyz = TypedPicture(plain, "xyz");
    EXPECT_FALSE(SamePicture(plainAbc.get(), plainXyz.get())) << "a plain box shows its text";
}

} // namespace
