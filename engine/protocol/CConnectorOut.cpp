/*
 * Moves calls between one output's owner and the links in m_links. Downstream calls walk the list
 * by index, forwards or, for the mouse, backwards. Upstream requests go to the owner together with
 * this output's index, and the four plain values are converted on the way from GetType() to the
 * type asked for. m_route is worked out from the list and the links' ends, so AddLink, RemoveLink
 * and ReinsertLink finish with RefreshRoute once list and ordinals are settled. A missing owner
 * gives a neutral answer such as 0, false or an empty string.
 */
#include "engine/protocol/CConnectorOut.h"

#include "catalogue/types/CInOutSymbol.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/CMouseEvent.h"
#include "base/COptions.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/CTimedEventBase.h"
#include "engine/protocol/ITypeRecord.h"
#include "platform/win/Crt.h"

#include <algorithm>
#include <cmath>

namespace {

// The I/O board component answers its "Unique..." outputs with its own int whatever
// their type.
constexpr int kIoBoardTypeId = 1074;

// The option is read on each call, so a change shows in the next text made. "%g" keeps six
// significant digits: 0.1234567 prints as 0.123457, and as 0.1234567 with "%.8g".
const char* FloatFormat()
{
    return GetOptions().displayExactFloats ? "%.8g" : "%g";
}

// The float nearest above or below, so that 2.99999 reads as 3 but 2.5 as 2.
int FloatToIntNudged(float value)
{
    // Widened first because the nudge would vanish in float arithmetic: near 1000 neighbouring
    // floats lie about 0.00006 apart, so adding 0.00001 would round straight back.
    double x = double(value);
    // The nudge points away from zero because the conversion truncates towards it: 2.999995
    // becomes 3.000005 and gives 3, -2.999995 gives -3. NaN fails x >= 0, hence its own test.
    x += (x >= 0 || std::isnan(x)) ? 0.00001 : -0.00001;
    return crt::FloatToInt(x);
}

// A null array counts as empty. The count is exact up to 16,777,216, the limit of whole numbers in
// a float, and AnswerInt shares that limit because it converts this result back.
template <class T> float CountOf(const std::vector<T>* values)
{
    return values ? float(values->size()) : 0.0f;
}

// Every element is followed by CR LF, the last one too: 1 and 2 give "1\r\n2\r\n". A null or empty
// array gives an empty string.
template <class T, class F> CString JoinLines(const std::vector<T>* values, F text)
{
    CString joined;
    if (values) {
        for (const T& value : *values)
            joined += text(value) + "\r\n";
    }
    return joined;
}

} // namespace

CConnectorOut::CConnectorOut(CInst* owner, int index, int16_t xOffset, int16_t yOffset)
    : ConnectorForwarding(owner, index, xOffset, yOffset)
{
}

CConnectorOut::~CConnectorOut()
{
    // Done in this body, while virtual calls such as RemoveLink still resolve to this class; in a
    // base destructor they no longer would.
    DestroyLinks();
}

CString CConnectorOut::GetLabel() const
{
    if (!m_name.IsEmpty())
        return m_name;
    const ITypeRecord* record = m_owner ? m_owner->GetTypeRecord() : nullptr;
    // An empty label is a normal answer, so callers must cope with it; the prefix test in
    // AnswerInt then just fails to match.
    if (!record || m_index >= record->GetOutputCount())
        return CString();
    return record->GetOutputName(m_index);
}

bool CConnectorOut::BelongsToSoundProcess(CSoundProcess* process)
{
    return m_owner && m_owner->OutputBelongsToSoundProcess(process, Index(), false);
}

// ---- The link list ---------------------------------------------------------------------

void CConnectorOut::RefreshRoute()
{
    m_route = RouteOf<CConnectorBase>(m_links, [](const CLink& link) { return link.GetEnd(); });
}

void CConnectorOut::RenumberLinks()
{
    for (size_t i = 0; i < m_links.size(); ++i)
        m_links[i]->SetStartOrdinal(int(i));
}

// With renumber the list order dictates the ordinals; with sort the ordinals the links already
// carry dictate the order; with neither, only the new link is numbered. renumber wins when both
// are set. The result is the place where the link was appended, before any sorting.
int CConnectorOut::AddLink(CLink* link, bool renumber, bool sort)
{
    int position = int(m_links.size());
    m_links.push_back(link);
    if (renumber) {
        RenumberLinks();
    } else if (sort) {
        // Stable, so links with equal ordinals stay in the order they were added.
        std::stable_sort(m_links.begin(), m_links.end(), [](CLink* a, CLink* b) {
            return a->GetStartOrdinal() < b->GetStartOrdinal();
        });
    } else {
        link->SetStartOrdinal(position);
    }
    RefreshRoute();
    return position;
}

