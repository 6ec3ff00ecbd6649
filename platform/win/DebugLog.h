#pragma once
// The debugger output channel. Diagnostics go to a replaceable hook; without one they
// are dropped, or written to stderr when CORVANE_DEBUG_LOG is set in the environment.
#include <functional>

using DebugLogHook = std::function<void(const char* text)>;

// Installs a hook (an empty one restores the default); returns the one it replaces.
DebugLogHook SetDebugLogHook(DebugLogHook hook);

void OutputDebugStringA(const char* text);
