/*
 * Does the interpreter-thread work of the Ruby component's jobs. Jobs that need the component look
 * it up when they run, not when they are posted, and then call its methods. Results stay in the
 * job's own fields for the poster to read.
 */
#include "ruby/RubyJobs.h"

#include "ruby/CInstRubyEdit.h"
#include "ruby/CRubyHost.h"
#include "ruby/RubyProtect.h"

CInstRubyEdit* CRubyJobBase::Component()
{
    CInst* target = GetTarget();
    return target && target->GetTypeId() == CInstRubyEdit::kTypeId ? static_cast<CInstRubyEdit*>(target) : nullptr;
}

void CTimedEventRunRuby::RunOnRubyThread()
{
    if (CInstRubyEdit* component = Component())
        component->ExecuteCode(m_runInit, m_global, m_reset);
}

void CTimedEventRunRubyCode::RunOnRubyThread()
{
    // The text ends at its first zero byte, since it is converted from a plain C string. The
    // evaluation is bounded by the host's current time for user code.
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
        // Stays false for a load, and for a save that produced no bytes.
        saved = !m_load && !blob.empty();
    }
}

std::shared_ptr<CTimedEventCleanupRuby> CTimedEventCleanupRuby::ForDetached(CInstRubyEdit* component)
{
    // The target is null, so Component() could never find the component; m_detached carries it
    // instead as a plain pointer that owns nothing.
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
        VALUE value = VALUE(m_value);
        VALUE pending = component->GetRubyValue(CInstRubyEdit::colPending);
        // Key 0 means no pending value.
        if (m_pendingKey != 0 && RB_TYPE_P(pending, T_HASH)) {
            VALUE key = INT2FIX(m_pendingKey);
            // Asking key? first keeps a stored nil apart from a missing entry; a missing one
            // leaves m_value in place.
            if (rb_funcall(pending, rb_intern("key?"), 1, key) == Qtrue)
                value = rb_hash_delete(pending, key);
        }
        component->SetOutputValue(m_output, value);
        return Qnil;
    });
}
