// Random bytes as a module body: the first two bytes choose the file version.
#include "tests/engine/modules/ModuleLoaderInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LoadModuleLoaderInput(data, size);
    return 0;
}
