/*
 * Stands between an input's links and the component that owns it. Calls going downstream are
 * handed to the owner with this input's index; requests going upstream are put to the links, where
 * numbers are added, texts joined, objects such as pens taken from the first link and notices sent
 * to every link. The order of m_links therefore decides results, and each link carries its place
 * there as its end ordinal, from which ReinsertLink finds that place again. Merged arrays live in
 * buffers that this input owns and reuses, so such an array holds only until the next merge of its
 * element type.
 */
#include "engine/CConnectorIn.h"

#include "catalogue/types/CInOutSymbol.h"
#include "engine/CConnectorOut.h"
#include "engine/CInst.h"
#include "engine/CLink.h"
#include "engine/CSchematicControlArea.h"
#include "engine/CSynth.h"
#include "engine/ITypeRecord.h"

#include <algorithm>

CConnectorIn::CConnectorIn(CInst* owner, int index, int16_t xOffset, int16_t yOffset)
    : CConnectorBase(owner, index, xOffset, yOffset)
{
}

CConnectorIn::~CConnectorIn()
{
    // While this body runs the object is still a CConnectorIn, so virtual calls made as the links
    // go still reach this class; in the base destructor they no longer would.
    DestroyLinks();
}

CString CConnectorIn::GetLabel() const
{
    // A name set on the connector itself wins over the one from the type record.
    if (!m_name.IsEmpty())
        return m_name;
    const ITypeRecord* record = m_owner ? m_owner->GetTypeRecord() : nullptr;
    // An input can have an index beyond those its type record describes; it then has no default
    // name and its label is empty.
    if (!record || m_index >= record->GetInputCount())
        return CString();
    return record->GetInputName(m_index);
}

bool CConnectorIn::BelongsToSoundProcess(CSoundProcess* process)
{
    return m_owner && m_owner->InputBelongsToSoundProcess(process, int16_t(m_index), false);
}

// ---- The link list ---------------------------------------------------------------------

void CConnectorIn::RenumberLinks()
{
    // Makes each link's ordinal equal to its index. A link that has left the list is not touched
    // and so keeps the ordinal it had, which is what lets ReinsertLink put it back.
    for (size_t i = 0; i < m_links.size(); ++i)
        m_links[i]->SetEndOrdinal(int(i));
}

// Appends the link, then settles ordinals in one of three ways: renumber rewrites all of them and
// wins over sort; sort trusts the ordinals the links already carry and reorders the list by them;
// with neither, only the new link gets its position. The result is the place of the append, even
// when sorting then moves the link elsewhere.
int CConnectorIn::AddLink(CLink* link, bool renumber, bool sort)
{
    int position = int(m_links.size());
    m_links.push_back(link);
    if (renumber) {
        RenumberLinks();
    } else if (sort) {
        // The sort is stable, so links with equal ordinals stay in the order in which they were
        // added.
        std::stable_sort(m_links.begin(), m_links.end(), [](CLink* a, CLink* b) {
            return a->GetEndOrdinal() < b->GetEndOrdinal();
        });
    } else {
        link->SetEndOrdinal(position);
    }
    return position;
}

void CConnectorIn::RemoveLink(CLink* link)
{
    if (m_links.empty())
        return;
    auto it = std::find(m_links.begin(), m_links.end(), link);
    // A link that is not in the list leaves the order as it was.
    if (it != m_links.end())
        m_links.erase(it);
    RenumberLinks();
}

// Puts a removed link back at the ordinal it kept. With A, B, C, removing B renumbers C to 1 while
// B still says 1, so B goes in before C and the old order returns.
void CConnectorIn::ReinsertLink(CLink* link)
{
    size_t ordinal = link->GetEndOrdinal();
    // An ordinal past the end, as when other links have gone meanwhile, appends. A link already
    // standing at its own ordinal is not inserted a second time.
    if (ordinal >= m_links.size())
        m_links.push_back(link);
    else if (m_links[ordinal] != link)
        m_links.insert(m_links.begin() + std::ptrdiff_t(ordinal), link);
    RenumberLinks();
}

