#pragma once
// A timed event: one piece of work for a component at a point of the engine's event
// clock. Posters make it with new, fill it and post it to the engine's scheduler, which
// runs it once on the thread of the path that finds it due and then disposes of it.
//
// The event holds its target, and the owner of its connector, through counted references
// on their proxies (engine/protocol/CInstProxy.h): an event whose component was destroyed meanwhile
// does nothing when it runs. Sequence numbers come from one process-wide counter at
// construction and order events of equal time.
#include "engine/protocol/CInstProxy.h"
#include "engine/protocol/ProtocolTypes.h"

#include <cstdint>

class CTimedEventBase {
public:
    enum Kind : int { kindPlain = 0, kindGuiAction = 1, kindMidi = 6, kindRubyValue = 21, kindRubyJob = 22 };

    CTimedEventBase(CInst* target, double time);
    CTimedEventBase(const CTimedEventBase&) = delete;
    CTimedEventBase& operator=(const CTimedEventBase&) = delete;
    virtual ~CTimedEventBase() = default;

    virtual int GetKind() { return kindPlain; }
    virtual CString GetName() { return CString("None"); }
    // The target while it lives; null without one or once it is destroyed.
    virtual CInst* GetTarget() { return m_target.Get(); }
    // Called once before the event is delivered over a connector with several links, and
    // before each of those links' deliveries.
    virtual void BeginFanOut() {}
    virtual void NextFanOutLink() {}
    // Through the connector when one is set (nothing once its owner is destroyed), else to
    // the target with the input index, else nothing.
    virtual void Execute();
    // The interpreter thread runs the jobs it is given with this.
    virtual void RunOnRubyThread() {}

    int32_t GetSequence() const { return m_sequence; }
    double GetTime() const { return m_time; }
    void SetTime(double time) { m_time = time; }
    // The connector while its owner lives; null otherwise.
    CConnectorBase* GetConnector() const;
    // The owner of the connector while it lives.
    CInst* GetConnectorOwner() const { return m_connectorOwner.Get(); }
    void SetConnector(CConnectorBase* connector);
    // A connector was set (its owner may be gone since).
    bool HasConnector() const { return m_connector != nullptr; }
    int32_t GetInputIndex() const { return m_inputIndex; }
    void SetInputIndex(int32_t index) { m_inputIndex = index; }
    bool IsForRubyThread() const { return m_rubyThread; }
    void SetForRubyThread(bool on) { m_rubyThread = on; }

    // The event is aimed at the component, directly or through its connector; true also
    // while the component is being destroyed. Never touches the component.
    bool IsAimedAt(const CInst* component);

protected:
    // An event kept for reuse takes a new place among equal times each time it is posted.
    void RenewSequence();

private:
    int32_t m_sequence;
    CInstRef m_target;
    double m_time;
    CConnectorBase* m_connector = nullptr;
    CInstRef m_connectorOwner;
    int32_t m_inputIndex = 0;
    bool m_rubyThread = false;
};
