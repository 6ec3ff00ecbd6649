// The engine registry: link limits from the trigger-limit mode, libraries by path, the
// host's play state and the queue of UI requests.
#include "engine/synth/CEngineRegistry.h"
#include "engine/protocol/services/IPlayStateListener.h"
#include "engine/synth/IUserLibraryClient.h"
#include "engine/protocol/services/EngineSeams.h"
#include "engine/events/ITimerCallback.h"
#include "engine/protocol/TriggerLimit.h"
#include "base/Files.h"
#include "base/MemoryDll.h"
#include "base/ModulePath.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The path is set by the build. The library's CorvaneProbeAdd returns the sum of its arguments
// plus 40, so a right answer can only come from a real call into it.
const CString kProbePath = CORVANE_PROBE_LIBRARY;

// The deliverable's own path, as the start-up road stores it.
class ScopedModulePath {
public:
    // The member initialiser reads the old path before the body stores the new one. In the other
    // order the destructor would restore the temporary path, and later tests would keep it.
    explicit ScopedModulePath(const CString& path) : m_previous(GetModulePath()) { SetModulePath(path); }
    ~ScopedModulePath() { SetModulePath(m_previous); }
    ScopedModulePath(const ScopedModulePath&) = delete;
    ScopedModulePath& operator=(const ScopedModulePath&) = delete;

private:
    CString m_previous;
};

using ProbeAdd = int (*)(int, int);

// Mode 1 gives limit 1000 and margin 10, and the other two modes tried give 20 and 1. The case
// with mode 1000 shows that the mode is a selector and not the limit itself.
TEST(EngineRegistryTest, TheTriggerLimitModeSetsTheLinkLimits)
{
    ScopedEngineSettings settings;
    struct Case {
        int mode, limit, margin;
    };
    for (const Case& c : {Case{1, 1000, 10}, Case{1000, 20, 1}, Case{0, 20, 1}}) {
        // The option must be set before the registry is built, because the constructor takes its
        // mode from there.
        GetOptions().triggerLimit = c.mode;
        CEngineRegistry registry;
        EXPECT_EQ(registry.GetTriggerLimitMode(), c.mode);
        EXPECT_EQ(GetTriggerLimits().limit, c.limit);
        EXPECT_EQ(GetTriggerLimits().margin, c.margin);
    }
    // The options still hold mode 0 from the last case, so this registry starts at limit 20. The
    // step to 1000 can therefore only come from SetTriggerLimitMode.
    CEngineRegistry registry;
    registry.SetTriggerLimitMode(1);
    EXPECT_EQ(GetTriggerLimits().limit, 1000);
}

TEST(EngineRegistryTest, FunctionsAreFoundInLibrariesTheSystemLoads)
{
    ScopedEngineSettings settings;
    CEngineRegistry registry;
    bool loaded = false;
    auto add = reinterpret_cast<ProbeAdd>(registry.GetDllFunction(kProbePath, "CorvaneProbeAdd", &loaded));
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(add(1, 2), 43);
    // The flag tells about the library and the result about the function. A missing export gives
    // null with the flag true, while a missing library gives null with the flag false.
    EXPECT_EQ(registry.GetDllFunction(kProbePath, "NoSuchFunction", &loaded), nullptr);
    EXPECT_TRUE(loaded);
    // The same path is asked for twice, so a failed load must give the same answer again and leave
    // nothing behind that passes for a loaded library.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(registry.GetDllFunction("/no/such/library.so", "CorvaneProbeAdd", &loaded), nullptr);
        EXPECT_FALSE(loaded);
    }
    // The result is false although the library was loaded above, so a caller can't read it as
    // "nothing was loaded".
    EXPECT_FALSE(registry.ReleaseDll(kProbePath, nullptr));
}

