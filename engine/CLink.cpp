/*
 * Carries calls between one output connector, m_start, and one input connector, m_end: L2R_ calls
 * and T_Event go to the end, R2L_ requests go to the start. Triggers and value requests count
 * their own nesting, so a loop in the schematic is cut off and shown as an error on the module. A
 * link in place is listed by both connectors and by the module's contents, and the detach bits in
 * m_flags record which ends were taken out, so that restoring and destroying touch the right
 * lists. The link record stores its ends as component positions, so the components must be loaded
 * before the links.
 */
#include "engine/CLink.h"

#include "engine/CConnectorIn.h"
#include "engine/CConnectorOut.h"
#include "engine/CInstCustom.h"
#include "engine/CMouseEvent.h"
#include "engine/ModuleContents.h"
#include "engine/TriggerLimit.h"
#include "platform/win/MessageBox.h"
#include "shell/RunMode.h"

#include <stdexcept>
#include <string>
#include <vector>

CLink::CLink(CInstCustom* module) : m_module(module)
{
    // A missing module is reported but the link is still built, so the code that reaches for the
    // contents tests m_module first.
    if (!module)
        AfxMessageBox("CLink::CLink>pParentInstCustom==NULL");
}

CLink::~CLink() = default;

// ---- Connecting ------------------------------------------------------------------------

void CLink::SetStart(CConnectorOut* start)
{
    // The old connector lets go first, or the link would stay registered with two outputs. Passing
    // null leaves this end open.
    if (m_start)
        m_start->RemoveLink(this);
    m_start = start;
    // The number that AddLink returns is kept in one byte and later written by SaveBin.
    if (start)
        m_startOrdinal = uint8_t(start->AddLink(this, true, false));
}

void CLink::SetEnd(CConnectorIn* end)
{
    if (m_end)
        m_end->RemoveLink(this);
    m_end = end;
    if (end)
        m_endOrdinal = uint8_t(end->AddLink(this, true, false));
}

Gdiplus::ARGB CLink::GetStartColour(float amount) const
{
    // Without a start the colour is black at about half opacity (alpha 0x80).
    return m_start ? m_start->GetColour(amount) : 0x80000000;
}

int CLink::GetEndIndex() const
{
    return m_end ? m_end->GetIndex() : 0;
}

int CLink::GetStartConnectorNumber() const
{
    if (!m_start)
        return 0;
    CInst* owner = m_start->GetOwner();
    // Numbers the inputs of a component first and its outputs after them: on a component with 3
    // inputs, output 1 is connector number 4.
    return (owner ? owner->GetInputCount() : 0) + m_start->GetIndex();
}

int CLink::GetStartType() const
{
    return m_start ? m_start->GetType() : 0;
}

// ---- Removing and restoring ------------------------------------------------------------

void CLink::NotifyEnds()
{
    // Callers do this after the lists and flags have been changed, so the connectors react to the
    // final state.
    if (m_start)
        m_start->OnLinksChanged();
    if (m_end)
        m_end->OnLinksChanged();
}

// Takes the link out of all three lists but keeps m_start and m_end, which is what lets Attach put
// it back. The object stays alive; Destroy is what deletes it.
void CLink::Detach(bool notify)
{
    if (m_start)
        m_start->RemoveLink(this);
    if (m_end)
        m_end->RemoveLink(this);
    if (m_module)
        m_module->GetContents().RemoveLink(this);
    // Both bits are set, so a later Destroy does not remove the link from its lists a second time.
    m_flags |= kDetachedFromEnd | kDetachedFromStart;
    // Without notify the limit handling below is skipped too, and an error mark on the module
    // stays.
    if (!notify)
        return;
    NotifyEnds();
    // Taking out a link that was over the limit may have opened the loop. A new trigger from the
    // end and a request from the start make the links still on those paths count again, and this
    // link's share of the error is cleared. The string is asked for its side effect; the answer is
    // dropped.
    if (IsOverLimit() && m_module) {
        CallId id = m_module->NextTriggerId();
        if (m_end)
            m_end->L2R_TriggerId(id);
        if (m_start)
            m_start->R2L_GetString(id);
        CInst::ClearError(m_module);
    }
}

