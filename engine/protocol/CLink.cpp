/*
 * Joins an output connector to an input connector inside a module and carries calls between them:
 * triggers and mouse events down to the end, value requests and mouse capture up to the start.
 * Counted calls measure how deeply triggers and requests nest, and going over the limit marks the
 * link and its module. A link can be detached and put back without losing its connector pointers;
 * flags remember which lists it has left, and Destroy relies on them. SaveBin and LoadBin must
 * agree on the record, which names each end by its component's position in the module.
 */
#include "engine/protocol/CLink.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/ParentModule.h"
#include "engine/protocol/TriggerLimit.h"
#include "platform/win/MessageBox.h"
#include "base/RunMode.h"

#include <stdexcept>
#include <string>
#include <vector>

CLink::CLink(CInstCustom* module) : m_module(module)
{
    // Construction goes on after the message, so the other methods have to test m_module before
    // using it.
    if (!module)
        AfxMessageBox("CLink::CLink>pParentInstCustom==NULL");
}

CLink::~CLink() = default;

// ---- Connecting ------------------------------------------------------------------------

void CLink::SetStart(CConnectorOut* start)
{
    if (m_start)
        m_start->RemoveLink(this);
    m_start = start;
    // The connector picks the place and returns it as the ordinal; SetStartAt instead brings its
    // own.
    if (start)
        m_startOrdinal = uint8_t(start->AddLink(this, true, false));
    if (m_end)
        m_end->RefreshRoute();
}

void CLink::SetStartAt(CConnectorOut* start, int ordinal)
{
    if (m_start)
        m_start->RemoveLink(this);
    m_start = start;
    // Stored before AddLink, whose last argument is true when the link already carries its
    // ordinal, as here and when loading newer records.
    m_startOrdinal = uint8_t(ordinal);
    if (start)
        start->AddLink(this, false, true);
    if (m_end)
        m_end->RefreshRoute();
}

void CLink::SetEndAt(CConnectorIn* end, int ordinal)
{
    if (m_end)
        m_end->RemoveLink(this);
    m_end = end;
    m_endOrdinal = uint8_t(ordinal);
    if (end)
        end->AddLink(this, false, true);
    if (m_start)
        m_start->RefreshRoute();
}

void CLink::SetEnd(CConnectorIn* end)
{
    if (m_end)
        m_end->RemoveLink(this);
    m_end = end;
    if (end)
        m_endOrdinal = uint8_t(end->AddLink(this, true, false));
    if (m_start)
        m_start->RefreshRoute();
}

Gdiplus::ARGB CLink::GetStartColour(float amount) const
{
    // Without a start the colour is black at half opacity, alpha 0x80.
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
    // Connectors are numbered with the inputs first: on a component with 3 inputs, output 1 has
    // number 4.
    return (owner ? owner->GetInputCount() : 0) + m_start->GetIndex();
}

int CLink::GetStartType() const
{
    return m_start ? m_start->GetType() : 0;
}

// ---- Removing and restoring ------------------------------------------------------------

void CLink::NotifyEnds()
{
    if (m_start)
        m_start->OnLinksChanged();
    if (m_end)
        m_end->OnLinksChanged();
}

// Takes the link out of both connectors and the module but keeps m_start and m_end, which Attach
// needs to put it back. With notify false the lists and flags still change, but the ends are not
// told and no error mark is cleared.
void CLink::Detach(bool notify)
{
    if (m_start)
        m_start->RemoveLink(this);
    if (m_end)
        m_end->RemoveLink(this);
    if (m_module)
        ParentModuleOf(m_module)->RemoveContainedLink(this);
    m_flags |= kDetachedFromEnd | kDetachedFromStart;
    if (!notify)
        return;
    NotifyEnds();
    // The calls below go straight to the connectors, under one fresh id, and not through this
    // link. Its limit flags stay as they are, so Attach can tell that the module's error mark has
    // to come back.
    if (IsOverLimit() && m_module) {
        CallId id = ParentModuleOf(m_module)->AsComponent()->NextTriggerId();
        if (m_end)
            m_end->L2R_TriggerId(id);
        if (m_start)
            m_start->R2L_GetString(id);
        CInst::ClearError(m_module);
    }
}