// Moves a link within the list; -1 means the last link for from and the end for to. A from outside
// the list, a to beyond the count or an empty list gives false and changes nothing.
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
    // The target counts in the list after the erase, so it is the moved link's final index: with
    // A, B, C, D, moving 0 to 2 leaves B, C, D, and A goes in at 2, giving B, C, A, D. A target
    // equal to the old count is now past the end and appends.
    if (to == -1 || size_t(to) >= m_links.size())
        m_links.push_back(link);
    else
        m_links.insert(m_links.begin() + to, link);
    RenumberLinks();
    return true;
}

void CConnectorIn::DetachAllLinks()
{
    // The loop runs over a copy, because a link that is detached may change m_links and would
    // invalidate the iteration.
    std::vector<CLink*> links = m_links;
    for (CLink* link : links)
        link->DetachFromOutput();
}

void CConnectorIn::ReattachAllLinks()
{
    std::vector<CLink*> links = m_links;
    for (CLink* link : links)
        link->ReattachToOutput();
}

// Brings the owner up to date after a link came or went: first the new value, then the input's
// properties, then a relink downstream. The trigger and the relink each take a fresh call id, so
// neither can be taken for a repeat of the other.
void CConnectorIn::OnLinksChanged()
{
    if (!m_owner || !m_owner->GetSynth())
        return;
    int type = GetType();
    // Stream and template inputs send no trigger, nor does an input that has just lost its last
    // link, as there is no value to announce.
    if (!ConnectorTypeIs(type, ctkStream) && type != ctTemplate &&
        m_owner->WantsValueOnLink(int16_t(m_index)) && !m_links.empty())
        L2R_TriggerId(NextTriggerId());
    m_owner->UpdateInputProperties(int16_t(m_index));
    m_owner->L2R_ReLinkAll(NextTriggerId(), int16_t(m_index));
}

int CConnectorIn::GetConnectedType() const
{
    int type = GetType();
    // An untyped or template input answers 0, which CConnectorOut::L2R_GetConnectedType takes as
    // no answer and goes on to its next link.
    return (type == ctNone || type == ctTemplate) ? 0 : type;
}

void CConnectorIn::CollectPolyEndPoints(CallId id, PolyEndPointList* list)
{
    if (!m_owner || !ConnectorTypeIs(GetType(), ctkStream))
        return;
    // Searches both ways from this input: through the owner downstream, then up the links. Both
    // halves share the id and add to the same list.
    m_owner->L2R_GetPolyStreamEndPoints(id, list, int16_t(m_index));
    R2L_GetPolyStreamEndPoints(id, list);
}

// ---- Downstream ------------------------------------------------------------------------

void CConnectorIn::L2R_TriggerId(CallId id)
{
    // The base class handles the trigger before the owner does, so its part is done by the time
    // the owner reacts.
    CConnectorBase::L2R_TriggerId(id);
    if (m_owner)
        m_owner->L2R_TriggerId(id, int16_t(m_index));
}

// Hands a call to the owner with this input's index; neutral without owner.
#define CORVANE_TO_OWNER(call) \
    if (m_owner)               \
        m_owner->call;
// This form contains the return itself, so it has to be the last statement of the method that uses
// it.
#define CORVANE_TO_OWNER_RESULT(neutral, call) return m_owner ? m_owner->call : neutral;
// The owner's methods take the index as a 16-bit number, hence the cast. The name is so general
// that it is undefined again after the forwarding methods.
#define INDEX int16_t(m_index)

