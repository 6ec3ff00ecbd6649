/*
 * Lets the engine reach Ruby components through three function pointers.
 * InstallRubyEngineOperations hands them over, and until it has run they are not installed from
 * here. The two that take a component do nothing unless AsRubyEdit accepts it.
 */
#include "ruby/RubyEngineOperations.h"

#include "engine/events/CTimedEventSeams.h"
#include "ruby/CInstRubyEdit.h"
#include "ruby/CRubyHost.h"
#include "ruby/RubyJobs.h"

namespace {

// The type id is compared before the static_cast, which itself checks nothing; null gives null.
CInstRubyEdit* AsRubyEdit(CInst* component)
{
    return component && component->GetTypeId() == CInstRubyEdit::kTypeId ? static_cast<CInstRubyEdit*>(component)
                                                                          : nullptr;
}

void DisposeJob(CTimedEventBase* event, bool deleteNow)
{
    GetRubyHost().DisposeJob(event, deleteNow);
}

void SetRubyOff(CInst* component, bool off, bool report)
{
    if (CInstRubyEdit* rubyEdit = AsRubyEdit(component))
        rubyEdit->SetRubyOff(off, report);
}

void PostSetOutValue(CInst* component, RubyValue value, int output, int32_t callId)
{
    // The callId becomes the job's pending key.
    if (CInstRubyEdit* rubyEdit = AsRubyEdit(component))
        rubyEdit->PostRubyJob(std::make_shared<CTimedEventRunRubySetOutValue>(rubyEdit, output, callId, value));
}

} // namespace

void InstallRubyEngineOperations()
{
    InstallRubySeamOperations({&DisposeJob, &SetRubyOff, &PostSetOutValue});
}
