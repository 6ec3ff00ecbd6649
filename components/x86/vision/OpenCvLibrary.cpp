/*
 * Loads the OpenCV module from an image in memory, publishes its function table and tells the user
 * about failures. CheckOpenCVDlls tries the load once, under a lock, and stores the table in an
 * atomic pointer that OpenCv reads without locking. The result and the message flags belong to the
 * whole process and last until SetOpenCvModuleImageForTests clears them.
 */
#include "components/x86/vision/OpenCvLibrary.h"

#include "base/MemoryDll.h"
#include "base/RunMode.h"
#include "catalogue/StringResources.h"
#include "platform/win/DebugLog.h"
#include "platform/win/MessageBox.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

extern "C" const unsigned char corvane_opencv_module_image[];
extern "C" const unsigned char corvane_opencv_module_image_end[];

namespace {

// The missing-library message: its string id (the VST 2 product's own id differs) and
// the text it stands for while the string table is empty.
constexpr unsigned kMissingMessageId = 19213;
constexpr unsigned kMissingMessageIdVst2 = 19210;
constexpr const char* kMissingMessage =
    "The OpenCV libraries could not be loaded, so the image components do nothing. Install the "
    "packages libopencv-core406, libopencv-imgproc406, libopencv-objdetect406, libopencv-video406, "
    "libopencv-videoio406 and libopencv-contrib406 to use them.";

struct ModuleState {
    std::mutex loading;
    std::atomic<const OpenCvModuleApi*> api{nullptr};
    bool tried = false; // under loading: a failed load is not repeated
    // Every module loaded stays in the process: matrices it made may outlive a test's swap.
    std::vector<MemoryDllPtr> modules;
    const OpenCvModuleApi* carried = nullptr; // the carried image's table once loaded
    std::span<const unsigned char> imageOverride;
    std::atomic<bool> warned{false};
    std::atomic<bool> reported{false};
};

ModuleState& State()
{
    // Never destroyed: a component may still ask while the process unloads.
    static auto* const state = new ModuleState;
    return *state;
}

void LogToDebugger(const char* text) { OutputDebugStringA(text); }

// Under loading.
const OpenCvModuleApi* Load(ModuleState& state)
{
    // After a test returns to the carried image, its earlier table is used again, so that image is
    // not loaded and started a second time.
    if (state.imageOverride.empty() && state.carried)
        return state.carried;
    const std::span<const unsigned char> image =
        state.imageOverride.empty() ? CarriedOpenCvModuleImage() : state.imageOverride;
    MemoryDllPtr module(LoadDllFromMemory(image.data(), image.size()));
    if (!module) {
        OutputDebugStringA("The OpenCV module did not load: the OpenCV libraries are missing.\n");
        return nullptr;
    }
    using Entry = const OpenCvModuleApi* (*)();
    auto entry = reinterpret_cast<Entry>(GetMemoryDllProc(module.get(), kOpenCvModuleEntry));
    const OpenCvModuleApi* api = entry ? entry() : nullptr;
    // A different size means a different table layout, where calls through these members could
    // reach the wrong functions.
    if (!api || api->size != sizeof(OpenCvModuleApi))
        return nullptr;
    // Runs before the caller publishes the pointer, so no other thread can use the table ahead of
    // start.
    api->start(&LogToDebugger);
    state.modules.push_back(std::move(module));
    if (state.imageOverride.empty())
        state.carried = api;
    return api;
}

void ShowMissingMessage()
{
    const unsigned id = GetRunMode() == kRunModeVst2 ? kMissingMessageIdVst2 : kMissingMessageId;
    CString text = LoadStringResource(id);
    if (text.IsEmpty())
        text = kMissingMessage;
    AfxMessageBox(text, MB_OK);
}

} // namespace

std::span<const unsigned char> CarriedOpenCvModuleImage()
{
    return {corvane_opencv_module_image, size_t(corvane_opencv_module_image_end - corvane_opencv_module_image)};
}

const OpenCvModuleApi* OpenCv()
{
    return State().api.load(std::memory_order_acquire);
}

bool CheckOpenCVDlls(bool warn, bool once)
{
    ModuleState& state = State();
    // The usual path takes no lock. The acquire pairs with the release store below, so a thread
    // that sees the pointer also sees the finished load.
    if (state.api.load(std::memory_order_acquire))
        return true;
    {
        std::lock_guard lock(state.loading);
        if (!state.tried) {
            state.tried = true;
            state.api.store(Load(state), std::memory_order_release);
        }
        if (state.api.load(std::memory_order_relaxed))
            return true;
    }
    if (!warn)
        return false;
    // The exchange comes first, so a warning shown with once false also sets the flag and silences
    // later calls with once true. With once false the message appears at each failed check.
    if (state.warned.exchange(true) && once)
        return false;
    ShowMissingMessage();
    return false;
}

void ReportOpenCVError(const char* message)
{
    // The text is copied first because message may belong to the module and last only until this
    // thread's next call into it, which could happen while the message box is handling messages.
    const std::string text = std::string("OpenCV Error: ") + (message ? message : "");
    OutputDebugStringA((text + "\n").c_str());
    if (State().reported.exchange(true))
        return;
    AfxMessageBox(text.c_str(), MB_OK);
}

void SetOpenCvModuleImageForTests(std::span<const unsigned char> image)
{
    ModuleState& state = State();
    std::lock_guard lock(state.loading);
    state.imageOverride = image;
    // Only the published pointer is cleared. The modules stay loaded, so matrices and captures
    // made through an earlier table can still be released through it.
    state.api.store(nullptr, std::memory_order_release);
    state.tried = false;
    state.warned.store(false);
    state.reported.store(false);
}