void CLink::Attach()
{
    // ReinsertLink is used and its result is not stored, so the ordinals stay as they were before
    // the removal.
    if (m_start)
        m_start->ReinsertLink(this);
    if (m_end)
        m_end->ReinsertLink(this);
    if (m_module)
        m_module->GetContents().AddLink(this);
    m_flags &= uint8_t(~(kDetachedFromEnd | kDetachedFromStart));
    NotifyEnds();
    // The limit bits survive Detach, so a link that was over the limit brings the error mark back
    // as soon as it returns.
    if (IsOverLimit())
        CInst::MarkError(m_module);
}

// For an input that goes away by itself: the link leaves the end connector and the module but
// stays listed at its start. DetachFromOutput is the mirror image.
void CLink::DetachFromInput()
{
    if (m_end)
        m_end->RemoveLink(this);
    if (m_module)
        m_module->GetContents().RemoveLink(this);
    m_flags |= kDetachedFromEnd;
    NotifyEnds();
}

void CLink::DetachFromOutput()
{
    if (m_start)
        m_start->RemoveLink(this);
    if (m_module)
        m_module->GetContents().RemoveLink(this);
    m_flags |= kDetachedFromStart;
    NotifyEnds();
}

void CLink::ReattachToInput()
{
    if (m_end)
        m_end->ReinsertLink(this);
    // Guards against a double entry in the contents. If both ends were detached, the first
    // reattach finds the bits set, adds the link and clears both; the second finds them clear and
    // only reinserts the link at its own connector. The order of the two does not matter.
    if ((m_flags & (kDetachedFromEnd | kDetachedFromStart)) && m_module)
        m_module->GetContents().AddLink(this);
    m_flags &= uint8_t(~(kDetachedFromEnd | kDetachedFromStart));
    NotifyEnds();
}

void CLink::ReattachToOutput()
{
    if (m_start)
        m_start->ReinsertLink(this);
    if ((m_flags & (kDetachedFromEnd | kDetachedFromStart)) && m_module)
        m_module->GetContents().AddLink(this);
    m_flags &= uint8_t(~(kDetachedFromEnd | kDetachedFromStart));
    NotifyEnds();
}

bool CLink::SetTriggerLimitError(bool on, bool upstream)
{
    // Lets a caller set or clear the error for one direction through the same path as the
    // counters, so the module mark follows.
    UpdateLimitFlag(upstream ? kUpstreamOver : kDownstreamOver, on);
    return on;
}

void CLink::Destroy()
{
    // Skips the lists the link has already left. The contents need both bits clear, because a
    // detach at either end also takes the link out of the module.
    if (m_start && !(m_flags & kDetachedFromStart))
        m_start->RemoveLink(this);
    if (m_end && !(m_flags & kDetachedFromEnd))
        m_end->RemoveLink(this);
    if (m_module && !(m_flags & (kDetachedFromEnd | kDetachedFromStart)))
        m_module->GetContents().RemoveLink(this);
    // The link must come from new, and nothing may touch it after this call.
    delete this;
}

void CLink::UpdateLimitFlag(uint8_t flag, bool over)
{
    // The old state is read before the change, so the module is marked or cleared only when the
    // bit flips, not on every trigger. Without a module the bit still changes.
    bool was = (m_flags & flag) != 0;
    if (over)
        m_flags |= flag;
    else
        m_flags &= uint8_t(~flag);
    if (was == over || !m_module)
        return;
    if (over)
        CInst::MarkError(m_module);
    else
        CInst::ClearError(m_module);
}

// ---- Downstream ------------------------------------------------------------------------

void CLink::L2R_TriggerId(CallId id)
{
    if (!m_end)
        return;
    // The depth rises above 1 only when a trigger comes back to this link before its first pass
    // has returned, which means a loop. With a limit of 10 and a margin of 2, passes 10 and 11 set
    // the error and still go on, and pass 12 is stopped.
    TriggerLimits limits = GetTriggerLimits();
    ++m_downstreamDepth;
    bool over = m_downstreamDepth >= limits.limit;
    // Not updated again on the way back, so after a runaway loop the bit keeps what the deepest
    // pass found. With a limit above 1, the next trigger clears it at depth 1 and sets it again if
    // the loop is still there.
    UpdateLimitFlag(kDownstreamOver, over);
    if (!over || m_downstreamDepth < limits.limit + limits.margin)
        m_end->L2R_TriggerId(id);
    // Also reached when the call was stopped, so every increment is matched.
    --m_downstreamDepth;
}

