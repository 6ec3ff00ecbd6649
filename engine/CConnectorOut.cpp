/*
 * Stands between a component's output and the links that leave it. Upstream requests are put to
 * the owner with this output's index: for a boolean, float, int or string the owner is asked in
 * the output's own type and the answer converted, while arrays and objects pass through unchanged.
 * Downstream calls fan out over m_links in list order, but mouse calls run from the last link
 * back, and queries stop at the first useful answer. Each link carries its place in the list as
 * its start ordinal, from which ReinsertLink restores it.
 */
#include "engine/CConnectorOut.h"

#include "catalogue/types/CInOutSymbol.h"
#include "engine/CConnectorIn.h"
#include "engine/CInst.h"
#include "engine/CLink.h"
#include "engine/CMouseEvent.h"
#include "shell/COptions.h"
#include "engine/CSynth.h"
#include "engine/CTimedEventBase.h"
#include "engine/ITypeRecord.h"
#include "platform/win/Crt.h"

#include <algorithm>
#include <cmath>

namespace {

// The I/O board component answers its "Unique..." outputs with its own int whatever
// their type.
constexpr int kIoBoardTypeId = 1074;

const char* FloatFormat()
{
    // The short form keeps six significant digits and the exact one eight: 16777216 reads as
    // 1.67772e+07 or as 16777216. The option is read on each call, so a change shows in the next
    // conversion.
    return GetOptions().displayExactFloats ? "%.8g" : "%g";
}

// The float nearest above or below, so that 2.99999 reads as 3 but 2.5 as 2.
int FloatToIntNudged(float value)
{
    // Widened first, because the nudge would vanish in float arithmetic: near 1000 neighbouring
    // floats lie about 0.00006 apart, so adding 0.00001 would change nothing.
    double x = double(value);
    // Nudges away from zero on both sides: 2.999995 becomes about 3.000005 and -2.999995 about
    // -3.000005. NaN fails the comparison with zero, so it is named apart and takes the positive
    // branch; it stays NaN.
    x += (x >= 0 || std::isnan(x)) ? 0.00001 : -0.00001;
    return crt::FloatToInt(x);
}

// An array read as a number gives its length, whatever it holds; a null array counts as empty.
template <class T> float CountOf(const std::vector<T>* values)
{
    return values ? float(values->size()) : 0.0f;
}

// Each element ends with a carriage return and line feed, the last one too, so two elements give
// two complete lines. A null or empty array gives an empty text.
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
    : CConnectorBase(owner, index, xOffset, yOffset)
{
}

CConnectorOut::~CConnectorOut()
{
    // Done here and not left to the base destructor, since virtual calls made as the links go
    // reach this class only while its own destructor runs.
    DestroyLinks();
}

CString CConnectorOut::GetLabel() const
{
    if (!m_name.IsEmpty())
        return m_name;
    const ITypeRecord* record = m_owner ? m_owner->GetTypeRecord() : nullptr;
    // Outputs beyond those the type record describes have no default name, so without a name of
    // their own the label is empty.
    if (!record || m_index >= record->GetOutputCount())
        return CString();
    return record->GetOutputName(m_index);
}

bool CConnectorOut::BelongsToSoundProcess(CSoundProcess* process)
{
    return m_owner && m_owner->OutputBelongsToSoundProcess(process, Index(), false);
}

// ---- The link list ---------------------------------------------------------------------

void CConnectorOut::RenumberLinks()
{
    // Only links in the list are renumbered; one taken out keeps its old ordinal for ReinsertLink.
    for (size_t i = 0; i < m_links.size(); ++i)
        m_links[i]->SetStartOrdinal(int(i));
}

// The mirror of CConnectorIn::AddLink, working on start ordinals: renumber wins over sort, sort
// keeps the ordinals the links bring with them, and otherwise only the new link is numbered. The
// returned position is that of the append, before any sorting.
int CConnectorOut::AddLink(CLink* link, bool renumber, bool sort)
{
    int position = int(m_links.size());
    m_links.push_back(link);
    if (renumber) {
        RenumberLinks();
    } else if (sort) {
        std::stable_sort(m_links.begin(), m_links.end(), [](CLink* a, CLink* b) {
            return a->GetStartOrdinal() < b->GetStartOrdinal();
        });
    } else {
        link->SetStartOrdinal(position);
    }
    return position;
}

void CConnectorOut::RemoveLink(CLink* link)
{
    // Takes out every entry for the link, where the input's version takes out the first one. An
    // unknown link changes nothing.
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
    RenumberLinks();
}

void CConnectorOut::ReinsertLink(CLink* link)
{
    size_t ordinal = link->GetStartOrdinal();
    // An ordinal past the end appends, and a link already at its place is not entered twice. The
    // check looks at that one place only, so the link must not stand elsewhere in the list.
    if (ordinal >= m_links.size())
        m_links.push_back(link);
    else if (m_links[ordinal] != link)
        m_links.insert(m_links.begin() + std::ptrdiff_t(ordinal), link);
    RenumberLinks();
}

void CConnectorOut::DetachAllLinks()
{
    // A copy, so that links changing m_links while they detach do not disturb the loop.
    std::vector<CLink*> links = m_links;
    for (CLink* link : links)
        link->DetachFromInput();
}

void CConnectorOut::ReattachAllLinks()
{
    std::vector<CLink*> links = m_links;
    for (CLink* link : links)
        link->ReattachToInput();
}

// Properties are updated before the relink goes down the links, so receivers that look back at
// this output find it up to date. No value is triggered here: the input end does that in its own
// OnLinksChanged.
void CConnectorOut::OnLinksChanged()
{
    if (!m_owner)
        return;
    m_owner->UpdateOutputProperties(Index());
    L2R_ReLinkAll(NextTriggerId());
}

void CConnectorOut::CollectPolyEndPoints(CallId id, PolyEndPointList* list)
{
    if (!m_owner || !ConnectorTypeIs(GetType(), ctkStream))
        return;
    // First the owner's side upstream, then the receivers on this output's links; both add to the
    // same list under one id.
    m_owner->R2L_GetPolyStreamEndPoints(id, list, Index());
    L2R_GetPolyStreamEndPoints(id, list);
}

// ---- Downstream ------------------------------------------------------------------------

template <class F> void CConnectorOut::ForEachLink(F f)
{
    for (size_t i = 0; i < m_links.size(); ++i) {
        if (CLink* link = LinkAt(i))
            f(link);
    }
}

// Passes a trigger to every link after the base class has seen it. While it fans out to several
// links, the synth's trigger depth is one higher, so code running below can tell that it is inside
// a fan-out.
void CConnectorOut::L2R_TriggerId(CallId id)
{
    CConnectorBase::L2R_TriggerId(id);
    CSynth* synth = m_owner ? m_owner->GetSynth() : nullptr;
    // Decided once and kept, so that the depth is lowered exactly when it was raised, even if the
    // trigger changes the number of links on the way.
    bool fanOut = m_links.size() > 1 && synth;
    if (fanOut)
        ++synth->m_triggerDepth;
    ForEachLink([&](CLink* link) { link->L2R_TriggerId(id); });
    // The test keeps the counter from dropping below zero should it have been reset during the
    // calls.
    if (fanOut && synth->m_triggerDepth > 0)
        --synth->m_triggerDepth;
    // Green outputs that feed streams refresh their constant slot.
    RefreshConstantSlot(id);
}

// Drawing runs through the links from first to last, so what the last link draws lies on top; the
// mouse goes the other way and reaches the topmost receiver first. The first one to mark the event
// as handled ends the round.
void CConnectorOut::L2R_Mouse(CallId id, CMouseEvent* event)
{
    for (size_t i = m_links.size(); i-- > 0;) {
        if (CLink* link = LinkAt(i))
            link->L2R_Mouse(id, event);
        if (event->handled)
            return;
    }
}

// Searches from the last link back like L2R_Mouse, so the information describes the same topmost
// item that a click would reach.
PanelHitInfo* CConnectorOut::L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point)
{
    for (size_t i = m_links.size(); i-- > 0;) {
        CLink* link = LinkAt(i);
        if (PanelHitInfo* info = link ? link->L2R_GetMousePositionInfo(id, point) : nullptr)
            return info;
    }
    return nullptr;
}

