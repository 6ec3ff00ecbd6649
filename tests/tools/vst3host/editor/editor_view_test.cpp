// The plug-in's editor view through the real deliverable under a private Xvfb: the view's
// answers to the host (names, types, sizes, parents that are gone or change), a drag on
// the panel, and many view cycles.
#include "../ProductBundle.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include "platform/vst3/IPlugView.h"
#include "tools/vst3host/Vst3Instance.h"
#include "tests/platform/window/x11/HostScreen.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace host_test;
using namespace vst3;

XvfbServer& Server() { return SharedXvfbServer(); }

// Plays the host in the test's own process: the module, the instance and the X windows all belong
// to the test, so it can check a view's return codes and the window tree directly.
class EditorViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_XVFB(Server());
        m_screen = std::make_unique<HostScreen>();
        m_display = m_screen->Get();
        ASSERT_NE(m_display, nullptr);
        bundle = WriteExampleBundle(folder);
        module = std::make_unique<Vst3Module>(bundle);
        // The instance is built on a reference to the module, so the module has to outlive it.
        instance = std::make_unique<Vst3Instance>(*module, module->AudioModuleClass());
    }
    void TearDown() override
    {
        // The instance goes before the module it was made from, and the screen last, so the
        // display is still open while the plug-in shuts down. Left to the destructors, the screen
        // would go first, as it is declared last.
        instance.reset();
        module.reset();
        m_screen.reset();
    }
    Window HostWindow() { return m_screen->NewWindow(); }
    // Counts the direct children of a host window, which shows whether the view's window is in it.
    int Children(Window w) { return int(m_screen->Children(w).size()); }
    // The caller owns the returned view and has to call release() on it; nothing here does so.
    IPlugView* View() { return instance->Controller()->createView("editor"); }

    TempFolder folder;
    std::string bundle;
    std::unique_ptr<Vst3Module> module;
    std::unique_ptr<Vst3Instance> instance;
    std::unique_ptr<HostScreen> m_screen;
    // Borrowed from m_screen, and not to be used once TearDown has reset that.
    Display* m_display = nullptr;
};

TEST_F(EditorViewTest, OnlyTheNameEditorGivesAView)
{
    const struct {
        const char* name;
        bool view;
    } cases[] = {{nullptr, false}, {"", false}, {"Editor", false}, {"editor2", false}, {"editor", true}};
    for (const auto& c : cases) {
        // The trace needs text even for the case whose name is null.
        SCOPED_TRACE(c.name ? c.name : "(null)");
        IPlugView* view = instance->Controller()->createView(c.name);
        EXPECT_EQ(view != nullptr, c.view);
        if (view)
            view->release();
    }
}

TEST_F(EditorViewTest, TheViewAnswersTypesSizesAndParents)
{
    IPlugView* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->isPlatformTypeSupported("X11EmbedWindowID"), kResultTrue);
    // The match is exact, so the right name in lower case is refused too.
    for (const char* type : {"HWND", "NSView", "x11embedwindowid"})
        EXPECT_EQ(view->isPlatformTypeSupported(type), kInvalidArgument) << type;
    EXPECT_EQ(view->isPlatformTypeSupported(nullptr), kInvalidArgument);
    EXPECT_EQ(view->getSize(nullptr), kInvalidArgument);
    ViewRect size{};
    EXPECT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), 240);
    EXPECT_EQ(size.getHeight(), 96);

    EXPECT_EQ(view->attached(nullptr, kPlatformTypeX11EmbedWindowID), kInvalidArgument);
    // An X window id travels as the pointer's own value, not as the address of a variable holding
    // it.
    const Window first = HostWindow(), second = HostWindow();
    EXPECT_EQ(view->attached(reinterpret_cast<void*>(first), "HWND"), kInvalidArgument);
    EXPECT_EQ(view->attached(reinterpret_cast<void*>(Window(0x1FFFFF)), kPlatformTypeX11EmbedWindowID), kResultFalse)
        << "a parent that is gone";
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(first), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(Children(first), 1);
    // No removed() comes between the two calls: the view moves its one window, so the first parent
    // drops to 0 children and the second has 1.
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(second), kPlatformTypeX11EmbedWindowID), kResultOk)
        << "a second parent takes the window";
    EXPECT_EQ(Children(first), 0);
    EXPECT_EQ(Children(second), 1);
    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(Children(second), 0) << "removed unparents before it returns";
    view->release();
}

