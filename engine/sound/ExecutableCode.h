#pragma once
// The memory that holds the compiled code of output end points and poly sections. A
// compile grows it as its code needs, writes the code while it is writable and seals it
// (CExecutableBuffer::Seal) before it runs; it is never writable and executable at once.
#include "codegen/asm/run/CExecutableBuffer.h"

#include <memory>

// Replaces `buffer` by a writable block of `newSize` bytes that begins with the first
// min(size, newSize) bytes of the old block (zeros throughout without one) and sets
// `size` to `newSize`. False, with both left as they were, when no memory is to be had.
bool MakeExecutable(std::unique_ptr<CExecutableBuffer>& buffer, int& size, int newSize);
