// Compiled into each plug-in library: when the library is attached, it remembers its own
// file, where the archive is.
#include "base/ModulePath.h"
#include "platform/win/ModulePath.h"

namespace {

__attribute__((constructor)) void AttachLibrary()
{
    try {
        SetModulePath(GetOwnModulePath().c_str());
    } catch (...) {
        // Without a path the archive is not found and the start-up answers failure.
    }
}

} // namespace