void CLink::Attach()
{
    if (m_start)
        m_start->ReinsertLink(this);
    if (m_end)
        m_end->ReinsertLink(this);
    if (m_module)
        ParentModuleOf(m_module)->RestoreContainedLink(this);
    m_flags &= uint8_t(~(kDetachedFromEnd | kDetachedFromStart));
    NotifyEnds();
    if (IsOverLimit())
        CInst::MarkError(m_module);
}

// Leaves the start connector's list alone: only the end and the module drop the link.
// ReattachToInput is the counterpart.
void CLink::DetachFromInput()
{
    if (m_end)
        m_end->RemoveLink(this);
    if (m_module)
        ParentModuleOf(m_module)->RemoveContainedLink(this);
    m_flags |= kDetachedFromEnd;
    NotifyEnds();
}

void CLink::DetachFromOutput()
{
    if (m_start)
        m_start->RemoveLink(this);
    if (m_module)
        ParentModuleOf(m_module)->RemoveContainedLink(this);
    m_flags |= kDetachedFromStart;
    NotifyEnds();
}

void CLink::ReattachToInput()
{
    if (m_end)
        m_end->ReinsertLink(this);
    // The flags guard against entering the link in the module twice. After both DetachFromInput
    // and DetachFromOutput, the first reattachment restores the module's entry and clears both
    // flags, so the second only reinserts the link at its own connector.
    if ((m_flags & (kDetachedFromEnd | kDetachedFromStart)) && m_module)
        ParentModuleOf(m_module)->RestoreContainedLink(this);
    m_flags &= uint8_t(~(kDetachedFromEnd | kDetachedFromStart));
    NotifyEnds();
}

void CLink::ReattachToOutput()
{
    if (m_start)
        m_start->ReinsertLink(this);
    if ((m_flags & (kDetachedFromEnd | kDetachedFromStart)) && m_module)
        ParentModuleOf(m_module)->RestoreContainedLink(this);
    m_flags &= uint8_t(~(kDetachedFromEnd | kDetachedFromStart));
    NotifyEnds();
}

bool CLink::SetTriggerLimitError(bool on, bool upstream)
{
    UpdateLimitFlag(upstream ? kUpstreamOver : kDownstreamOver, on);
    return on;
}

// Ends the link's life, so the caller must not touch it afterwards. The flags keep it from being
// removed again from a list it has already left.
void CLink::Destroy()
{
    if (m_start && !(m_flags & kDetachedFromStart))
        m_start->RemoveLink(this);
    if (m_end && !(m_flags & kDetachedFromEnd))
        m_end->RemoveLink(this);
    // Either flag alone means the module's entry is gone, since each way of detaching removes it.
    if (m_module && !(m_flags & (kDetachedFromEnd | kDetachedFromStart)))
        ParentModuleOf(m_module)->RemoveContainedLink(this);
    delete this;
}

// Going over the limit marks the link at once, but calls continue through the margin before they
// are cut. With a limit of 10 and a margin of 2, depth 9 is unmarked, 10 and 11 are marked yet
// continue, and 12 returns false.
bool CLink::ContinuesOverLimit(uint8_t flag, int depth, TriggerLimits limits)
{
    const bool over = depth >= limits.limit;
    UpdateLimitFlag(flag, over);
    return !over || depth < limits.limit + limits.margin;
}

void CLink::ChangeLimitFlag(uint8_t flag, bool over)
{
    if (over)
        m_flags |= flag;
    else
        m_flags &= uint8_t(~flag);
    RequestLimitRepaint();
    if (!m_module)
        return;
    if (over)
        CInst::MarkError(m_module);
    else
        CInst::ClearError(m_module);
}

