// The executable export run from corvane_editor as a user runs it, and the product it
// makes run as a user starts it: under a private Xvfb its window has the header's title
// and size and holds the module's panel, and closing it or Escape ends the program with 0.
#include "EditContainers.h"
#include "EditorProgramSupport.h"
#include "ExeProductRun.h"
#include "shell/CEmbeddedArchiveReader.h"
#include "tests/platform/window/x11/XvfbServer.h"
#include "tests/support/TestIconFile.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cmath>
#include <fstream>
#include <optional>

namespace {

using namespace editor_test;
using namespace test_icon;

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before the exporter reads it. An older file at the path is replaced, and empty bytes leave a
// file of length zero.
void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The icon entry of a product, when it has one.
std::optional<Bytes> IconEntryOf(const std::string& product)
{
    CEmbeddedArchiveReader reader(product.c_str());
    const auto found = reader.OtherEntries().find("icon.ico");
    if (found == reader.OtherEntries().end())
        return std::nullopt;
    // The bytes are copied into the result, because the reader ends with this function.
    return found->second;
}

// The window's icon property: width, height and pixels; empty without one.
std::vector<unsigned long> IconPropertyOf(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    // The length is counted in 32-bit units, so up to 4 MiB are read in one request. A window
    // without the property still answers Success, with no data, which is why the pointer is tested
    // as well.
    if (XGetWindowProperty(display, window, icon, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) != Success || !data)
        return {};
    // Xlib hands 32-bit values over as longs, sign-extended: only the low 32 bits count.
    const auto* values = reinterpret_cast<const long*>(data);
    std::vector<unsigned long> property;
    // Where long has 64 bits, an opaque pixel such as 0xFF102030 arrives as 0xFFFFFFFFFF102030.
    // The mask brings back 0xFF102030, so it compares equal to an unsigned pixel value.
    for (unsigned long i = 0; i < count; ++i)
        property.push_back(static_cast<unsigned long>(values[i]) & 0xFFFFFFFFul);
    // Xlib allocated the data, so it goes back through XFree once the values are copied.
    XFree(data);
    return property;
}

// Each test gets a fixture, and so a folder, of its own. The rounds of a loop inside one test
// share that folder, so files of an earlier round are still there unless the test removes them.
class EditorExportExe : public ::testing::Test {
protected:
    // Writes the example container, the dialog answers and a one-line script into the folder, then
    // runs the editor headless on them. The outcome is handed back unchecked: callers assert the
    // exit code and print log.txt when it is not 0. A second call in the same test writes to the
    // same paths again.
    Outcome Export(const std::string& answers)
    {
        const std::string container = WriteExampleSynthContainer(folder, "synth.cvx");
        const std::string answersFile = folder / "answers.txt";
        WriteText(answersFile, answers);
        const std::string script = folder / "script.txt";
        WriteText(script, "export exe 80,185\n");
        return RunIn(folder, CORVANE_EDITOR,
                     {container, "--headless", "--script", script, "--answers", answersFile, "--log", folder / "log.txt"});
    }

    // The answers that build the 64-bit product into products with the icon at path.
    std::string IconAnswers(const std::string& products, const std::string& icon)
    {
        // The answers are given in the order of the dialog's use: the file line follows the click
        // on 8712 that it answers, and the click on ok comes last, after every field is set.
        return "dialog 8700\nset 8719 \"Synth\"\ncheck 8707 off\ncheck 8708 on\nset 8716 \"" + products +
               "\"\ncheck 8723 off\ncheck 8724 off\nclick 8712\nfile \"" + icon + "\"\nclick ok\n";
    }

    ScratchFolder folder{"corvane-editor-export-exe"};
};

} // namespace

