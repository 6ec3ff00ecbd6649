/*
 * Serves the pointer's position, visibility and the work area to callers on other threads by
 * running the backend calls on the window thread. Without a window layer the getters return zeros
 * and the setters do nothing.
 */
#include "platform/window/PointerServices.h"

#include "platform/window/WindowBackend.h"
#include "platform/window/WindowLayer.h"
#include "platform/window/WindowThread.h"

#include <functional>

namespace {

// The closure holds result and work by reference, so this relies on RunOnWindowThread returning
// only after it has run.
template <class T> T OnWindowThread(const std::function<T()>& work)
{
    if (IsWindowThread())
        return work();
    T result{};
    RunOnWindowThread([&] { result = work(); });
    return result;
}

} // namespace

POINT GetPointerPos()
{
    return OnWindowThread<POINT>([] {
        WindowLayer* layer = WindowLayer::Get();
        return layer ? layer->Backend().QueryPointer() : POINT{0, 0};
    });
}

void SetPointerPos(POINT screen)
{
    RunOnWindowThread([screen] {
        if (WindowLayer* layer = WindowLayer::Get())
            layer->Backend().WarpPointer(screen);
    });
}

int ShowPointer(bool show)
{
    return OnWindowThread<int>([show] {
        WindowLayer* layer = WindowLayer::Get();
        if (!layer)
            return 0;
        int& count = layer->PointerShowCount();
        const int before = count;
        count += show ? 1 : -1;
        // The backend hears only of crossings between 0 and -1. From 0, two hides give -1 and -2
        // but one SetPointerHidden(true), and the second of two shows reveals the pointer.
        if (before >= 0 && count < 0)
            layer->Backend().SetPointerHidden(true);
        else if (before < 0 && count >= 0)
            layer->Backend().SetPointerHidden(false);
        return count;
    });
}

RECT GetMonitorWorkArea()
{
    return OnWindowThread<RECT>([] {
        WindowLayer* layer = WindowLayer::Get();
        return layer ? layer->Backend().WorkArea() : RECT{};
    });
}