void CConnectorOut::RemoveLink(CLink* link)
{
    // The link leaves the list before the renumbering, so it keeps its old ordinal and
    // ReinsertLink can put it back. Removing B from A, B, C gives C ordinal 1 while B still holds
    // 1; reinserting B places it before C, which becomes 2 again.
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
    RenumberLinks();
    RefreshRoute();
}

void CConnectorOut::ReinsertLink(CLink* link)
{
    // The conversion to size_t turns a negative ordinal into a huge one, so such a link is
    // appended like one whose ordinal lies past the end.
    size_t ordinal = link->GetStartOrdinal();
    if (ordinal >= m_links.size())
        m_links.push_back(link);
    else if (m_links[ordinal] != link)
        m_links.insert(m_links.begin() + std::ptrdiff_t(ordinal), link);
    RenumberLinks();
    RefreshRoute();
}

void CConnectorOut::DetachAllLinks()
{
    // Walks a copy, so a change to m_links during a call cannot invalidate the iteration.
    std::vector<CLink*> links = m_links;
    for (CLink* link : links)
        link->DetachFromInput();
}

// Last detached first, as CConnectorIn::ReattachAllLinks.
void CConnectorOut::ReattachAllLinks()
{
    std::vector<CLink*> links = m_links;
    for (auto link = links.rbegin(); link != links.rend(); ++link)
        (*link)->ReattachToInput();
}

void CConnectorOut::OnLinksChanged()
{
    if (!m_owner)
        return;
    // The owner goes first, so its output properties are updated before the relink walk sets off
    // under a new call id.
    m_owner->UpdateOutputProperties(Index());
    L2R_ReLinkAll(NextTriggerId());
}

void CConnectorOut::CollectPolyEndPoints(CallId id, PolyEndPointList* list)
{
    if (!m_owner || !ConnectorTypeIs(GetType(), ctkStream))
        return;
    m_owner->R2L_GetPolyStreamEndPoints(id, list, Index());
    L2R_GetPolyStreamEndPoints(id, list);
}

// ---- Downstream ------------------------------------------------------------------------

template <class F> void CConnectorOut::ForEachLink(F f, size_t from)
{
    // The size is read again at each step and no iterator is held, so a link appended during the
    // pass is still reached and a reallocation of the list does no harm.
    for (size_t i = from; i < m_links.size(); ++i) {
        if (CLink* link = LinkAt(i))
            f(link);
    }
}

void CConnectorOut::SendTrigger(CallId id)
{
    // The engine is looked up only for a fan-out, the one case that needs it.
    IEngineServices* engine = m_links.size() > 1 && m_owner ? m_owner->Engine() : nullptr;
    // Taken once before the pass and tested again after it, so a raise is matched by its lower
    // even if the number of links changes meanwhile.
    if (engine)
        engine->RaiseTriggerDepth();
    ForEachLink([&](CLink* link) { link->L2R_TriggerId(id); });
    if (engine)
        engine->LowerTriggerDepth();
    // Green outputs that feed streams refresh their constant slot.
    if (m_constantSlot)
        RefreshConstantSlot(id);
}

void CConnectorOut::FinishTrigger(CallId id, size_t from)
{
    // With from = 1, the first link is taken as served and just the links behind it get the
    // trigger, under the same id.
    ForEachLink([&](CLink* link) { link->L2R_TriggerId(id); }, from);
    if (m_constantSlot)
        RefreshConstantSlot(id);
}

void CConnectorOut::L2R_Mouse(CallId id, CMouseEvent* event)
{
    // The decrement sits in the test because i is unsigned: three links give 2, 1, 0, and an empty
    // list never enters the loop.
    for (size_t i = m_links.size(); i-- > 0;) {
        if (CLink* link = LinkAt(i))
            link->L2R_Mouse(id, event);
        if (event->handled)
            return;
    }
}

PanelHitInfo* CConnectorOut::L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point)
{
    for (size_t i = m_links.size(); i-- > 0;) {
        CLink* link = LinkAt(i);
        if (PanelHitInfo* info = link ? link->L2R_GetMousePositionInfo(id, point) : nullptr)
            return info;
    }
    return nullptr;
}

bool CConnectorOut::L2R_StreamIsActive(CallId id)
{
    for (size_t i = 0; i < m_links.size(); ++i) {
        CLink* link = LinkAt(i);
        if (link && link->L2R_StreamIsActive(id))
            return true;
    }
    return false;
}