// A rule has a single source: the first link decides and the others are not asked.
RuleObject* CConnectorOut::L2R_GetRule(CallId id)
{
    return m_links.empty() ? nullptr : m_links.front()->L2R_GetRule(id);
}

// The stream counts as active as soon as one receiver says so; with no links it is inactive.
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
        // Untyped and template inputs say nothing about the type, so the search goes on past them
        // to the first concrete one; 0 means that none was found.
        if (type != ctNone && type != ctTemplate)
            return type;
    }
    return 0;
}

int CConnectorOut::L2R_GetConnectedType(CallId)
{
    for (CLink* link : m_links) {
        // Asks the input at the far end directly. That input already turns untyped and template
        // into 0, so one comparison is enough here.
        int type = link->GetEnd() ? link->GetEnd()->GetConnectedType() : 0;
        if (type != 0)
            return type;
    }
    return 0;
}

void CConnectorOut::L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list)
{
    // The type is tested before anything is sent, so the search never leaves through an output
    // that carries no stream.
    if (!ConnectorTypeIs(GetType(), ctkStream))
        return;
    ForEachLink([&](CLink* link) { link->L2R_GetPolyStreamEndPoints(id, list); });
}

void CConnectorOut::L2R_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list)
{
    // Only a bus output can lead to streams named by a bus.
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
    // An output without links comes here too: the event is told of a fan-out, but no delivery
    // follows.
    event->BeginFanOut();
    ForEachLink([&](CLink* link) {
        // Has to come before the delivery: a receiver may keep or change the event's state, and
        // the next one must not find those changes.
        event->NextFanOutLink();
        link->T_Event(event);
    });
}

