#include "shell/PluginStartup.h"
#include "shell/ZenityDialogs.h"

#include "base/RunMode.h"
#include "platform/win/DebugLog.h"
#include "base/Files.h"
#include "base/ModulePath.h"
#include "shell/SchematicHead.h"
#include "shell/StartupSeams.h"
#include "base/StringUtils.h"

#include <dlfcn.h>
#include <memory>

namespace {

struct PluginProcessState {
    std::unique_ptr<CMemFile> schematic;
    EmbeddedLibraries libraries;
    std::map<CString, std::vector<uint8_t>> otherEntries;
    // The record as the archive's check read it; the process-wide record from the first
    // InitPluginGlobals on.
    CPluginInfo storedInfo;
    CPluginInfo info;
    bool archiveLoaded = false;
    int startupCount = 0;
};

// Made on first use and never destroyed: threads of the plug-in may still read it while
// the process ends.
PluginProcessState& State()
{
    static PluginProcessState* state = new PluginProcessState;
    return *state;
}

// Keeps the library file mapped until the process ends, even after the host has
// unloaded it: the interpreter thread and the timers still run its code, and the
// process-wide objects it made stay reachable.
void PinOwnLibrary(const CString& path)
{
    dlopen(NativePath(path).c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

[[noreturn]] void FailCorrupted(const std::string& why)
{
    throw CPluginStartupError("File corrupted! (" + why + ")");
}

} // namespace

CMemFile* GetSchematicMemoryFile()
{
    return State().schematic.get();
}

const std::map<CString, MemoryDllModule*>& GetEmbeddedLibraryMap()
{
    return State().libraries.byName;
}

const std::vector<uint8_t>* GetEmbeddedEntry(const CString& name)
{
    const auto& entries = State().otherEntries;
    const auto found = entries.find(name);
    return found == entries.end() ? nullptr : &found->second;
}

CPluginInfo& GetPluginInfo()
{
    return State().info;
}

void InstallSchematicForTesting(std::unique_ptr<CMemFile> schematic, const CPluginInfo& info)
{
    State().schematic = std::move(schematic);
    State().info = info;
}

void LoadEmbeddedArchive(SchematicKind kind)
{
    PluginProcessState& state = State();
    if (state.archiveLoaded)
        return;
    const CString path = GetModulePath();
    // Pinned before anything is read, so that a failed start-up leaves nothing behind in
    // unmapped code either.
    PinOwnLibrary(path);
    CEmbeddedArchiveReader reader(path);
    if (reader.Fault())
        FailCorrupted(reader.Fault());
    std::vector<std::unique_ptr<CMemFile>>& files = reader.MemoryFiles();
    if (files.empty())
        FailCorrupted("the archive holds no schematic");
    // The schematic written last comes first; the others are dropped. Nothing is kept of
    // a schematic whose head does not read, so no factory describes it.
    SchematicHead head = ReadSchematicHead(*files.front(), kind);
    if (!head.fault.empty())
        FailCorrupted(head.fault);
    state.libraries = std::move(reader.Libraries());
    state.otherEntries = reader.OtherEntries();
    state.schematic = std::move(files.front());
    state.storedInfo = head.info;
    files.clear();
    state.archiveLoaded = true;
}

void InitPluginGlobals(int32_t runMode)
{
    SetRunMode(runMode);
    PluginProcessState& state = State();
    if (state.startupCount != 0) {
        ++state.startupCount;
        return;
    }
    state.info = state.storedInfo;
    StartRubyHost();
    GdiplusStartupHelper();
    InstallZenityDialogs();
    ++state.startupCount;
}

bool RunPluginStartup(int32_t runMode) noexcept
{
    try {
        LoadEmbeddedArchive(runMode == kRunModeVst2         ? SchematicKind::vst2
                            : runMode == kRunModeExecutable ? SchematicKind::exe
                                                            : SchematicKind::vst3);
        InitPluginGlobals(runMode);
        return true;
    } catch (const std::exception& e) {
        OutputDebugStringA(FormatString("Plug-in start-up failed: %s\n", e.what()));
    } catch (...) {
        OutputDebugStringA("Plug-in start-up failed\n");
    }
    return false;
}
