// The executable runtime's entry: the archive at the end of the program's own file, run
// mode 1, the window until it closes.
#include "base/COptions.h"
#include "base/ModulePath.h"
#include "base/RunMode.h"
#include "shell/plugin/PluginLibraryStartup.h"
#include "shell/exe/CExeRuntime.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main()
{
    try {
        std::error_code error;
        SetModulePath(std::filesystem::read_symlink("/proc/self/exe", error).c_str());
        if (!StartPluginLibrary(kRunModeExecutable)) {
            std::fprintf(stderr, "File corrupted!\n");
            return 1;
        }
        // The application's own devices start as its schematic asks.
        GetOptions().allowStartAudio = true;
        CExeRuntime runtime;
        if (!runtime.Run()) {
            std::fprintf(stderr, "The window could not be opened (no display?)\n");
            return 2;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "The program could not start\n");
    }
    return 1;
}