void CConnectorIn::L2R_BusTriggerId(CString bus, CallId id) { CORVANE_TO_OWNER(L2R_BusTriggerId(bus, id, INDEX)) }
void CConnectorIn::L2R_Midi(CallId id, CMidiMessage* message) { CORVANE_TO_OWNER(L2R_Midi(id, message, INDEX)) }
void CConnectorIn::L2R_MidiAllNotesOff(CallId id) { CORVANE_TO_OWNER(L2R_MidiAllNotesOff(id, INDEX)) }
void CConnectorIn::L2R_GetGuiItems(CallId id, GuiItemList* items) { CORVANE_TO_OWNER(L2R_GetGuiItems(id, items, INDEX)) }
void CConnectorIn::L2R_GetPresetInsts(InstList* list) { CORVANE_TO_OWNER(L2R_GetPresetInsts(list, INDEX)) }
void CConnectorIn::L2R_Mouse(CallId id, CMouseEvent* event) { CORVANE_TO_OWNER(L2R_Mouse(id, event, INDEX)) }
void CConnectorIn::L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int a, int b, void* extra)
{
    CORVANE_TO_OWNER(L2R_Draw(id, graphics, zoom, a, b, INDEX, extra))
}
void CConnectorIn::L2R_SetVstParameter(CallId id, int parameter, float value)
{
    CORVANE_TO_OWNER(L2R_SetVstParameter(id, parameter, value, INDEX))
}
// In the program calls the index stands before the value instead of last. Both are integers in
// L2R_SetCurrentProg, so swapping them would still compile and would address the wrong input.
void CConnectorIn::L2R_SetNProgs(CallId id, bool flag) { CORVANE_TO_OWNER(L2R_SetNProgs(id, INDEX, flag)) }
void CConnectorIn::L2R_SetCurrentProg(CallId id, int program) { CORVANE_TO_OWNER(L2R_SetCurrentProg(id, INDEX, program)) }
void CConnectorIn::L2R_ClearCurrentProg(int value) { CORVANE_TO_OWNER(L2R_ClearCurrentProg(INDEX, value)) }
void CConnectorIn::L2R_SaveCurrentProg() { CORVANE_TO_OWNER(L2R_SaveCurrentProg(INDEX)) }
void CConnectorIn::L2R_SetLock(int lock) { CORVANE_TO_OWNER(L2R_SetLock(lock, INDEX)) }
RuleObject* CConnectorIn::L2R_GetRule(CallId id) { CORVANE_TO_OWNER_RESULT(nullptr, L2R_GetRule(id, INDEX)) }
void CConnectorIn::L2R_ReLink(CallId id) { CORVANE_TO_OWNER(L2R_ReLink(id, INDEX)) }
void CConnectorIn::L2R_OffsetChange(CallId id, CInst* source) { CORVANE_TO_OWNER(L2R_OffsetChange(id, source, INDEX)) }
void CConnectorIn::L2R_ReLinkAll(CallId id) { CORVANE_TO_OWNER(L2R_ReLinkAll(id, INDEX)) }
void CConnectorIn::L2R_BusReLink(CString bus, CallId id) { CORVANE_TO_OWNER(L2R_BusReLink(bus, id, INDEX)) }
void CConnectorIn::L2R_BusOffsetChange(CallId id, CInst* source, CString bus)
{
    CORVANE_TO_OWNER(L2R_BusOffsetChange(id, source, bus, INDEX))
}
void CConnectorIn::L2R_GetWirelessOuts(CallId id, WirelessOutList* list)
{
    CORVANE_TO_OWNER(L2R_GetWirelessOuts(id, list, INDEX))
}
void CConnectorIn::L2R_ViewAreaChanged(CallId id) { CORVANE_TO_OWNER(L2R_ViewAreaChanged(id, INDEX)) }
void CConnectorIn::L2R_VoiceNew(CallId id, int a, int b, int c, int d, VoiceManager* manager)
{
    CORVANE_TO_OWNER(L2R_VoiceNew(id, a, b, c, d, manager, INDEX))
}
void CConnectorIn::L2R_VoiceAttack(CallId id, int a, int b, int c, int d)
{
    CORVANE_TO_OWNER(L2R_VoiceAttack(id, a, b, c, d, INDEX))
}
void CConnectorIn::L2R_VoiceUpdate(CallId id, int a, int b, int c, int d)
{
    CORVANE_TO_OWNER(L2R_VoiceUpdate(id, a, b, c, d, INDEX))
}
void CConnectorIn::L2R_VoiceRelease(CallId id, int a, int b, int c, int d)
{
    CORVANE_TO_OWNER(L2R_VoiceRelease(id, a, b, c, d, INDEX))
}
int CConnectorIn::L2R_BusGetInputType(CString bus, CallId id)
{
    CORVANE_TO_OWNER_RESULT(0, L2R_BusGetInputType(bus, id, INDEX))
}
// The poly voice calls go on without the input index, so the owner is not told through which input
// they came.
void CConnectorIn::L2R_PolyVoiceNew(CallId id, int voice, float pitch, int a, int b, int c,
                                    VoiceManager* manager)
{
    CORVANE_TO_OWNER(L2R_PolyVoiceNew(id, voice, pitch, a, b, c, manager))
}
void CConnectorIn::L2R_PolyVoiceRelease(CallId id, int voice) { CORVANE_TO_OWNER(L2R_PolyVoiceRelease(id, voice)) }
void CConnectorIn::L2R_PolyVoiceAttack(CallId id, int voice, float pitch, int a, int b, int c)
{
    CORVANE_TO_OWNER(L2R_PolyVoiceAttack(id, voice, pitch, a, b, c))
}
void CConnectorIn::L2R_PolyVoiceUpdate(CallId id, int voice, float pitch, int a, int b, int c)
{
    CORVANE_TO_OWNER(L2R_PolyVoiceUpdate(id, voice, pitch, a, b, c))
}
void CConnectorIn::T_Event(CTimedEventBase* event) { CORVANE_TO_OWNER(T_Event(event, INDEX)) }
bool CConnectorIn::L2R_StreamIsActive(CallId id) { CORVANE_TO_OWNER_RESULT(false, L2R_StreamIsActive(id, INDEX)) }
void CConnectorIn::L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list)
{
    CORVANE_TO_OWNER(L2R_GetPolyStreamEndPoints(id, list, INDEX))
}
void CConnectorIn::L2R_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list)
{
    CORVANE_TO_OWNER(L2R_BusGetPolyStreamEndPoints(bus, id, list, INDEX))
}
PanelHitInfo* CConnectorIn::L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point)
{
    CORVANE_TO_OWNER_RESULT(nullptr, L2R_GetMousePositionInfo(id, point, INDEX))
}

