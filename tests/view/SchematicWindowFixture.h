#pragma once
// The schematic window over an engine built in code, in the plug-in run mode, on the
// headless window layer: the root's panel with a red rectangle, the window inside a host
// window, the test's thread standing for the UI thread (it holds the UI lock).
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/synth/CSynth.h"
#include "platform/win/Clock.h"
#include "platform/win/UiLock.h"
#include "platform/win/UiThread.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowLayer.h"
#include "tests/components/gui/views/PanelBuilder.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"
#include "view/CSchematicWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

inline constexpr Gdiplus::ARGB kRed = 0xFFFF0000, kBlue = 0xFF0000FF;
inline constexpr float kZoom = 8;

// The window, with the tooltip it would show: its text and client rectangle, or nothing
// while hidden.
class TipRecordingWnd : public CSchematicWnd {
public:
    void ShowHoverTip(const CString& text, const RECT& r) override
    {
        tip = text;
        tipRect = r;
    }
    void HideHoverTip() override { tip = CString(); }
    CString tip;
    RECT tipRect{};
};

class SchematicWindowTest : public GdiplusTest {
protected:
    void SetUp() override
    {
        SetClock(&clock);
        backend = &WindowLayer::UseHeadless();
        host = backend->CreateForeign({0, 0, 200, 100});
        module = bench.MakeModule();
        panel = bench.Create<CInstModuleGui>(1191, module);
        ASSERT_NE(panel, nullptr);
        panel->SetPlacement(Gdiplus::RectF(1, 1, 10, 6));
        shapes = std::make_unique<PanelBuilder>(bench, module);
        red = shapes->FillRect(panel, Gdiplus::RectF(0, 0, 4, 3), kRed);
        bench.Top()->SetZoom(kZoom);
        bench.Top()->SetViewOffset(Gdiplus::PointF(kZoom, kZoom)); // the panel's corner at the client origin

        wnd.GetModifier().AttachSynth(&bench.Synth());
        ASSERT_TRUE(wnd.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 80, 48}));
        bench.Synth().SetView(&wnd);
        SyncAndDispatch();
    }
    void TearDown() override
    {
        bench.Synth().SetView(nullptr);
        wnd.DestroyWindow();
        SetClock(nullptr);
    }
    uint32_t At(int x, int y) const { return backend->Picture(host)[size_t(y) * 200 + size_t(x)] | 0xFF000000u; }
    std::vector<uint32_t> Picture() const { return backend->Picture(host); }
    void Tick()
    {
        clock.now += 10'000;
        UiThread::RunOneTick();
    }

    ScopedRunMode runMode{3};
    UiLockGuard ui;
    FakeWindowClock& clock = FakeWindowClock::ForTest();
    ScopedEngineSettings settings;
    ModuleBench bench;
    HeadlessBackend* backend = nullptr;
    NativeWindow host = 0;
    CInstCustom* module = nullptr;
    CInstModuleGui* panel = nullptr;
    std::unique_ptr<PanelBuilder> shapes;
    CInst* red = nullptr;
    TipRecordingWnd wnd;
};