int CConnectorOut::L2R_BusGetInputType(CString bus, CallId id)
{
    for (size_t i = 0; i < m_links.size(); ++i) {
        CLink* link = LinkAt(i);
        int type = link ? link->L2R_BusGetInputType(bus, id) : 0;
        // Template settles nothing, so the search goes on: answers of Template, then Float, yield
        // Float.
        if (type != ctNone && type != ctTemplate)
            return type;
    }
    return 0;
}

// Asks the connector at each link's end directly instead of sending a call through the link, so
// the call id is unused. A link without an end counts as 0.
int CConnectorOut::L2R_GetConnectedType(CallId)
{
    for (CLink* link : m_links) {
        int type = link->GetEnd() ? link->GetEnd()->GetConnectedType() : 0;
        if (type != 0)
            return type;
    }
    return 0;
}

void CConnectorOut::L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list)
{
    if (!ConnectorTypeIs(GetType(), ctkStream))
        return;
    ForEachLink([&](CLink* link) { link->L2R_GetPolyStreamEndPoints(id, list); });
}

void CConnectorOut::L2R_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list)
{
    if (GetType() != ctBus)
        return;
    ForEachLink([&](CLink* link) { link->L2R_BusGetPolyStreamEndPoints(bus, id, list); });
}

void CConnectorOut::T_Event(CTimedEventBase* event)
{
    if (!event)
        return;
    // An event that fans out is told so once, and again before each link's delivery, so
    // that it can hand every receiver a state of its own.
    if (m_links.size() == 1) {
        if (CLink* link = LinkAt(0))
            link->T_Event(event);
        return;
    }
    // Two links give BeginFanOut, NextFanOutLink, delivery, NextFanOutLink, delivery. With no
    // links BeginFanOut is still called, and nothing follows it.
    event->BeginFanOut();
    ForEachLink([&](CLink* link) {
        event->NextFanOutLink();
        link->T_Event(event);
    });
}

void CConnectorOut::L2R_ReLinkAll(CallId id)
{
    ForEachLink([&](CLink* link) { link->L2R_ReLinkAll(id); });
}

// ---- Conversions of the plain values ---------------------------------------------------

bool CConnectorOut::IsTrueWord(const CString& text)
{
    // Upper-cases a copy, leaving the caller's text alone. Numerals are not true words: "1" read
    // as Boolean is false, though AnswerInt makes 1 of it.
    CString upper = text;
    upper.MakeUpper();
    return upper == "TRUE" || upper == "YES" || upper == "T" || upper == "Y" || upper == "ON";
}

bool CConnectorOut::AnswerBoolean(CallId id, CInst& owner)
{
    switch (GetType()) {
    case ctInt:
        return owner.R2L_GetInt(id, Index()) != 0;
    case ctFloat:
        // No tolerance here: 0.000001 is true, although AnswerInt turns it into 0.
        return owner.R2L_GetFloat(id, Index()) != 0.0f;
    case ctString:
        return IsTrueWord(owner.R2L_GetString(id, Index()));
    case ctTrigger:
        return false;
    case ctFloatArray: {
        std::vector<float>* values = owner.R2L_GetFloatArray(id, Index());
        return values && !values->empty();
    }
    case ctStringArray: {
        std::vector<CString>* values = owner.R2L_GetStringArray(id, Index());
        return values && !values->empty();
    }
    default:
        return owner.R2L_GetBoolean(id, Index());
    }
}

float CConnectorOut::ConvertedFloat(CallId id)
{
    // Checked again because R2L_GetFloat comes here precisely when there is no owner.
    if (!m_owner)
        return 0.0f;
    switch (GetType()) {
    case ctBoolean:
        return m_owner->R2L_GetBoolean(id, Index()) ? 1.0f : 0.0f;
    case ctInt:
        return float(m_owner->R2L_GetInt(id, Index()));
    case ctString: {
        CString text = m_owner->R2L_GetString(id, Index());
        // The words are tested before parsing, since atof would read "yes" as 0. So "on" gives 1,
        // "2.5" gives 2.5 and "abc" gives 0.
        if (IsTrueWord(text))
            return 1.0f;
        text.MakeUpper();
        return float(crt::atof(text));
    }
    case ctTrigger:
        return 0.0f;
    case ctFloatArray:
        return CountOf(m_owner->R2L_GetFloatArray(id, Index()));
    case ctIntArray:
        return CountOf(m_owner->R2L_GetIntArray(id, Index()));
    case ctStringArray:
        return CountOf(m_owner->R2L_GetStringArray(id, Index()));
    default:
        return m_owner->R2L_GetFloat(id, Index());
    }
}