// The mark changes how the link is drawn, and nothing else repaints the link's path when a
// trigger loop crosses the limit or falls back under it. The path can reach anywhere in the
// module, so the whole view is repainted, at the next flush: the crossing may come inside a
// paint that pulls values through the link, or on another thread.
void CLink::RequestLimitRepaint()
{
    // The engine is reached through the start's owner, so a link without a start asks for no
    // repaint.
    CInst* owner = m_start ? m_start->GetOwner() : nullptr;
    IEngineServices* engine = owner ? owner->Engine() : nullptr;
    // A module that is not on view needs no repaint.
    if (engine && m_module && engine->GetViewedModule() == m_module)
        engine->RecordWholeViewRepaint();
}

// ---- Downstream ------------------------------------------------------------------------

void CLink::TriggerElsewhere(CallId id)
{
    CountedDownstreamInAnySlot([this, id] { m_end->L2R_TriggerId(id); });
}

void CLink::PassTriggerElsewhere(CallId id, CConnectorIn& end, CInst& owner)
{
    CountedDownstreamInAnySlot([&end, &owner, id] { end.DeliverTrigger(id, owner); });
}

void CLink::L2R_Mouse(CallId id, CMouseEvent* event)
{
    if (!m_end)
        return;
    // Captured moves and releases follow only the links marked by R2L_SetMouseCapture, so they
    // reach the component that asked for the capture and not every branch below the output.
    if (event->kind == mouseLUpCaptured || event->kind == mouseMoveCaptured) {
        if (!(m_flags & kCapturePath))
            return;
    } else if (event->kind == mouseLDown) {
        // Cleared before the press is forwarded, because a component further down may ask for the
        // capture while handling it; clearing afterwards would wipe out that new mark.
        m_flags &= uint8_t(~kCapturePath);
    }
    m_end->L2R_Mouse(id, event);
}

void CLink::L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list)
{
    // Both directions share m_lastPolyId, so a request that comes round a loop with an id already
    // seen here stops instead of circling.
    if (!m_end || !CInst::CheckNewCallId(id, &m_lastPolyId))
        return;
    m_end->L2R_GetPolyStreamEndPoints(id, list);
}

void CLink::L2R_ReLinkAll(CallId id)
{
    if (m_end)
        m_end->L2R_ReLinkAll(id);
}

// ---- Upstream --------------------------------------------------------------------------

// A nested request at a nesting of L or more keeps its count, so the outermost request
// sees that the limit was reached somewhere below it; it then resets the depth. The
// plain value requests nested inside come back to where they were, so what is left over
// is the array requests' own.
template <class T, class Ask> T* CLink::CountedOutermost(Ask ask)
{
    if (!m_start)
        return nullptr;
    LinkDepths::Slot& mine = m_depths.Mine();
    // Threads that share a slot carry no marks between requests (the outermost request of
    // one would clear those of another): each of their levels counts as a plain request.
    if (mine.IsShared())
        return CountedUpstream<T*>(ask);
    TriggerLimits limits = GetTriggerLimits();
    // Plain and array requests count together, so a chain that mixes the two still reaches the
    // limit.
    const int before = mine.Get(LinkDepths::kUp) + mine.Get(LinkDepths::kArray);
    // The thread's outermost request takes back every mark left below it, also when a
    // component throws through it.
    struct MarksTakenBack {
        LinkDepths::Slot* slot;
        ~MarksTakenBack()
        {
            if (slot)
                slot->Clear(LinkDepths::kArray);
        }
    } const takenBack{before == 0 ? &mine : nullptr};
    T* answer = nullptr;
    // With a limit of 10 and a margin of 2, requests entered at 0 to 9 raise the depth only while
    // they run. Those entered at 10 and 11 leave a mark and still ask; the one entered at 12
    // leaves a mark and answers null.
    if (before < limits.limit) {
        const LinkDepths::Level level(mine, LinkDepths::kArray);
        answer = ask();
    } else {
        mine.Add(LinkDepths::kArray, 1); // the mark the outermost request sees
        if (before < limits.limit + limits.margin)
            answer = ask();
    }
    // Only the outermost request may judge and clear the marks; a nested one clearing them would
    // hide the overrun from it.
    if (before != 0)
        return answer;
    // The outermost level ended with its block above, so anything left is a mark. In the example
    // with limit 10, three marks remain and the link is flagged.
    bool over = mine.Get(LinkDepths::kArray) > 0;
    mine.Clear(LinkDepths::kArray);
    UpdateLimitFlag(kUpstreamOver, over);
    return answer;
}

