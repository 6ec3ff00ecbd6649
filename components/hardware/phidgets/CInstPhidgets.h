#pragma once
// The base of the Phidgets components: the device handle of the library's class for the
// member's device, opening a device here or on a server by its address, the attach and
// detach events, the check that the attached model is one the member supports, and the
// re-sending of the linked settings to a device that attaches.
//
// The library calls back on threads of its own. Every callback, attach and detach
// included, gets the component's gate as its context: it holds the gate's mutex while it
// reaches the component, which only posts events (PostSyncEvent never waits on a handler).
// Destruction clears the gate's owner under that mutex before it closes and deletes the
// handle, so from then on no callback reaches the component; the gate itself goes after
// the handle. A callback calls the member's operations, so the final member class closes
// the gate first thing in its destructor (CloseGate), before any part of it goes. No library call is made without a handle, and a handle exists only
// while the library's calls are bound.
#include "components/hardware/phidgets/Phidget21Api.h"
#include "engine/events/CInstIOComponentBase.h"

#include <atomic>
#include <memory>
#include <mutex>

class CInstPhidgets;

struct PhidgetGate {
    std::mutex mutex;
    CInstPhidgets* owner;
};

class CInstPhidgets : public CInstIOComponentBase {
public:
    // Tags of the events every member posts.
    static constexpr int kAttachTag = 0;
    static constexpr int kDetachTag = -1;

    CInstPhidgets(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstPhidgets() override;

    void Unregister() override;
    void OnAttach() override;
    bool WantsValueOnLink(int16_t input) override;
    int GetRequiredLibraryMask() override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSyncEvent(SyncEvent* event) override;

    bool IsAttached() const { return m_attached; }

    // In a callback: runs reach with the component while it still stands; answers the
    // library's 0.
    template <class Member, class Reach>
    static int WithOwner(void* context, Reach reach)
    {
        auto* gate = static_cast<PhidgetGate*>(context);
        if (!gate)
            return 0;
        std::lock_guard lock(gate->mutex);
        if (gate->owner)
            reach(static_cast<Member&>(*gate->owner));
        return 0;
    }

protected:
    void PrepareHandle();
    // Creates the handle with the member's create call.
    virtual void CreateHandle() {}
    // Members install their data callbacks with Context(), then call this version.
    virtual void SetHandlers();
    // Library threads, under the gate.
    virtual void OnDeviceDetach();
    virtual void OnDeviceAttach();
    virtual bool IsSupportedDevice(int) { return false; }

    // The bound calls, and the handle for them: null until the first open with the
    // library present. Call through the library only with a handle.
    const Phidget21Api& Api() const { return m_api; }
    PhidgetHandle Handle() const { return m_handle; }
    PhidgetHandle* HandleCell() { return &m_handle; }
    // The context every callback gets.
    void* Context() const { return m_gate.get(); }
    void Fire(int output);
    // At an accepted attach: every linked input from 2 up but triggers, in index order.
    virtual void SendLinkedSettings();
    void TriggerSelf(int input);
    // From then on no callback reaches the component; waits for one under way.
    void CloseGate();

private:
    void OpenDevice();
    void OnAttachEvent();
    static int AttachCallback(PhidgetHandle, void* context);
    static int DetachCallback(PhidgetHandle, void* context);

    Phidget21Api m_api;
    PhidgetHandle m_handle = nullptr;
    std::unique_ptr<PhidgetGate> m_gate;
    std::atomic<bool> m_attached{false}; // written on the UI thread
};
