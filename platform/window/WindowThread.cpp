/*
 * Runs work on the window thread: at once if the caller is on it, under the UI lock if no UI
 * thread runs, else posted and waited for.
 */
#include "platform/window/WindowThread.h"

#include "platform/win/GuardedCall.h"
#include "platform/win/UiThread.h"

#include <future>
#include <memory>

bool IsWindowThread()
{
    return UiThread::IsRunning() ? UiThread::IsUiThread() : UiLock().HeldByCurrentThread();
}

void RunOnWindowThread(const std::function<void()>& work)
{
    if (IsWindowThread()) {
        work();
        return;
    }
    if (!UiThread::IsRunning()) {
        UiLockGuard ui; // no UI thread: the lock makes this thread the window thread
        work();
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    // work is held by reference, which the wait below keeps valid; done is shared, so the promise
    // outlives set_value even if the waiter returns first.
    PostToUiThread([&work, done] {
        CallGuarded("window layer: work from another thread", work);
        done->set_value();
    });
    const unsigned depth = UiLock().ReleaseAll();
    finished.wait();
    UiLock().Reacquire(depth);
}