TEST(EngineRegistryTest, AnEmbeddedLibraryIsFoundOnlyUnderItsStoredPath)
{
    ScopedEngineSettings settings;
    std::ifstream file(NativePath(kProbePath), std::ios::binary);
    // The extra parentheses around the first argument keep the line from being parsed as a
    // function declaration.
    const std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The registry below receives only the raw pointer. The owner is declared first and so
    // destroyed last, which keeps the image loaded for as long as the registry can hand out
    // functions from it.
    MemoryDllPtr module(LoadDllFromMemory(image.data(), image.size()));
    ASSERT_NE(module, nullptr);
    CEngineRegistry registry;
    registry.CopyEmbeddedLibraries({{"C:\\Plugins\\Probe.dll", module.get()}, {"C:\\Plugins\\Broken.dll", nullptr}});

    bool loaded = false;
    auto add = reinterpret_cast<ProbeAdd>(registry.GetDllFunction("C:\\Plugins\\Probe.dll", "CorvaneProbeAdd", &loaded));
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(add(2, 3), 45);
    // The stored path is matched as exact text: a change of case, other slashes, the bare file
    // name or an added dot folder each make it a different, unknown path.
    for (const char* other : {"c:\\plugins\\probe.dll", "C:/Plugins/Probe.dll", "Probe.dll", "C:\\Plugins\\.\\Probe.dll"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(registry.GetDllFunction(other, "CorvaneProbeAdd", &loaded), nullptr);
        EXPECT_FALSE(loaded);
    }
    // The path itself matches here, but its module is null, so the entry counts as a library that
    // is not loaded.
    EXPECT_EQ(registry.GetDllFunction("C:\\Plugins\\Broken.dll", "CorvaneProbeAdd", &loaded), nullptr);
    EXPECT_FALSE(loaded);
}

TEST(EngineRegistryTest, TheDeliverablesLookBesideThemselvesForAMissingLibrary)
{
    ScopedEngineSettings settings;
    // The module path now lies in the probe library's folder. The stored path names a folder of
    // another machine, so only its file name, looked up beside this module, can lead to the probe.
    ScopedModulePath ownPath(GetPathFolder(kProbePath) + "/plexa3_64.so");
    const CString stored = "C:\\Users\\someone\\Libraries\\" + GetPathFileName(kProbePath);
    for (int mode : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(mode);
        ScopedRunMode runMode(mode);
        // Only run modes 1 to 3 look beside the module. Modes 0 and 4 frame that range, so a shift
        // at either end fails the test.
        const bool beside = mode >= 1 && mode <= 3;
        CEngineRegistry registry;
        registry.AddStoredDllPath(stored);
        bool loaded = false;
        EXPECT_EQ(registry.GetDllFunction(stored, "CorvaneProbeAdd", &loaded) != nullptr, beside);
        EXPECT_EQ(loaded, beside);
        // DllFileExists takes no registry, yet it must agree with loading in each mode. Otherwise
        // a file could be reported as present and then fail to load.
        EXPECT_EQ(DllFileExists(stored), beside);
    }
    EXPECT_TRUE(DllFileExists(kProbePath));
    EXPECT_FALSE(DllFileExists("/no/such/library.so"));
}

TEST(EngineRegistryTest, TheDeliverablesLoadOnlyStoredPaths)
{
    ScopedEngineSettings settings;
    const CString markerLibrary = CORVANE_MARKER_LIBRARY;
    // The process id in the name keeps test processes that run at the same time from seeing each
    // other's marker.
    const fs::path marker = fs::temp_directory_path() / ("corvane-marker-" + std::to_string(getpid()));
    fs::remove(marker);
    // The variable must be set before the marker library is first loaded. Its constructor creates
    // the file named there, which makes a load visible even when no function is called.
    ASSERT_EQ(setenv("CORVANE_MARKER_FILE", marker.c_str(), 1), 0);
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        ScopedRunMode runMode(mode);
        CEngineRegistry registry;
        registry.AddStoredDllPath(kProbePath);
        // The flag starts out true, so reading false afterwards proves that the refused call wrote
        // it.
        bool loaded = true;
        EXPECT_EQ(registry.GetDllFunction(markerLibrary, "MarkerFunction", &loaded), nullptr);
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(registry.ProbeDllFunction(markerLibrary, "MarkerFunction"));
        EXPECT_FALSE(fs::exists(marker)) << "the library's constructor ran";
        EXPECT_TRUE(registry.ProbeDllFunction(kProbePath, "CorvaneProbeAdd"));
        EXPECT_NE(registry.GetDllFunction(kProbePath, "CorvaneProbeAdd", &loaded), nullptr);
    }
    {
        // This is the counter-check: once its path is stored the same library loads and the file
        // appears, so the missing file above really meant that nothing was loaded. It has to come
        // after the loop, which needs the file absent.
        ScopedRunMode runMode(kRunModeVst3);
        CEngineRegistry registry;
        registry.AddStoredDllPath(markerLibrary);
        bool loaded = false;
        EXPECT_NE(registry.GetDllFunction(markerLibrary, "MarkerFunction", &loaded), nullptr);
        EXPECT_TRUE(loaded);
        EXPECT_TRUE(fs::exists(marker));
    }
    fs::remove(marker);
    // Outside the scoped run modes no path has to be stored: this registry was told of none, and
    // the probe still finds the function.
    CEngineRegistry editor;
    EXPECT_TRUE(editor.ProbeDllFunction(markerLibrary, "MarkerFunction"));
    unsetenv("CORVANE_MARKER_FILE");
}

