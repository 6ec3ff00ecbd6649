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
        saved = !m_load && !blob.empty();
    }
}

void CTimedEventCleanupRuby::RunOnRubyThread()
{
    if (CInstRubyEdit* component = Component())
        component->CleanupRubyObject();
}
