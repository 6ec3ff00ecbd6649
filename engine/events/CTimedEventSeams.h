#pragma once
// What timed events and the scheduler call of layers that join later: the Ruby host and
// the Ruby component, the cursor of the window system and the panel's view rectangle.
// Each function stands for the operation named in its comment; until that code takes
// its place, a seam only tells the engine's seam observer (engine/protocol/services/EngineSeams.h) its name
// and subject, except the disposal of events, which deletes them.
#include "engine/protocol/ProtocolTypes.h"

#include <cstdint>
#include <vector>

class CMultiLineStateData;

// A value of the Ruby interpreter, as the interpreter hands it around.
using RubyValue = uintptr_t;

// The Ruby library's side of three of the seams below, installed when its host starts;
// without them the seams behave as described at each.
struct RubySeamOperations {
    void (*disposeJob)(CTimedEventBase* event, bool deleteNow) = nullptr;
    void (*setRubyOff)(CInst* component, bool off, bool report) = nullptr;
    void (*postSetOutValue)(CInst* component, RubyValue value, int output, int32_t callId) = nullptr;
    void (*postSetOutFloat)(CInst* component, float value, int output, int32_t callId) = nullptr;
    void (*releasePendingValue)(CInst* component, int32_t callId) = nullptr;
    void (*postScheduledMethod)(CInst* component, const CString& method, RubyValue arguments,
                                int32_t pendingKey) = nullptr;
    RubyValue nilValue = 0;
    void (*refreshEditor)(CInst* component) = nullptr;
    void (*showMessageBox)(CInst* component, int32_t id, const CString& text, const CString& caption,
                           int32_t style) = nullptr;
    void (*createDropList)(CInst* component, int32_t input, int32_t id, const Gdiplus::Point& position,
                           const CString& items, int32_t value, const std::vector<int32_t>& marks,
                           const CString& style) = nullptr;
    void (*createEdit)(CInst* component, int32_t input, int32_t id, const Gdiplus::RectF& area, const CString& text,
                       Gdiplus::Font* font, Gdiplus::ARGB textColour, Gdiplus::ARGB backColour, bool multiline,
                       bool password) = nullptr;
};
void InstallRubySeamOperations(const RubySeamOperations& operations);

// CRubyHost::DisposeJob: deletes the event now. Events bound to the interpreter thread
// are to be deleted there once the interpreter runs; until then there is no such value.
void RubyHostDisposeJob(CTimedEventBase* event, bool deleteNow);

// CInstRubyEdit::SetRubyOff: switches the component's interpreter off (and reports it).
void RubyEditSetRubyOff(CInst* component, bool off, bool report);
// CInstRubyEdit::RefreshEditor (UI thread).
void RubyEditRefreshEditor(CInst* component);
// The code-change notification of the component's engine's window (UI thread): nothing
// without a window.
void RubyEditRecordCodeChange(CInst* component, const CMultiLineStateData& before, const CMultiLineStateData& after);
// CInstRubyEdit::ShowMessageBox.
void RubyEditShowMessageBox(CInst* component, int32_t id, const CString& text, const CString& caption,
                            int32_t style);
// CInstRubyEdit::CreateDropList.
void RubyEditCreateDropList(CInst* component, int32_t input, int32_t id, const Gdiplus::Point& position,
                            const CString& items, int32_t value, const std::vector<int32_t>& marks,
                            const CString& style);
// CInstRubyEdit::CreateEdit; the font stays the caller's.
void RubyEditCreateEdit(CInst* component, int32_t first, int32_t second, const Gdiplus::RectF& area,
                        const CString& text, Gdiplus::Font* font, Gdiplus::ARGB textColour,
                        Gdiplus::ARGB backColour, uint8_t multiline, uint8_t password);
// A CTimedEventRunRubySetOutValue job for the component's output, handed to
// CInstRubyEdit::PostRubyJob, which runs it on the interpreter thread and waits for it.
void RubyEditPostSetOutValue(CInst* component, RubyValue value, int output, int32_t callId);
// The same for a number, which the job makes into Ruby's Float on the interpreter thread.
void RubyEditPostSetOutFloat(CInst* component, float value, int output, int32_t callId);

// CInstRubyEdit::ReleasePendingValue, in a job of the component (pending values are the
// interpreter's): nothing until the interpreter runs.
void RubyEditReleasePendingValue(CInst* component, int32_t callId);
// A CTimedEventRunRubyScheduledMethod job for the component, handed to
// CInstRubyEdit::PostRubyJob, which runs it and waits for it.
void RubyEditPostScheduledMethod(CInst* component, const CString& method, RubyValue arguments, int32_t pendingKey);

// Ruby's nil, made without entering the interpreter, so on any thread: 0 until the
// interpreter runs (nothing reads such a value then).
RubyValue RubyNilValue();

// One step of the pointer's show count: 1 shows the pointer, 0 hides it.
void WindowShowCursor(int32_t show);
