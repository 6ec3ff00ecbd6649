// The extra exports of the test build of the plug-in library.
#include "shell/plugin/PluginTestHook.h"

#include "base/RunMode.h"
#include "base/MemoryDll.h"
#include "platform/win/SteppedClock.h"
#include "platform/win/UiLock.h"
#include "platform/win/UiThread.h"
#include "platform/window/CWnd.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowLayer.h"
#include "shell/PluginStartup.h"
#include "shell/plugin/CPluginCore.h"
#include "shell/plugin/HostRequestQueue.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/sound/BufferedInputPacing.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/services/IAudioOutputProcessing.h"
#include "engine/synth/CSynth.h"
#include "view/CSchematicWnd.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

namespace {

void CopyText(char* target, size_t size, const CString& text)
{
    std::strncpy(target, text.GetString(), size - 1);
    target[size - 1] = '\0';
}

} // namespace

extern "C" __attribute__((visibility("default"))) void CorvaneTestHook(CorvanePluginTestReport* report)
{
    if (!report)
        return;
    const CPluginInfo& info = GetPluginInfo();
    report->runMode = GetRunMode();
    report->typeIndex = info.m_typeIndex;
    report->version = info.m_version;
    CopyText(report->name, sizeof report->name, info.m_name);
    CopyText(report->vendor, sizeof report->vendor, info.m_vendor);
    report->function = nullptr;
    if (report->libraryName && report->symbol) {
        const auto& libraries = GetEmbeddedLibraryMap();
        const auto it = libraries.find(report->libraryName);
        if (it != libraries.end())
            report->function = GetMemoryDllProc(it->second, report->symbol);
    }
}

