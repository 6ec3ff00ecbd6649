#pragma once
// Whether a user library suits a product of a bitness. The editor can load only libraries
// of its own bitness: one for the other bitness is judged by its ELF header instead (class,
// machine and a shared object's type), never loaded.
#include "platform/mfc/CString.h"

// The header alone: ELF, 32-bit i386 or 64-bit x86-64 as is64 says, a shared object.
bool IsSharedLibraryOfBitness(const CString& path, bool is64);
// For the editor's own bitness a library that loads; for the other one its header.
bool SuitsProductBitness(const CString& path, bool is64);
