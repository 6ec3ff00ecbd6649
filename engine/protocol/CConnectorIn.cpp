/*
 * Keeps the ordered list of links that end at an input and answers the owner's value requests by
 * pulling through them. Int, boolean and string requests first try the remembered route to the one
 * linked output; without a confirmed route, and for array and bus requests, the links themselves
 * are asked and several answers are merged. The methods that edit the list finish with
 * RefreshRoute, because a route left over from the old list would no longer describe it.
 * Downstream calls go the other way, to the owner together with this input's index.
 */
#include "engine/protocol/CConnectorIn.h"

#include "catalogue/types/CInOutSymbol.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/CSchematicControlArea.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/ITypeRecord.h"

#include <algorithm>

CConnectorIn::CConnectorIn(CInst* owner, int index, int16_t xOffset, int16_t yOffset)
    : ConnectorForwarding(owner, index, xOffset, yOffset)
{
}

CConnectorIn::~CConnectorIn()
{
    DestroyLinks();
}

CString CConnectorIn::GetLabel() const
{
    if (!m_name.IsEmpty())
        return m_name;
    const ITypeRecord* record = m_owner ? m_owner->GetTypeRecord() : nullptr;
    // An input whose index lies beyond the type record's entries has no default name and gets an
    // empty label.
    if (!record || m_index >= record->GetInputCount())
        return CString();
    return record->GetInputName(m_index);
}

bool CConnectorIn::BelongsToSoundProcess(CSoundProcess* process)
{
    return m_owner && m_owner->InputBelongsToSoundProcess(process, int16_t(m_index), false);
}

// ---- The link list ---------------------------------------------------------------------

void CConnectorIn::RefreshRoute()
{
    // For an input the far end is the link's start; an output remembers the link's end in the same
    // member. Needed after every change of m_links, since the typed requests consult m_route
    // before they look at the list.
    m_route = RouteOf<CConnectorBase>(m_links, [](const CLink& link) { return link.GetStart(); });
}

void CConnectorIn::RenumberLinks()
{
    for (size_t i = 0; i < m_links.size(); ++i)
        m_links[i]->SetEndOrdinal(int(i));
}

// With sort, the stored ordinals decide the order and are not rewritten: a link with ordinal 1
// added to links 0 and 2 ends up between them. Being stable, the sort leaves links with equal
// ordinals in order of arrival. The position returned is the one at the append, taken before any
// sort.
int CConnectorIn::AddLink(CLink* link, bool renumber, bool sort)
{
    int position = int(m_links.size());
    m_links.push_back(link);
    if (renumber) {
        RenumberLinks();
    } else if (sort) {
        std::stable_sort(m_links.begin(), m_links.end(), [](CLink* a, CLink* b) {
            return a->GetEndOrdinal() < b->GetEndOrdinal();
        });
    } else {
        link->SetEndOrdinal(position);
    }
    RefreshRoute();
    return position;
}

// Under the engine lock: a component read from another thread pulls its inputs under it,
// so a link taken away on the UI thread is never walked half removed, and once it is
// gone no such read reaches the component at its start.
void CConnectorIn::RemoveLink(CLink* link)
{
    EngineLockScope lock;
    if (m_links.empty())
        return;
    auto it = std::find(m_links.begin(), m_links.end(), link);
    if (it != m_links.end())
        m_links.erase(it);
    // The link just taken out is no longer in the list, so it keeps its old ordinal; ReinsertLink
    // uses that to put it back in its place.
    RenumberLinks();
    RefreshRoute();
}

void CConnectorIn::ReinsertLink(CLink* link)
{
    // With A, B, C in the list and B removed, B still holds ordinal 1 and goes back in front of C.
    // A negative ordinal becomes a huge size_t and so is appended. A link that already stands at
    // its ordinal is not inserted a second time.
    size_t ordinal = link->GetEndOrdinal();
    if (ordinal >= m_links.size())
        m_links.push_back(link);
    else if (m_links[ordinal] != link)
        m_links.insert(m_links.begin() + std::ptrdiff_t(ordinal), link);
    RenumberLinks();
    RefreshRoute();
}