void CLink::L2R_Mouse(CallId id, CMouseEvent* event)
{
    if (!m_end)
        return;
    // Captured moves and releases follow only links marked by R2L_SetMouseCapture, so they reach
    // the component that took the mouse and no other branch. The event must not be null.
    if (event->kind == mouseLUpCaptured || event->kind == mouseMoveCaptured) {
        if (!(m_flags & kCapturePath))
            return;
    } else if (event->kind == mouseLDown) {
        // A new press forgets the old path before going down; a component that captures the mouse
        // during this press then marks the path anew.
        m_flags &= uint8_t(~kCapturePath);
    }
    m_end->L2R_Mouse(id, event);
}

void CLink::L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list)
{
    // Both directions of this search share m_lastPolyId, so one search crosses the link once,
    // whichever way it arrives first.
    if (!m_end || !CInst::CheckNewCallId(id, &m_lastPolyId))
        return;
    m_end->L2R_GetPolyStreamEndPoints(id, list);
}

// The plain forwarders: nothing without the connector of that side.
#define CORVANE_LINK_DOWN(call) \
    if (m_end)                  \
        m_end->call;
// The neutral value is the answer of a link with no end connector.
#define CORVANE_LINK_DOWN_RESULT(neutral, call) return m_end ? m_end->call : neutral;

// These forwarders neither count nesting nor compare ids. They hand the id on unchanged, so the
// receivers can recognise a call they have already handled.
void CLink::L2R_BusTriggerId(CString bus, CallId id) { CORVANE_LINK_DOWN(L2R_BusTriggerId(bus, id)) }
void CLink::L2R_Midi(CallId id, CMidiMessage* message) { CORVANE_LINK_DOWN(L2R_Midi(id, message)) }
void CLink::L2R_MidiAllNotesOff(CallId id) { CORVANE_LINK_DOWN(L2R_MidiAllNotesOff(id)) }
void CLink::L2R_GetGuiItems(CallId id, GuiItemList* items) { CORVANE_LINK_DOWN(L2R_GetGuiItems(id, items)) }
void CLink::L2R_GetPresetInsts(InstList* list) { CORVANE_LINK_DOWN(L2R_GetPresetInsts(list)) }
void CLink::L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int a, int b, void* extra)
{
    CORVANE_LINK_DOWN(L2R_Draw(id, graphics, zoom, a, b, extra))
}
void CLink::L2R_SetVstParameter(CallId id, int parameter, float value)
{
    CORVANE_LINK_DOWN(L2R_SetVstParameter(id, parameter, value))
}
void CLink::L2R_SetNProgs(CallId id, bool flag) { CORVANE_LINK_DOWN(L2R_SetNProgs(id, flag)) }
void CLink::L2R_SetCurrentProg(CallId id, int program) { CORVANE_LINK_DOWN(L2R_SetCurrentProg(id, program)) }
void CLink::L2R_ClearCurrentProg(int value) { CORVANE_LINK_DOWN(L2R_ClearCurrentProg(value)) }
void CLink::L2R_SaveCurrentProg() { CORVANE_LINK_DOWN(L2R_SaveCurrentProg()) }
void CLink::L2R_SetLock(int lock) { CORVANE_LINK_DOWN(L2R_SetLock(lock)) }
RuleObject* CLink::L2R_GetRule(CallId id) { CORVANE_LINK_DOWN_RESULT(nullptr, L2R_GetRule(id)) }
void CLink::L2R_ReLink(CallId id) { CORVANE_LINK_DOWN(L2R_ReLink(id)) }
void CLink::L2R_OffsetChange(CallId id, CInst* source) { CORVANE_LINK_DOWN(L2R_OffsetChange(id, source)) }
void CLink::L2R_ReLinkAll(CallId id) { CORVANE_LINK_DOWN(L2R_ReLinkAll(id)) }
void CLink::L2R_BusReLink(CString bus, CallId id) { CORVANE_LINK_DOWN(L2R_BusReLink(bus, id)) }
void CLink::L2R_BusOffsetChange(CallId id, CInst* source, CString bus)
{
    CORVANE_LINK_DOWN(L2R_BusOffsetChange(id, source, bus))
}
void CLink::L2R_GetWirelessOuts(CallId id, WirelessOutList* list) { CORVANE_LINK_DOWN(L2R_GetWirelessOuts(id, list)) }
void CLink::L2R_ViewAreaChanged(CallId id) { CORVANE_LINK_DOWN(L2R_ViewAreaChanged(id)) }
void CLink::L2R_VoiceNew(CallId id, int a, int b, int c, int d, VoiceManager* manager)
{
    CORVANE_LINK_DOWN(L2R_VoiceNew(id, a, b, c, d, manager))
}
void CLink::L2R_VoiceAttack(CallId id, int a, int b, int c, int d) { CORVANE_LINK_DOWN(L2R_VoiceAttack(id, a, b, c, d)) }
void CLink::L2R_VoiceUpdate(CallId id, int a, int b, int c, int d) { CORVANE_LINK_DOWN(L2R_VoiceUpdate(id, a, b, c, d)) }
void CLink::L2R_VoiceRelease(CallId id, int a, int b, int c, int d) { CORVANE_LINK_DOWN(L2R_VoiceRelease(id, a, b, c, d)) }
int CLink::L2R_BusGetInputType(CString bus, CallId id) { CORVANE_LINK_DOWN_RESULT(0, L2R_BusGetInputType(bus, id)) }
void CLink::L2R_PolyVoiceNew(CallId id, int voice, float pitch, int a, int b, int c, VoiceManager* manager)
{
    CORVANE_LINK_DOWN(L2R_PolyVoiceNew(id, voice, pitch, a, b, c, manager))
}
void CLink::L2R_PolyVoiceRelease(CallId id, int voice) { CORVANE_LINK_DOWN(L2R_PolyVoiceRelease(id, voice)) }
void CLink::L2R_PolyVoiceAttack(CallId id, int voice, float pitch, int a, int b, int c)
{
    CORVANE_LINK_DOWN(L2R_PolyVoiceAttack(id, voice, pitch, a, b, c))
}
void CLink::L2R_PolyVoiceUpdate(CallId id, int voice, float pitch, int a, int b, int c)
{
    CORVANE_LINK_DOWN(L2R_PolyVoiceUpdate(id, voice, pitch, a, b, c))
}
void CLink::T_Event(CTimedEventBase* event) { CORVANE_LINK_DOWN(T_Event(event)) }
bool CLink::L2R_StreamIsActive(CallId id) { CORVANE_LINK_DOWN_RESULT(false, L2R_StreamIsActive(id)) }
void CLink::L2R_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list)
{
    CORVANE_LINK_DOWN(L2R_BusGetPolyStreamEndPoints(bus, id, list))
}
PanelHitInfo* CLink::L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point)
{
    CORVANE_LINK_DOWN_RESULT(nullptr, L2R_GetMousePositionInfo(id, point))
}

