#include "platform/window/WindowLayer.h"

#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/window/HeadlessBackend.h"

namespace {

std::unique_ptr<WindowLayer>& Instance()
{
    static auto* layer = new std::unique_ptr<WindowLayer>;
    return *layer;
}

} // namespace

WindowLayer::WindowLayer(std::unique_ptr<WindowBackend> backend)
    : m_backend(std::move(backend)), m_dispatcher(*m_backend)
{
    Gdiplus::StartGdiplusForProcess(); // the surfaces draw through it
    // Installed once for the process: it asks whichever layer is in use.
    static const bool installed = [] {
        SetKeyStateProvider([](int vk, KeyStateQuery query) -> SHORT {
            WindowLayer* layer = WindowLayer::Get();
            return layer ? layer->Dispatcher().KeyState(vk, query) : SHORT(0);
        });
        return true;
    }();
    (void)installed;
}

WindowLayer::~WindowLayer() = default;

WindowLayer* WindowLayer::Get() { return Instance().get(); }

HeadlessBackend& WindowLayer::UseHeadless()
{
    auto backend = std::make_unique<HeadlessBackend>();
    HeadlessBackend& headless = *backend;
    Instance() = std::make_unique<WindowLayer>(std::move(backend));
    return headless;
}

void SyncAndDispatch()
{
    if (WindowLayer* layer = WindowLayer::Get()) {
        layer->Backend().Sync();
        layer->Dispatcher().DispatchAll();
    }
}
