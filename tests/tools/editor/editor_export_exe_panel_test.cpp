// The exported executable's window, pixel by pixel, under a private Xvfb: the product made
// through corvane_editor shows its module's panel as the panel draws itself in this
// process at the same zoom, the background of the product (white, or the colour of a
// background component) where the panel leaves the window, and a zoom asked for by a
// click on the panel resizes the window and the panel and draws the panel anew at the
// new zoom. The test waits on what the server reports (the DAMAGE extension's drawing
// reports, the product's pidfd), never on the clock.
#include "EditContainers.h"
#include "EditorProgramSupport.h"
#include "ExeProductRun.h"
#include "engine/modules/CInstModuleGui.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/mfc/CArchive.h"
#include "tests/platform/window/x11/XvfbServer.h"
#include "tools/hostcommon/HostError.h"
#include "tools/hostcommon/WindowPicture.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace editor_test;

constexpr int kViewArea = 420, kMouseArea = 65, kMouseDown = 89, kExeZoom = 557, kBackground = 1055;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// What goes into the example synth's module besides its own contents.
struct Additions {
    std::optional<uint32_t> background; // a background component of this colour
    bool zoomOnClick = false;           // a left click on the panel asks the window for zoom index 0
};

void LinkIn(ExampleSchematic& example, CInst* from, int output, CInst* to, int input)
{
    example.module->AddLink(from, output, to, input);
}

void Add(ExampleSchematic& example, const Additions& additions)
{
    if (additions.background) {
        CInst* back = CreateInExample(example, kBackground, 60, 2);
        const uint32_t c = *additions.background;
        const BYTE rgb[3] = {BYTE(c >> 16), BYTE(c >> 8), BYTE(c)};
        CMemFile bytes(16);
        bytes.Write(rgb, 3);
        bytes.SeekToBegin();
        CArchive ar(&bytes, CArchive::load);
        back->LoadBin(ar, 1);
    }
    if (additions.zoomOnClick) {
        CInstModuleGui* panel = example.module->GetCurrentGui();
        CInst* area = CreateInExample(example, kViewArea, 60, 10);
        CInst* mouse = CreateInExample(example, kMouseArea, 70, 10);
        CInst* down = CreateInExample(example, kMouseDown, 80, 10);
        CInst* zoom = CreateInExample(example, kExeZoom, 90, 10); // its index unlinked: 0, a quarter
        LinkIn(example, panel, 0, area, 0);
        LinkIn(example, panel, 0, mouse, 0);
        LinkIn(example, area, 0, mouse, 1);
        LinkIn(example, mouse, 0, down, 0);
        LinkIn(example, down, 2, zoom, 1);
    }
}

// A picture as opaque ARGB rows.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    uint32_t At(int x, int y) const { return argb[size_t(y) * size_t(width) + size_t(x)]; }
};

// The module's panel drawn by the panel itself in this process at the zoom, the same
// drawing every window of the panel shows: its top-left width by height pixels.
Picture PanelPicture(ExampleSchematic& example, float zoom, int width, int height)
{
    Gdiplus::StartGdiplusForProcess();
    Picture picture{width, height, {}};
    CInstModuleGui* panel = example.module->GetCurrentGui();
    if (!panel)
        return picture;
    panel->RenderPanelBitmap(zoom, nullptr);
    Gdiplus::Bitmap* bitmap = panel->GetCachedBitmap();
    if (!bitmap || int(bitmap->GetWidth()) < width || int(bitmap->GetHeight()) < height)
        return picture;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Gdiplus::Color c;
            bitmap->GetPixel(x, y, &c);
            picture.argb.push_back(c.GetValue() | 0xFF000000u);
        }
    return picture;
}

// What the frame should hold: the panel's picture at the panel window's place, the
// background everywhere else.
Picture FrameExpected(int width, int height, const Picture& panel, int panelX, int panelY, uint32_t background)
{
    Picture frame{width, height, std::vector<uint32_t>(size_t(width) * size_t(height), background | 0xFF000000u)};
    for (int y = 0; y < panel.height; ++y)
        for (int x = 0; x < panel.width; ++x)
            if (x + panelX < width && y + panelY < height)
                frame.argb[size_t(y + panelY) * size_t(width) + size_t(x + panelX)] = panel.At(x, y);
    return frame;
}

std::string Hex(uint32_t argb)
{
    std::ostringstream text;
    text << std::hex << (argb & 0xFFFFFFu);
    return text.str();
}

