#pragma once
// The engine events that carry a Ruby value to a later time, on the thread that runs the
// scheduler. Those made by Ruby code are bound to the interpreter thread (their creator
// sets it), so that whoever disposes of them hands them back there.
#include "engine/protocol/services/CTimedEventBase.h"
#include "engine/events/CTimedEventSeams.h"

// A value for an input of the target (no connector: the input index stands in the port)
// or for what lies behind an output connector.
class CTimedEventValue : public CTimedEventBase {
public:
    CTimedEventValue(CInst* target, double time) : CTimedEventBase(target, time) {}
    int GetKind() override { return kindRubyValue; }
    CString GetName() override { return CString("Value"); }
    // Without connector: to the target's T_Event, then the pending value is let go.
    // Through a Value connector: a Ruby owner first takes the value as its output's, then
    // the event passes the connector. Through another connector: a trigger for the window
    // queue of the owner's engine carries it (set there, then sent down the output).
    void Execute() override;

    // A number the event carries instead of m_value: whoever hands it to the interpreter
    // hands the number, and the interpreter makes its Float (which in i386 Ruby is an
    // object, so no other thread may make it).
    void SetFloat(float value)
    {
        m_value = RubyNilValue();
        m_float = value;
        m_isFloat = true;
    }

    RubyValue m_value = RubyNilValue();
    int32_t m_index = 0;
    int32_t m_pendingKey = 0; // 0: none
    bool m_isFloat = false;
    float m_float = 0.0f;
};

// A method of the target's Ruby object, called when it falls due with the elements of an
// argument Array that the component's pending values keep alive under the key.
class CTimedEventScheduledMethod : public CTimedEventBase {
public:
    CTimedEventScheduledMethod(CInst* target, double time, const CString& method)
        : CTimedEventBase(target, time), m_method(method)
    {
    }
    int GetKind() override { return kindRubyValue; }
    CString GetName() override { return CString("ScheduleMethod"); }
    // Posts the call to the target's interpreter and waits for it.
    void Execute() override;

    CString m_method;
    RubyValue m_arguments = RubyNilValue();
    int32_t m_pendingKey = -1; // -1: none
};