// The target counts in the list after the link has been taken out: moving 0 to 2 in A, B, C, D
// gives B, C, A, D. A target equal to the link count is accepted and means the end, like -1. All
// checks come before the erase, so a refused move changes nothing.
bool CConnectorIn::MoveLink(int from, int to)
{
    int count = int(m_links.size());
    if (count == 0 || (from != -1 && (from < 0 || from >= count)) ||
        (to != -1 && (to < 0 || to > count)))
        return false;
    if (from == to)
        return true;
    size_t source = from == -1 ? size_t(count - 1) : size_t(from);
    CLink* link = m_links[source];
    m_links.erase(m_links.begin() + std::ptrdiff_t(source));
    if (to == -1 || size_t(to) >= m_links.size())
        m_links.push_back(link);
    else
        m_links.insert(m_links.begin() + to, link);
    RenumberLinks();
    RefreshRoute();
    return true;
}

void CConnectorIn::DetachAllLinks()
{
    // Walks a copy, so a change of m_links during the calls cannot upset the loop.
    std::vector<CLink*> links = m_links;
    for (CLink* link : links)
        link->DetachFromOutput();
}

// Last detached first: each link goes back into the other connector's list at the place
// it left, which is only its old place once the links detached after it are back.
void CConnectorIn::ReattachAllLinks()
{
    std::vector<CLink*> links = m_links;
    for (auto link = links.rbegin(); link != links.rend(); ++link)
        (*link)->ReattachToOutput();
}

void CConnectorIn::OnLinksChanged()
{
    if (!m_owner || !m_owner->GetSynth())
        return;
    // The trigger goes first, so that the owner hears of the new value before its properties are
    // updated and the relink runs on. Stream and Template inputs send no trigger, nor does an
    // input that has just lost its last link; these still get the other two steps. The trigger and
    // the relink each take an id of their own.
    int type = GetType();
    if (!ConnectorTypeIs(type, ctkStream) && type != ctTemplate &&
        m_owner->WantsValueOnLink(int16_t(m_index)) && !m_links.empty())
        L2R_TriggerId(NextTriggerId());
    m_owner->UpdateInputProperties(int16_t(m_index));
    m_owner->L2R_ReLinkAll(NextTriggerId(), int16_t(m_index));
}

int CConnectorIn::GetConnectedType() const
{
    int type = GetType();
    return (type == ctNone || type == ctTemplate) ? 0 : type;
}

void CConnectorIn::CollectPolyEndPoints(CallId id, PolyEndPointList* list)
{
    if (!m_owner || !ConnectorTypeIs(GetType(), ctkStream))
        return;
    // Collects in both directions under one id and into one list: first downstream through the
    // owner, then upstream through the links.
    m_owner->L2R_GetPolyStreamEndPoints(id, list, int16_t(m_index));
    R2L_GetPolyStreamEndPoints(id, list);
}

// ---- Downstream ------------------------------------------------------------------------

void CConnectorIn::L2R_ReLinkAll(CallId id)
{
    if (m_owner)
        m_owner->L2R_ReLinkAll(id, int16_t(m_index));
}

// ---- Typed values ----------------------------------------------------------------------

namespace {

// Element j of several arrays: numbers add (ints wrap at 32 bits), strings join.
void Accumulate(int& into, int value)
{
    // Added as unsigned because signed overflow is undefined in C++: 2147483647 + 1 gives
    // -2147483648.
    into = int(uint32_t(into) + uint32_t(value));
}

void Accumulate(float& into, float value)
{
    into += value;
}

void Accumulate(CString& into, const CString& value)
{
    into += value;
}

} // namespace

template <class F> void CConnectorIn::ForEachLink(F f)
{
    // A call through a link may change the list, so the size is read again on each pass and
    // positions are used where an iterator could become invalid.
    for (size_t i = 0; i < m_links.size(); ++i) {
        if (CLink* link = LinkAt(i))
            f(link);
    }
}

CConnectorIn::MergeRecord& CConnectorIn::Merge()
{
    // Inputs that never merge arrays never allocate the record.
    if (!m_merge)
        m_merge = std::make_unique<MergeRecord>();
    return *m_merge;
}

template <class T>
bool CConnectorIn::AskRoute(CallId id, T (CConnectorOut::*answer)(CallId, CInst&), T& result) const
{
    // When this answers false, result is untouched and the caller has to go on to its walk over
    // the links. That covers an unlinked input, one with several links, and a single link whose
    // start is no longer the remembered output.
    const SoleRoute<CConnectorOut> route = ConfirmedRoute();
    if (!route.link)
        return false;
    result = route.link->Pull<T>(id, *route.far, *route.owner, answer);
    return true;
}

