#pragma once
// Allocations of the thread that counts them, while it does (the replacement of operator
// new is in plugin_process_test.cpp). The sanitizers keep their own allocator, so the
// count is taken in the plain build only: CORVANE_SANITIZED says it is not.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CORVANE_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CORVANE_SANITIZED 1
#endif

namespace allocation_count {
extern thread_local bool t_counting;
extern thread_local int t_allocations;
} // namespace allocation_count
