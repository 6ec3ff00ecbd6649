/*
 * Connects the engine's seams to the Ruby host and the Ruby component by filling a table of
 * function pointers and handing it to InstallRubySeamOperations. Apart from DisposeJob, which goes
 * to the host, the functions in the table receive a plain CInst, narrow it with AsRubyEdit and
 * forward the call. A null component or one of another type makes such a call do nothing, and the
 * caller is not told.
 */
#include "ruby/host/RubyEngineOperations.h"

#include "engine/events/CTimedEventSeams.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/host/CRubyHost.h"
#include "ruby/host/RubyJobs.h"

#include <cstdint>

namespace {

CInstRubyEdit* AsRubyEdit(CInst* component)
{
    // The type id has to be compared before the static_cast, which checks nothing itself: casting
    // another kind of component would be undefined behaviour.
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
    if (CInstRubyEdit* rubyEdit = AsRubyEdit(component))
        rubyEdit->PostSetOutValue(output, callId, value);
}

void PostSetOutFloat(CInst* component, float value, int output, int32_t callId)
{
    // The component takes output, callId and value, the seam value first. Numbers convert into
    // each other silently, so a mixed-up order here would still compile.
    if (CInstRubyEdit* rubyEdit = AsRubyEdit(component))
        rubyEdit->PostSetOutFloat(output, callId, value);
}

void ReleasePendingValue(CInst* component, int32_t callId)
{
    if (CInstRubyEdit* rubyEdit = AsRubyEdit(component))
        rubyEdit->PostReleasePendingValue(callId);
}

void PostScheduledMethod(CInst* component, const CString& method, RubyValue arguments, int32_t pendingKey)
{
    if (CInstRubyEdit* rubyEdit = AsRubyEdit(component))
        rubyEdit->PostScheduledMethod(method, arguments, pendingKey);
}

void RefreshEditor(CInst* component)
{
    if (CInstRubyEdit* rubyEdit = AsRubyEdit(component))
        rubyEdit->RefreshEditor();
}

void ShowMessageBox(CInst* component, int32_t id, const CString& text, const CString& caption, int32_t style)
{
    if (CInstRubyEdit* rubyEdit = AsRubyEdit(component))
        rubyEdit->ShowMessageBox(id, text, caption, style);
}

void CreateDropList(CInst* component, int32_t input, int32_t id, const Gdiplus::Point& position,
                    const CString& items, int32_t value, const std::vector<int32_t>& marks, const CString& style)
{
    if (CInstRubyEdit* rubyEdit = AsRubyEdit(component))
        rubyEdit->Schematic().CreateDropList(input, id, position, items, value, marks, style);
}

void CreateEdit(CInst* component, int32_t input, int32_t id, const Gdiplus::RectF& area, const CString& text,
                Gdiplus::Font* font, Gdiplus::ARGB textColour, Gdiplus::ARGB backColour, bool multiline, bool password)
{
    // The braces fill one structure by position. The two colours share a type, as do the two
    // flags, so exchanging either pair would compile unnoticed.
    if (CInstRubyEdit* rubyEdit = AsRubyEdit(component))
        rubyEdit->CreateEdit(input, id, area, {text, font, textColour, backColour, multiline, password});
}

} // namespace

void InstallRubyEngineOperations()
{
    RubySeamOperations operations;
    operations.disposeJob = &DisposeJob;
    operations.setRubyOff = &SetRubyOff;
    operations.postSetOutValue = &PostSetOutValue;
    operations.postSetOutFloat = &PostSetOutFloat;
    operations.releasePendingValue = &ReleasePendingValue;
    operations.postScheduledMethod = &PostScheduledMethod;
    // The one entry that is a value and not a function: Qnil is a constant, so filling it in needs
    // no call into the interpreter.
    operations.nilValue = Qnil;
    operations.refreshEditor = &RefreshEditor;
    operations.showMessageBox = &ShowMessageBox;
    operations.createDropList = &CreateDropList;
    operations.createEdit = &CreateEdit;
    InstallRubySeamOperations(operations);
}