// Why the shown pixels are not the expected ones; empty when they are.
std::string Differences(const Picture& shown, const Picture& expected)
{
    if (shown.width != expected.width || shown.height != expected.height)
        return "the window is " + std::to_string(shown.width) + " x " + std::to_string(shown.height) + ", expected " +
               std::to_string(expected.width) + " x " + std::to_string(expected.height);
    if (expected.argb.size() != size_t(expected.width) * size_t(expected.height))
        return "no expected picture";
    size_t wrong = 0;
    std::string first;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if ((shown.At(x, y) & 0xFFFFFFu) != (expected.At(x, y) & 0xFFFFFFu) && wrong++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") shows " + Hex(shown.At(x, y)) +
                        ", expected " + Hex(expected.At(x, y));
    return wrong ? std::to_string(wrong) + " pixels differ, the first " + first : std::string();
}

// The frame's size and its shown panel window's place and size.
struct Layout {
    int width = 0, height = 0;
    int panelX = 0, panelY = 0, panelWidth = 0, panelHeight = 0;
    bool hasPanel = false;
};

Layout LayoutOf(Display* display, Window frame)
{
    Layout layout;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, frame, &a))
        return layout;
    layout.width = a.width;
    layout.height = a.height;
    if (const std::optional<Window> panel = MappedChild(display, frame)) {
        XWindowAttributes p{};
        if (XGetWindowAttributes(display, *panel, &p)) {
            layout = {a.width, a.height, p.x, p.y, p.width, p.height, true};
        }
    }
    return layout;
}

// While it lives, an X error of the test's own requests is passed over instead of ending
// the process: a window the product resizes between the reading of its size and of its
// pixels fails that read, and the next look reads both again.
class NotedXErrors {
public:
    NotedXErrors() : m_before(XSetErrorHandler(&Note)) {}
    ~NotedXErrors() { XSetErrorHandler(m_before); }
    NotedXErrors(const NotedXErrors&) = delete;
    NotedXErrors& operator=(const NotedXErrors&) = delete;

private:
    static int Note(Display*, XErrorEvent*) { return 0; }
    XErrorHandler m_before;
};

// Watches what the server reports drawn on the product's frame (and its panel window
// inside it) through the DAMAGE extension.
class DrawingReports {
public:
    DrawingReports(Display* display, Window frame) : m_display(display)
    {
        int error = 0;
        if (XDamageQueryExtension(display, &m_eventBase, &error))
            m_damage = XDamageCreate(display, frame, XDamageReportNonEmpty);
        XSync(display, False);
    }
    ~DrawingReports()
    {
        if (m_damage)
            XDamageDestroy(m_display, m_damage);
    }
    DrawingReports(const DrawingReports&) = delete;
    DrawingReports& operator=(const DrawingReports&) = delete;

    bool Available() const { return m_damage != 0; }
    // A report of drawing; the damage is taken away, so the next drawing reports again.
    bool Take(const XEvent& event)
    {
        if (event.type != m_eventBase + XDamageNotify)
            return false;
        XDamageSubtract(m_display, m_damage, None, None);
        return true;
    }

private:
    Display* m_display;
    int m_eventBase = 0;
    Damage m_damage = 0;
};

// Asks the product to paint the window again. It answers after everything sent before,
// so a look after the drawing it causes sees what those events did. Only the frame is
// asked: what the panel's window shows, the product drew of its own accord.
void AskRepaint(Display* display, Window window, int width, int height)
{
    XEvent expose{};
    expose.xexpose.type = Expose;
    expose.xexpose.window = window;
    expose.xexpose.width = width;
    expose.xexpose.height = height;
    XSendEvent(display, window, False, ExposureMask, &expose);
    XFlush(display);
}

// Looks at the frame now and after each drawing reported on it, until it shows what
// expected makes of its layout; answers why not (empty once it does). After a look that
// does not match the product is asked to repaint the frame, so a product that changes
// nothing is seen to, and the wait ends after kMaxLooks looks or when the product ends. Events that
// are no drawing reports go to other (the test's window manager, when it plays one).
constexpr int kMaxLooks = 200;

std::string WaitUntilShown(Display* display, const ProductProcess& product, Window frame,
                           const std::function<Picture(const Layout&)>& expected,
                           const std::function<void(const XEvent&)>& other = {})
{
    const NotedXErrors noted;
    DrawingReports reports(display, frame);
    if (!reports.Available())
        return "the server has no DAMAGE extension";
    std::string why;
    for (int look = 0; look < kMaxLooks; ++look) {
        const Layout layout = LayoutOf(display, frame);
        if (layout.hasPanel) {
            Picture shown{layout.width, layout.height, {}};
            try {
                shown.argb = ReadWindowPicture(display, frame, layout.width, layout.height);
                why = Differences(shown, expected(layout));
            } catch (const HostError& e) {
                why = e.what();
            }
            if (why.empty())
                return why;
        } else {
            why = "no panel window is shown";
        }
        AskRepaint(display, frame, layout.width, layout.height);
        XEvent event{};
        for (bool drawn = false; !drawn;) {
            if (!NextEvent(display, product, event))
                return "the product ended: " + why;
            drawn = reports.Take(event);
            if (!drawn && other)
                other(event);
        }
    }
    return "after " + std::to_string(kMaxLooks) + " looks: " + why;
}

