// The full-screen and focus-mode components: full screen goes to the engine's window hook
// of a stand-alone application, on linking a source and on every trigger; focus mode
// never asks it for anything; without a hook (the plug-ins) neither does anything.
#include "components/gui/window/CInstFocusMode.h"
#include "components/gui/window/CInstFullScreen.h"
#include "engine/protocol/services/ExecutableWindowHook.h"
#include "engine/synth/CSynth.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

namespace {

constexpr int kFullScreenType = 485, kFocusModeType = 1067, kSourceType = 9120;

struct CountingHook : IExecutableWindowHook {
    void ToggleFullScreen() override { ++toggles; }
    void SetZoom(float) override {}
    int toggles = 0;
};

TEST(ApplicationWindowRequests, FullScreenTogglesThroughTheHookOnLinkAndTriggerAndFocusModeNever)
{
    const struct {
        int typeId;
        bool hook;
        int afterLink, afterTrigger;
    } cases[] = {
        {kFullScreenType, true, 1, 2},
        {kFullScreenType, false, 0, 0},
        {kFocusModeType, true, 0, 0},
        {kFocusModeType, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typeId << (c.hook ? " with a hook" : " without"));
        ScopedEngineSettings settings;
        ModuleBench bench;
        bench.Catalogue().Define(kSourceType, {}, {ctTrigger});
        bench.Catalogue().Define(kFullScreenType, {ctTrigger}, {});
        bench.Catalogue().Define(kFocusModeType, {ctTrigger}, {});
        CountingHook hook;
        if (c.hook)
            bench.Synth().SetExecutableWindowHook(&hook);
        auto* source = bench.Make<CProbeInst>(kSourceType);
        CInst* request = c.typeId == kFullScreenType ? static_cast<CInst*>(bench.Make<CInstFullScreen>(c.typeId))
                                                     : bench.Make<CInstFocusMode>(c.typeId);
        ASSERT_NE(request, nullptr);
        ASSERT_NE(Connect(source, 0, request, 0), nullptr);
        EXPECT_EQ(hook.toggles, c.afterLink);
        Trigger(source, 0);
        EXPECT_EQ(hook.toggles, c.afterTrigger);
    }
}

} // namespace