TEST_F(EditorViewTest, AHostDestroyingItsWindowUnderTheViewCrashesNothing)
{
    IPlugView* view = View();
    ASSERT_NE(view, nullptr);
    const Window host = HostWindow();
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(host), kPlatformTypeX11EmbedWindowID), kResultOk);
    // Destroying a window destroys its subwindows, so the view's own window goes as well. XSync
    // returns once the server has done it, so removed() meets a window that no longer exists.
    XDestroyWindow(m_display, host);
    XSync(m_display, False);
    EXPECT_EQ(view->removed(), kResultOk);
    // The same view has to be usable again in a new parent after losing its window.
    const Window again = HostWindow();
    EXPECT_EQ(view->attached(reinterpret_cast<void*>(again), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
}

TEST_F(EditorViewTest, ADragOnThePanelEditsTheGainOnTheHostsThread)
{
    constexpr vst3::ParamID kGain = 32768; // the example's first parameter
    IPlugView* view = View();
    ASSERT_NE(view, nullptr);
    // Low enough on the screen that the pointer can go 160 pixels up.
    const Window host = m_screen->NewWindow(300, 200, 0, 300);
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(host), kPlatformTypeX11EmbedWindowID), kResultOk);
    // 160 pixels up at zoom 8 are 20 grid squares: 0.5 + (-20) x (-0.01).
    const float expected = 0.5f + (-20.0f) * -0.01f;
    // 10 x 16 = 160 pixels, from y 360 to 200. The start is 60 pixels below the top of the host
    // window at y 300; the end is above that window, so the drag has to carry on outside it.
    m_screen->DragUp(40, 360, 10, 16);

    ComponentHandler& handler = instance->Handler();
    const auto ended = [&] {
        // One copy is kept, so that begin() and end() come from the same vector.
        const std::vector<HandlerCall> calls = handler.Calls();
        return std::any_of(calls.begin(), calls.end(),
                           [&](const HandlerCall& c) { return c.kind == HandlerCall::Kind::EndEdit && c.id == kGain; });
    };
    // The limit makes a lost EndEdit fail the checks below instead of hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ended() && std::chrono::steady_clock::now() < deadline) {
        // The answer is unused; the call matters. It is the loop's only call into the plug-in, and
        // so the chance for edits to reach the handler on this thread, as checked below.
        instance->Controller()->getParamNormalized(kGain);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::vector<HandlerCall> calls = handler.Calls();
    std::erase_if(calls, [&](const HandlerCall& c) { return c.id != kGain; });
    // A begin, at least one perform and an end. Stopping here also keeps front() and back() off an
    // empty vector.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().kind, HandlerCall::Kind::BeginEdit);
    EXPECT_EQ(calls.back().kind, HandlerCall::Kind::EndEdit);
    // Searched from the back, because the drag's steps may perform values on the way and only the
    // final one is known: 0.7.
    const auto last = std::find_if(calls.rbegin(), calls.rend(),
                                   [](const HandlerCall& c) { return c.kind == HandlerCall::Kind::PerformEdit; });
    ASSERT_NE(last, calls.rend());
    EXPECT_FLOAT_EQ(float(last->value), expected);
    for (const std::thread::id& thread : handler.Threads())
        EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
    XDestroyWindow(m_display, host);
}

TEST_F(EditorViewTest, ManyViewCyclesFromTheHostsThread)
{
    const Window host = HostWindow();
    // Each round makes a new view in the same host window, so a window left behind by any round
    // shows in the count at the end.
    for (int i = 0; i < 1000; ++i) {
        IPlugView* view = View();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->attached(reinterpret_cast<void*>(host), kPlatformTypeX11EmbedWindowID), kResultOk) << i;
        ASSERT_EQ(view->removed(), kResultOk);
        view->release();
    }
    EXPECT_EQ(Children(host), 0);
}

} // namespace

namespace {

// In a process of its own, with no display at all.
void CreateViewWithoutDisplay()
{
    // Comes before the module is loaded, so nothing in the plug-in can have seen a display.
    unsetenv("DISPLAY");
    bool viewIsNull = false;
    {
        // Scoped so the scratch folder is gone before exit, which runs no destructors.
        TempFolder folder;
        const std::string bundle = WriteExampleBundle(folder);
        Vst3Module module(bundle);
        Vst3Instance instance(module, module.AudioModuleClass());
        // A missing controller gives false, and so exit status 1: it can't pass for a view that
        // was refused.
        viewIsNull = instance.Controller() && instance.Controller()->createView("editor") == nullptr;
    }
    std::exit(viewIsNull ? 0 : 1);
}

TEST(EditorViewWithoutDisplay, CreateViewAnswersNull)
{
    // In this style the child process starts the test program afresh rather than only forking, so
    // it inherits no threads or locks from tests run earlier.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CreateViewWithoutDisplay(), ::testing::ExitedWithCode(0), "");
}

} // namespace