CString CLink::R2L_GetString(CallId id)
{
    return CountedUpstream<CString>([&] { return m_start->R2L_GetString(id); });
}

std::vector<int>* CLink::R2L_GetIntArray(CallId id)
{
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
    // The request travels upstream link by link, and each one marks itself, laying the path that
    // L2R_Mouse later lets captured events come back down.
    m_flags |= kCapturePath;
    if (m_start)
        m_start->R2L_SetMouseCapture(id, this);
}

void CLink::R2L_ReleaseMouseCapture(CallId id)
{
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

void CLink::R2L_SetInOutType(CallId id, int type)
{
    if (m_start)
        m_start->R2L_SetInOutType(id, type);
}

// ---- Plain forwarding --------------------------------------------------------------------

// Nothing without the connector of that side.
template <ProtocolDirection D, class Result, class Ask, class AskComponent, class Neutral>
Result CLink::Pass(Ask ask, AskComponent, Neutral neutral)
{
    // The direction is fixed at compile time: downstream calls ask the end, upstream calls the
    // start, and neutral supplies the answer when that connector is missing.
    if constexpr (D == ProtocolDirection::L2R)
        return AskOne<Result>(m_end, ask, neutral);
    else
        return AskOne<Result>(m_start, ask, neutral);
}

// Generates the forwarding methods here, where the definition of Pass that they use is visible.
template class ConnectorForwarding<CLink>;

// ---- Bend points ------------------------------------------------------------------------

CLinkPoints& CLink::CreatePoints()
{
    // Created on first use, so a link without bends may have no points object and readers must
    // test m_points for null.
    if (!m_points)
        m_points = std::make_unique<CLinkPoints>();
    return *m_points;
}

void CLink::SetStraightEnd(bool straight)
{
    if (straight)
        m_flags |= kStraightEnd;
    else
        m_flags &= uint8_t(~kStraightEnd);
}

// ---- Link record -----------------------------------------------------------------------

namespace {

// Stored as both coordinates of an extra entry. It lies outside the grid range of 0 to 1020, so it
// cannot be taken for a bend point.
constexpr int16_t kStraightEndMarker = -999;
// The entry count is stored in one byte, and the straight end marker uses up one of the entries.
constexpr int kMaxPointEntries = 255;
constexpr int kMaxGridCoordinate = 1020;
// The ordinals are stored in one byte each.
constexpr int kMaxLinksPerConnector = 256;

// False in the exported run modes, where ReadPoints reads the bend points but does not keep them.
bool KeepsBendPoints()
{
    const int32_t mode = GetRunMode();
    return mode != kRunModeExecutable && mode != kRunModeVst2 && mode != kRunModeVst3;
}

bool OnGrid(int x, int y)
{
    return x >= 0 && x <= kMaxGridCoordinate && y >= 0 && y <= kMaxGridCoordinate;
}

[[noreturn]] void RefuseSave(const char* what)
{
    throw std::length_error(std::string("Schematic Save: ") + what);
}

} // namespace

// Both limits are checked before the first write, so a refused link leaves no partial record of
// its own in the archive.
void CLink::SaveBin(CArchive& ar)
{
    const int points = m_points ? m_points->GetCount() : 0;
    const bool marker = m_points && HasStraightEnd();
    if (points + (marker ? 1 : 0) > kMaxPointEntries)
        RefuseSave("a link has more bend points than can be stored");
    // Ordinals run from 0 to 255 in their byte, so a 257th link would wrap round to 0.
    if ((m_start && m_start->GetLinkCount() > kMaxLinksPerConnector) ||
        (m_end && m_end->GetLinkCount() > kMaxLinksPerConnector))
        RefuseSave("a connector has more links than can be stored");
    // Three bend points and a marker give a count of 4, followed by 16 bytes of coordinates.
    ar << BYTE(points + (marker ? 1 : 0));
    for (int i = 0; i < points; ++i)
        ar << SHORT(m_points->GetX(i)) << SHORT(m_points->GetY(i));
    if (marker)
        ar << kStraightEndMarker << kStraightEndMarker;
    CInst* startOwner = m_start ? m_start->GetOwner() : nullptr;
    CInst* endOwner = m_end ? m_end->GetOwner() : nullptr;
    // A missing owner is stored as position -1, which LoadBin reports and leaves unconnected.
    ar << SHORT(startOwner ? startOwner->GetIndex() : -1) << BYTE(m_start ? m_start->GetIndex() : 0);
    ar << SHORT(endOwner ? endOwner->GetIndex() : -1) << BYTE(m_end ? m_end->GetIndex() : 0);
    ar << BYTE(m_startOrdinal) << BYTE(m_endOrdinal);
}

void CLink::ReadPoints(CArchive& ar, int16_t fileVersion)
{
    BYTE count = 0;
    ar >> count;
    // An entry is two bytes before version 126 and two 16-bit values from then on.
    ar.CheckCountFits(count, fileVersion < 126 ? 2 : 4);
    // An entry that is only the marker also creates the points object, and SaveBin needs that
    // object to write the marker again.
    CLinkPoints* points = (count > 0 && KeepsBendPoints()) ? &CreatePoints() : m_points.get();
    for (int i = 0; i < count; ++i) {
        if (fileVersion < 126) {
            BYTE x = 0, y = 0;
            ar >> x >> y;
            // The values are read even when they are not kept, because the archive has to end up
            // at the start of the next field.
            if (points)
                points->Append(x, y);
            continue;
        }
        SHORT x = 0, y = 0;
        ar >> x >> y;
        // The marker becomes a flag, not a point. Entries with only X at the marker value, or off
        // the grid, are dropped.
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
    // Without a module the version counts as 157, so the oldest layout is never chosen.
    const int16_t moduleVersion = m_module ? ParentModuleOf(m_module)->GetFormatVersion() : 157;
    if (fileVersion <= 1 && moduleVersion < 3) {
        BYTE skipped[2];
        ar >> skipped[0] >> skipped[1];
    } else {
        ReadPoints(ar, fileVersion);
    }
    SHORT startPosition = 0, endPosition = 0;
    BYTE startIndex = 0, endIndex = 0;
    ar >> startPosition >> startIndex >> endPosition >> endIndex;
    // Older records hold no ordinals, and AddLink is then told that the link brings none.
    const bool ordered = fileVersion > 61;
    if (ordered)
        ar >> m_startOrdinal >> m_endOrdinal;
    // The whole record has been read by now, so this return and the ones below leave the archive
    // in place for the next record.
    if (!m_module)
        return;

    const std::vector<CInst*>& components = ParentModuleOf(m_module)->GetContainedComponents();
    const int count = int(components.size());
    if (startPosition < 0 || startPosition >= count || endPosition < 0 || endPosition >= count) {
        CString text;
        text.Format("A link in module \"%s\" names a component that is not there.",
                    ParentModuleOf(m_module)->AsComponent()->GetName());
        AfxMessageBox(text);
        return;
    }
    CInst* startComponent = components[size_t(startPosition)];
    CInst* endComponent = components[size_t(endPosition)];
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
    // Both connectors must be found before either is stored, so a failed load never leaves the
    // link joined at one end.
    if (!start || !end)
        return;
    // Set directly, since SetStart and SetEnd would replace the ordinals just read with new ones.
    m_start = start;
    m_end = end;
    start->AddLink(this, false, ordered);
    end->AddLink(this, false, ordered);
}
