#pragma once
// The engine object of one running schematic, as far as components, connectors and links
// need it: the top module, the call-id counter, the trigger depth, the merge lock, the
// registry and the flags of loading and closing.
#include "engine/ProtocolTypes.h"
#include "platform/mfc/CMutex.h"

#include <atomic>
#include <list>

class CEngineRegistry;
class SynthOwnerInterface;

class CSynth {
public:
    explicit CSynth(SynthOwnerInterface* owner = nullptr);
    CSynth(const CSynth&) = delete;
    CSynth& operator=(const CSynth&) = delete;
    // Sets the closing flag, deletes the top module (every component and link of the
    // schematic), then the registry.
    virtual ~CSynth();

    CInstCustom* GetTopModule() const { return m_topModule; }
    CInstCustom* GetViewedModule() const { return m_viewedModule; }
    void SetViewedModule(CInstCustom* module) { m_viewedModule = module; }
    CEngineRegistry* GetRegistry() const { return m_registry; }

    // The counter plus one, which becomes the counter.
    CallId NextCallId() { return m_callId.fetch_add(1, std::memory_order_relaxed) + 1; }
    CallId GetCallId() const { return m_callId.load(std::memory_order_relaxed); }

    // OnAttach of every component created while loading, in creation order.
    void AttachNewInstances();
    // The component leaves its module: its pending repaints are dropped.
    void ForgetInstance(CInst* component);
    // A repaint of the component in the view window.
    void InvalidateComponent(CInst* component);

    SynthOwnerInterface* m_owner;
    CMutex m_mergeMutex; // guards the float-array merge of inputs with several links
    CInstCustom* m_topModule = nullptr;
    CInstCustom* m_viewedModule = nullptr;
    CEngineRegistry* m_registry = nullptr;
    bool m_loading = false;
    bool m_closing = false;
    std::list<CInst*> m_newInstances;
    CInst* m_mousePanel = nullptr; // the component that last received a window mouse event
    int m_suspendCount = 0;        // no repaint reaches the window while above 0
    int m_triggerDepth = 0;        // fan-outs of triggers in progress (plain: one thread's sends)

private:
    std::atomic<CallId> m_callId{0};
};