int CConnectorIn::R2L_GetInt(CallId id)
{
    if (int value = 0; AskRoute(id, &CConnectorOut::AnswerInt, value))
        return value;
    // Unsigned for the same wrap as in Accumulate. An unlinked input falls through to here and
    // answers 0.
    uint32_t sum = 0;
    ForEachLink([&](CLink* link) { sum += uint32_t(link->R2L_GetInt(id)); });
    return int(sum);
}

float CConnectorIn::MergedFloat(CallId id)
{
    float sum = 0.0f;
    bool first = true;
    ForEachLink([&](CLink* link) {
        float value = link->R2L_GetFloat(id);
        // The first value is taken as it is, not added to 0.0f, so one link's value comes through
        // unchanged: 0.0f + -0.0f would turn negative zero into positive zero.
        sum = first ? value : sum + value;
        first = false;
    });
    return sum;
}

bool CConnectorIn::R2L_GetBoolean(CallId id)
{
    if (bool value = false; AskRoute(id, &CConnectorOut::AnswerBoolean, value))
        return value;
    // Ends at the first true, so components behind later links are not run for this request.
    // Without links the answer is false.
    for (size_t i = 0; i < m_links.size(); ++i) {
        CLink* link = LinkAt(i);
        if (link && link->R2L_GetBoolean(id))
            return true;
    }
    return false;
}

CString CConnectorIn::R2L_GetString(CallId id)
{
    if (CString value; AskRoute(id, &CConnectorOut::AnswerString, value))
        return value;
    if (m_links.size() == 1)
        return m_links.front()->R2L_GetString(id);
    CString joined;
    ForEachLink([&](CLink* link) { joined += link->R2L_GetString(id); });
    return joined;
}

// Arrays of different length are padded with zeros or empty strings: {1, 2} and {10, 20, 30} give
// {11, 22, 30}. A link that answers null is skipped; if all do, the result is an empty buffer and
// not null. Typed and bus requests of one element type share the same buffer, so either overwrites
// what the other returned.
template <class T, class F> std::vector<T>* CConnectorIn::MergeArrays(std::vector<T>& buffer, F f)
{
    buffer.clear();
    ForEachLink([&](CLink* link) {
        const std::vector<T>* values = f(link);
        if (!values)
            return;
        if (buffer.size() < values->size())
            buffer.resize(values->size());
        for (size_t j = 0; j < values->size(); ++j)
            Accumulate(buffer[j], (*values)[j]);
    });
    return &buffer;
}

std::vector<int>* CConnectorIn::R2L_GetIntArray(CallId id)
{
    // Null when unlinked. With one link no copy is made and the link's own array is passed on.
    if (m_links.size() <= 1)
        return m_links.empty() ? nullptr : m_links.front()->R2L_GetIntArray(id);
    return MergeArrays(Merge().ints, [&](CLink* link) { return link->R2L_GetIntArray(id); });
}

std::vector<float>* CConnectorIn::R2L_GetFloatArray(CallId id)
{
    if (m_links.size() <= 1)
        return m_links.empty() ? nullptr : m_links.front()->R2L_GetFloatArray(id);
    if (m_owner)
        m_owner->LockInputMerge();
    // Creating the merge record and filling its floats both take place between the owner's lock
    // and unlock.
    std::vector<float>* merged =
        MergeArrays(Merge().floats, [&](CLink* link) { return link->R2L_GetFloatArray(id); });
    if (m_owner)
        m_owner->UnlockInputMerge();
    return merged;
}

std::vector<CString>* CConnectorIn::R2L_GetStringArray(CallId id)
{
    if (m_links.size() <= 1)
        return m_links.empty() ? nullptr : m_links.front()->R2L_GetStringArray(id);
    return MergeArrays(Merge().strings, [&](CLink* link) { return link->R2L_GetStringArray(id); });
}

int CConnectorIn::R2L_GetOffset(CallId id)
{
    // A transparent input answers its link's offset, a merging one its merge slot
    // (engine/sound/CConnectorStreamIn.cpp).
    return StreamOffset(id);
}

// ---- Upstream requests -----------------------------------------------------------------