#define CORVANE_DOWN_ALL(call) ForEachLink([&](CLink* link) { link->call; });

// These calls go to each link in list order and return nothing, so no receiver can stop the round
// for those after it.
void CConnectorOut::L2R_BusTriggerId(CString bus, CallId id) { CORVANE_DOWN_ALL(L2R_BusTriggerId(bus, id)) }
// Every link is handed the same message pointer, with no step between deliveries such as T_Event
// has, so a receiver must not change the message if later links are to see it as it was sent.
void CConnectorOut::L2R_Midi(CallId id, CMidiMessage* message) { CORVANE_DOWN_ALL(L2R_Midi(id, message)) }
void CConnectorOut::L2R_MidiAllNotesOff(CallId id) { CORVANE_DOWN_ALL(L2R_MidiAllNotesOff(id)) }
void CConnectorOut::L2R_GetGuiItems(CallId id, GuiItemList* items) { CORVANE_DOWN_ALL(L2R_GetGuiItems(id, items)) }
void CConnectorOut::L2R_GetPresetInsts(InstList* list) { CORVANE_DOWN_ALL(L2R_GetPresetInsts(list)) }
// The order of the links is the stacking order: later links draw over earlier ones, and L2R_Mouse
// relies on this by going backwards.
void CConnectorOut::L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int a, int b, void* extra)
{
    CORVANE_DOWN_ALL(L2R_Draw(id, graphics, zoom, a, b, extra))
}
void CConnectorOut::L2R_SetVstParameter(CallId id, int parameter, float value)
{
    CORVANE_DOWN_ALL(L2R_SetVstParameter(id, parameter, value))
}
void CConnectorOut::L2R_SetNProgs(CallId id, bool flag) { CORVANE_DOWN_ALL(L2R_SetNProgs(id, flag)) }
void CConnectorOut::L2R_SetCurrentProg(CallId id, int program) { CORVANE_DOWN_ALL(L2R_SetCurrentProg(id, program)) }
void CConnectorOut::L2R_ClearCurrentProg(int value) { CORVANE_DOWN_ALL(L2R_ClearCurrentProg(value)) }
void CConnectorOut::L2R_SaveCurrentProg() { CORVANE_DOWN_ALL(L2R_SaveCurrentProg()) }
void CConnectorOut::L2R_SetLock(int lock) { CORVANE_DOWN_ALL(L2R_SetLock(lock)) }
void CConnectorOut::L2R_ReLink(CallId id) { CORVANE_DOWN_ALL(L2R_ReLink(id)) }
void CConnectorOut::L2R_OffsetChange(CallId id, CInst* source) { CORVANE_DOWN_ALL(L2R_OffsetChange(id, source)) }
void CConnectorOut::L2R_ReLinkAll(CallId id) { CORVANE_DOWN_ALL(L2R_ReLinkAll(id)) }
void CConnectorOut::L2R_BusReLink(CString bus, CallId id) { CORVANE_DOWN_ALL(L2R_BusReLink(bus, id)) }
void CConnectorOut::L2R_BusOffsetChange(CallId id, CInst* source, CString bus)
{
    CORVANE_DOWN_ALL(L2R_BusOffsetChange(id, source, bus))
}
void CConnectorOut::L2R_GetWirelessOuts(CallId id, WirelessOutList* list) { CORVANE_DOWN_ALL(L2R_GetWirelessOuts(id, list)) }
void CConnectorOut::L2R_ViewAreaChanged(CallId id) { CORVANE_DOWN_ALL(L2R_ViewAreaChanged(id)) }
void CConnectorOut::L2R_VoiceNew(CallId id, int a, int b, int c, int d, VoiceManager* manager)
{
    CORVANE_DOWN_ALL(L2R_VoiceNew(id, a, b, c, d, manager))
}
void CConnectorOut::L2R_VoiceAttack(CallId id, int a, int b, int c, int d) { CORVANE_DOWN_ALL(L2R_VoiceAttack(id, a, b, c, d)) }
void CConnectorOut::L2R_VoiceUpdate(CallId id, int a, int b, int c, int d) { CORVANE_DOWN_ALL(L2R_VoiceUpdate(id, a, b, c, d)) }
void CConnectorOut::L2R_VoiceRelease(CallId id, int a, int b, int c, int d) { CORVANE_DOWN_ALL(L2R_VoiceRelease(id, a, b, c, d)) }
void CConnectorOut::L2R_PolyVoiceNew(CallId id, int voice, float pitch, int a, int b, int c,
                                     VoiceManager* manager)
{
    CORVANE_DOWN_ALL(L2R_PolyVoiceNew(id, voice, pitch, a, b, c, manager))
}
void CConnectorOut::L2R_PolyVoiceRelease(CallId id, int voice) { CORVANE_DOWN_ALL(L2R_PolyVoiceRelease(id, voice)) }
void CConnectorOut::L2R_PolyVoiceAttack(CallId id, int voice, float pitch, int a, int b, int c)
{
    CORVANE_DOWN_ALL(L2R_PolyVoiceAttack(id, voice, pitch, a, b, c))
}
void CConnectorOut::L2R_PolyVoiceUpdate(CallId id, int voice, float pitch, int a, int b, int c)
{
    CORVANE_DOWN_ALL(L2R_PolyVoiceUpdate(id, voice, pitch, a, b, c))
}

