/*
 * Does the work that the Ruby jobs carry to the interpreter thread. A poster fills a job, the
 * thread calls its RunOnRubyThread, and results stay in the job's public members until the poster
 * reads them. Component jobs resolve their target through Component() when they run and return
 * quietly if there is none, while the two global value jobs work on the host's table instead.
 * Calls that may raise go through RubyProtect, and user methods called directly from here go
 * through RubyCallWithTimeout with the host's current time limit.
 */
#include "ruby/host/RubyJobs.h"

#include "ruby/component/CInstRubyEdit.h"
#include "ruby/host/CRubyHost.h"
#include "ruby/host/RubyProtect.h"
#include "ruby/host/RubyValueTable.h"
#include "ruby/component/CLineFormatStore.h"
#include "ruby/classes/RubyModuleClasses.h"
#include "catalogue/types/ConnectorType.h"

CInstRubyEdit* CRubyJobBase::Component()
{
    // Asked at the time the job runs, not when it is posted, so callers must handle null even if
    // the target existed at the post.
    CInst* target = GetTarget();
    return target && target->GetTypeId() == CInstRubyEdit::kTypeId ? static_cast<CInstRubyEdit*>(target) : nullptr;
}

void CTimedEventRunRuby::RunOnRubyThread()
{
    CInstRubyEdit* component = Component();
    if (!component)
        return;
    // The input is stored before the code runs, so that the code already sees the new value.
    if (m_inputIndex >= 0)
        component->SetInputValue(m_inputIndex, m_inputValue);
    // A job can run more than once; clearing drops the last run's outputs but keeps the reserved
    // room, so refilling it need not allocate.
    deferred.outputs.clear();
    deferred.keys.clear();
    component->SetCollector(m_collect ? &deferred : nullptr);
    component->ExecuteCode(m_runInit, m_global, m_reset);
    // The collector points into this job, so the component must let go of it here; otherwise later
    // outputs would be written to a job that may no longer exist.
    component->SetCollector(nullptr);
}

CTimedEventRunRubyMethod::CTimedEventRunRubyMethod(CInst* target, const CString& method,
                                                   std::initializer_list<CRubyArg> arguments)
    : CRubyJobBase(target), m_method(method)
{
    for (const CRubyArg& argument : arguments) {
        // The array has a fixed size, so this test guards the write below: a ninth argument and
        // those after it are dropped.
        if (m_count == kMaxArguments)
            break;
        m_arguments[size_t(m_count++)] = argument;
    }
}

void CTimedEventRunRubyMethod::RunOnRubyThread()
{
    // Emptied first, so a run that finds no component cannot leave an earlier result for the
    // poster.
    result = CRubyArg();
    if (CInstRubyEdit* component = Component())
        component->ExecuteMethod(&result, m_method, m_count, m_arguments.data());
}

void CTimedEventRunRubyEventMethod::RunOnRubyThread()
{
    CInstRubyEdit* component = Component();
    if (!component)
        return;
    const CRubyArg& connector = m_arguments[0];
    const bool named = connector.GetType() == ctInt || connector.GetType() == CRubyArg::kConnectorRef;
    // The input changes before the event method is called, so the method reads the new value. An
    // Int connector of 2 changes input 2; a text label changes input 0.
    component->SetInputValue(named ? connector.GetInt() : 0, m_arguments[1]);
    deferred.outputs.clear();
    deferred.keys.clear();
    component->SetCollector(m_collect ? &deferred : nullptr);
    component->ExecuteMethod(nullptr, CString("event"), int(m_arguments.size()), m_arguments.data());
    component->SetCollector(nullptr);
}

void CTimedEventRunRubyScheduledMethod::RunOnRubyThread()
{
    if (CInstRubyEdit* component = Component())
        component->ExecuteScheduledMethod(m_method, VALUE(m_arguments), m_pendingKey);
}

void CTimedEventRunRubyToS::RunOnRubyThread()
{
    // The value's to_s may be user code that raises or does not end, so it gets the time limit,
    // and a result that is no String counts as a failure.
    RubyCallOutcome outcome =
        RubyCallWithTimeout(VALUE(m_value), rb_intern("to_s"), 0, nullptr, GetRubyHost().GetCurrentUserCodeMs());
    text = outcome.ok && RB_TYPE_P(outcome.value, T_STRING)
               ? CString(RSTRING_PTR(outcome.value), int(RSTRING_LEN(outcome.value)))
               : CString();
}

void CTimedEventReleasePendingValue::RunOnRubyThread()
{
    if (CInstRubyEdit* component = Component())
        RubyProtect([&] {
            component->ReleasePendingValue(m_key);
            return Qnil;
        });
}

void CTimedEventCreateGlobalValue::RunOnRubyThread()
{
    RubyValueTable& values = GetRubyHost().GlobalValues();
    RubyProtect([&] {
        VALUE value = Qnil;
        // Frame is looked up only once it is known to be defined, since rb_const_get raises for a
        // missing constant; without it the new row holds nil.
        if (m_kind == 0)
            value = DBL2NUM(0.0);
        else if (m_kind == 1)
            value = rb_ary_new();
        else if (m_kind == 2 && rb_const_defined(rb_cObject, rb_intern("Frame")))
            value = rb_class_new_instance(0, nullptr, rb_const_get(rb_cObject, rb_intern("Frame")));
        // The row is made after the value, so if building the value raises, no row is left over
        // and the handle keeps its initial -1.
        handle = values.NewRow(1);
        values.Set(handle, 0, value);
        return Qnil;
    });
}