// A component using a library path, as the registry sees it.
struct LibraryClient : IUserLibraryClient {
    explicit LibraryClient(const CString& p) : path(p) {}
    CString GetLibraryPath() const override { return path; }
    void ResetOutputs() override { ++resets; }
    CString path;
    int resets = 0;
};

TEST(EngineRegistryTest, ReleasingALibraryResetsTheOtherClientsOfItsPath)
{
    ScopedEngineSettings settings;
    // The four clients cover the cases: the one that releases, one that shares its path, one with
    // another path, and one with the same path that is taken off the list. Their counts run on
    // through both modes.
    LibraryClient releasing(kProbePath), sharing(kProbePath), other("/other/library.so"), gone(kProbePath);
    for (int mode : {0, 3}) {
        SCOPED_TRACE(mode);
        ScopedRunMode runMode(mode);
        CEngineRegistry registry;
        // One client is added twice. It must still be reset only once.
        for (LibraryClient* client : {&releasing, &sharing, &other, &gone, &sharing})
            registry.AddLibraryClient(client);
        registry.RemoveLibraryClient(&gone);
        registry.AddStoredDllPath(kProbePath);
        ASSERT_NE(registry.GetDllFunction(kProbePath, "CorvaneProbeAdd", nullptr), nullptr);
        // The client passed in is left out of the resets. Mode 0 brings the sharing client to 1,
        // and mode 3 must leave it there, so the count below is 1 after both rounds.
        EXPECT_FALSE(registry.ReleaseDll(kProbePath, &releasing));
        // The plug-ins keep their libraries: nobody is told.
        EXPECT_EQ(sharing.resets, 1);
        EXPECT_EQ(releasing.resets + other.resets + gone.resets, 0);
    }
}

// A user whose reset still calls what it had cached: the library must not be freed yet.
struct CallingClient : IUserLibraryClient {
    CString GetLibraryPath() const override { return CORVANE_RELEASED_LIBRARY; }
    // The cached function is called first and forgotten afterwards. If the library were freed
    // before this reset, the call would jump into unloaded code and crash the test.
    void ResetOutputs() override
    {
        if (function)
            function(0, nullptr, nullptr);
        function = nullptr;
        ++resets;
    }
    void (*function)(int, void**, void**) = nullptr;
    int resets = 0;
};

TEST(EngineRegistryTest, TheOtherUsersLetGoBeforeTheLibraryIsFreed)
{
    ScopedEngineSettings settings;
    CEngineRegistry registry;
    CallingClient client;
    registry.AddLibraryClient(&client);
    client.function = reinterpret_cast<void (*)(int, void**, void**)>(
        registry.GetDllFunction(CORVANE_RELEASED_LIBRARY, "MarkerFunction", nullptr));
    ASSERT_NE(client.function, nullptr);
    // With null as the releasing client nobody is left out, so the one listed client is reset.
    registry.ReleaseDll(CORVANE_RELEASED_LIBRARY, nullptr);
    EXPECT_EQ(client.resets, 1);
    // The library was freed afterwards: the next ask loads it again.
    bool loaded = false;
    EXPECT_NE(registry.GetDllFunction(CORVANE_RELEASED_LIBRARY, "MarkerFunction", &loaded), nullptr);
    EXPECT_TRUE(loaded);
}

TEST(EngineRegistryTest, AProbeFreesTheLibraryAgain)
{
    EXPECT_TRUE(ProbeDllExport(kProbePath, "CorvaneProbeAdd"));
    // The probe has a single result, so a missing function and a missing library look alike.
    // GetDllFunction tells them apart by its flag.
    EXPECT_FALSE(ProbeDllExport(kProbePath, "NoSuchFunction"));
    EXPECT_FALSE(ProbeDllExport("/no/such/library.so", "CorvaneProbeAdd"));
}

// Notes what the registry tells it of the play state.
struct PlayStateRecorder : IPlayStateListener {
    void OnPlayStateChanged(bool playing) override { reached.push_back(playing ? "playing" : "stopped"); }
    void OnDspReset() override { reached.push_back("reset"); }
    std::vector<std::string> reached;
};

