#pragma once
// Shared libraries loaded from a byte buffer, never written to disk: the image goes into
// an anonymous memory file that the dynamic loader opens. Only shared objects of this
// build's own kind (ELF class and machine) are taken; the dynamic loader maps, relocates
// and binds them and runs their constructors. Exported functions are found by name
// ignoring letter case, in the order of the library's dynamic symbol table.
#include <cstddef>
#include <memory>

struct MemoryDllModule;

// Null when the buffer holds no loadable shared object of this build (the thread's
// error tells why: see GetMemoryDllError).
MemoryDllModule* LoadDllFromMemory(const void* image, size_t size);
// The address of the first exported function or object whose name equals name ignoring
// ASCII case; null when there is none (or module is null).
void* GetMemoryDllProc(MemoryDllModule* module, const char* name);
// Unloads; null does nothing.
void FreeDllFromMemory(MemoryDllModule* module);

// Why the last load or lookup on this thread failed: ERROR_BAD_EXE_FORMAT,
// ERROR_OUTOFMEMORY, ERROR_DLL_INIT_FAILED or ERROR_PROC_NOT_FOUND; 0 after success.
int GetMemoryDllError();

struct MemoryDllDeleter {
    void operator()(MemoryDllModule* module) const { FreeDllFromMemory(module); }
};
using MemoryDllPtr = std::unique_ptr<MemoryDllModule, MemoryDllDeleter>;
