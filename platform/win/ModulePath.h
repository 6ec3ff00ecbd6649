#pragma once
// The file a module was loaded from. The null handle stands for the deliverable this
// code is linked into (the plug-in library, or the executable of a test), which is what
// the system means by its own module.
#include "platform/win/WinTypes.h"

#include <string>

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;

// Copies the module's full path (symbolic links resolved) into fileName and answers its
// length. A path that does not fit is cut to size - 1 characters and terminated, and the
// answer is size. 0 when the path is unknown or size is 0. A non-null module must be a
// handle from LoadLibraryA.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

// The full path of the deliverable this code is linked into; empty when unknown. Found
// once, on the first call.
const std::string& GetOwnModulePath();
// Its folder, without a trailing separator.
std::string GetOwnModuleFolder();
