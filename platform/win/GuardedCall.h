#pragma once
// Runs a callback on one of our own threads so that nothing it throws ends the thread
// (or the host with it); what escaped is reported on stderr.
#include <cstdio>
#include <exception>
#include <utility>

template <class F>
void CallGuarded(const char* what, F&& f) noexcept
{
    try {
        std::forward<F>(f)();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s threw: %s\n", what, e.what());
    } catch (...) {
        std::fprintf(stderr, "%s threw\n", what);
    }
}
