// Our windows' XDND marks on the server: XdndAware and a self proxy on our window, and on
// a host's top-level without drops of its own an XdndAware and an XdndProxy that point
// sources to ours, removed again when our window leaves it.
#include "../WindowTestSupport.h"
#include "XvfbServer.h"

#include "platform/window/COleDropTarget.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>

namespace {

class DropX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_XVFB(SharedXvfbServer());
        m_test = XOpenDisplay(nullptr);
        ASSERT_NE(m_test, nullptr);
        ASSERT_NE(WindowLayer::Get(), nullptr);
        m_host = XCreateSimpleWindow(m_test, DefaultRootWindow(m_test), 0, 0, 300, 200, 0, 0, 0x808080);
        // A window of the host's inside its top-level, holding our view.
        m_inner = XCreateSimpleWindow(m_test, m_host, 5, 5, 200, 150, 0, 0, 0x808080);
        XMapWindow(m_test, m_host);
        XMapWindow(m_test, m_inner);
        XSync(m_test, False);
    }
    void TearDown() override
    {
        if (m_test) {
            XDestroyWindow(m_test, m_host);
            XCloseDisplay(m_test);
        }
    }
    // The property's one 32-bit value, empty when it is not set.
    std::optional<long> Value(Window w, const char* name)
    {
        XSync(m_test, False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::optional<long> out;
        if (XGetWindowProperty(m_test, w, XInternAtom(m_test, name, False), 0, 1, False, AnyPropertyType, &type,
                               &format, &count, &after, &data) == Success &&
            data && count == 1 && format == 32)
            out = *reinterpret_cast<long*>(data);
        if (data)
            XFree(data);
        return out;
    }

    UiLockGuard ui;
    Display* m_test = nullptr;
    Window m_host = 0;
    Window m_inner = 0;
};

TEST_F(DropX11Test, AHostTopLevelWithoutDropsPointsToOurWindowUntilItLeaves)
{
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateInForeign(m_inner, WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}));
    COleDropTarget target;
    ASSERT_TRUE(target.Register(&wnd));
    const long ours = long(wnd.Native());
    EXPECT_EQ(Value(ours, "XdndAware"), 5);
    EXPECT_EQ(Value(ours, "XdndProxy"), ours);
    EXPECT_EQ(Value(m_host, "XdndAware"), 5);
    EXPECT_EQ(Value(m_host, "XdndProxy"), ours);
    EXPECT_EQ(Value(m_inner, "XdndAware"), std::nullopt);

    // Detached (as a closing editor's window is), the host's top-level is left as it was;
    // attached again, it points to ours again.
    wnd.SetParent(nullptr);
    EXPECT_EQ(Value(m_host, "XdndAware"), std::nullopt);
    EXPECT_EQ(Value(m_host, "XdndProxy"), std::nullopt);
    ASSERT_TRUE(wnd.SetForeignParent(m_inner));
    EXPECT_EQ(Value(m_host, "XdndProxy"), ours);

    target.Revoke();
    EXPECT_EQ(Value(m_host, "XdndProxy"), std::nullopt);
    EXPECT_EQ(Value(ours, "XdndAware"), std::nullopt);

    ASSERT_TRUE(target.Register(&wnd));
    wnd.DestroyWindow();
    EXPECT_EQ(Value(m_host, "XdndAware"), std::nullopt);
    EXPECT_EQ(Value(m_host, "XdndProxy"), std::nullopt);
}

TEST_F(DropX11Test, AHostTopLevelThatTakesDropsKeepsThem)
{
    const long version = 4;
    XChangeProperty(m_test, m_host, XInternAtom(m_test, "XdndAware", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
    XSync(m_test, False);
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateInForeign(m_inner, WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}));
    COleDropTarget target;
    ASSERT_TRUE(target.Register(&wnd));
    EXPECT_EQ(Value(wnd.Native(), "XdndAware"), 5);
    EXPECT_EQ(Value(m_host, "XdndProxy"), std::nullopt);
    target.Revoke();
    EXPECT_EQ(Value(m_host, "XdndAware"), 4);
}

} // namespace