#undef CORVANE_LINK_DOWN
#undef CORVANE_LINK_DOWN_RESULT

// ---- Upstream --------------------------------------------------------------------------

template <class T, class Ask> T CLink::CountedUpstream(Ask ask)
{
    // T() is the neutral answer, 0, false or an empty string, given without a start connector or
    // when the nesting is cut off. The test also covers the ask functions, which use m_start
    // without checking it.
    if (!m_start)
        return T();
    TriggerLimits limits = GetTriggerLimits();
    ++m_upstreamDepth;
    // The same rule as for triggers: from the limit on the error is set, and the margin lets a few
    // more passes through before the request is cut off.
    bool over = m_upstreamDepth >= limits.limit;
    UpdateLimitFlag(kUpstreamOver, over);
    T answer = T();
    if (!over || m_upstreamDepth < limits.limit + limits.margin)
        answer = ask();
    --m_upstreamDepth;
    return answer;
}

// A nested request at a nesting of L or more keeps its count, so the outermost request
// sees that the limit was reached somewhere below it; it then resets the depth.
template <class T, class Ask> T* CLink::CountedOutermost(Ask ask)
{
    if (!m_start)
        return nullptr;
    TriggerLimits limits = GetTriggerLimits();
    int16_t before = m_upstreamDepth;
    m_upstreamDepth = int16_t(before + 1);
    T* answer = nullptr;
    // With a limit of 10 and a margin of 2, an endless loop drives the depth to 13, where the
    // request is cut off. On the way back the ten passes that began at 0 to 9 each take one off,
    // which leaves 3.
    if (before < limits.limit + limits.margin) {
        answer = ask();
        if (before < limits.limit)
            --m_upstreamDepth;
    }
    // Nested requests leave here, so the outermost one alone writes the limit bit. A remainder
    // above 0, such as the 3 above, means the limit was reached; without a loop the depth is back
    // at 0 and the error is cleared.
    if (before != 0)
        return answer;
    bool over = m_upstreamDepth > 0;
    m_upstreamDepth = 0;
    UpdateLimitFlag(kUpstreamOver, over);
    return answer;
}

