#pragma once
// The schematic window in the editor run mode over an engine built in code, on the
// headless window layer, the test's thread standing for the UI thread: a recovery saver
// that counts, the window noting each action it performs, timers on a fake clock.
#include "engine/protocol/services/EngineLock.h"
#include "platform/win/Clock.h"
#include "platform/win/UiLock.h"
#include "platform/win/UiThread.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowLayer.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"
#include "view/CSchematicWnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CountingSaver : public ISchematicRecoverySaver {
public:
    bool SaveRecoveryCopy() override
    {
        ++saves;
        if (duringSave)
            duringSave();
        return true;
    }
    void RecoveryEnded() override {}
    std::function<void()> duringSave;
    int saves = 0;
};

// The window, noting for each action it performs whether the engine lock was held.
class EditorWnd : public CSchematicWnd {
public:
    void PerformAction(std::unique_ptr<CAction> action) override
    {
        if (action)
            performed.push_back({action->GetName(), action->GetFlag(), EngineLockHeldByThisThread()});
        if (!recordOnly)
            CSchematicWnd::PerformAction(std::move(action));
    }
    struct Performed {
        std::string name;
        bool flag;
        bool engineLocked;
    };
    std::vector<Performed> performed;
    bool recordOnly = false;
};

class SchematicEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetClock(&clock);
        backend = &WindowLayer::UseHeadless();
        host = backend->CreateForeign({0, 0, 400, 200});
        bench.Catalogue().Define(kPlain, {ctFloat}, {ctFloat}).SetBounds(Gdiplus::RectF(0, 0, 4, 4));
        bench.Top()->SetZoom(8);
        GetOptions().recoverySaveFrequency = 30;
        GetOptions().autoRecovery = true;
        wnd = std::make_unique<EditorWnd>();
        wnd->GetModifier().AttachSynth(&bench.Synth());
        ASSERT_TRUE(wnd->CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 200, 120}));
        bench.Synth().SetView(wnd.get());
        wnd->SetRecoverySaver(&saver);
        SyncAndDispatch();
    }
    void TearDown() override
    {
        wnd.reset();
        bench.Synth().SetView(nullptr);
        SetClock(nullptr);
    }
    void Advance(int ms)
    {
        for (int t = 0; t < ms; t += 10) {
            clock.now += 10'000;
            UiThread::RunOneTick();
        }
    }
    static constexpr int kPlain = 980; // in: Float; out: Float
    // Three modules numbered 5 of one structure, side by side at x 10, 20 and 30.
    std::vector<CInstCustom*> ThreeNumberedModules()
    {
        std::vector<CInstCustom*> modules;
        for (int16_t x : {10, 20, 30}) {
            CInstCustom* module = bench.MakeModule();
            module->SetModuleNumber(5);
            module->MoveBy(x, 1);
            bench.Make(kPlain, module, 2, 2);
            modules.push_back(module);
        }
        return modules;
    }
    CSchematicModifier& Modifier() { return wnd->GetModifier(); }

    ScopedRunMode runMode{0};
    UiLockGuard ui;
    FakeWindowClock& clock = FakeWindowClock::ForTest();
    ScopedEngineSettings settings;
    ModuleBench bench;
    HeadlessBackend* backend = nullptr;
    NativeWindow host = 0;
    CountingSaver saver;
    std::unique_ptr<EditorWnd> wnd;
};
