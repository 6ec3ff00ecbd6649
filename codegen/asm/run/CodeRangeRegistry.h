#pragma once
// The process's buffers of executable code, for the fault filter: which buffer an
// instruction address lies in. Registering takes a lock; looking up takes none and
// allocates nothing, so that a signal handler may do it on any thread.
#include "platform/win/WinTypes.h"

#include <cstddef>

struct CodeRange {
    const BYTE* start = nullptr;
    int size = 0;
};

// Enters [start, start + size) and returns its handle for UnregisterCodeRange.
int RegisterCodeRange(const void* start, int size);
void UnregisterCodeRange(int handle);
// The registered range holding `address`; false when none does.
bool FindCodeRange(const void* address, CodeRange& range);