#undef CORVANE_TO_OWNER
#undef CORVANE_TO_OWNER_RESULT
#undef INDEX

// ---- Typed values ----------------------------------------------------------------------

namespace {

// Element j of several arrays: numbers add (ints wrap at 32 bits), strings join.
void Accumulate(int& into, int value)
{
    // Signed overflow is undefined in C++, so the sum is made unsigned: 2147483647 plus 1 becomes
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

// Goes by index and reads the size anew on each pass, so a list that changes during a call leaves
// no dangling iterator. Places for which LinkAt gives null are passed over.
template <class F> void CConnectorIn::ForEachLink(F f)
{
    for (size_t i = 0; i < m_links.size(); ++i) {
        if (CLink* link = LinkAt(i))
            f(link);
    }
}

// Creates the merge buffers on first need, so inputs that never merge several arrays carry only an
// empty pointer.
CConnectorIn::MergeRecord& CConnectorIn::Merge()
{
    if (!m_merge)
        m_merge = std::make_unique<MergeRecord>();
    return *m_merge;
}

// Adds the values of all links, wrapping at 32 bits as the array merge does; no link gives 0.
int CConnectorIn::R2L_GetInt(CallId id)
{
    uint32_t sum = 0;
    ForEachLink([&](CLink* link) { sum += uint32_t(link->R2L_GetInt(id)); });
    return int(sum);
}

float CConnectorIn::R2L_GetFloat(CallId id)
{
    float sum = 0.0f;
    bool first = true;
    ForEachLink([&](CLink* link) {
        float value = link->R2L_GetFloat(id);
        // The first value is taken as it is and not added to the starting zero, because 0.0 plus
        // -0.0 is 0.0 and a single link's negative zero would lose its sign.
        sum = first ? value : sum + value;
        first = false;
    });
    return sum;
}

// True as soon as one link says so; the links after it are then not asked. No link gives false.
bool CConnectorIn::R2L_GetBoolean(CallId id)
{
    for (size_t i = 0; i < m_links.size(); ++i) {
        CLink* link = LinkAt(i);
        if (link && link->R2L_GetBoolean(id))
            return true;
    }
    return false;
}

CString CConnectorIn::R2L_GetString(CallId id)
{
    if (m_links.size() == 1)
        return m_links.front()->R2L_GetString(id);
    CString joined;
    // Texts join in link order with nothing between them: "ab" and "cd" give "abcd", so moving a
    // link changes the result.
    ForEachLink([&](CLink* link) { joined += link->R2L_GetString(id); });
    return joined;
}

// Merges the links' arrays element by element into the buffer, which grows to the longest of them:
// {1, 2, 3} and {10, 20} give {11, 22, 3}. A link without an array adds nothing, and if none has
// one the result is an empty array, not null.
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
    if (m_links.size() <= 1)
        return m_links.empty() ? nullptr : m_links.front()->R2L_GetIntArray(id);
    return MergeArrays(Merge().ints, [&](CLink* link) { return link->R2L_GetIntArray(id); });
}

std::vector<float>* CConnectorIn::R2L_GetFloatArray(CallId id)
{
    // With one link its own array is passed through uncopied, and with none the answer is null;
    // neither case touches the merge buffer, so the owner's merge lock is taken only below.
    if (m_links.size() <= 1)
        return m_links.empty() ? nullptr : m_links.front()->R2L_GetFloatArray(id);
    if (m_owner)
        m_owner->LockInputMerge();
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

// Colours are not mixed: the first link alone decides, and without links the answer is null.
Gdiplus::ARGB* CConnectorIn::R2L_GetColor(CallId id)
{
    return FirstLink() ? FirstLink()->R2L_GetColor(id) : nullptr;
}

Gdiplus::Bitmap* CConnectorIn::R2L_GetBitmap(CallId id)
{
    return FirstLink() ? FirstLink()->R2L_GetBitmap(id) : nullptr;
}

int CConnectorIn::R2L_GetOffset(CallId id)
{
    // A transparent input answers its link's offset, a merging one its merge slot
    // (engine/CConnectorStreamIn.cpp).
    return StreamOffset(id);
}

// ---- Upstream requests -----------------------------------------------------------------

#define CORVANE_FIRST_LINK(call) return FirstLink() ? FirstLink()->call : nullptr;

// This and the requests that follow hand out pointers to objects that cannot be added up, so only
// the first link is asked; the others have no say until a reorder puts one of them first.
Gdiplus::RectF* CConnectorIn::R2L_GetArea(CallId id) { CORVANE_FIRST_LINK(R2L_GetArea(id)) }
Gdiplus::StringFormat* CConnectorIn::R2L_GetStringFormat(CallId id) { CORVANE_FIRST_LINK(R2L_GetStringFormat(id)) }
PointArrayRef* CConnectorIn::R2L_GetPointArray(CallId id) { CORVANE_FIRST_LINK(R2L_GetPointArray(id)) }
Gdiplus::Pen* CConnectorIn::R2L_GetPen(CallId id, float zoom) { CORVANE_FIRST_LINK(R2L_GetPen(id, zoom)) }
Gdiplus::Font* CConnectorIn::R2L_GetFont(CallId id, float zoom) { CORVANE_FIRST_LINK(R2L_GetFont(id, zoom)) }
CMemBlock* CConnectorIn::R2L_GetMem(CallId id) { CORVANE_FIRST_LINK(R2L_GetMem(id)) }
BitmapArray* CConnectorIn::R2L_GetBitmapArray(CallId id) { CORVANE_FIRST_LINK(R2L_GetBitmapArray(id)) }
MemArray* CConnectorIn::R2L_GetMemArray(CallId id) { CORVANE_FIRST_LINK(R2L_GetMemArray(id)) }
Gdiplus::ColorMatrix* CConnectorIn::R2L_GetColorMatrix(CallId id) { CORVANE_FIRST_LINK(R2L_GetColorMatrix(id)) }
CInstCustom* CConnectorIn::R2L_GetInstCustom(CallId id) { CORVANE_FIRST_LINK(R2L_GetInstCustom(id)) }
CInstModuleGui* CConnectorIn::R2L_GetModuleGui(CallId id) { CORVANE_FIRST_LINK(R2L_GetModuleGui(id)) }
Gdiplus::RectF* CConnectorIn::R2L_GetViewArea(CallId id) { CORVANE_FIRST_LINK(R2L_GetViewArea(id)) }
Gdiplus::RectF* CConnectorIn::R2L_BusGetArea(CString bus, CallId id) { CORVANE_FIRST_LINK(R2L_BusGetArea(bus, id)) }
Gdiplus::ARGB* CConnectorIn::R2L_BusGetColor(CString bus, CallId id) { CORVANE_FIRST_LINK(R2L_BusGetColor(bus, id)) }
Gdiplus::ColorMatrix* CConnectorIn::R2L_BusGetColorMatrix(CString bus, CallId id)
{
    CORVANE_FIRST_LINK(R2L_BusGetColorMatrix(bus, id))
}
Gdiplus::Pen* CConnectorIn::R2L_BusGetPen(CString bus, CallId id, float zoom)
{
    CORVANE_FIRST_LINK(R2L_BusGetPen(bus, id, zoom))
}

#undef CORVANE_FIRST_LINK

// Asks the links in order and prefers the answer owned by the panel that the synth records as the
// mouse panel, which ends the search at once. Otherwise the first answer that is not null counts,
// so every link has to be asked before falling back on it.
CSchematicControlArea* CConnectorIn::R2L_GetWndArea(CallId id, Gdiplus::RectF* area, float zoom)
{
    CSynth* synth = m_owner ? m_owner->GetSynth() : nullptr;
    CSchematicControlArea* first = nullptr;
    for (size_t i = 0; i < m_links.size(); ++i) {
        CLink* link = LinkAt(i);
        CSchematicControlArea* answer = link ? link->R2L_GetWndArea(id, area, zoom) : nullptr;
        if (!answer)
            continue;
        if (synth && synth->m_mousePanel && answer->GetOwner() == synth->m_mousePanel)
            return answer;
        if (!first)
            first = answer;
    }
    return first;
}

// Redraw, mouse capture and automation notices go up every link, as each may lead to a different
// source that has to hear them.
void CConnectorIn::R2L_Redraw(CallId id)
{
    ForEachLink([&](CLink* link) { link->R2L_Redraw(id); });
}

void CConnectorIn::R2L_RedrawArea(CallId id, Gdiplus::RectF* area)
{
    ForEachLink([&](CLink* link) { link->R2L_RedrawArea(id, area); });
}

void CConnectorIn::R2L_SetMouseCapture(CallId id)
{
    ForEachLink([&](CLink* link) { link->R2L_SetMouseCapture(id); });
}

void CConnectorIn::R2L_ReleaseMouseCapture(CallId id)
{
    ForEachLink([&](CLink* link) { link->R2L_ReleaseMouseCapture(id); });
}

void CConnectorIn::R2L_PresetFloatAutomation(CallId id, float value)
{
    ForEachLink([&](CLink* link) { link->R2L_PresetFloatAutomation(id, value); });
}

void CConnectorIn::R2L_PresetFloatAutomationRecording(CallId id, int begin)
{
    ForEachLink([&](CLink* link) { link->R2L_PresetFloatAutomationRecording(id, begin); });
}

void CConnectorIn::R2L_SetInOutType(CallId id, int type)
{
    ForEachLink([&](CLink* link) {
        // An output with an empty list no longer holds even this link, so the type is not sent to
        // it; CConnectorOut::R2L_SetInOutType makes the same test on its side.
        if (link->GetStart() && link->GetStart()->GetLinkCount() > 0)
            link->R2L_SetInOutType(id, type);
    });
}

bool CConnectorIn::R2L_GetVstCanDo(CallId id, CString capability)
{
    return FirstLink() && FirstLink()->R2L_GetVstCanDo(id, capability);
}

void CConnectorIn::R2L_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list)
{
    // Anything but a stream input ends the search here, so only stream links are followed.
    if (!ConnectorTypeIs(GetType(), ctkStream))
        return;
    ForEachLink([&](CLink* link) { link->R2L_GetPolyStreamEndPoints(id, list); });
}

void CConnectorIn::R2L_BusGetNames(CallId id, BusNameList* names)
{
    ForEachLink([&](CLink* link) { link->R2L_BusGetNames(id, names); });
}

void CConnectorIn::R2L_BusSetInOutType(CString bus, CallId id, int type)
{
    ForEachLink([&](CLink* link) { link->R2L_BusSetInOutType(bus, id, type); });
}

// Bus values merge by the same rules as plain ones: numbers add, with the first float taken
// unchanged, and texts join in link order.
float CConnectorIn::R2L_BusGetFloat(CString bus, CallId id)
{
    float sum = 0.0f;
    bool first = true;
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

CString CConnectorIn::R2L_BusGetString(CString bus, CallId id)
{
    CString joined;
    ForEachLink([&](CLink* link) { joined += link->R2L_BusGetString(bus, id); });
    return joined;
}

// Uses the same float buffer as R2L_GetFloatArray, so with several links each of the two calls
// overwrites the result of the other; read or copy an array before asking for the next one.
std::vector<float>* CConnectorIn::R2L_BusGetFloatArray(CString bus, CallId id)
{
    if (m_links.size() <= 1)
        return m_links.empty() ? nullptr : m_links.front()->R2L_BusGetFloatArray(bus, id);
    return MergeArrays(Merge().floats,
                       [&](CLink* link) { return link->R2L_BusGetFloatArray(bus, id); });
}

std::vector<int>* CConnectorIn::R2L_BusGetIntArray(CString bus, CallId id)
{
    if (m_links.size() <= 1)
        return m_links.empty() ? nullptr : m_links.front()->R2L_BusGetIntArray(bus, id);
    return MergeArrays(Merge().ints, [&](CLink* link) { return link->R2L_BusGetIntArray(bus, id); });
}

// As with the plain arrays, a single link's array is handed on as it is, so its lifetime is the
// source's and not that of this input's buffer.
std::vector<CString>* CConnectorIn::R2L_BusGetStringArray(CString bus, CallId id)
{
    if (m_links.size() <= 1)
        return m_links.empty() ? nullptr : m_links.front()->R2L_BusGetStringArray(bus, id);
    return MergeArrays(Merge().strings,
                       [&](CLink* link) { return link->R2L_BusGetStringArray(bus, id); });
}

// Unlike the plain stream search, this one does not test the input's type; the type test for buses
// sits in CConnectorOut.
void CConnectorIn::R2L_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list)
{
    ForEachLink([&](CLink* link) { link->R2L_BusGetPolyStreamEndPoints(bus, id, list); });
}
