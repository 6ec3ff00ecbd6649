// The root panel changing its size while the VST 2 editor is open, as a schematic resizes
// it on our UI thread: the host is asked for the new window size at its next idle call,
// on the host's UI thread and with the engine lock free, and the window follows. A closed
// editor asks nothing; opening answers what was asked before.
#include "../Vst2Bench.h"

#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/EngineLock.h"
#include "platform/window/WindowThread.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <thread>
#include <utility>

namespace {

constexpr int kModuleGuiType = 1191;

class Vst2EditorResize : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_XVFB(SharedXvfbServer());
        m_display = XOpenDisplay(nullptr);
        ASSERT_NE(m_display, nullptr);
    }
    void TearDown() override
    {
        for (std::thread& probe : m_probes)
            probe.join();
        if (m_display)
            XCloseDisplay(m_display);
    }
    // Whether another thread can take the engine lock now: it cannot while the caller
    // holds it (the probe finishes once the lock is let go; TearDown waits for it).
    bool EngineLockFree()
    {
        auto done = std::make_shared<std::atomic<bool>>(false);
        m_probes.emplace_back([done] {
            EngineLockScope lock;
            done->store(true);
        });
        for (int i = 0; i < 200 && !done->load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done->load();
    }
    Window HostWindow()
    {
        const Window w = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 500, 400, 0, 0, 0);
        XMapWindow(m_display, w);
        XSync(m_display, False);
        return w;
    }
    // The size of the host window's one child, once the server shows size.
    std::pair<int, int> ChildSize(Window parent, std::pair<int, int> awaited)
    {
        std::pair<int, int> size{};
        for (int i = 0; i < 100; ++i) {
            XSync(m_display, False);
            Window root = 0, up = 0, *children = nullptr;
            unsigned count = 0;
            XQueryTree(m_display, parent, &root, &up, &children, &count);
            if (count == 1) {
                int x = 0, y = 0;
                unsigned w = 0, h = 0, border = 0, depth = 0;
                XGetGeometry(m_display, children[0], &root, &x, &y, &w, &h, &border, &depth);
                size = {int(w), int(h)};
            }
            if (children)
                XFree(children);
            if (size == awaited)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return size;
    }

    Display* m_display = nullptr;
    std::vector<std::thread> m_probes;
};

TEST_F(Vst2EditorResize, AskedOfTheHostAtItsIdleCallOnItsThreadOutsideTheEngineLock)
{
    PluginBench bench;
    auto* made = bench.Create<CInstModuleGui>(kModuleGuiType, bench.Root());
    ASSERT_NE(made, nullptr);
    made->SetFaceSize(34, 14);
    made->SetPlacement(Gdiplus::RectF(1, 1, 30, 12));
    bench.Top()->SetZoom(8);
    Vst2TestHost host;
    host.sizeProbe = [this] { return EngineLockFree(); };
    Vst2Ref plugin(BuildVst2(bench));
    ASSERT_NE(plugin.plugin, nullptr);
    vst2::Effect* e = plugin->GetEffect();
    EXPECT_TRUE(e->flags & vst2::effFlagsHasEditor);
    const auto dispatch = [e](int32_t opcode, void* ptr = nullptr) {
        return e->dispatcher(e, opcode, 0, 0, ptr, 0);
    };
    const auto resizePanel = [&](float width, float height) {
        RunOnWindowThread([&] {
            CInstModuleGui* panel = plugin->GetRootModule()->GetCurrentGui();
            panel->SetFaceSize(width + 4, height + 2);
            panel->SetPlacement(Gdiplus::RectF(1, 1, width, height));
            plugin->GetSynth()->OnPanelResized(panel);
        });
    };

    resizePanel(40, 12);
    dispatch(vst2::effEditIdle);
    EXPECT_TRUE(host.sizes.empty()) << "a closed editor asks nothing";
    const Window parent = HostWindow();
    ASSERT_EQ(dispatch(vst2::effEditOpen, reinterpret_cast<void*>(parent)), 1);
    EXPECT_EQ(ChildSize(parent, {320, 96}), std::make_pair(320, 96)) << "opened at the panel's size";
    dispatch(vst2::effEditIdle);
    EXPECT_TRUE(host.sizes.empty()) << "the open answered the earlier change";

    resizePanel(40, 20);
    EXPECT_TRUE(host.sizes.empty()) << "the host is asked on its own thread, not the one that resized";
    dispatch(vst2::effEditIdle);
    ASSERT_EQ(host.sizes.size(), 1u);
    EXPECT_EQ(host.sizes[0].width, 320);
    EXPECT_EQ(host.sizes[0].height, 160);
    EXPECT_EQ(host.sizes[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(host.sizes[0].probe) << "the engine lock is free while the host resizes";
    EXPECT_EQ(ChildSize(parent, {320, 160}), std::make_pair(320, 160)) << "the window follows";
    vst2::Rect* rect = nullptr;
    ASSERT_EQ(dispatch(vst2::effEditGetRect, &rect), 1);
    EXPECT_EQ(rect->right, 320);
    EXPECT_EQ(rect->bottom, 160);
    dispatch(vst2::effEditIdle);
    EXPECT_EQ(host.sizes.size(), 1u) << "one change, one request";
    dispatch(vst2::effEditClose);
}

} // namespace
