#pragma once
// Loading shared libraries by the system's rules for finding them. A name without a
// folder is looked up in the deliverable's own folder first, then by the loader's
// normal search; a relative path with a folder part ("sub/x.so", "./x.so") is taken
// relative to the deliverable's folder. Nothing is ever found relative to the working
// directory. '\' and '/' both separate folders. Names are used as given: no extension
// is added or changed.
#include "platform/win/ModulePath.h"
#include "platform/win/WinTypes.h"

#include <string>
#include <string_view>

// Callers cast it to the function's real type; void (*)() is the type compilers accept as
// the generic function pointer for such casts.
using FARPROC = void (*)();

// The file handed to the loader for name: an absolute path, or a bare name left to the
// loader's search; empty when name cannot be resolved.
std::string ResolveLibraryPath(std::string_view name);

// Null when the library cannot be found or loaded (missing symbols included: binding is
// done at load time). Each successful call must be matched by FreeLibrary.
HMODULE LoadLibraryA(LPCSTR fileName);
// Null for a missing symbol, a null module, or an ordinal (a "name" below 0x10000).
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL FreeLibrary(HMODULE module);
