#pragma once
// A component's repaint that may be asked on the host's audio thread: at once while
// redraws are not deferred (or without an engine registry), otherwise queued once in the
// engine registry's pending UI requests and carried out by the UI tick when the
// component sits in the viewed module.
#include "engine/events/ITimerCallback.h"

#include <atomic>

class CInst;

class DeferredComponentRedraw : public ITimerCallback {
public:
    explicit DeferredComponentRedraw(CInst* component) : m_component(component) {}
    ~DeferredComponentRedraw() override;
    DeferredComponentRedraw(const DeferredComponentRedraw&) = delete;
    DeferredComponentRedraw& operator=(const DeferredComponentRedraw&) = delete;

    void Request();
    // Withdraws a queued repaint (the component is going).
    void Cancel();
    bool IsQueued() const { return m_queued.load(); }

    bool Run() override;

private:
    CInst* m_component;
    std::atomic<bool> m_queued{false};
};