// Exports once and runs the same product twice, once for each way of ending it. The products
// folder is given with a trailing slash here, and the product must still be found directly inside
// it.
TEST_F(EditorExportExe, TheProductOpensAWindowOfTheHeadersTitleAndSizeShowingThePanelAndClosingItOrEscapeEndsWithZero)
{
    REQUIRE_XVFB(SharedXvfbServer());
    const std::string products = folder / "products";
    const Outcome o = Export("dialog 8700\nset 8719 \"Synth\"\ncheck 8707 off\ncheck 8708 on\nset 8716 \"" + products +
                             "/\"\ncheck 8723 off\ncheck 8724 off\nclick ok\n");
    ASSERT_EQ(o.exit, 0) << o.err << ReadText(folder / "log.txt");
    const std::string product = products + "/Synth (64)";
    ASSERT_TRUE(fs::exists(product)) << ReadText(folder / "log.txt");
    EXPECT_FALSE(fs::exists(products + "/Synth")) << "the 32-bit box was cleared";
    EXPECT_NE(ReadText(folder / "log.txt").find("dialog 8700 -> ok"), std::string::npos) << ReadText(folder / "log.txt");
    const ExecutableHeader header = HeaderOf(product);
    EXPECT_EQ(header.title, CString("Synth"));
    // The header holds fractional sizes while windows have whole pixels, so the fraction is
    // dropped: 300.8 counts as 300.
    const int width = int(std::trunc(header.width)), height = int(std::trunc(header.height));
    ASSERT_GT(width, 1);
    ASSERT_GT(height, 1);

    // Ended by the window manager's close, then by Escape (the product's box is ticked).
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "close");
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        const Window root = DefaultRootWindow(display);
        // Selected and synced before the product starts, so the server already reports changes
        // under the root when the product maps its window. Selecting later could miss the one
        // report the wait depends on.
        XSelectInput(display, root, SubstructureNotifyMask);
        XSync(display, False);
        fs::create_directories(folder / "home");
        ProductProcess run(product, folder / "home");

        // The top-level window of the title, once mapped, and the panel's window inside it.
        const std::optional<Window> frame = MappedFrame(display, run, "Synth");
        ASSERT_TRUE(frame) << "the product ended without a window";
        XEvent event{};
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, *frame, &attributes);
        EXPECT_EQ(attributes.width, width);
        EXPECT_EQ(attributes.height, height);
        // Looked up once before waiting: a panel mapped by now may bring no further event, and the
        // loop would then wait for one that never comes.
        std::optional<Window> panel = MappedChild(display, *frame);
        while (!panel) {
            ASSERT_TRUE(NextEvent(display, run, event)) << "the product ended without its panel";
            if (event.type == MapNotify && event.xmap.event == *frame)
                panel = MappedChild(display, *frame);
        }
        XGetWindowAttributes(display, *panel, &attributes);
        EXPECT_EQ(attributes.width, width) << "the panel fills the window";
        EXPECT_EQ(attributes.height, height);

        // The key goes to the panel's window, not to the frame, so the product has to react to
        // Escape there too. The keycode is looked up in the server's own key map, since codes
        // differ between keyboards.
        XEvent end{};
        if (escape) {
            end.xkey.type = KeyPress;
            end.xkey.window = *panel;
            end.xkey.root = root;
            end.xkey.same_screen = True;
            end.xkey.keycode = XKeysymToKeycode(display, XK_Escape);
            XSendEvent(display, *panel, True, KeyPressMask, &end);
            // XSendEvent only queues the request. The wait below makes no call on this display, so
            // without the flush the key might never leave and the wait would not end.
            XFlush(display);
        } else {
            SendClose(display, *frame);
        }
        EXPECT_EQ(run.Wait(), 0);
        XCloseDisplay(display);
    }
}

TEST_F(EditorExportExe, AProductStartingFullScreenAsksTheWindowManagerForItOnceItsWindowIsShown)
{
    REQUIRE_XVFB(SharedXvfbServer());
    const std::string products = folder / "products";
    const Outcome o = Export("dialog 8700\nset 8719 \"Synth\"\ncheck 8707 off\ncheck 8708 on\nset 8716 \"" + products +
                             "\"\ncheck 8723 off\ncheck 8724 off\ncheck 8720 on\nclick ok\n");
    ASSERT_EQ(o.exit, 0) << o.err << ReadText(folder / "log.txt");
    const std::string product = products + "/Synth (64)";
    ASSERT_TRUE(HeaderOf(product).HasOption(ExecutableHeader::kFullScreen));

    // The test stands in for the window manager: it maps what asks to be mapped and
    // hears the state requests sent to the root window.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window root = DefaultRootWindow(display);
    // Redirection turns the product's requests to map or configure its top-level window into
    // events for this client, and the server leaves them undone until the test acts on them. Only
    // one client at a time may select it on a root window.
    XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display, False);
    fs::create_directories(folder / "home");
    ProductProcess run(product, folder / "home");
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    std::optional<Window> asked;
    XEvent event{};
    while (!asked) {
        ASSERT_TRUE(NextEvent(display, run, event)) << "the product ended without asking";
        if (event.type == MapRequest)
            XMapWindow(display, event.xmaprequest.window);
        // The requested place and size are granted as they stand. The mask drops border width,
        // sibling and stacking order, because those fields of changes are not filled from the
        // request.
        if (event.type == ConfigureRequest) {
            XWindowChanges changes{};
            changes.x = event.xconfigurerequest.x;
            changes.y = event.xconfigurerequest.y;
            changes.width = event.xconfigurerequest.width;
            changes.height = event.xconfigurerequest.height;
            XConfigureWindow(display, event.xconfigurerequest.window,
                             unsigned(event.xconfigurerequest.value_mask) & (CWX | CWY | CWWidth | CWHeight), &changes);
        }
        // The request follows the window manager protocol: l[0] holds the action, where 2 means
        // toggle, and l[1] the first state to change. The message is heard through the root, but
        // its window field names the window it is about.
        if (event.type == ClientMessage && event.xclient.message_type == state &&
            Atom(event.xclient.data.l[1]) == fullScreen) {
            EXPECT_EQ(event.xclient.data.l[0], 2) << "a toggle";
            asked = event.xclient.window;
        }
    }
    EXPECT_EQ(NameOf(display, *asked), "Synth") << "the product's own window";
    // Redirection is given up before the close, because the test reads no more events: a request
    // of the product still redirected would wait for an answer that never comes.
    XSelectInput(display, root, NoEventMask);
    SendClose(display, *asked);
    EXPECT_EQ(run.Wait(), 0);
    XCloseDisplay(display);
}

