#pragma once
// The jobs of a Ruby component: each carries one piece of work to the interpreter thread
// (RunOnRubyThread) and keeps its results for its poster, which reads them after the
// post. A job whose target is gone or is not a Ruby component does nothing.
#include "engine/protocol/services/CTimedEventBase.h"
#include "engine/events/CTimedEventSeams.h"
#include "platform/mfc/CString.h"
#include "ruby/host/CRubyArg.h"
#include "ruby/host/RubyOutputRead.h"
#include "ruby/classes/RubyViewSurface.h"

#include <array>
#include <initializer_list>

#include <memory>
#include <string>
#include <vector>

class CInstRubyEdit;
class CLineFormatStore;

// The outputs Ruby code made while its component handled a trigger, with the pending
// keys their values wait under: sent downstream by the triggering thread after the job.
struct RubyDeferredOutputs {
    RubyDeferredOutputs()
    {
        outputs.reserve(8);
        keys.reserve(8);
    }
    std::vector<int> outputs;
    std::vector<int32_t> keys;
};

class CRubyJobBase : public CTimedEventBase {
public:
    explicit CRubyJobBase(CInst* target) : CTimedEventBase(target, 0.0) {}
    int GetKind() override { return kindRubyJob; }

protected:
    // The target as a Ruby component, or null.
    CInstRubyEdit* Component();
};

// Runs the component's code (with init, at top level, with the methods reset), after
// storing an input's new value when one is given.
class CTimedEventRunRuby : public CRubyJobBase {
public:
    CTimedEventRunRuby(CInst* target, bool runInit, bool global, bool resetMethods)
        : CRubyJobBase(target), m_runInit(runInit), m_global(global), m_reset(resetMethods)
    {
    }
    CString GetName() override { return CString("RunRuby"); }
    void RunOnRubyThread() override;
    void SetInput(int16_t index, const CRubyArg& value)
    {
        m_inputIndex = index;
        m_inputValue = value;
    }
    // Outputs made during the run are collected into `deferred`.
    void SetCollecting(bool collect) { m_collect = collect; }

    RubyDeferredOutputs deferred;

private:
    bool m_collect = false;
    int16_t m_inputIndex = -1; // -1: none
    CRubyArg m_inputValue;
    bool m_runInit, m_global, m_reset;
};

// Calls a method of the component's object with at most eight arguments (as many as the
// method takes, CInstRubyEdit::ExecuteMethod); its result stays here for the poster.
class CTimedEventRunRubyMethod : public CRubyJobBase {
public:
    static constexpr int kMaxArguments = 8;
    CTimedEventRunRubyMethod(CInst* target, const CString& method, std::initializer_list<CRubyArg> arguments);
    CString GetName() override { return CString("RunRubyMethod-") + m_method; }
    void RunOnRubyThread() override;

    CRubyArg result;

private:
    CString m_method;
    std::array<CRubyArg, kMaxArguments> m_arguments;
    int m_count = 0;
};

// The event method with a connector reference, a value and the event's time; the input
// the reference names (an Int or a reference: its index; else input 0) takes the value.
class CTimedEventRunRubyEventMethod : public CRubyJobBase {
public:
    CTimedEventRunRubyEventMethod(CInst* target, const CRubyArg& connector, const CRubyArg& value, const CRubyArg& time)
        : CRubyJobBase(target), m_arguments{connector, value, time}
    {
    }
    CString GetName() override { return CString("RunRubyEventMethod"); }
    void RunOnRubyThread() override;
    // Refills a kept job: a short message and a short label allocate nothing.
    CRubyArg& Connector() { return m_arguments[0]; }
    CRubyArg& Value() { return m_arguments[1]; }
    void SetTime(double time) { m_arguments[2] = CRubyArg::Float(float(time)); }
    void SetCollecting(bool collect) { m_collect = collect; }

