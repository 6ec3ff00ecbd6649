/*
 * Passes requests from timed events and the scheduler to the Ruby side through one table of
 * function pointers. Most forwarders first tell the seam observer, then call their entry if the
 * table is installed and the entry is set; otherwise nothing more happens. Disposal differs in
 * that it deletes the event itself when there is no entry for it. Code changes and the pointer go
 * to the schematic view services instead of the table.
 */
#include "engine/events/CTimedEventSeams.h"

#include "engine/protocol/services/CTimedEventBase.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/CodeChangeServices.h"
#include "engine/protocol/services/EngineSeams.h"
#include "engine/protocol/services/RepaintRequests.h"

#include <atomic>

namespace {

// Installed once by the Ruby host's start, before any of its jobs exist; read by any
// thread afterwards.
std::atomic<const RubySeamOperations*>& InstalledRubyOperations()
{
    // A static inside a function is initialised on first use, so the pointer is ready even for a
    // call made while other static objects are being constructed.
    static std::atomic<const RubySeamOperations*> operations{nullptr};
    return operations;
}

const RubySeamOperations* RubyOperations()
{
    // Pairs with the release store in InstallRubySeamOperations: a thread that sees the pointer
    // also sees the filled table.
    return InstalledRubyOperations().load(std::memory_order_acquire);
}

} // namespace

void InstallRubySeamOperations(const RubySeamOperations& operations)
{
    // The table is copied, so the caller's structure may be temporary. Readers keep a pointer to
    // this one copy, so it must not be rewritten while other threads may be calling through it.
    static RubySeamOperations installed; // the one copy; lives until the process ends
    installed = operations;
    // Published only after the copy is complete, so no reader finds a half-filled table.
    InstalledRubyOperations().store(&installed, std::memory_order_release);
}

void RubyHostDisposeJob(CTimedEventBase* event, bool deleteNow)
{
    // Either way the caller gives the event up and must not touch it afterwards. Without a
    // disposeJob entry deleteNow makes no difference: the event is deleted at once.
    if (const RubySeamOperations* ruby = RubyOperations(); ruby && ruby->disposeJob)
        ruby->disposeJob(event, deleteNow);
    else
        delete event;
}

void RubyEditSetRubyOff(CInst* component, bool off, bool report)
{
    // The observer is told even when no table is installed, so the request can be seen without a
    // Ruby host.
    NotifyEngineSeam("CInstRubyEdit::SetRubyOff", component);
    if (const RubySeamOperations* ruby = RubyOperations(); ruby && ruby->setRubyOff)
        ruby->setRubyOff(component, off, report);
}

void RubyEditRefreshEditor(CInst* component)
{
    NotifyEngineSeam("CInstRubyEdit::RefreshEditor", component);
    if (const RubySeamOperations* ruby = RubyOperations(); ruby && ruby->refreshEditor)
        ruby->refreshEditor(component);
}

void RubyEditRecordCodeChange(CInst* component, const CMultiLineStateData& before, const CMultiLineStateData& after)
{
    // A null component gives a null engine, and the call then does nothing.
    IEngineServices* engine = component ? component->Engine() : nullptr;
    // The pointer form of the cast yields null when the view services do not also implement
    // CodeChangeServices, and the change is then not recorded.
    auto* recorder = dynamic_cast<CodeChangeServices*>(&GetSchematicViewServices());
    if (engine && engine->GetView() && recorder)
        recorder->RecordCodeChange(engine->GetView(), component, before, after);
}

void RubyEditShowMessageBox(CInst* component, int32_t id, const CString& text, const CString& caption,
                            int32_t style)
{
    NotifyEngineSeam("CInstRubyEdit::ShowMessageBox", component);
    if (const RubySeamOperations* ruby = RubyOperations(); ruby && ruby->showMessageBox)
        ruby->showMessageBox(component, id, text, caption, style);
}

void RubyEditCreateDropList(CInst* component, int32_t input, int32_t id, const Gdiplus::Point& position,
                            const CString& items, int32_t value, const std::vector<int32_t>& marks,
                            const CString& style)
{
    NotifyEngineSeam("CInstRubyEdit::CreateDropList", component);
    if (const RubySeamOperations* ruby = RubyOperations(); ruby && ruby->createDropList)
        ruby->createDropList(component, input, id, position, items, value, marks, style);
}

void RubyEditCreateEdit(CInst* component, int32_t input, int32_t id, const Gdiplus::RectF& area, const CString& text,
                        Gdiplus::Font* font, Gdiplus::ARGB textColour, Gdiplus::ARGB backColour, uint8_t multiline,
                        uint8_t password)
{
    NotifyEngineSeam("CInstRubyEdit::CreateEdit", component);
    // The two flags arrive as bytes and any nonzero value counts as true, so 2 means the same as
    // 1.
    if (const RubySeamOperations* ruby = RubyOperations(); ruby && ruby->createEdit)
        ruby->createEdit(component, input, id, area, text, font, textColour, backColour, multiline != 0,
                         password != 0);
}

void RubyEditPostSetOutValue(CInst* component, RubyValue value, int output, int32_t callId)
{
    // The same name is reported for a value, a number and a scheduled method, so an observer
    // cannot tell the three apart by name.
    NotifyEngineSeam("CInstRubyEdit::PostRubyJob", component);
    if (const RubySeamOperations* ruby = RubyOperations(); ruby && ruby->postSetOutValue)
        ruby->postSetOutValue(component, value, output, callId);
}

void RubyEditPostSetOutFloat(CInst* component, float value, int output, int32_t callId)
{
    NotifyEngineSeam("CInstRubyEdit::PostRubyJob", component);
    // The number is handed over as a plain float, so no RubyValue has to be made on the calling
    // thread.
    if (const RubySeamOperations* ruby = RubyOperations(); ruby && ruby->postSetOutFloat)
        ruby->postSetOutFloat(component, value, output, callId);
}

void RubyEditReleasePendingValue(CInst* component, int32_t callId)
{
    NotifyEngineSeam("CInstRubyEdit::ReleasePendingValue", component);
    // With no entry installed the pending value is simply left alone.
    if (const RubySeamOperations* ruby = RubyOperations(); ruby && ruby->releasePendingValue)
        ruby->releasePendingValue(component, callId);
}

void RubyEditPostScheduledMethod(CInst* component, const CString& method, RubyValue arguments, int32_t pendingKey)
{
    NotifyEngineSeam("CInstRubyEdit::PostRubyJob", component);
    if (const RubySeamOperations* ruby = RubyOperations(); ruby && ruby->postScheduledMethod)
        ruby->postScheduledMethod(component, method, arguments, pendingKey);
}

RubyValue RubyNilValue()
{
    const RubySeamOperations* ruby = RubyOperations();
    // Reads the value copied at installation, so nilValue must be filled in before
    // InstallRubySeamOperations is called; a later change to the caller's structure is not seen
    // here.
    return ruby ? ruby->nilValue : 0;
}

void WindowShowCursor(int32_t show)
{
    // Any nonzero argument asks for the pointer to be shown, and only 0 asks for it to be hidden.
    GetSchematicViewServices().ShowPointer(nullptr, show != 0);
}