namespace {

// Never destroyed: threads that run during exit() may still read it.
SteppedClock* g_heldClock = nullptr;
std::mutex g_holdMutex;

SteppedClock& HeldClock(bool* answered)
{
    std::lock_guard lock(g_holdMutex);
    if (!g_heldClock) {
        g_heldClock = new SteppedClock(GetClock().NowMicroseconds());
        *answered = g_heldClock->Hold();
    }
    return *g_heldClock;
}

// The window's timer ticks and whether it has that timer, read under the UI lock.
std::optional<uint64_t> TimerTicks(unsigned long window, uint64_t id)
{
    UiLockGuard ui;
    WindowLayer* layer = WindowLayer::Existing();
    CWnd* wnd = layer ? layer->Dispatcher().FromNative(NativeWindow(window)) : nullptr;
    if (!wnd || !wnd->HasTimer(UINT_PTR(id)))
        return std::nullopt;
    return wnd->TimerFireCount(UINT_PTR(id));
}

// The window tick of every engine shown in one of our windows, on the UI thread.
void RunWindowTicks(WindowLayer& layer)
{
    for (CWnd* wnd : layer.Dispatcher().Windows()) {
        auto* view = dynamic_cast<CSchematicWnd*>(wnd);
        CSynth* engine = view ? view->GetEngine() : nullptr;
        if (CTimedEventScheduler* scheduler = engine ? engine->GetScheduler() : nullptr)
            scheduler->RunWindowTick();
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) bool CorvaneTestHoldClock()
{
    try {
        bool answered = true;
        HeldClock(&answered);
        return answered;
    } catch (...) {
        return false;
    }
}

extern "C" __attribute__((visibility("default"))) uint64_t CorvaneTestAdvanceClock(uint64_t ms)
{
    try {
        bool answered = true;
        SteppedClock& clock = HeldClock(&answered);
        return answered ? clock.Advance(ms) : 0;
    } catch (...) {
        return 0;
    }
}

// Each look runs on the UI thread: it syncs with the server, which queues every event sent
// so far, and reads whether any waits, or paints what is due. Between looks the UI loop dispatches what waits, or
// a modal loop does that a handler runs (a menu opened by a click), so a host's next line
// reaches what its previous one opened.
extern "C" __attribute__((visibility("default"))) int CorvaneTestSettleInput(uint64_t maxSteps)
{
    try {
        for (uint64_t look = 0; look < maxSteps; ++look) {
            // Shared: a look the UI thread runs after its answer was given up on writes no stack.
            auto waiting = std::make_shared<bool>(false);
            auto answerAwaited = std::make_shared<bool>(false);
            const bool answered = SteppedClock::OnUiThread([waiting, answerAwaited] {
                // A look that runs inside a wait for another program (a paste waiting for
                // the clipboard's owner) finds a handler half-way: only the other program
                // can end it.
                *answerAwaited = UiThread::InWaitForAnswer();
                WindowLayer* layer = WindowLayer::Existing();
                if (!layer || layer->Backend().Lost())
                    return;
                // Also puts what the wait asked of the server there before the host serves.
                layer->Backend().Sync();
                // What the input left for the engines' window tick (the repaints the engine
                // records, a module panel's among them, and window events) runs now, as the
                // tick would: on a held clock the tick's timer waits for the host. Never
                // inside a handler that waits: the look after the wait does it.
                if (!*answerAwaited)
                    RunWindowTicks(*layer);
                // Input waiting is dispatched by the loop before the next look; a repaint
                // the input asked for is done here, and the next look's sync sends it.
                *waiting = layer->Backend().InputPending() || layer->Dispatcher().PaintDueNow();
            });
            if (!answered)
                return 2;
            if (*answerAwaited)
                return 3;
            if (!*waiting)
                return WaitingHostRequests() > 0 ? 4 : 0;
        }
        return 1;
    } catch (...) {
        return 2;
    }
}

extern "C" __attribute__((visibility("default"))) int CorvaneTestWaitTimer(unsigned long window, uint64_t id,
                                                                            uint64_t ticks, uint64_t maxMs)
{
    try {
        bool answered = true;
        SteppedClock& clock = HeldClock(&answered);
        if (!answered)
            return 3;
        std::optional<uint64_t> now = TimerTicks(window, id);
        if (!now)
            return 1;
        const uint64_t target = *now + ticks;
        for (uint64_t waited = 0; *now < target; now = TimerTicks(window, id)) {
            if (!now)
                return 1;
            if (waited >= maxMs)
                return 2;
            if (clock.Advance(SteppedClock::kStepMs) < SteppedClock::kStepMs)
                return 3;
            waited += SteppedClock::kStepMs;
        }
        return 0;
    } catch (...) {
        return 3;
    }
}

extern "C" __attribute__((visibility("default"))) int CorvaneTestViewListening(unsigned long window)
{
    try {
        auto listening = std::make_shared<bool>(false);
        const bool answered = SteppedClock::OnUiThread([listening, window] {
            WindowLayer* layer = WindowLayer::Existing();
            if (!layer || layer->Backend().Lost() || !layer->Dispatcher().FromNative(NativeWindow(window)))
                return;
            *listening = layer->Backend().TakesInput(NativeWindow(window));
        });
        return !answered ? 2 : *listening ? 0 : 1;
    } catch (...) {
        return 2;
    }
}

extern "C" __attribute__((visibility("default"))) void CorvaneTestPaceInputs(uint64_t maxMs)
{
    BufferedInputPacing::Enable(std::chrono::milliseconds(int64_t(std::min<uint64_t>(maxMs, INT32_MAX))));
}

extern "C" __attribute__((visibility("default"))) int CorvaneTestFourSamplePasses(vst3::FUnknown* instance)
{
    try {
        auto* core = dynamic_cast<CPluginCore*>(instance);
        CSynth* synth = core ? core->GetSynth() : nullptr;
        if (!synth)
            return -1;
        EngineLockScope lock; // the code is rebuilt under this lock
        IAudioOutputProcessing* output = synth->GetMainAudioOutput();
        if (!output || !output->IsCompiled())
            return -1;
        return output->IsFourSamplesPerPass() ? 1 : 0;
    } catch (...) {
        return -1;
    }
}