int CLink::R2L_GetInt(CallId id)
{
    return CountedUpstream<int>([&] { return m_start->R2L_GetInt(id); });
}

float CLink::R2L_GetFloat(CallId id)
{
    return CountedUpstream<float>([&] { return m_start->R2L_GetFloat(id); });
}

bool CLink::R2L_GetBoolean(CallId id)
{
    return CountedUpstream<bool>([&] { return m_start->R2L_GetBoolean(id); });
}

CString CLink::R2L_GetString(CallId id)
{
    return CountedUpstream<CString>([&] { return m_start->R2L_GetString(id); });
}

std::vector<int>* CLink::R2L_GetIntArray(CallId id)
{
    // The array is handed on as a pointer from further up; the link neither copies nor frees it.
    // Null means there is no start connector, the request was cut off or nothing was supplied.
    return CountedOutermost<std::vector<int>>([&] { return m_start->R2L_GetIntArray(id); });
}

std::vector<float>* CLink::R2L_GetFloatArray(CallId id)
{
    return CountedOutermost<std::vector<float>>([&] { return m_start->R2L_GetFloatArray(id); });
}

std::vector<CString>* CLink::R2L_GetStringArray(CallId id)
{
    return CountedOutermost<std::vector<CString>>(
        [&] { return m_start->R2L_GetStringArray(id); });
}

void CLink::R2L_SetMouseCapture(CallId id)
{
    // Marks the link on the way up, so that captured mouse events find the same way down. The link
    // passes itself along to tell the output connector which of its links asked.
    m_flags |= kCapturePath;
    if (m_start)
        m_start->R2L_SetMouseCapture(id, this);
}

void CLink::R2L_ReleaseMouseCapture(CallId id)
{
    // From now on L2R_Mouse stops captured moves and releases at this link.
    m_flags &= uint8_t(~kCapturePath);
    if (m_start)
        m_start->R2L_ReleaseMouseCapture(id);
}

void CLink::R2L_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list)
{
    if (!m_start || !CInst::CheckNewCallId(id, &m_lastPolyId))
        return;
    m_start->R2L_GetPolyStreamEndPoints(id, list);
}

#define CORVANE_LINK_UP(call) \
    if (m_start)              \
        m_start->call;
// Callers must expect the neutral value, null for the pointer results, from a link without a
// start.
#define CORVANE_LINK_UP_RESULT(neutral, call) return m_start ? m_start->call : neutral;

