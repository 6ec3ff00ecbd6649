// The entry a VST 2 host calls in the plug-in library, exported as VSTPluginMain and a
// second time as main: the only symbols the library exports. One call makes one plug-in
// instance; nothing thrown inside ever leaves through it.
#include "base/RunMode.h"
#include "shell/plugin/PluginLibraryStartup.h"
#include "shell/vst2/Vst2FactoryRows.h"
#include "shell/vst2/VstSynth.h"

#include <mutex>

#define CORVANE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

vst2::Effect* MakeInstance(vst2::HostCallback host) noexcept
{
    try {
        // Hosts may create instances on several threads: the start-up and the
        // process-wide settings each load writes are taken one entry at a time.
        static std::mutex entryMutex;
        std::lock_guard<std::mutex> lock(entryMutex);
        if (!host)
            return nullptr;
        InstallVst2FactoryRows();
        if (!StartPluginLibrary(kRunModeVst2))
            return nullptr;
        if (host(nullptr, vst2::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
            return nullptr;
        VstSynth* synth = VstSynth::Create(host);
        return synth ? synth->GetEffect() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

} // namespace

CORVANE_EXPORT vst2::Effect* VSTPluginMain(vst2::HostCallback host)
{
    return MakeInstance(host);
}

// The older entry name, for hosts that look for it: the same function under a second
// symbol (an asm label, since a C++ function may not be called main).
CORVANE_EXPORT vst2::Effect* Vst2MainEntry(vst2::HostCallback host) __asm__("main")
    __attribute__((alias("VSTPluginMain")));
