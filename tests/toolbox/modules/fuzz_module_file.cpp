// Random bytes as a module file, read for the toolbox's scan (header only) and whole: no
// read runs past the file or allocates for a count the file cannot hold, a header-only
// read that succeeds has the header, a whole read that succeeds has the module, and the
// file is never written.
#include "tests/support/ModuleBench.h"
#include "tests/support/ScratchFolder.h"
#include "tests/toolbox/modules/ModuleFileBytes.h"
#include "toolbox/modules/CModule.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ModuleBench* bench = new ModuleBench;
    static ScratchFolder* folder = new ScratchFolder("corvane-fuzz-module");
    (void)bench;
    const std::string path = *folder / "fuzz.hom";
    ModuleFileBytes file;
    file.Raw(data, size);
    file.WriteTo(path);
    for (bool headerOnly : {true, false}) {
        CModule entry;
        int16_t version = 0;
        const bool read = entry.Load(path.c_str(), headerOnly, version);
        if (read && !entry.HasReadHeader())
            std::abort();
        if (read && !headerOnly && !entry.GetLoadedModule())
            std::abort();
        if (entry.IsBadFile() && (read || version <= CModule::kFileVersion))
            std::abort();
    }
    if (ModuleFileBytes::ReadFrom(path).bytes != file.bytes)
        std::abort();
    return 0;
}
