#pragma once
// Where window work runs: on our UI thread once it runs (it owns the display connection),
// else on the thread that holds the UI lock. Work asked for on another thread is posted
// and waited for, the caller's UI lock released meanwhile (a host calling back into us
// from a resize may hold it), so our UI thread never waits on a host's thread.
#include <functional>

bool IsWindowThread();
void RunOnWindowThread(const std::function<void()>& work);