    RubyDeferredOutputs deferred;

private:
    std::array<CRubyArg, 3> m_arguments;
    bool m_collect = false;
};

// A method that Ruby code scheduled, now due: called with the first elements of the
// argument Array (as many as it takes); the pending value under the key is let go after.
class CTimedEventRunRubyScheduledMethod : public CRubyJobBase {
public:
    CTimedEventRunRubyScheduledMethod(CInst* target, const CString& method, RubyValue arguments, int32_t pendingKey)
        : CRubyJobBase(target), m_method(method), m_arguments(arguments), m_pendingKey(pendingKey)
    {
    }
    CString GetName() override { return CString("RunRubyScheduledMethod-") + m_method; }
    void RunOnRubyThread() override;
    // The name's text goes into the kept one's room: a name no longer than the longest
    // before allocates nothing.
    void Set(const CString& method, RubyValue arguments, int32_t pendingKey)
    {
        m_method = method;
        m_arguments = arguments;
        m_pendingKey = pendingKey;
    }

private:
    CString m_method;
    RubyValue m_arguments;
    int32_t m_pendingKey; // -1: none
};

// The text of a Ruby value (its to_s, bounded and protected); empty when to_s fails.
class CTimedEventRunRubyToS : public CRubyJobBase {
public:
    CTimedEventRunRubyToS(CInst* target, RubyValue value) : CRubyJobBase(target), m_value(value) {}
    CString GetName() override { return CString("RunRubyToS"); }
    void RunOnRubyThread() override;

    CString text;

private:
    RubyValue m_value;
};

// Reads one of the component's outputs for a getter on another thread: the element is
// converted here, and the poster takes the plain values after the post.
class CTimedEventRunRubyReadOutput : public CRubyJobBase {
public:
    explicit CTimedEventRunRubyReadOutput(CInst* target) : CRubyJobBase(target) {}
    CString GetName() override { return CString("RunRubyReadOutput"); }
    void RunOnRubyThread() override;
    void Set(int output, RubyOutputRead::Kind kind)
    {
        m_output = output;
        read.kind = kind;
    }

    RubyOutputRead read;

private:
    int m_output = 0;
};

// Draws a View input through the draw method, with a View over the context the draw
// handler prepared. The job carries the context itself: a job that runs after its poster
// gave up finds the surface cleared, never the next draw's.
class CTimedEventRunRubyDraw : public CRubyJobBase {
public:
    CTimedEventRunRubyDraw(CInst* target, int32_t viewInput, const CString& viewName, RubyDrawContext context)
        : CRubyJobBase(target), m_viewInput(viewInput), m_viewName(viewName), m_context(std::move(context))
    {
    }
    CString GetName() override { return CString("RunRubyDraw"); }
    void RunOnRubyThread() override;

private:
    int32_t m_viewInput;
    CString m_viewName;
    RubyDrawContext m_context;
};

// Parses the code editor's text through the parse method, which fills the caller's store
// (emptied first) through a LineFormat that is valid for the length of the call.
class CTimedEventRunRubyParseText : public CRubyJobBase {
public:
    CTimedEventRunRubyParseText(CInst* target, const CString& text, CLineFormatStore* store)
        : CRubyJobBase(target), m_text(text), m_store(store)
    {
    }
    CString GetName() override { return CString("RunRubyParseText"); }
    void RunOnRubyThread() override;

private:
    CString m_text;
    CLineFormatStore* m_store;
};

// Lets go of one of the component's pending values (they are the interpreter's).
class CTimedEventReleasePendingValue : public CRubyJobBase {
public:
    CTimedEventReleasePendingValue(CInst* target, int32_t key) : CRubyJobBase(target), m_key(key) {}
    CString GetName() override { return CString("ReleasePendingValue"); }
    void RunOnRubyThread() override;
    void Set(int32_t key) { m_key = key; }

private:
    int32_t m_key;
};

