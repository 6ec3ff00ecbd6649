// The counting replacement of operator new that AllocationCount.h describes; a test
// executable that counts links this file in.
#include "tests/shell/plugin/AllocationCount.h"

#include <cstdlib>
#include <new>

namespace allocation_count {
thread_local bool t_counting = false;
thread_local int t_allocations = 0;
} // namespace allocation_count

#ifndef CORVANE_SANITIZED
// The replacement pairs malloc with free; the compiler cannot see that it is one pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(size_t size)
{
    if (allocation_count::t_counting)
        ++allocation_count::t_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
#endif