CSchematicControlArea* CConnectorIn::R2L_GetWndArea(CallId id, Gdiplus::RectF* area, float zoom)
{
    IEngineServices* engine = m_owner ? m_owner->Engine() : nullptr;
    CSchematicControlArea* first = nullptr;
    for (size_t i = 0; i < m_links.size(); ++i) {
        CLink* link = LinkAt(i);
        CSchematicControlArea* answer = link ? link->R2L_GetWndArea(id, area, zoom) : nullptr;
        if (!answer)
            continue;
        // The mouse panel's answer ends the search at once. If the links answer null, A and B and
        // the panel owns B, the result is B; with no panel among the owners it is A.
        if (CInst* mousePanel = engine ? engine->GetMousePanel() : nullptr; mousePanel && answer->GetOwner() == mousePanel)
            return answer;
        if (!first)
            first = answer;
    }
    return first;
}

void CConnectorIn::R2L_SetMouseCapture(CallId id)
{
    ForEachLink([&](CLink* link) { link->R2L_SetMouseCapture(id); });
}

void CConnectorIn::R2L_SetInOutType(CallId id, int type)
{
    ForEachLink([&](CLink* link) {
        // The start is tested for null before its link count is read.
        if (link->GetStart() && link->GetStart()->GetLinkCount() > 0)
            link->R2L_SetInOutType(id, type);
    });
}

void CConnectorIn::R2L_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list)
{
    if (!ConnectorTypeIs(GetType(), ctkStream))
        return;
    ForEachLink([&](CLink* link) { link->R2L_GetPolyStreamEndPoints(id, list); });
}

float CConnectorIn::R2L_BusGetFloat(CString bus, CallId id)
{
    float sum = 0.0f;
    bool first = true;
    // Bus requests go through the link each time and do not use the remembered route. The first
    // value is again taken as it is, as in MergedFloat.
    ForEachLink([&](CLink* link) {
        float value = link->R2L_BusGetFloat(bus, id);
        sum = first ? value : sum + value;
        first = false;
    });
    return sum;
}

int CConnectorIn::R2L_BusGetInt(CString bus, CallId id)
{
    uint32_t sum = 0;
    ForEachLink([&](CLink* link) { sum += uint32_t(link->R2L_BusGetInt(bus, id)); });
    return int(sum);
}

bool CConnectorIn::R2L_BusGetBoolean(CString bus, CallId id)
{
    for (size_t i = 0; i < m_links.size(); ++i) {
        CLink* link = LinkAt(i);
        if (link && link->R2L_BusGetBoolean(bus, id))
            return true;
    }
    return false;
}

CString CConnectorIn::R2L_BusGetString(CString bus, CallId id)
{
    CString joined;
    ForEachLink([&](CLink* link) { joined += link->R2L_BusGetString(bus, id); });
    return joined;
}

std::vector<float>* CConnectorIn::R2L_BusGetFloatArray(CString bus, CallId id)
{
    if (m_links.size() <= 1)
        return m_links.empty() ? nullptr : m_links.front()->R2L_BusGetFloatArray(bus, id);
    // The lambda refers to this call's own copy of the bus name, which outlives the walk.
    return MergeArrays(Merge().floats,
                       [&](CLink* link) { return link->R2L_BusGetFloatArray(bus, id); });
}

std::vector<int>* CConnectorIn::R2L_BusGetIntArray(CString bus, CallId id)
{
    if (m_links.size() <= 1)
        return m_links.empty() ? nullptr : m_links.front()->R2L_BusGetIntArray(bus, id);
    return MergeArrays(Merge().ints, [&](CLink* link) { return link->R2L_BusGetIntArray(bus, id); });
}

std::vector<CString>* CConnectorIn::R2L_BusGetStringArray(CString bus, CallId id)
{
    if (m_links.size() <= 1)
        return m_links.empty() ? nullptr : m_links.front()->R2L_BusGetStringArray(bus, id);
    return MergeArrays(Merge().strings,
                       [&](CLink* link) { return link->R2L_BusGetStringArray(bus, id); });
}

// ---- Plain forwarding --------------------------------------------------------------------

template <ProtocolDirection D, class Result, class Ask, class AskComponent, class Neutral>
Result CConnectorIn::Pass(Ask ask, AskComponent askOwner, Neutral neutral)
{
    // Chosen at compile time, so only the callable for the direction in question has to fit.
    // Without an owner, a downstream call yields the neutral value.
    if constexpr (D == ProtocolDirection::L2R)
        return m_owner ? askOwner(m_owner, int16_t(m_index)) : neutral();
    else
        return AskFan<Result>(FirstLink(), [&](auto each) { ForEachLink(each); }, ask, neutral);
}

// The header declares this instantiation extern, so the forwarding methods are generated here for
// all users. It stands after Pass because they need its body.
template class ConnectorForwarding<CConnectorIn, CConnectorBase>;