// Evaluates a text at top level; its value and its error are dropped.
class CTimedEventRunRubyCode : public CRubyJobBase {
public:
    CTimedEventRunRubyCode(CInst* target, const CString& code) : CRubyJobBase(target), m_code(code) {}
    CString GetName() override { return CString("RunRubyCode"); }
    void RunOnRubyThread() override;

private:
    CString m_code;
};

// Binds the $intern_ globals and the instance variables to the component.
class CTimedEventSetupGlobalAndInputVars : public CRubyJobBase {
public:
    using CRubyJobBase::CRubyJobBase;
    int GetKind() override { return 14; }
    CString GetName() override { return CString("SetupGlobalAndInputVars"); }
    void RunOnRubyThread() override;
};

// Saves the component's Ruby state into `blob`, or loads it from there.
class CTimedEventRunRubyLoadSave : public CRubyJobBase {
public:
    CTimedEventRunRubyLoadSave(CInst* target, bool load, std::string blob = {})
        : CRubyJobBase(target), blob(std::move(blob)), m_load(load)
    {
    }
    CString GetName() override { return CString("RunRubyLoadSave"); }
    void RunOnRubyThread() override;

    std::string blob; // in for a load, out for a save
    bool saved = false;

private:
    bool m_load;
};

// Lets go of the component's Ruby side. A component removed for good has left its engine
// (no event finds it any more) and is named directly: it lives until after this job.
class CTimedEventCleanupRuby : public CRubyJobBase {
public:
    using CRubyJobBase::CRubyJobBase;
    static std::shared_ptr<CTimedEventCleanupRuby> ForDetached(CInstRubyEdit* component);
    CString GetName() override { return CString("CleanupRuby"); }
    void RunOnRubyThread() override;

private:
    CInstRubyEdit* m_detached = nullptr;
};

// Sets one of the component's outputs to a Ruby value: the one held in its pending
// values under the key when there is one (and lets go of it there), else the value.
class CTimedEventRunRubySetOutValue : public CRubyJobBase {
public:
    CTimedEventRunRubySetOutValue(CInst* target, int output, int32_t pendingKey, RubyValue value)
        : CRubyJobBase(target), m_output(output), m_pendingKey(pendingKey), m_value(value)
    {
    }
    CString GetName() override { return CString("SetOutValue"); }
    void RunOnRubyThread() override;
    void Set(int output, int32_t pendingKey, RubyValue value)
    {
        m_output = output;
        m_pendingKey = pendingKey;
        m_value = value;
        m_isFloat = false;
    }
    // A number, made into Ruby's Float when the job runs.
    void SetFloat(int output, int32_t pendingKey, float value)
    {
        Set(output, pendingKey, 0);
        m_float = value;
        m_isFloat = true;
    }

private:
    int m_output;
    int32_t m_pendingKey;
    RubyValue m_value;
    bool m_isFloat = false;
    float m_float = 0.0f;
};

// A value of the host's table for a caller outside Ruby (a component that holds a Ruby
// value between jobs): a Float 0.0 (kind 0), an empty Array (1), an empty Frame (2, once
// that class exists); other kinds hold nil. The handle stays here for the poster.
class CTimedEventCreateGlobalValue : public CTimedEventBase {
public:
    explicit CTimedEventCreateGlobalValue(int16_t kind) : CTimedEventBase(nullptr, 0.0), m_kind(kind) {}
    CString GetName() override { return CString("CreateGlobalValue"); }
    void RunOnRubyThread() override;

    int32_t handle = -1;

private:
    int16_t m_kind;
};

// Lets go of a value of the host's table; its holder uses the handle no more.
class CTimedEventFreeGlobalValue : public CTimedEventBase {
public:
    explicit CTimedEventFreeGlobalValue(int32_t handle) : CTimedEventBase(nullptr, 0.0), m_handle(handle) {}
    CString GetName() override { return CString("FreeGlobalValue"); }
    void RunOnRubyThread() override;

private:
    int32_t m_handle;
};
