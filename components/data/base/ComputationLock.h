#pragma once
// The engine lock around an array computation when the component belongs to an engine,
// so that it waits for the end of an audio block in progress; nothing without one.
#include "engine/protocol/services/EngineLock.h"

#include <optional>

class ComputationLock {
public:
    explicit ComputationLock(bool inEngine)
    {
        if (inEngine)
            m_lock.emplace();
    }

private:
    std::optional<EngineLockScope> m_lock;
};