// Needs no X server, since the product is only read and never started. A damaged icon must not
// fail the export: the exit code is 0 in both cases and only the entry differs.
TEST_F(EditorExportExe, AWholeIconTravelsInTheProductAsItsOwnEntryAndAShortOneAddsNoneWhileTheBuildSucceeds)
{
    const Bytes icon = IconFile({16, 32, 48});
    const struct {
        const char* what;
        Bytes bytes;
        bool kept;
    } cases[] = {
        {"three images", icon, true},
        {"cut inside the last image", Bytes(icon.begin(), icon.end() - 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string products = folder / "products", path = folder / "app.ico";
        // Without this, the product of the first case could pass for the second one's.
        fs::remove_all(products);
        WriteBytes(path, c.bytes);
        const Outcome o = Export(IconAnswers(products, path));
        ASSERT_EQ(o.exit, 0) << o.err << ReadText(folder / "log.txt");
        const std::string product = products + "/Synth (64)";
        ASSERT_TRUE(fs::exists(product)) << ReadText(folder / "log.txt");
        const std::optional<Bytes> entry = IconEntryOf(product);
        EXPECT_EQ(entry.has_value(), c.kept);
        // Tests the entry as well as the expectation, so a missing entry is reported by the check
        // above instead of being dereferenced here.
        if (entry && c.kept) {
            EXPECT_EQ(*entry, icon) << "the file byte for byte";
        }
    }
}

TEST_F(EditorExportExe, TheProductsWindowShowsTheFirstImageOfItsIconAndWithoutOneHasNoIconProperty)
{
    REQUIRE_XVFB(SharedXvfbServer());
    const std::vector<int> sides{16, 32, 48};
    for (const bool withIcon : {true, false}) {
        SCOPED_TRACE(withIcon ? "with an icon" : "without one");
        const std::string products = folder / "products", path = folder / "app.ico";
        fs::remove_all(products);
        // The round without an icon still names a file in the dialog, but one of zero bytes, so
        // both rounds take the same path through the export.
        WriteBytes(path, withIcon ? IconFile(sides) : Bytes{});
        const Outcome o = Export(IconAnswers(products, path));
        ASSERT_EQ(o.exit, 0) << o.err << ReadText(folder / "log.txt");
        const std::string product = products + "/Synth (64)";
        ASSERT_EQ(IconEntryOf(product).has_value(), withIcon);

        fs::create_directories(folder / "home");
        const StartedProduct started = StartProduct(product, folder / "home", "Synth");
        const std::optional<Window> frame = started.frame;
        ASSERT_TRUE(frame) << "the product ended without a window";
        Display* const display = started.display();
        ProductProcess& run = started.run();
        // Read once, without waiting, so the product must have set the property by the time
        // StartProduct hands over its frame.
        const std::vector<unsigned long> property = IconPropertyOf(display, *frame);
        if (withIcon) {
            const auto side = static_cast<unsigned long>(sides.front());
            // Two values for width and height, then one for each pixel: 2 + 16 * 16 = 258. Had all
            // three images been put in, there would be 258 + 1026 + 2306 = 3590. The size is
            // asserted first because the lines below index into the property.
            ASSERT_EQ(property.size(), 2 + side * side);
            EXPECT_EQ(property[0], side);
            EXPECT_EQ(property[1], side);
            size_t wrong = 0;
            // Pixels follow the two size values row by row, so x 3, y 1 is at 2 + 16 + 3 = 21.
            // Mismatches are counted, so a wrong picture gives one failure instead of up to 256.
            for (int y = 0; y < sides.front(); ++y)
                for (int x = 0; x < sides.front(); ++x)
                    wrong += property[2 + size_t(y * sides.front() + x)] != PixelOf(0, x, y);
            EXPECT_EQ(wrong, 0u) << "pixels from the top row down, as the first image holds them";
        } else {
            EXPECT_TRUE(property.empty());
        }
        SendClose(display, *frame);
        EXPECT_EQ(run.Wait(), 0);
    }
}
