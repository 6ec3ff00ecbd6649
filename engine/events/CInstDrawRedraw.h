#pragma once
// The base of the front-panel components that ask for repaints. It sits in a view chain
// and passes every view call through; what it adds is the timing of a request: asked
// while the calling thread delivers host MIDI, host values or keys (DeferredRedraw.h),
// the repaint is only marked and the next 10 ms tick carries it out on the UI thread;
// otherwise it happens at once, on the calling thread. While the engine suspends repaints
// (program changes) requests are dropped, and a marked one is dropped at the tick then or
// when a plug-in's editor is closed.
#include "engine/events/CInstTickerBase.h"
#include "engine/protocol/ViewChainForwarding.h"
#include "platform/mfc/CMutex.h"

#include <atomic>

class CInstDrawRedraw : public ViewChainForwarding<CInstTickerBase<10>> {
public:
    using ViewChainForwarding::ViewChainForwarding;

    // The repaint itself; the subclasses send it up the view chain.
    virtual void RedrawNow() {}

    // A subclass was triggered: repaint at once, mark the repaint for the next tick, or
    // drop it (see above). Any thread.
    void RequestRedraw();

    // The marked repaint, on the UI thread under the GUI mutex.
    void Tick() override;

    bool IsRedrawPending() const { return m_redrawPending.load(); }

protected:
    // Held around a repaint request sent up the chain. On the window thread it takes the
    // engine's GUI mutex, so the request never meets a paint half-way; on any other thread
    // it takes nothing: the panel only records the request there, under the engine's
    // pending-request lock, and a thread that waited for the GUI mutex could wait on a UI
    // thread that waits for the engine lock it holds.
    class RedrawGuard {
    public:
        explicit RedrawGuard(CInstDrawRedraw& component);
        ~RedrawGuard();
        RedrawGuard(const RedrawGuard&) = delete;
        RedrawGuard& operator=(const RedrawGuard&) = delete;

    private:
        CMutex* m_mutex = nullptr;
    };

    // Repaints are dropped (no engine, or the engine suspends them).
    bool RedrawsSuspended();

private:
    // Set on the triggering thread, cleared on the UI thread.
    std::atomic<bool> m_redrawPending{false};
};