// A left click at a point of the window, as the server sends it.
void Click(Display* display, Window window, int x, int y)
{
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    for (const int type : {ButtonPress, ButtonRelease}) {
        XEvent click{};
        click.xbutton.type = type;
        click.xbutton.window = window;
        click.xbutton.root = DefaultRootWindow(display);
        click.xbutton.x = x;
        click.xbutton.y = y;
        click.xbutton.x_root = rootX;
        click.xbutton.y_root = rootY;
        click.xbutton.button = Button1;
        click.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        click.xbutton.same_screen = True;
        XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &click);
    }
    XFlush(display);
}

class EditorExportExePanel : public ::testing::Test {
protected:
    // The example synth with the additions, exported as the 64-bit executable "Synth"
    // (full screen when asked) through corvane_editor; answers the product's path.
    std::string Export(const Additions& additions, bool fullScreen = false)
    {
        ExampleSchematic example = MakeExampleSynth((folder / "made").c_str());
        Add(example, additions);
        const std::string container = WriteContainerOf(folder, "synth.cvx", *example.synth->GetTopModule(),
                                                       example.settings);
        const std::string products = folder / "products";
        const std::string answers = folder / "answers.txt";
        WriteText(answers, "dialog 8700\nset 8719 \"Synth\"\ncheck 8707 off\ncheck 8708 on\nset 8716 \"" + products +
                               "\"\ncheck 8723 off\ncheck 8724 off\n" + (fullScreen ? "check 8720 on\n" : "") +
                               "click ok\n");
        const std::string script = folder / "script.txt";
        WriteText(script, "export exe 80,185\n");
        const Outcome o = RunIn(folder, CORVANE_EDITOR,
                                {container, "--headless", "--script", script, "--answers", answers, "--log",
                                 folder / "log.txt"});
        EXPECT_EQ(o.exit, 0) << o.err << ReadText(folder / "log.txt");
        return products + "/Synth (64)";
    }

    // The same module's panel drawn here, at the zoom, over the panel window's size.
    Picture ExpectedPanel(const Additions& additions, float zoom, int width, int height)
    {
        ExampleSchematic example = MakeExampleSynth((folder / "drawn").c_str());
        Add(example, additions);
        return PanelPicture(example, zoom, width, height);
    }

    ScratchFolder folder{"corvane-editor-export-exe-panel"};
};

} // namespace

TEST_F(EditorExportExePanel, TheWindowShowsThePanelAsItDrawsItselfAtTheProductsZoom)
{
    REQUIRE_XVFB(SharedXvfbServer());
    const Additions additions;
    const std::string product = Export(additions);
    ASSERT_TRUE(fs::exists(product)) << ReadText(folder / "log.txt");
    const ExecutableHeader header = HeaderOf(product);
    const int width = int(std::trunc(header.width)), height = int(std::trunc(header.height));
    ASSERT_EQ(width, int(kExamplePanelWidth * header.zoom));
    const Picture panel = ExpectedPanel(additions, header.zoom, width, height);
    ASSERT_EQ(panel.argb.size(), size_t(width) * size_t(height)) << "the panel drew nothing here";

    fs::create_directories(folder / "home");
    const StartedProduct started = StartProduct(product, folder / "home", "Synth");
    const std::optional<Window> frame = started.frame;
    ASSERT_TRUE(frame) << "the product ended without a window";
    Display* const display = started.display();
    ProductProcess& run = started.run();
    const std::string why = WaitUntilShown(display, run, *frame, [&](const Layout& layout) {
        return FrameExpected(width, height, panel, layout.panelX, layout.panelY, kWhite);
    });
    EXPECT_EQ(why, "");
    SendClose(display, *frame);
    EXPECT_EQ(run.Wait(), 0);
}

