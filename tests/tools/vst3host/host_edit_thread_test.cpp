// An edit made by the schematic on the plug-in's own UI thread (a 10 ms clock, or a custom
// timer started after the product loaded, setting a preset value) reaches the host's
// component handler on the host's thread, never on ours.
#include "HostTestSupport.h"

#include "tools/vst3host/Vst3Instance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "ProductBundle.h"

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;

constexpr vst3::ParamID kCutoff = 32768;

void ExpectEditsOnTheHostsThread(PresetTicker ticker);

TEST(HostEditThread, AnEditOfThePluginsUiThreadReachesTheHandlerOnTheHostsThread)
{
    // A clock of the central ticker, and a custom timer started when the product loaded.
    for (PresetTicker ticker : {PresetTicker::clock, PresetTicker::timerStartedAfterLoad}) {
        SCOPED_TRACE(int(ticker));
        ExpectEditsOnTheHostsThread(ticker);
    }
}

void ExpectEditsOnTheHostsThread(PresetTicker ticker)
{
    TempFolder folder;
    Vst3Module module(WritePresetBundle(folder, ticker));
    Vst3Instance instance(module, module.AudioModuleClass());
    ComponentHandler& handler = instance.Handler();
    const auto edited = [&] {
        const std::vector<HandlerCall> calls = handler.Calls();
        return std::any_of(calls.begin(), calls.end(), [](const HandlerCall& c) {
            return c.kind == HandlerCall::Kind::PerformEdit && c.id == kCutoff;
        });
    };
    // The controller's calls hand queued edits over; the clock keeps making them.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!edited() && std::chrono::steady_clock::now() < deadline) {
        instance.Controller()->getParamNormalized(kCutoff);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(edited()) << "no edit reached the host";
    for (const std::thread::id& thread : handler.Threads())
        EXPECT_EQ(thread, std::this_thread::get_id());
}

#endif

} // namespace