// Unlike the value and array requests above, these are not counted against the trigger limit.
Gdiplus::ARGB* CLink::R2L_GetColor(CallId id) { CORVANE_LINK_UP_RESULT(nullptr, R2L_GetColor(id)) }
Gdiplus::Bitmap* CLink::R2L_GetBitmap(CallId id) { CORVANE_LINK_UP_RESULT(nullptr, R2L_GetBitmap(id)) }
int CLink::R2L_GetOffset(CallId id) { CORVANE_LINK_UP_RESULT(0, R2L_GetOffset(id)) }
Gdiplus::RectF* CLink::R2L_GetArea(CallId id) { CORVANE_LINK_UP_RESULT(nullptr, R2L_GetArea(id)) }
Gdiplus::StringFormat* CLink::R2L_GetStringFormat(CallId id)
{
    CORVANE_LINK_UP_RESULT(nullptr, R2L_GetStringFormat(id))
}
PointArrayRef* CLink::R2L_GetPointArray(CallId id) { CORVANE_LINK_UP_RESULT(nullptr, R2L_GetPointArray(id)) }
Gdiplus::Pen* CLink::R2L_GetPen(CallId id, float zoom) { CORVANE_LINK_UP_RESULT(nullptr, R2L_GetPen(id, zoom)) }
Gdiplus::Font* CLink::R2L_GetFont(CallId id, float zoom) { CORVANE_LINK_UP_RESULT(nullptr, R2L_GetFont(id, zoom)) }
CMemBlock* CLink::R2L_GetMem(CallId id) { CORVANE_LINK_UP_RESULT(nullptr, R2L_GetMem(id)) }
BitmapArray* CLink::R2L_GetBitmapArray(CallId id) { CORVANE_LINK_UP_RESULT(nullptr, R2L_GetBitmapArray(id)) }
MemArray* CLink::R2L_GetMemArray(CallId id) { CORVANE_LINK_UP_RESULT(nullptr, R2L_GetMemArray(id)) }
Gdiplus::ColorMatrix* CLink::R2L_GetColorMatrix(CallId id)
{
    CORVANE_LINK_UP_RESULT(nullptr, R2L_GetColorMatrix(id))
}
CInstCustom* CLink::R2L_GetInstCustom(CallId id) { CORVANE_LINK_UP_RESULT(nullptr, R2L_GetInstCustom(id)) }
CInstModuleGui* CLink::R2L_GetModuleGui(CallId id) { CORVANE_LINK_UP_RESULT(nullptr, R2L_GetModuleGui(id)) }
Gdiplus::RectF* CLink::R2L_GetViewArea(CallId id) { CORVANE_LINK_UP_RESULT(nullptr, R2L_GetViewArea(id)) }
CSchematicControlArea* CLink::R2L_GetWndArea(CallId id, Gdiplus::RectF* area, float zoom)
{
    CORVANE_LINK_UP_RESULT(nullptr, R2L_GetWndArea(id, area, zoom))
}
void CLink::R2L_Redraw(CallId id) { CORVANE_LINK_UP(R2L_Redraw(id)) }
void CLink::R2L_RedrawArea(CallId id, Gdiplus::RectF* area) { CORVANE_LINK_UP(R2L_RedrawArea(id, area)) }
void CLink::R2L_PresetFloatAutomation(CallId id, float value) { CORVANE_LINK_UP(R2L_PresetFloatAutomation(id, value)) }
void CLink::R2L_PresetFloatAutomationRecording(CallId id, int begin)
{
    CORVANE_LINK_UP(R2L_PresetFloatAutomationRecording(id, begin))
}
void CLink::R2L_SetInOutType(CallId id, int type) { CORVANE_LINK_UP(R2L_SetInOutType(id, type)) }
bool CLink::R2L_GetVstCanDo(CallId id, CString capability)
{
    CORVANE_LINK_UP_RESULT(false, R2L_GetVstCanDo(id, capability))
}
void CLink::R2L_BusGetNames(CallId id, BusNameList* names) { CORVANE_LINK_UP(R2L_BusGetNames(id, names)) }
void CLink::R2L_BusSetInOutType(CString bus, CallId id, int type) { CORVANE_LINK_UP(R2L_BusSetInOutType(bus, id, type)) }
float CLink::R2L_BusGetFloat(CString bus, CallId id) { CORVANE_LINK_UP_RESULT(0.0f, R2L_BusGetFloat(bus, id)) }
int CLink::R2L_BusGetInt(CString bus, CallId id) { CORVANE_LINK_UP_RESULT(0, R2L_BusGetInt(bus, id)) }
CString CLink::R2L_BusGetString(CString bus, CallId id)
{
    CORVANE_LINK_UP_RESULT(CString(), R2L_BusGetString(bus, id))
}
std::vector<float>* CLink::R2L_BusGetFloatArray(CString bus, CallId id)
{
    CORVANE_LINK_UP_RESULT(nullptr, R2L_BusGetFloatArray(bus, id))
}
std::vector<int>* CLink::R2L_BusGetIntArray(CString bus, CallId id)
{
    CORVANE_LINK_UP_RESULT(nullptr, R2L_BusGetIntArray(bus, id))
}
std::vector<CString>* CLink::R2L_BusGetStringArray(CString bus, CallId id)
{
    CORVANE_LINK_UP_RESULT(nullptr, R2L_BusGetStringArray(bus, id))
}
Gdiplus::RectF* CLink::R2L_BusGetArea(CString bus, CallId id) { CORVANE_LINK_UP_RESULT(nullptr, R2L_BusGetArea(bus, id)) }
Gdiplus::ARGB* CLink::R2L_BusGetColor(CString bus, CallId id) { CORVANE_LINK_UP_RESULT(nullptr, R2L_BusGetColor(bus, id)) }
Gdiplus::ColorMatrix* CLink::R2L_BusGetColorMatrix(CString bus, CallId id)
{
    CORVANE_LINK_UP_RESULT(nullptr, R2L_BusGetColorMatrix(bus, id))
}
Gdiplus::Pen* CLink::R2L_BusGetPen(CString bus, CallId id, float zoom)
{
    CORVANE_LINK_UP_RESULT(nullptr, R2L_BusGetPen(bus, id, zoom))
}
void CLink::R2L_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list)
{
    CORVANE_LINK_UP(R2L_BusGetPolyStreamEndPoints(bus, id, list))
}