int CConnectorOut::AnswerInt(CallId id, CInst& owner)
{
    int type = GetType();
    // The type id is compared first, so the label is built only for that one component type. The
    // prefix is case-sensitive and is looked for in GetLabel(), where a non-empty m_name takes
    // precedence over the type record's name.
    if (type == ctInt ||
        (owner.GetTypeId() == kIoBoardTypeId && GetLabel().Left(6) == "Unique"))
        return owner.R2L_GetInt(id, Index());
    switch (type) {
    case ctBoolean:
        return owner.R2L_GetBoolean(id, Index()) ? 1 : 0;
    case ctFloat:
        return FloatToIntNudged(owner.R2L_GetFloat(id, Index()));
    case ctString:
        if (IsTrueWord(owner.R2L_GetString(id, Index())))
            return 1;
        // Parsed as a whole number, without the nudge that floats get: "2.9" gives 2. The owner is
        // asked for its string a second time here.
        return crt::atol(owner.R2L_GetString(id, Index()));
    case ctTrigger:
        return 0;
    case ctFloatArray:
        return int(CountOf(owner.R2L_GetFloatArray(id, Index())));
    case ctStringArray:
        return int(CountOf(owner.R2L_GetStringArray(id, Index())));
    default:
        return owner.R2L_GetInt(id, Index());
    }
}

CString CConnectorOut::AnswerString(CallId id, CInst& owner)
{
    // Shared by the single values and the arrays, so an array element reads exactly like the same
    // value on a Float or Int output.
    auto floatText = [](float value) { return CString(crt::Format(FloatFormat(), double(value)).c_str()); };
    auto intText = [](int value) { return CString(crt::Format("%d", value).c_str()); };
    switch (GetType()) {
    case ctBoolean:
        return owner.R2L_GetBoolean(id, Index()) ? "True" : "False";
    case ctInt:
        return intText(owner.R2L_GetInt(id, Index()));
    case ctFloat:
        return floatText(owner.R2L_GetFloat(id, Index()));
    case ctTrigger:
        return CString();
    case ctFloatArray:
        return JoinLines(owner.R2L_GetFloatArray(id, Index()), floatText);
    case ctIntArray:
        return JoinLines(owner.R2L_GetIntArray(id, Index()), intText);
    case ctStringArray:
        return JoinLines(owner.R2L_GetStringArray(id, Index()),
                         [](const CString& s) { return s; });
    default:
        return owner.R2L_GetString(id, Index());
    }
}

// ---- Requests answered by the owner ----------------------------------------------------

// R2L_GetOffset: engine/sound/CConnectorStreamOut.cpp (constant slots of green outputs).

void CConnectorOut::R2L_SetMouseCapture(CallId id, CLink* via)
{
    if (m_owner)
        m_owner->R2L_SetMouseCapture(id, via, Index());
}

void CConnectorOut::R2L_SetInOutType(CallId id, int type)
{
    if (m_owner && !m_links.empty())
        m_owner->R2L_SetInOutType(id, type, Index());
}

void CConnectorOut::R2L_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list)
{
    CollectPolyEndPoints(id, list);
}

void CConnectorOut::R2L_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list)
{
    if (!m_owner || GetType() != ctBus)
        return;
    m_owner->R2L_BusGetPolyStreamEndPoints(bus, id, list, Index());
    L2R_BusGetPolyStreamEndPoints(bus, id, list);
}

// ---- Plain forwarding --------------------------------------------------------------------

template <ProtocolDirection D, class Result, class Ask, class AskComponent, class Neutral>
Result CConnectorOut::Pass(Ask ask, AskComponent askOwner, Neutral neutral)
{
    // Decided at compile time: the branch not taken is discarded, so each direction instantiates
    // only the callable it uses.
    if constexpr (D == ProtocolDirection::L2R) {
        CLink* first = m_links.empty() ? nullptr : m_links.front();
        return AskFan<Result>(first, [&](auto each) { ForEachLink(each); }, ask, neutral);
    } else {
        return m_owner ? askOwner(m_owner, Index()) : neutral();
    }
}

// Has to stand in this file: the forwarding members need the body of Pass, which is defined here,
// and the header's extern template declaration keeps other files from instantiating them
// implicitly.
template class ConnectorForwarding<CConnectorOut, CConnectorBase>;
