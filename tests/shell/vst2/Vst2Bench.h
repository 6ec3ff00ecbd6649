#pragma once
// VST 2 plug-in objects built in the test process from schematics made in code, with a
// host callback of the test's own that records what the plug-in sends it.
#include "shell/vst2/VstSynth.h"
#include "tests/shell/plugin/PluginBench.h"
#include "toolbox/export/Vst2Export.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// What the host of the test answers and what it received.
class Vst2TestHost {
public:
    Vst2TestHost() { Current() = this; }
    ~Vst2TestHost() { Current() = nullptr; }
    Vst2TestHost(const Vst2TestHost&) = delete;
    Vst2TestHost& operator=(const Vst2TestHost&) = delete;

    static vst2::Intptr Callback(vst2::Effect*, int32_t opcode, int32_t index, vst2::Intptr value, void* ptr, float)
    {
        Vst2TestHost* host = Current();
        if (!host)
            return 0;
        switch (opcode) {
        case vst2::audioMasterVersion:
            return vst2::kVstVersion;
        case vst2::audioMasterCanDo:
            return ptr && std::strcmp(static_cast<const char*>(ptr), "receiveVstMidiEvent") == 0
                       ? host->midiAnswer
                       : 0;
        case vst2::audioMasterGetTime:
            return host->timeGiven ? reinterpret_cast<vst2::Intptr>(&host->time) : 0;
        case vst2::audioMasterProcessEvents:
            host->Receive(static_cast<const vst2::Events*>(ptr));
            return 1;
        case vst2::audioMasterSizeWindow:
            host->sizes.push_back({index, int32_t(value), std::this_thread::get_id(),
                                   host->sizeProbe ? host->sizeProbe() : true});
            return 1;
        default:
            return 0;
        }
    }

    // A window size the plug-in asked for, the thread it asked on, and what the probe
    // answered meanwhile.
    struct SizeRequest {
        int32_t width, height;
        std::thread::id thread;
        bool probe;
    };

    int32_t midiAnswer = 1;
    std::vector<SizeRequest> sizes;
    std::function<bool()> sizeProbe;
    bool timeGiven = false;
    vst2::TimeInfo time{};
    std::mutex mutex;
    std::vector<std::array<int, 3>> received;

private:
    static Vst2TestHost*& Current()
    {
        static Vst2TestHost* current = nullptr;
        return current;
    }
    void Receive(const vst2::Events* events)
    {
        std::lock_guard<std::mutex> lock(mutex);
        vst2::Event* const* list = events->events;
        for (int32_t i = 0; i < events->numEvents; ++i) {
            const auto* midi = reinterpret_cast<const vst2::MidiEvent*>(list[i]);
            EXPECT_EQ(midi->byteSize, 24);
            received.push_back({uint8_t(midi->midiData[0]), uint8_t(midi->midiData[1]),
                                uint8_t(midi->midiData[2])});
        }
    }
};

// The bench's root as a VST 2 product, made into an instance for the host.
inline VstSynth* BuildVst2(PluginBench& bench)
{
    bench.Root()->ArrangeConnectors();
    Vst2ExportSettings settings;
    settings.name = "Bench";
    settings.vendor = "Plexa Vendor";
    PluginBench::Install(
        ArchiveBytes([&](CArchive& ar) { WriteVst2Stream(ar, *bench.Root(), settings); }));
    return VstSynth::Create(&Vst2TestHost::Callback);
}

// Closes an instance at the end of a scope, as a host's effClose does.
struct Vst2Ref {
    explicit Vst2Ref(VstSynth* p) : plugin(p) {}
    ~Vst2Ref()
    {
        if (plugin)
            plugin->GetEffect()->dispatcher(plugin->GetEffect(), vst2::effClose, 0, 0, nullptr, 0);
    }
    Vst2Ref(const Vst2Ref&) = delete;
    Vst2Ref& operator=(const Vst2Ref&) = delete;
    VstSynth* operator->() const { return plugin; }
    VstSynth* plugin;
};