#undef CORVANE_LINK_UP
#undef CORVANE_LINK_UP_RESULT

// ---- Bend points ------------------------------------------------------------------------

CLinkPoints& CLink::CreatePoints()
{
    // Made on first use, so a link without bends has no point object and m_points must be tested
    // before use.
    if (!m_points)
        m_points = std::make_unique<CLinkPoints>();
    return *m_points;
}

// The bit shares m_flags with the detach, capture and limit bits, so it is set and cleared by
// mask.
void CLink::SetStraightEnd(bool straight)
{
    if (straight)
        m_flags |= kStraightEnd;
    else
        m_flags &= uint8_t(~kStraightEnd);
}

// ---- Link record -----------------------------------------------------------------------

namespace {

// Lies outside the grid, so a stored marker cannot be mistaken for a bend point that OnGrid would
// accept.
constexpr int16_t kStraightEndMarker = -999;
// The number of entries is stored in one byte, and the marker uses up one entry.
constexpr int kMaxPointEntries = 255;
constexpr int kMaxGridCoordinate = 1020;
// The ordinals are stored in one byte each.
constexpr int kMaxLinksPerConnector = 256;

bool KeepsBendPoints()
{
    // In these run modes the points are still read from the record but not kept.
    const int32_t mode = GetRunMode();
    return mode != kRunModeExecutable && mode != kRunModeVst2 && mode != kRunModeVst3;
}

bool OnGrid(int x, int y)
{
    // Both edges belong to the grid: 0 and 1020 are accepted, -1 and 1021 are not.
    return x >= 0 && x <= kMaxGridCoordinate && y >= 0 && y <= kMaxGridCoordinate;
}

[[noreturn]] void RefuseSave(const char* what)
{
    throw std::length_error(std::string("Schematic Save: ") + what);
}

} // namespace

void CLink::SaveBin(CArchive& ar)
{
    const int points = m_points ? m_points->GetCount() : 0;
    // The straight end is written only along with a point object; the bit by itself leaves no
    // trace in the record.
    const bool marker = m_points && HasStraightEnd();
    // 254 points and a marker make 255 entries and fit; 255 points and a marker are refused. Both
    // checks run before the first byte is written, so a refused link leaves no partial record.
    if (points + (marker ? 1 : 0) > kMaxPointEntries)
        RefuseSave("a link has more bend points than can be stored");
    if ((m_start && m_start->GetLinkCount() > kMaxLinksPerConnector) ||
        (m_end && m_end->GetLinkCount() > kMaxLinksPerConnector))
        RefuseSave("a connector has more links than can be stored");
    ar << BYTE(points + (marker ? 1 : 0));
    for (int i = 0; i < points; ++i)
        ar << SHORT(m_points->GetX(i)) << SHORT(m_points->GetY(i));
    if (marker)
        ar << kStraightEndMarker << kStraightEndMarker;
    // Each end is stored as the component's position and the connector's index on it. An open end
    // is written as position -1 with connector 0, which LoadBin reports as a component that is not
    // there.
    CInst* startOwner = m_start ? m_start->GetOwner() : nullptr;
    CInst* endOwner = m_end ? m_end->GetOwner() : nullptr;
    ar << SHORT(startOwner ? startOwner->GetIndex() : -1) << BYTE(m_start ? m_start->GetIndex() : 0);
    ar << SHORT(endOwner ? endOwner->GetIndex() : -1) << BYTE(m_end ? m_end->GetIndex() : 0);
    ar << BYTE(m_startOrdinal) << BYTE(m_endOrdinal);
}

