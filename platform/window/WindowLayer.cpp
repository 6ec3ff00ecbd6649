/*
 * Holds the process's one window layer and joins its backend, its dispatcher and the UI thread.
 * Get opens the X11 backend on the window thread and registers the layer as the UI thread's event
 * source, after which Fd and Dispatch serve that thread. A lost layer stays in place: Get then
 * answers null and does not reconnect, while Existing still returns it.
 */
#include "platform/window/WindowLayer.h"

#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/win/UiThread.h"
#include "platform/window/WindowThread.h"
#include "platform/window/X11Backend.h"

namespace {

std::unique_ptr<WindowLayer>& Instance()
{
    // The holder is never deleted, so no layer is destroyed by static teardown at exit.
    static auto* layer = new std::unique_ptr<WindowLayer>;
    return *layer;
}

} // namespace

// m_dispatcher refers to *m_backend, so m_backend has to stay declared first: it is built before
// the dispatcher and destroyed after it.
WindowLayer::WindowLayer(std::unique_ptr<WindowBackend> backend)
    : m_backend(std::move(backend)), m_dispatcher(*m_backend)
{
    Gdiplus::StartGdiplusForProcess(); // the surfaces draw through it
    // Installed once for the process: it asks whichever layer is in use.
    static const bool installed = [] {
        SetKeyStateProvider([](int vk, KeyStateQuery query) -> SHORT {
            WindowLayer* layer = WindowLayer::Existing();
            return layer ? layer->Dispatcher().KeyState(vk, query) : SHORT(0);
        });
        return true;
    }();
    (void)installed;
}

WindowLayer::~WindowLayer() = default;

WindowLayer* WindowLayer::Existing() { return Instance().get(); }

WindowLayer* WindowLayer::Get()
{
    std::unique_ptr<WindowLayer>& layer = Instance();
    if (!layer)
        RunOnWindowThread([&] {
            // Checked again, since another thread's call may have made the layer before this work
            // ran.
            if (layer)
                return;
            if (auto x11 = X11Backend::Open()) {
                layer = std::make_unique<WindowLayer>(std::move(x11));
                UiThread::SetEventSource(layer.get());
            }
        });
    return layer && !layer->Backend().Lost() ? layer.get() : nullptr;
}

int WindowLayer::Fd() { return m_backend->Lost() ? -1 : m_backend->EventFd(); }

void WindowLayer::Dispatch()
{
    if (!m_backend->Lost())
        m_dispatcher.DispatchAll();
}

HeadlessBackend& WindowLayer::UseHeadless()
{
    auto backend = std::make_unique<HeadlessBackend>();
    HeadlessBackend& headless = *backend;
    // Detached first, because the assignment below destroys the old layer the UI thread may still
    // point to.
    UiThread::SetEventSource(nullptr);
    Instance() = std::make_unique<WindowLayer>(std::move(backend));
    return headless;
}

void SyncAndDispatch()
{
    if (WindowLayer* layer = WindowLayer::Existing()) {
        layer->Backend().Sync();
        layer->Dispatcher().DispatchAll();
    }
}
