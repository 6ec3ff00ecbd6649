#pragma once
// The process's window layer: one backend (the X11 server, or the headless stand-in a test
// chooses for its process) and the dispatcher over it.
#include "platform/win/UiThread.h"
#include "platform/window/WindowDispatcher.h"

#include <memory>

class HeadlessBackend;

class WindowLayer : public UiThreadEventSource {
public:
    // The layer to make windows with, opening our display connection on first use; null
    // when there is none (no display, or the server was lost).
    static WindowLayer* Get();
    // The layer that windows already made belong to, even when its server was lost.
    static WindowLayer* Existing();
    // For tests: windows of this process are headless from now on.
    static HeadlessBackend& UseHeadless();

    WindowBackend& Backend() { return *m_backend; }
    WindowDispatcher& Dispatcher() { return m_dispatcher; }
    // The pointer's show count (PointerServices.h); UI thread.
    int& PointerShowCount() { return m_pointerShowCount; }

    explicit WindowLayer(std::unique_ptr<WindowBackend> backend);
    ~WindowLayer() override;

    // The UI thread's event source: our display connection.
    int Fd() override;
    void Dispatch() override;

private:
    std::unique_ptr<WindowBackend> m_backend;
    WindowDispatcher m_dispatcher;
    int m_pointerShowCount = 0;
};

// For tests: waits for the server, then dispatches every queued event, posted message and
// paint (paints last).
void SyncAndDispatch();