#undef CORVANE_DOWN_ALL

// ---- Conversions of the plain values ---------------------------------------------------

bool CConnectorOut::IsTrueWord(const CString& text)
{
    // Works on a copy because MakeUpper changes the text in place. The whole text has to match, so
    // "true" and "On" count, but "yes " with a trailing space or "1" does not.
    CString upper = text;
    upper.MakeUpper();
    return upper == "TRUE" || upper == "YES" || upper == "T" || upper == "Y" || upper == "ON";
}

// Asks the owner in the output's own type and reads the answer as a truth value: numbers are true
// unless zero, texts only for the words of IsTrueWord. Without an owner the answer is false.
bool CConnectorOut::R2L_GetBoolean(CallId id)
{
    if (!m_owner)
        return false;
    switch (GetType()) {
    case ctInt:
        return m_owner->R2L_GetInt(id, Index()) != 0;
    case ctFloat:
        return m_owner->R2L_GetFloat(id, Index()) != 0.0f;
    case ctString:
        return IsTrueWord(m_owner->R2L_GetString(id, Index()));
    // A trigger carries no value, so the owner is not asked at all; the other conversions give
    // zero or an empty text in the same way.
    case ctTrigger:
        return false;
    case ctFloatArray: {
        std::vector<float>* values = m_owner->R2L_GetFloatArray(id, Index());
        // Only the length counts, so an array holding a single 0 is true.
        return values && !values->empty();
    }
    case ctStringArray: {
        std::vector<CString>* values = m_owner->R2L_GetStringArray(id, Index());
        return values && !values->empty();
    }
    default:
        return m_owner->R2L_GetBoolean(id, Index());
    }
}

