/*
 * Holds the busy flag and the two name lists that the whole process shares, and tests the run
 * mode; the list getters return references to lists built once and unchanged afterwards.
 */
#include "engine/protocol/services/ProcessState.h"

#include "base/RunMode.h"

#include <atomic>

namespace {

std::atomic<bool> g_busy{false};

std::vector<CString>* MakeNames(std::initializer_list<const char*> names)
{
    auto* list = new std::vector<CString>; // never destroyed: read until the process ends
    for (const char* name : names)
        list->emplace_back(name);
    return list;
}

const std::vector<CString>& WaveTableNames()
{
    // Built on the first call, so another file's static initialiser that asks before this file's
    // own have run still gets the full list.
    static const std::vector<CString>* names = MakeNames(
        {"sine", "dsine", "cosine", "dcosine", "sawtooth", "dsawtooth", "triangle", "dtriangle"});
    return *names;
}

const std::vector<CString>& PredefinedConstantNames()
{
    static const std::vector<CString>* names = MakeNames(
        {"_CHANNEL_GATE_OFFSET", "_CHANNEL_TRIGGER_OFFSET", "_SAMPLE_POS_OFFSET",
         "_FRAME_POS_OFFSET", "_CHANNEL_MASK_OFFSET", "_CHANNEL_GLOBAL_ID_OFFSET",
         "_IS_POLY_PROCESS", "_PI", "_DPI", "_E", "_DE", "_SQRT2", "_DSQRT2"});
    return *names;
}

// Built during static initialisation, before any engine, so that later readers only read.
[[maybe_unused]] const bool g_namesBuilt = (WaveTableNames(), PredefinedConstantNames(), true);

} // namespace

bool IsDeliverableRunMode()
{
    // Read once, so that all three comparisons judge the same value.
    const int32_t mode = GetRunMode();
    return mode == kRunModeExecutable || mode == kRunModeVst2 || mode == kRunModeVst3;
}

bool SetProcessBusy(bool busy)
{
    // Swapping in one atomic step lets writers nest: the outer gets false, an inner one gets true
    // and puts true back, so the flag stays set until the outer restores false.
    return g_busy.exchange(busy);
}

bool IsProcessBusy()
{
    return g_busy.load();
}

const std::vector<CString>& GetDspWaveTableNames()
{
    return WaveTableNames();
}

const std::vector<CString>& GetDspPredefinedConstantNames()
{
    return PredefinedConstantNames();
}
