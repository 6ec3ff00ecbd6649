// The entry points a VST 3 host calls in the plug-in library, and the only symbols the
// library exports. Nothing thrown inside ever leaves through them.
#include "shell/PluginStartup.h"
#include "shell/plugin/PluginFactory.h"

#define CORVANE_EXPORT extern "C" __attribute__((visibility("default")))

CORVANE_EXPORT bool InitDll()
{
    return StartVst3Plugin();
}

CORVANE_EXPORT bool ExitDll()
{
    // The library pinned itself: everything it started lives until the process ends.
    return true;
}

CORVANE_EXPORT bool ModuleEntry(void* /*libraryHandle*/)
{
    return InitDll();
}

CORVANE_EXPORT bool ModuleExit()
{
    return ExitDll();
}

CORVANE_EXPORT vst3::IPluginFactory* GetPluginFactory()
{
    return GetProcessPluginFactory();
}