void CLink::ReadPoints(CArchive& ar, int16_t fileVersion)
{
    BYTE count = 0;
    ar >> count;
    // An entry takes 2 bytes before version 126 and 4 bytes since, so a count of 40 stands for 80
    // or 160 bytes.
    ar.CheckCountFits(count, fileVersion < 126 ? 2 : 4);
    // May be null when points are not kept. The loop still reads every entry, because the link's
    // ends follow directly after them.
    CLinkPoints* points = (count > 0 && KeepsBendPoints()) ? &CreatePoints() : m_points.get();
    for (int i = 0; i < count; ++i) {
        if (fileVersion < 126) {
            BYTE x = 0, y = 0;
            ar >> x >> y;
            // Single bytes reach 255 at most, so these old points need no grid check.
            if (points)
                points->Append(x, y);
            continue;
        }
        SHORT x = 0, y = 0;
        ar >> x >> y;
        // The marker pair sets the bit even when points are not kept. Other entries outside the
        // grid, such as (1021, 5), are dropped without a message.
        if (x == kStraightEndMarker && y == kStraightEndMarker)
            m_flags |= kStraightEnd;
        else if (points && x != kStraightEndMarker && OnGrid(x, y))
            points->Append(x, y);
    }
}

ULONGLONG CLink::MinStoredBytes(int16_t fileVersion)
{
    // A point count or two skipped bytes, the two ends, and the ordinals from 62 on.
    return 1 + 2 * (sizeof(SHORT) + sizeof(BYTE)) + (fileVersion > 61 ? 2 : 0);
}

void CLink::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // Without a module the version is taken as 157, so the branch for the oldest records is not
    // used.
    const int16_t moduleVersion = m_module ? m_module->GetFormatVersion() : 157;
    if (fileVersion <= 1 && moduleVersion < 3) {
        BYTE skipped[2];
        ar >> skipped[0] >> skipped[1];
    } else {
        ReadPoints(ar, fileVersion);
    }
    SHORT startPosition = 0, endPosition = 0;
    BYTE startIndex = 0, endIndex = 0;
    ar >> startPosition >> startIndex >> endPosition >> endIndex;
    const bool ordered = fileVersion > 61;
    // Older records hold no ordinals. The ordered value later tells AddLink whether the stored
    // ones can be used.
    if (ordered)
        ar >> m_startOrdinal >> m_endOrdinal;
    // Returns only after the whole record has been read, so the archive stands at the next one.
    if (!m_module)
        return;

    const std::vector<CInst*>& components = m_module->GetContents().GetComponents();
    const int count = int(components.size());
    // Also catches the -1 of an open end. The link object stays, but with no connectors set.
    if (startPosition < 0 || startPosition >= count || endPosition < 0 || endPosition >= count) {
        CString text;
        text.Format("A link in module \"%s\" names a component that is not there.",
                    m_module->GetName());
        AfxMessageBox(text);
        return;
    }
    CInst* startComponent = components[size_t(startPosition)];
    CInst* endComponent = components[size_t(endPosition)];
    // A position within range can still hold a null entry, so both components are tested before
    // use.
    if (!startComponent || !endComponent) {
        CString text;
        if (!startComponent)
            text.Format("CLink::LoadBin> pStart==NULL startArrayPosition=%d", int(startPosition));
        else
            text.Format("CLink::LoadBin> pEnd==NULL startCaption=%s endArrayPosition=%d",
                        startComponent->GetName(), int(endPosition));
        AfxMessageBox(text);
        return;
    }
    CConnectorOut* start = startComponent->GetOutputConnector(int16_t(startIndex));
    CConnectorIn* end = endComponent->GetInputConnector(int16_t(endIndex));
    // An index that the component does not have leaves both ends unset, never just one, and shows
    // no message.
    if (!start || !end)
        return;
    // The ends are set directly because SetStart and SetEnd would overwrite the ordinals just read
    // with new ones. This method does not add the link to the module's contents.
    m_start = start;
    m_end = end;
    start->AddLink(this, false, ordered);
    end->AddLink(this, false, ordered);
}
