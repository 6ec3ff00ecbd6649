#pragma once
// The jobs of a Ruby component: each carries one piece of work to the interpreter thread
// (RunOnRubyThread) and keeps its results for its poster, which reads them after the
// post. A job whose target is gone or is not a Ruby component does nothing.
#include "engine/events/CTimedEventBase.h"
#include "engine/events/CTimedEventSeams.h"
#include "platform/mfc/CString.h"

#include <memory>
#include <string>

class CInstRubyEdit;

class CRubyJobBase : public CTimedEventBase {
public:
    explicit CRubyJobBase(CInst* target) : CTimedEventBase(target, 0.0) {}
    int GetKind() override { return kindRubyJob; }

protected:
    // The target as a Ruby component, or null.
    CInstRubyEdit* Component();
};

// Runs the component's code (with init, at top level, with the methods reset).
class CTimedEventRunRuby : public CRubyJobBase {
public:
    CTimedEventRunRuby(CInst* target, bool runInit, bool global, bool resetMethods)
        : CRubyJobBase(target), m_runInit(runInit), m_global(global), m_reset(resetMethods)
    {
    }
    CString GetName() override { return CString("RunRuby"); }
    void RunOnRubyThread() override;

private:
    bool m_runInit, m_global, m_reset;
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

private:
    int m_output;
    int32_t m_pendingKey;
    RubyValue m_value;
};