TEST_F(EditorExportExePanel, AFullScreenWindowShowsTheProductsBackgroundWhereThePanelLeavesIt)
{
    REQUIRE_XVFB(SharedXvfbServer());
    const struct {
        const char* what;
        std::optional<uint32_t> colour;
        uint32_t background;
    } cases[] = {
        {"no background component", std::nullopt, kWhite},
        {"a background component", 0xFF3C6E9B, 0xFF3C6E9B},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder / "products");
        const Additions additions{c.colour, false};
        const std::string product = Export(additions, true);
        ASSERT_TRUE(fs::exists(product)) << ReadText(folder / "log.txt");
        const ExecutableHeader header = HeaderOf(product);
        const int width = int(std::trunc(header.width)), height = int(std::trunc(header.height));
        const Picture panel = ExpectedPanel(additions, header.zoom, width, height);
        ASSERT_EQ(panel.argb.size(), size_t(width) * size_t(height));

        // The test is the window manager: it maps the frame and, asked for full screen,
        // gives it the whole screen.
        fs::create_directories(folder / "home");
        WatchedProduct watched(product, folder / "home", SubstructureRedirectMask | SubstructureNotifyMask);
        Display* const display = watched.display;
        ASSERT_NE(display, nullptr);
        ProductProcess& run = watched.run;
        const Window root = DefaultRootWindow(display);
        const int screenWidth = DisplayWidth(display, DefaultScreen(display));
        const int screenHeight = DisplayHeight(display, DefaultScreen(display));
        const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
        bool asked = false;
        const auto manage = [&](const XEvent& event) {
            if (event.type == MapRequest)
                XMapWindow(display, event.xmaprequest.window);
            if (event.type == ClientMessage && Atom(event.xclient.data.l[1]) == fullScreen && !asked) {
                asked = true;
                XMoveResizeWindow(display, event.xclient.window, 0, 0, unsigned(screenWidth), unsigned(screenHeight));
            }
            XFlush(display);
        };
        std::optional<Window> frame;
        XEvent event{};
        while (!frame) {
            ASSERT_TRUE(NextEvent(display, run, event)) << "the product ended without a window";
            manage(event);
            if (event.type == MapNotify && event.xmap.event == root && NameOf(display, event.xmap.window) == "Synth")
                frame = event.xmap.window;
        }
        const std::string why = WaitUntilShown(
            display, run, *frame,
            [&](const Layout& layout) {
                return FrameExpected(screenWidth, screenHeight, panel, layout.panelX, layout.panelY, c.background);
            },
            manage);
        EXPECT_EQ(why, "");
        EXPECT_TRUE(asked);
        XSelectInput(display, root, NoEventMask);
        SendClose(display, *frame);
        EXPECT_EQ(run.Wait(), 0);
    }
}

TEST_F(EditorExportExePanel, AZoomAskedByAClickResizesTheWindowAndThePanelAndDrawsThePanelAtTheNewZoom)
{
    REQUIRE_XVFB(SharedXvfbServer());
    const Additions additions{std::nullopt, true};
    const std::string product = Export(additions);
    ASSERT_TRUE(fs::exists(product)) << ReadText(folder / "log.txt");
    const ExecutableHeader header = HeaderOf(product);
    const int width = int(std::trunc(header.width)), height = int(std::trunc(header.height));
    const Picture before = ExpectedPanel(additions, header.zoom, width, height);
    // Zoom index 0 is a quarter of the size the product opens at.
    const float zoom = header.zoom * 0.25f;
    const int zoomedWidth = int(std::trunc(kExamplePanelWidth * zoom));
    const int zoomedHeight = int(std::trunc(kExamplePanelHeight * zoom));
    const Picture after = ExpectedPanel(additions, zoom, zoomedWidth, zoomedHeight);
    ASSERT_EQ(after.argb.size(), size_t(zoomedWidth) * size_t(zoomedHeight));

    fs::create_directories(folder / "home");
    const StartedProduct started = StartProduct(product, folder / "home", "Synth");
    const std::optional<Window> frame = started.frame;
    ASSERT_TRUE(frame) << "the product ended without a window";
    Display* const display = started.display();
    ProductProcess& run = started.run();
    ASSERT_EQ(WaitUntilShown(display, run, *frame,
                             [&](const Layout& layout) {
                                 return FrameExpected(width, height, before, layout.panelX, layout.panelY, kWhite);
                             }),
              "");

    // A click left of the knobs, inside the panel's own mouse area.
    const std::optional<Window> panel = MappedChild(display, *frame);
    ASSERT_TRUE(panel);
    Click(display, *panel, 4, height / 2);
    const std::string why = WaitUntilShown(display, run, *frame, [&](const Layout& layout) {
        if (layout.panelWidth != zoomedWidth || layout.panelHeight != zoomedHeight)
            return Picture{layout.panelWidth, layout.panelHeight, {}}; // the panel window is not resized yet
        return FrameExpected(zoomedWidth, zoomedHeight, after, layout.panelX, layout.panelY, kWhite);
    });
    EXPECT_EQ(why, "");
    const Layout layout = LayoutOf(display, *frame);
    EXPECT_EQ(layout.width, zoomedWidth);
    EXPECT_EQ(layout.height, zoomedHeight);
    EXPECT_EQ(layout.panelWidth, zoomedWidth);
    EXPECT_EQ(layout.panelHeight, zoomedHeight);
    SendClose(display, *frame);
    EXPECT_EQ(run.Wait(), 0);
}
