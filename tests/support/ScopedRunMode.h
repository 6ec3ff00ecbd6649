#pragma once
// Sets the process-wide run mode for the lifetime of a test scope.
#include "base/RunMode.h"

class ScopedRunMode {
public:
    explicit ScopedRunMode(int32_t mode) : m_previous(GetRunMode()) { SetRunMode(mode); }
    ~ScopedRunMode() { SetRunMode(m_previous); }
    ScopedRunMode(const ScopedRunMode&) = delete;
    ScopedRunMode& operator=(const ScopedRunMode&) = delete;

private:
    int32_t m_previous;
};