TEST(EngineRegistryTest, OnlyAChangedPlayStateReachesTheTransportComponents)
{
    ScopedEngineSettings settings;
    CSynth synth;
    CEngineRegistry& registry = *synth.GetRegistry();
    PlayStateRecorder follower;
    registry.AddTransportComponent(&follower);
    registry.AddTransportComponent(&follower); // listed once

    // The flag is raised by hand to show who lowers it: SetPlaying(false) on a stopped registry
    // leaves it alone, while a real change to playing clears it.
    registry.m_dspResetDone = true;
    registry.SetPlaying(false);
    EXPECT_TRUE(follower.reached.empty());
    EXPECT_TRUE(registry.m_dspResetDone);
    registry.SetPlaying(true);
    EXPECT_TRUE(registry.IsPlaying());
    EXPECT_FALSE(registry.m_dspResetDone);
    EXPECT_EQ(follower.reached, std::vector<std::string>{"playing"});
    // The change itself was told at once. The reset reaches the follower only in this later
    // update.
    registry.UpdateRegisteredComponents();
    EXPECT_EQ(follower.reached, (std::vector<std::string>{"playing", "reset"}));
    registry.RemoveTransportComponent(&follower);
    registry.SetPlaying(false);
    EXPECT_EQ(follower.reached.size(), 2u);
}

// A request that runs what the test gives it and records its runs.
class CTestRequest : public ITimerCallback {
public:
    CTestRequest(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    bool Run() override
    {
        // The name is logged before the callback runs, so a callback that looks at the log already
        // finds its own run there.
        m_log.push_back(m_name);
        if (onRun)
            onRun();
        // True takes the request off the queue, false keeps it for the next service call.
        return done;
    }
    std::function<void()> onRun;
    bool done = true;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

TEST(EngineRegistryTest, RequestsRunInOrderAndLeaveWhenDone)
{
    CEngineRegistry registry;
    std::vector<std::string> log;
    CTestRequest a(log, "a"), b(log, "b");
    EXPECT_FALSE(registry.QueueUiRequest(nullptr));
    EXPECT_FALSE(registry.CancelUiRequest(nullptr));
    EXPECT_TRUE(registry.QueueUiRequest(&a));
    registry.QueueUiRequest(&b);
    // Queueing does not filter duplicates: the request is listed twice and runs twice, once on
    // each side of the other.
    registry.QueueUiRequest(&a);
    registry.ServiceUiRequests();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_EQ(registry.GetQueuedUiRequestCount(), 0);
    registry.QueueUiRequest(&a);
    registry.QueueUiRequest(&a);
    // One cancel removes both entries, so the service call below runs nothing and the log stays at
    // three.
    registry.CancelUiRequest(&a);
    registry.ServiceUiRequests();
    EXPECT_EQ(log.size(), 3u);
}

TEST(EngineRegistryTest, ARequestCancelledWhileItsBatchRunsDoesNotRun)
{
    CEngineRegistry registry;
    std::vector<std::string> log;
    CTestRequest first(log, "first"), second(log, "second"), third(log, "third");
    // The second request is already part of the running batch when the first cancels it, so the
    // cancel must reach that batch and not only the waiting queue.
    first.onRun = [&] { registry.CancelUiRequest(&second); };
    // A request that cancels itself while it runs is not queued again.
    third.done = false;
    third.onRun = [&] { registry.CancelUiRequest(&third); };
    registry.QueueUiRequest(&first);
    registry.QueueUiRequest(&second);
    registry.QueueUiRequest(&third);
    registry.ServiceUiRequests();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(registry.GetQueuedUiRequestCount(), 0);
}

TEST(EngineRegistryTest, ARequestNotDoneRunsAgainBeforeNewerOnes)
{
    CEngineRegistry registry;
    std::vector<std::string> log;
    CTestRequest pending(log, "pending"), newer(log, "newer");
    pending.done = false;
    pending.onRun = [&] {
        // The size is 1 only during the first run, so the newer request is queued once although
        // the callback runs twice.
        if (log.size() == 1) {
            registry.QueueUiRequest(&newer);
            registry.ServiceUiRequests(); // a run in progress is not entered again
        }
    };
    registry.QueueUiRequest(&pending);
    registry.ServiceUiRequests();
    EXPECT_EQ(log, std::vector<std::string>{"pending"});
    // The two are the unfinished request and the newer one. The unfinished one goes back in front,
    // as the next service call shows.
    EXPECT_EQ(registry.GetQueuedUiRequestCount(), 2);
    registry.ServiceUiRequests();
    EXPECT_EQ(log, (std::vector<std::string>{"pending", "pending", "newer"}));
}

} // namespace