float CConnectorOut::R2L_GetFloat(CallId id)
{
    if (!m_owner)
        return 0.0f;
    switch (GetType()) {
    case ctFloat:
    case ctValue:
        return m_owner->R2L_GetFloat(id, Index());
    case ctBoolean:
        return m_owner->R2L_GetBoolean(id, Index()) ? 1.0f : 0.0f;
    case ctInt:
        // A float holds whole numbers exactly only up to 16777216, so a larger int may be rounded:
        // 16777217 comes out as 16777216.
        return float(m_owner->R2L_GetInt(id, Index()));
    case ctString: {
        CString text = m_owner->R2L_GetString(id, Index());
        // The words are tried first, since as a number "on" would read as 0. Other texts are read
        // from their start: "2.5 x" gives 2.5, and a text without a leading number gives 0.
        if (IsTrueWord(text))
            return 1.0f;
        text.MakeUpper();
        return float(crt::atof(text));
    }
    case ctTrigger:
        return 0.0f;
    case ctFloatArray:
        // An array reads as its number of elements: {5, 6, 7} gives 3.
        return CountOf(m_owner->R2L_GetFloatArray(id, Index()));
    case ctIntArray:
        return CountOf(m_owner->R2L_GetIntArray(id, Index()));
    case ctStringArray:
        return CountOf(m_owner->R2L_GetStringArray(id, Index()));
    default:
        return m_owner->R2L_GetFloat(id, Index());
    }
}

int CConnectorOut::R2L_GetInt(CallId id)
{
    if (!m_owner)
        return 0;
    int type = GetType();
    // Tested before the switch, so that it overrides the output's type. The label is built only
    // for that one component type, and as it comes from GetLabel, a name set on the connector
    // counts too.
    if (type == ctInt ||
        (m_owner->GetTypeId() == kIoBoardTypeId && GetLabel().Left(6) == "Unique"))
        return m_owner->R2L_GetInt(id, Index());
    switch (type) {
    case ctBoolean:
        return m_owner->R2L_GetBoolean(id, Index()) ? 1 : 0;
    case ctFloat:
        // Nudged before the conversion, so that a value just short of a whole number through
        // rounding does not fall to the one below.
        return FloatToIntNudged(m_owner->R2L_GetFloat(id, Index()));
    case ctString:
        // A true word gives 1, as in R2L_GetFloat; only then is the text read as a number, so "12
        // x" gives 12.
        if (IsTrueWord(m_owner->R2L_GetString(id, Index())))
            return 1;
        return crt::atol(m_owner->R2L_GetString(id, Index()));
    case ctTrigger:
        return 0;
    case ctFloatArray:
        return int(CountOf(m_owner->R2L_GetFloatArray(id, Index())));
    case ctStringArray:
        return int(CountOf(m_owner->R2L_GetStringArray(id, Index())));
    default:
        return m_owner->R2L_GetInt(id, Index());
    }
}

CString CConnectorOut::R2L_GetString(CallId id)
{
    if (!m_owner)
        return CString();
    // A variadic format call receives floats as doubles; the cast says so openly. The same two
    // helpers serve single values and array lines, so both look alike.
    auto floatText = [](float value) { return CString(crt::Format(FloatFormat(), double(value)).c_str()); };
    auto intText = [](int value) { return CString(crt::Format("%d", value).c_str()); };
    switch (GetType()) {
    case ctBoolean:
        // IsTrueWord accepts "True" in any case and rejects "False", so a boolean survives the way
        // through a text and back.
        return m_owner->R2L_GetBoolean(id, Index()) ? "True" : "False";
    case ctInt:
        return intText(m_owner->R2L_GetInt(id, Index()));
    case ctFloat:
        return floatText(m_owner->R2L_GetFloat(id, Index()));
    case ctTrigger:
        return CString();
    case ctFloatArray:
        return JoinLines(m_owner->R2L_GetFloatArray(id, Index()), floatText);
    case ctIntArray:
        return JoinLines(m_owner->R2L_GetIntArray(id, Index()), intText);
    // Lines are joined as for numbers, so {"a", "b"} gives a and b, each followed by a line break;
    // line breaks inside an element are not marked in any way.
    case ctStringArray:
        return JoinLines(m_owner->R2L_GetStringArray(id, Index()),
                         [](const CString& s) { return s; });
    default:
        return m_owner->R2L_GetString(id, Index());
    }
}

// ---- Requests answered by the owner ----------------------------------------------------

#define CORVANE_OWNER(neutral, call) return m_owner ? m_owner->call : neutral;
// Brings its own if and closing semicolon, so the uses below have none.
#define CORVANE_OWNER_DO(call) \
    if (m_owner)               \
        m_owner->call;

