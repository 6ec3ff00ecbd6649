#include "shell/PluginStartup.h"

#include "shell/RunMode.h"
#include "platform/mfc/CArchive.h"
#include "platform/win/DebugLog.h"
#include "shell/CSchematicArchive.h"
#include "shell/Files.h"
#include "shell/ModulePath.h"
#include "shell/StartupSeams.h"
#include "shell/StringUtils.h"

#include <dlfcn.h>
#include <memory>

namespace {

struct PluginProcessState {
    std::unique_ptr<CMemFile> schematic;
    EmbeddedLibraries libraries;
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

void ReadPluginInfo(CMemFile& schematic, CPluginInfo& info)
{
    if (IsZipStream(&schematic)) {
        CSchematicArchive container(&schematic, true);
        info.Load(container.GetArchive());
        container.Close();
        return;
    }
    schematic.SeekToBegin();
    CArchive ar(&schematic, CArchive::load, 4096);
    info.Load(ar);
    ar.Close();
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

CPluginInfo& GetPluginInfo()
{
    return State().info;
}

void InstallSchematicForTesting(std::unique_ptr<CMemFile> schematic, const CPluginInfo& info)
{
    State().schematic = std::move(schematic);
    State().info = info;
}

void LoadEmbeddedArchive()
{
    PluginProcessState& state = State();
    if (state.archiveLoaded)
        return;
    const CString path = GetModulePath();
    // Pinned before anything is read, so that a failed start-up leaves nothing behind in
    // unmapped code either.
    PinOwnLibrary(path);
    CEmbeddedArchiveReader reader(path);
    std::vector<std::unique_ptr<CMemFile>>& files = reader.MemoryFiles();
    if (files.empty())
        throw CPluginStartupError("File corrupted!");
    state.libraries = std::move(reader.Libraries());
    // The schematic written last comes first; the others are dropped.
    state.schematic = std::move(files.front());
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
    CPluginInfo info; // the process-wide record changes only once it is read whole
    ReadPluginInfo(*state.schematic, info);
    state.info = info;
    GetRubyHost().Start();
    GdiplusStartupHelper();
    ++state.startupCount;
}

bool RunPluginStartup(int32_t runMode) noexcept
{
    try {
        LoadEmbeddedArchive();
        InitPluginGlobals(runMode);
        return true;
    } catch (const std::exception& e) {
        OutputDebugStringA(FormatString("Plug-in start-up failed: %s\n", e.what()));
    } catch (...) {
        OutputDebugStringA("Plug-in start-up failed\n");
    }
    return false;
}