void CTimedEventFreeGlobalValue::RunOnRubyThread()
{
    GetRubyHost().GlobalValues().FreeRow(m_handle);
}

void CTimedEventRunRubyCode::RunOnRubyThread()
{
    if (!m_code.IsEmpty())
        RubyEvalBounded(std::string(m_code.GetString()), GetRubyHost().GetCurrentUserCodeMs());
}

void CTimedEventSetupGlobalAndInputVars::RunOnRubyThread()
{
    if (CInstRubyEdit* component = Component()) {
        component->BindGlobalVariables();
        component->SetupInstanceVariables();
    }
}

void CTimedEventRunRubyLoadSave::RunOnRubyThread()
{
    if (CInstRubyEdit* component = Component()) {
        component->ExecuteLoadSave(blob, m_load);
        // True only for a save that produced bytes; a load leaves it false even when it worked.
        saved = !m_load && !blob.empty();
    }
}

std::shared_ptr<CTimedEventCleanupRuby> CTimedEventCleanupRuby::ForDetached(CInstRubyEdit* component)
{
    // The null target is never resolved, because RunOnRubyThread looks at m_detached first. The
    // pointer is not owned, so the component must outlive the job.
    auto job = std::make_shared<CTimedEventCleanupRuby>(nullptr);
    job->m_detached = component;
    return job;
}

void CTimedEventCleanupRuby::RunOnRubyThread()
{
    if (CInstRubyEdit* component = m_detached ? m_detached : Component())
        component->CleanupRubyObject();
}

void CTimedEventRunRubySetOutValue::RunOnRubyThread()
{
    CInstRubyEdit* component = Component();
    if (!component)
        return;
    RubyProtect([&] {
        VALUE value = m_isFloat ? DBL2NUM(double(m_float)) : VALUE(m_value);
        VALUE pending = component->GetRubyValue(CInstRubyEdit::colPending);
        if (m_pendingKey != 0 && RB_TYPE_P(pending, T_HASH)) {
            VALUE key = INT2FIX(m_pendingKey);
            // Deleting a missing key also answers nil, so the key is asked for first: a stored nil
            // under key 7 sets nil, while a missing key 7 leaves the value passed in. Key 0 skips
            // the lookup. After the deletion the hash no longer keeps the value alive; it passes
            // straight on to SetOutputValue.
            if (rb_funcall(pending, rb_intern("key?"), 1, key) == Qtrue)
                value = rb_hash_delete(pending, key);
        }
        component->SetOutputValue(m_output, value);
        return Qnil;
    });
}

void CTimedEventRunRubyReadOutput::RunOnRubyThread()
{
    // Cleared before the early returns below, so a missing component or output reads as neutral
    // values and not as the last read's.
    read.Clear();
    CInstRubyEdit* component = Component();
    if (!component)
        return;
    const VALUE outs = component->GetRubyValue(CInstRubyEdit::colOuts);
    // RARRAY_AREF checks no bounds, so the index is tested here: with 3 outputs, 0 to 2 pass and 3
    // returns.
    if (!RB_TYPE_P(outs, T_ARRAY) || m_output < 0 || m_output >= RARRAY_LEN(outs))
        return;
    RubyProtect([&] {
        read.Convert(RARRAY_AREF(outs, m_output), GetRubyHost().GetCurrentUserCodeMs());
        return Qnil;
    });
}

void CTimedEventRunRubyDraw::RunOnRubyThread()
{
    if (CInstRubyEdit* component = Component())
        component->ExecuteDraw(m_viewInput, m_viewName, m_context);
}

void CTimedEventRunRubyParseText::RunOnRubyThread()
{
    CInstRubyEdit* component = Component();
    if (!component || !m_store)
        return;
    // Emptied before the object is looked up, so a component without a Ruby object leaves an empty
    // store and not the formats of an earlier text.
    m_store->Clear();
    const VALUE object = component->GetRubyValue(CInstRubyEdit::colObject);
    if (NIL_P(object))
        return;
    VALUE arguments[2] = {Qnil, Qnil};
    // Creating Ruby objects can raise, so both arguments are made under protection, and parse is
    // not called unless both exist.
    if (!RubyProtect([&] {
             arguments[0] = RubyStringFromBytes(m_text.GetString(), m_text.GetLength());
             arguments[1] = WrapLineFormat(m_store);
             return Qnil;
         }).ok)
        return;
    // A failure comes back in the outcome instead of leaving the function, so the store is
    // unwrapped below in either case.
    const RubyCallOutcome outcome = RubyCallWithTimeout(object, rb_intern("parse"), 2, arguments,
                                                        GetRubyHost().GetCurrentUserCodeMs());
    // A LineFormat the code kept finds no store from here on.
    UnwrapLineFormat(arguments[1]);
    if (!outcome.ok && !component->IsRubyOff())
        component->ReportRubyError(outcome, "parse");
}