// From here on the owner's answer is passed back as it is: the output's type is not looked at and
// nothing is converted, unlike the four plain values above. The pointer is the owner's own, and
// null without an owner.
std::vector<int>* CConnectorOut::R2L_GetIntArray(CallId id) { CORVANE_OWNER(nullptr, R2L_GetIntArray(id, Index())) }
std::vector<float>* CConnectorOut::R2L_GetFloatArray(CallId id) { CORVANE_OWNER(nullptr, R2L_GetFloatArray(id, Index())) }
std::vector<CString>* CConnectorOut::R2L_GetStringArray(CallId id)
{
    CORVANE_OWNER(nullptr, R2L_GetStringArray(id, Index()))
}
Gdiplus::ARGB* CConnectorOut::R2L_GetColor(CallId id) { CORVANE_OWNER(nullptr, R2L_GetColor(id, Index())) }
Gdiplus::Bitmap* CConnectorOut::R2L_GetBitmap(CallId id) { CORVANE_OWNER(nullptr, R2L_GetBitmap(id, Index())) }
// R2L_GetOffset: engine/CConnectorStreamOut.cpp (constant slots of green outputs).
Gdiplus::RectF* CConnectorOut::R2L_GetArea(CallId id) { CORVANE_OWNER(nullptr, R2L_GetArea(id, Index())) }
Gdiplus::StringFormat* CConnectorOut::R2L_GetStringFormat(CallId id)
{
    CORVANE_OWNER(nullptr, R2L_GetStringFormat(id, Index()))
}
PointArrayRef* CConnectorOut::R2L_GetPointArray(CallId id) { CORVANE_OWNER(nullptr, R2L_GetPointArray(id, Index())) }
// For pens, fonts and window areas the index follows the zoom; both are numbers, so swapping them
// would still compile.
Gdiplus::Pen* CConnectorOut::R2L_GetPen(CallId id, float zoom) { CORVANE_OWNER(nullptr, R2L_GetPen(id, zoom, Index())) }
Gdiplus::Font* CConnectorOut::R2L_GetFont(CallId id, float zoom) { CORVANE_OWNER(nullptr, R2L_GetFont(id, zoom, Index())) }
CMemBlock* CConnectorOut::R2L_GetMem(CallId id) { CORVANE_OWNER(nullptr, R2L_GetMem(id, Index())) }
BitmapArray* CConnectorOut::R2L_GetBitmapArray(CallId id) { CORVANE_OWNER(nullptr, R2L_GetBitmapArray(id, Index())) }
MemArray* CConnectorOut::R2L_GetMemArray(CallId id) { CORVANE_OWNER(nullptr, R2L_GetMemArray(id, Index())) }
Gdiplus::ColorMatrix* CConnectorOut::R2L_GetColorMatrix(CallId id)
{
    CORVANE_OWNER(nullptr, R2L_GetColorMatrix(id, Index()))
}
CInstCustom* CConnectorOut::R2L_GetInstCustom(CallId id) { CORVANE_OWNER(nullptr, R2L_GetInstCustom(id, Index())) }
CInstModuleGui* CConnectorOut::R2L_GetModuleGui(CallId id) { CORVANE_OWNER(nullptr, R2L_GetModuleGui(id, Index())) }
Gdiplus::RectF* CConnectorOut::R2L_GetViewArea(CallId id) { CORVANE_OWNER(nullptr, R2L_GetViewArea(id, Index())) }
CSchematicControlArea* CConnectorOut::R2L_GetWndArea(CallId id, Gdiplus::RectF* area, float zoom)
{
    CORVANE_OWNER(nullptr, R2L_GetWndArea(id, area, zoom, Index()))
}
void CConnectorOut::R2L_Redraw(CallId id) { CORVANE_OWNER_DO(R2L_Redraw(id, Index())) }
void CConnectorOut::R2L_RedrawArea(CallId id, Gdiplus::RectF* area) { CORVANE_OWNER_DO(R2L_RedrawArea(id, area, Index())) }
// The link through which the request came goes along, so the owner can tell which of this output's
// receivers wants the mouse.
void CConnectorOut::R2L_SetMouseCapture(CallId id, CLink* via) { CORVANE_OWNER_DO(R2L_SetMouseCapture(id, via, Index())) }
void CConnectorOut::R2L_ReleaseMouseCapture(CallId id) { CORVANE_OWNER_DO(R2L_ReleaseMouseCapture(id, Index())) }
void CConnectorOut::R2L_PresetFloatAutomation(CallId id, float value)
{
    CORVANE_OWNER_DO(R2L_PresetFloatAutomation(id, value, Index()))
}
void CConnectorOut::R2L_PresetFloatAutomationRecording(CallId id, int begin)
{
    CORVANE_OWNER_DO(R2L_PresetFloatAutomationRecording(id, begin, Index()))
}
void CConnectorOut::R2L_SetInOutType(CallId id, int type)
{
    // An output without links does not pass the type on. The macro brings a second if, which
    // becomes the body of this one, so an else added here would belong to the inner test.
    if (!m_links.empty())
        CORVANE_OWNER_DO(R2L_SetInOutType(id, type, Index()))
}
bool CConnectorOut::R2L_GetVstCanDo(CallId id, CString capability)
{
    CORVANE_OWNER(false, R2L_GetVstCanDo(id, capability, Index()))
}
void CConnectorOut::R2L_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list)
{
    // A request that comes up one link is widened to both directions, so the receivers on this
    // output's other links are found as well as the sources behind the owner.
    CollectPolyEndPoints(id, list);
}
void CConnectorOut::R2L_BusGetNames(CallId id, BusNameList* names) { CORVANE_OWNER_DO(R2L_BusGetNames(id, names, Index())) }
void CConnectorOut::R2L_BusSetInOutType(CString bus, CallId id, int type)
{
    CORVANE_OWNER_DO(R2L_BusSetInOutType(bus, id, type, Index()))
}
// Bus values are not converted: the owner is asked for exactly the type requested, and without an
// owner the answer is zero, an empty text or null.
float CConnectorOut::R2L_BusGetFloat(CString bus, CallId id) { CORVANE_OWNER(0.0f, R2L_BusGetFloat(bus, id, Index())) }
int CConnectorOut::R2L_BusGetInt(CString bus, CallId id) { CORVANE_OWNER(0, R2L_BusGetInt(bus, id, Index())) }
CString CConnectorOut::R2L_BusGetString(CString bus, CallId id) { CORVANE_OWNER(CString(), R2L_BusGetString(bus, id, Index())) }
std::vector<float>* CConnectorOut::R2L_BusGetFloatArray(CString bus, CallId id)
{
    CORVANE_OWNER(nullptr, R2L_BusGetFloatArray(bus, id, Index()))
}
std::vector<int>* CConnectorOut::R2L_BusGetIntArray(CString bus, CallId id)
{
    CORVANE_OWNER(nullptr, R2L_BusGetIntArray(bus, id, Index()))
}
std::vector<CString>* CConnectorOut::R2L_BusGetStringArray(CString bus, CallId id)
{
    CORVANE_OWNER(nullptr, R2L_BusGetStringArray(bus, id, Index()))
}
Gdiplus::RectF* CConnectorOut::R2L_BusGetArea(CString bus, CallId id) { CORVANE_OWNER(nullptr, R2L_BusGetArea(bus, id, Index())) }
Gdiplus::ARGB* CConnectorOut::R2L_BusGetColor(CString bus, CallId id) { CORVANE_OWNER(nullptr, R2L_BusGetColor(bus, id, Index())) }
Gdiplus::ColorMatrix* CConnectorOut::R2L_BusGetColorMatrix(CString bus, CallId id)
{
    CORVANE_OWNER(nullptr, R2L_BusGetColorMatrix(bus, id, Index()))
}
Gdiplus::Pen* CConnectorOut::R2L_BusGetPen(CString bus, CallId id, float zoom)
{
    CORVANE_OWNER(nullptr, R2L_BusGetPen(bus, id, zoom, Index()))
}
void CConnectorOut::R2L_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list)
{
    if (!m_owner || GetType() != ctBus)
        return;
    // The owner's side is searched first and then this output's own links, as CollectPolyEndPoints
    // does for plain streams; the bus name goes along in both directions.
    m_owner->R2L_BusGetPolyStreamEndPoints(bus, id, list, Index());
    L2R_BusGetPolyStreamEndPoints(bus, id, list);
}

#undef CORVANE_OWNER
#undef CORVANE_OWNER_DO
