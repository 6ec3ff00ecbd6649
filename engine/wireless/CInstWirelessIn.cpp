/*
 * Implements the receiving end of a wireless link: its output carries the values of the wireless
 * outputs listed in m_sources. Requests from the consumers go up to the sources' inputs, and
 * several answers are merged by kind: a logical or for booleans, a sum for numbers, joined text
 * for strings. Type announcements travel up the same way, and m_flags decides whether the output
 * may adapt to its links or keeps its type. The sources are plain pointers that value requests use
 * unchecked, so Register drops dead entries before it links the input again.
 */
#include "engine/wireless/CInstWirelessIn.h"

#include "catalogue/types/CInOutSymbol.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/wireless/CInstWirelessInMerge.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/CSchematicControlArea.h"
#include "engine/protocol/ModuleBoundary.h"
#include "engine/wireless/WirelessGlyph.h"

#include <algorithm>

namespace {

constexpr int kViewVariantId = 188;
constexpr int kPresetVariantId = 203;
constexpr int kPropertiesPanelId = 1192;
constexpr int kSupersededPropertiesPanelId = 400;
constexpr int kOrderKeyOnPaste = 10000;
constexpr int kOrderKeyOnClone = 30000;

// The view and preset variants are built as ordinary wireless inputs; the id they were created
// with survives in m_creationId, which LoadBin tests.
int CarriedId(int typeId)
{
    return (typeId == kViewVariantId || typeId == kPresetVariantId) ? CInstWirelessIn::kTypeId : typeId;
}

bool IsFloatStreamFamily(int type)
{
    return type == ctPoly || type == ctMono || type == ctMono4 || type == ctStream;
}

// A concrete type announced to a boolean-stream input.
int AsBooleanStream(int type)
{
    // Keeps the channel form where a boolean counterpart is listed, so ctMono gives ctMonoBoolean;
    // the rest, ctMono4 and ctNone included, become the generic ctStreamBoolean.
    switch (type) {
    case ctPolyBoolean:
    case ctMonoBoolean:
        return type;
    case ctPoly:
        return ctPolyBoolean;
    case ctMono:
        return ctMonoBoolean;
    default:
        return ctStreamBoolean;
    }
}

// A concrete type announced to a double-stream input.
int AsDoubleStream(int type)
{
    // Unlike in the boolean mapping, ctMono4 has a counterpart here; unrelated types such as
    // ctNone become the generic ctStreamDouble.
    switch (type) {
    case ctPolyDouble:
    case ctMonoDouble:
    case ctMono4Double:
        return type;
    case ctPoly:
        return ctPolyDouble;
    case ctMono:
        return ctMonoDouble;
    case ctMono4:
        return ctMono4Double;
    default:
        return ctStreamDouble;
    }
}

} // namespace

CInstWirelessIn::CInstWirelessIn(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : ComponentForwarding(CarriedId(typeId), synth, parent, x, y), m_creationId(int16_t(typeId))
{
    IEngineServices* engine = Engine();
    m_countingMark = engine && engine->IsRegistryCounting();
    RegisterForActivation();
}

CInstWirelessIn::~CInstWirelessIn()
{
    // While the engine closes, its lists and the sources may already be gone, so neither is
    // touched.
    if (!IsEngineClosing()) {
        Unregister();
        UnregisterForActivation();
    }
}

int CInstWirelessIn::OutputType() const
{
    return m_outputs.empty() ? 0 : m_outputs.front()->GetType();
}

// ---- Persistence -------------------------------------------------------------------------

void CInstWirelessIn::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // These variants have no stored body: the type follows from the creation id, and reading
    // anything here would consume bytes that belong to what follows.
    if (m_creationId == kViewVariantId || m_creationId == kPresetVariantId) {
        CInst::SetOutputType(0, m_creationId == kViewVariantId ? ctView : ctPreset);
        return;
    }
    BYTE type = 0, flags = 0;
    ar >> type >> flags;
    // The base setter is used because the override would derive m_flags from the type and announce
    // it across links, while here the flags come from the archive.
    CInst::SetOutputType(0, ReplaceLegacyConnectorType(type));
    // Below version 60 a non-zero flag byte counts as kBoundaryFixed alone, whatever bits it has.
    m_flags = (fileVersion < 60 && flags != 0) ? uint8_t(kBoundaryFixed) : flags;
    // The key is stored from version 58 on; reading it from an older file would take two bytes of
    // the data after it.
    if (fileVersion > 57) {
        SHORT key = 0;
        ar >> key;
        m_orderKey = key;
    }
    // A schematic load keeps the stored key. A record read at another time, or without an engine,
    // has its key shifted; Register passes the key to the source to place this input among its
    // targets.
    IEngineServices* engine = Engine();
    if (!engine || !engine->IsLoading())
        AddToOrderKey(kOrderKeyOnPaste);
}

void CInstWirelessIn::SaveBin(CArchive& ar)
{
    // Order and widths (one byte, one byte, two bytes) must match what LoadBin reads; a change
    // here needs a version test there.
    ar << BYTE(OutputType()) << BYTE(m_flags) << SHORT(m_orderKey);
}

CInst* CInstWirelessIn::Clone(CInstCustom* target)
{
    CInst* copy = CInst::Clone(target);
    auto* input = dynamic_cast<CInstWirelessIn*>(copy);
    // Covers a null copy as well as one of another class.
    if (!input)
        return copy;
    // The copy gives up a type the original had only adopted from its links: an unfixed input
    // returns to ctTemplate, and a fixed float stream that had settled on ctPoly returns to
    // ctStream.
    if (!(m_flags & kBoundaryFixed))
        input->SetOutputType(0, ctTemplate);
    else if (m_flags & kBoundaryFloatStream)
        input->SetOutputType(0, ctStream);
    input->AddToOrderKey(kOrderKeyOnClone);
    return copy;
}

// ---- Lifecycle ---------------------------------------------------------------------------

// A source that left the engine's list was unregistered (its targets are gone) or
// deleted while this input stood in a removed module, which it could not tell: such a
// source is never touched again. Without an engine every source is taken as live.
bool CInstWirelessIn::IsLiveSource(CInstWirelessOut* source)
{
    IEngineServices* engine = Engine();
    if (!engine)
        return true;
    const auto& outputs = engine->GetWirelessOutputs();
    return std::find(outputs.begin(), outputs.end(), source) != outputs.end();
}

void CInstWirelessIn::Unregister()
{
    // Cuts the sources' side of the link only; m_sources keeps its entries so that Register can
    // restore them. RemoveTarget must not call back into RemoveSource, which would change the list
    // under this loop.
    for (CInstWirelessOut* source : m_sources) {
        if (IsLiveSource(source))
            source->RemoveTarget(this);
    }
}

void CInstWirelessIn::Register()
{
    // Dead pointers are compared here but not followed, so they have to go before the loop below
    // calls into the remaining sources.
    m_sources.erase(std::remove_if(m_sources.begin(), m_sources.end(),
                                   [&](CInstWirelessOut* source) { return !IsLiveSource(source); }),
                    m_sources.end());
    for (CInstWirelessOut* source : m_sources) {
        const auto& targets = source->GetTargets();
        // Keeps a repeated Register from entering this input twice in the same source.
        if (std::find(targets.begin(), targets.end(), this) == targets.end())
            source->InsertTargetAt(this, m_orderKey);
    }
}

void CInstWirelessIn::Attach()
{
    // Pushes the present value to the consumers once the input is in place. Stream, view, trigger
    // and preset outputs are left out, so attaching sends nothing through a trigger link.
    const int type = OutputType();
    if (m_sources.empty() || ConnectorTypeIs(type, ctkStream) || type == ctView ||
        type == ctTrigger || type == ctPreset)
        return;
    // Suspend and resume must pair up, so no return may be placed between them.
    IEngineServices* engine = Engine();
    if (engine)
        engine->SuspendRepaints();
    CConnectorOut* out = GetOutputConnector(0);
    if (out && out->GetLinkCount() > 0)
        out->L2R_TriggerId(NextTriggerId());
    if (engine)
        engine->ResumeRepaints();
}

void CInstWirelessIn::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags)
{
    CInst::Draw(graphics, x, y, zoom, drawFlags);
    DrawWirelessGlyph(graphics, x, y, zoom, false, !m_sources.empty());
}

// ---- Sources -----------------------------------------------------------------------------

bool CInstWirelessIn::Matches(int type, const CString& name) const
{
    // Without the test for an output connector, an input that has none would report type 0 and
    // could match a request for type 0.
    return !m_outputs.empty() && OutputType() == type && GetName() == name;
}

bool CInstWirelessIn::AddSource(CInstWirelessOut* source)
{
    if (!source)
        return false;
    // During a load a stored link is taken even where type or name would fail the match; at other
    // times the source has to accept this input first.
    IEngineServices* engine = Engine();
    const bool loading = engine && engine->IsLoading();
    if (!loading && !source->MatchesByOutput(this))
        return false;
    // Duplicates are not filtered: a source added twice is asked twice, and its number enters a
    // sum twice.
    m_sources.push_back(source);
    return true;
}

void CInstWirelessIn::RemoveSource(CInstWirelessOut* source)
{
    // Erases every equal entry and only compares pointers, so it also works for a source that is
    // being destroyed.
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}

void CInstWirelessIn::AppendSources(std::vector<CInstWirelessOut*>& list) const
{
    list.insert(list.end(), m_sources.begin(), m_sources.end());
}

// ---- Typing ------------------------------------------------------------------------------

bool CInstWirelessIn::IsTemplateOutput(int16_t output)
{
    // An unfixed output still counts as a template after it has taken a concrete type, which keeps
    // it open to another one.
    return CInst::IsTemplateOutput(output) || !(m_flags & kBoundaryFixed);
}

bool CInstWirelessIn::IsStreamOutput(int16_t output)
{
    // An unfixed output that has settled on ctMono still reports a stream here, while for a fixed
    // ctMono without kBoundaryFloatStream the base answer decides.
    return CInst::IsStreamOutput(output) || (m_flags & kBoundaryFloatStream) ||
           (!(m_flags & kBoundaryFixed) && IsFloatStreamFamily(OutputType()));
}

bool CInstWirelessIn::IsStreamBooleanOutput(int16_t output)
{
    const int type = OutputType();
    return CInst::IsStreamBooleanOutput(output) || (m_flags & kBoundaryBooleanStream) ||
           (!(m_flags & kBoundaryFixed) &&
            (type == ctPolyBoolean || type == ctMonoBoolean || type == ctStreamBoolean));
}

bool CInstWirelessIn::IsStreamDoubleOutput(int16_t output)
{
    // The range test relies on the double types having consecutive values from ctStreamDouble to
    // ctMono4Double; a type inserted between them would count as one.
    const int type = OutputType();
    return CInst::IsStreamDoubleOutput(output) || (m_flags & kBoundaryDoubleStream) ||
           (!(m_flags & kBoundaryFixed) && type >= ctStreamDouble && type <= ctMono4Double);
}

std::vector<int> CInstWirelessIn::GetAllowedOutputTypes(int16_t output)
{
    return output == 0 ? GetConnectorTypeOrder() : std::vector<int>();
}

void CInstWirelessIn::AnnounceGenericStream()
{
    CConnectorOut* out = GetOutputConnector(0);
    if (!out)
        return;
    // The consumers relink first, which may settle the output on a concrete type. Only if it is
    // still ctStream afterwards does the generic type go up to the source.
    out->L2R_ReLinkAll(NextTriggerId());
    if (out->GetType() == ctStream && !m_sources.empty())
        if (CConnectorIn* in = FirstSourceInput())
            in->R2L_SetInOutType(NextTriggerId(), ctStream);
}

void CInstWirelessIn::SetOutputType(int index, int type)
{
    // The flags follow the requested type, not the applied one: an output asked for ctTemplate
    // that takes ctMono from its link keeps a template's flags.
    m_flags = FlagsForSetType(type);
    CConnectorOut* out = GetOutputConnector(0);
    if (IsGenericStreamType(type) && out)
        out->L2R_ReLinkAll(NextTriggerId());
    int applied = type;
    if (type == ctTemplate && index == 0 && out) {
        const int linked = out->L2R_GetConnectedType(NextTriggerId());
        if (linked != ctNone && linked != ctTemplate)
            applied = linked;
    }
    CInst::SetOutputType(index, applied);
    // Has to come after the base setter, because the announcement reads the connector's type.
    if (type == ctStream && index == 0)
        AnnounceGenericStream();
}

// Brings the type in line with the present links. A template takes the linked type, and an unfixed
// output without links becomes a template again. A linked, unfixed ctPoly goes back to ctStream
// and is announced afresh, so it settles by the links it has now. Fixed types outside the float
// streams stay as they are.
void CInstWirelessIn::UpdateOutputProperties(int16_t)
{
    CConnectorOut* out = GetOutputConnector(0);
    if (!out)
        return;
    const bool fixed = (m_flags & kBoundaryFixed) != 0;
    if (out->GetType() == ctTemplate) {
        const int linked = out->L2R_GetConnectedType(NextTriggerId());
        if (linked != ctNone && linked != ctTemplate)
            out->SetType(linked);
    } else if (fixed || out->GetLinkCount() > 0) {
        if ((m_flags & kBoundaryFloatStream) || (!fixed && IsFloatStreamFamily(out->GetType()))) {
            out->L2R_ReLinkAll(NextTriggerId());
            CInst::SetOutputType(0, ctStream);
            AnnounceGenericStream();
        }
    } else {
        out->SetType(ctTemplate);
    }
    CLink* first = out->GetLink(0);
    // Only an unnamed input is named after its consumer, so a label given earlier is not
    // overwritten.
    if (first && GetName().IsEmpty() && first->GetEnd()) {
        CInst* consumer = first->GetEnd()->GetOwner();
        const int consumerType = consumer ? consumer->GetTypeId() : 0;
        if (consumerType == kPropertiesPanelId || consumerType == kSupersededPropertiesPanelId)
            SetName("Properties");
    }
}

void CInstWirelessIn::L2R_ReLinkAll(CallId id, int16_t)
{
    m_relinkCallId = id;
}

// Takes the type a consumer announces and hands the result to every source. The type is first
// translated to the output's own family: a ctStreamBoolean output told ctMono becomes
// ctMonoBoolean and sends that on. A fixed concrete output without the matching stream flag
// ignores the announcement.
void CInstWirelessIn::R2L_SetInOutType(CallId id, int type, int16_t index)
{
    CConnectorOut* out = GetOutputConnector(index);
    // A call id already noted in m_typeCallId ends the walk, so an announcement that arrives over
    // several links is applied once.
    if (!out || !CheckNewCallId(id, &m_typeCallId))
        return;
    const int current = out->GetType();
    const bool fixed = (m_flags & kBoundaryFixed) != 0;
    int taken = 0;
    if (current == ctStream ||
        ((current == ctPoly || current == ctMono || current == ctMono4) &&
         (!fixed || (m_flags & kBoundaryFloatStream)))) {
        // ctNone names no type to take over. The boolean and double branches need no such test,
        // since their mappings turn it into the generic stream type.
        if (type == ctNone)
            return;
        taken = type;
    } else if (current == ctStreamBoolean ||
               ((current == ctPolyBoolean || current == ctMonoBoolean) &&
                (!fixed || (m_flags & kBoundaryBooleanStream)))) {
        taken = AsBooleanStream(type);
    } else if (current == ctStreamDouble ||
               ((current == ctPolyDouble || current == ctMonoDouble || current == ctMono4Double) &&
                (!fixed || (m_flags & kBoundaryDoubleStream)))) {
        taken = AsDoubleStream(type);
    } else {
        return;
    }
    out->SetType(taken);
    // Walks a copy, because retyping a source may change m_sources during the loop.
    for (CInstWirelessOut* source : std::vector<CInstWirelessOut*>(m_sources))
        source->R2L_SetInOutType(id, taken, 0);
}

// ---- Asking the sources ------------------------------------------------------------------

CConnectorIn* CInstWirelessIn::SourceInput(size_t position) const
{
    // Null past the end as well as for a source without that input, so callers test the result and
    // not the position.
    return position < m_sources.size() ? m_sources[position]->GetInputConnector(0) : nullptr;
}

template <class Result, class Ask, class Neutral>
Result CInstWirelessIn::PassUpstream(int16_t, const char*, Ask ask, Neutral neutral)
{
    return AskFan<Result>(FirstSourceInput(), [&](auto each) { ForEachSource(each); }, ask, neutral);
}

// Compiles the forwarding base's members at a place where the body of PassUpstream is visible.
template class ComponentForwarding<CInstWirelessIn, CInst>;

void CInstWirelessIn::R2L_BusGetNames(CallId id, BusNameList* names, int16_t)
{
    // Bus names come from the first source alone, whereas the bus values further down are merged
    // over all sources.
    if (CConnectorIn* in = FirstSourceInput())
        in->R2L_BusGetNames(id, names);
}

void CInstWirelessIn::R2L_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list, int16_t)
{
    if (CConnectorIn* in = FirstSourceInput())
        in->R2L_BusGetPolyStreamEndPoints(bus, id, list);
}

void CInstWirelessIn::R2L_SetMouseCapture(CallId id, CLink*, int16_t)
{
    ForEachSource([&](CConnectorIn* in) { in->R2L_SetMouseCapture(id); });
}

// ---- Merged values -----------------------------------------------------------------------

bool CInstWirelessIn::R2L_GetBoolean(CallId id, int16_t)
{
    // Stops at the first true, so the sources after it are not asked in this call.
    for (size_t i = 0; i < m_sources.size(); ++i) {
        CConnectorIn* in = SourceInput(i);
        if (in && in->R2L_GetBoolean(id))
            return true;
    }
    return false;
}

int CInstWirelessIn::R2L_GetInt(CallId id, int16_t)
{
    uint32_t sum = 0; // 32-bit sum that wraps
    // Unsigned addition is used because signed overflow is undefined: 2147483647 and 1 give
    // -2147483648.
    ForEachSource([&](CConnectorIn* in) { sum += uint32_t(in->R2L_GetInt(id)); });
    return int(sum);
}

float CInstWirelessIn::R2L_GetFloat(CallId id, int16_t)
{
    float sum = 0.0f;
    ForEachSource([&](CConnectorIn* in) { sum += in->R2L_GetFloat(id); });
    return sum;
}

CString CInstWirelessIn::R2L_GetString(CallId id, int16_t)
{
    CString joined;
    // Joined in source order without a separator, so "ab" and "cd" give "abcd"; no source gives an
    // empty string.
    ForEachSource([&](CConnectorIn* in) { joined += in->R2L_GetString(id); });
    return joined;
}

float CInstWirelessIn::R2L_BusGetFloat(CString bus, CallId id, int16_t)
{
    float sum = 0.0f;
    ForEachSource([&](CConnectorIn* in) { sum += in->R2L_BusGetFloat(bus, id); });
    return sum;
}

bool CInstWirelessIn::R2L_BusGetBoolean(CString bus, CallId id, int16_t)
{
    for (size_t i = 0; i < m_sources.size(); ++i) {
        CConnectorIn* in = SourceInput(i);
        if (in && in->R2L_BusGetBoolean(bus, id))
            return true;
    }
    return false;
}

int CInstWirelessIn::R2L_BusGetInt(CString bus, CallId id, int16_t)
{
    uint32_t sum = 0;
    ForEachSource([&](CConnectorIn* in) { sum += uint32_t(in->R2L_BusGetInt(bus, id)); });
    return int(sum);
}

CString CInstWirelessIn::R2L_BusGetString(CString bus, CallId id, int16_t)
{
    CString joined;
    ForEachSource([&](CConnectorIn* in) { joined += in->R2L_BusGetString(bus, id); });
    return joined;
}

// ---- Merged arrays -----------------------------------------------------------------------

CInstWirelessIn::Merge& CInstWirelessIn::MergeRecord()
{
    // Made at the first array request and then reused. Plain and bus requests share one buffer per
    // element type, so a merged result holds only until the next request for that type on this
    // input.
    if (!m_merge)
        m_merge = std::make_unique<Merge>();
    return *m_merge;
}

// One source hands its own array through uncopied, so the caller then holds the source's data, not
// a buffer of this input. Several are added position by position up to the longest: {1, 2} and
// {10, 20, 30} give {11, 22, 30}, and strings are joined per position. No source gives null, but
// several sources that all answer null give an empty array.
template <class T, class F>
std::vector<T>* CInstWirelessIn::MergeArrays(std::unique_ptr<std::vector<T>>& buffer, F ask)
{
    if (m_sources.empty())
        return nullptr;
    if (m_sources.size() == 1) {
        CConnectorIn* in = SourceInput(0);
        return in ? ask(in) : nullptr;
    }
    if (!buffer)
        buffer = std::make_unique<std::vector<T>>();
    std::vector<T>& merged = *buffer;
    // Emptied first, as the additions below would otherwise pile onto the previous request's
    // values.
    merged.clear();
    for (size_t i = 0; i < m_sources.size(); ++i) {
        CConnectorIn* in = SourceInput(i);
        const std::vector<T>* answer = in ? ask(in) : nullptr;
        if (!answer)
            continue;
        // New places start at zero or as empty text, so positions that earlier arrays lacked can
        // be added to directly.
        if (answer->size() > merged.size())
            merged.resize(answer->size(), T());
        for (size_t k = 0; k < answer->size(); ++k)
            merged[k] += (*answer)[k];
    }
    return &merged;
}

std::vector<int>* CInstWirelessIn::R2L_GetIntArray(CallId id, int16_t)
{
    return MergeArrays(MergeRecord().ints, [&](CConnectorIn* in) { return in->R2L_GetIntArray(id); });
}

std::vector<float>* CInstWirelessIn::R2L_GetFloatArray(CallId id, int16_t)
{
    return MergeArrays(MergeRecord().floats, [&](CConnectorIn* in) { return in->R2L_GetFloatArray(id); });
}

std::vector<CString>* CInstWirelessIn::R2L_GetStringArray(CallId id, int16_t)
{
    return MergeArrays(MergeRecord().strings, [&](CConnectorIn* in) { return in->R2L_GetStringArray(id); });
}

std::vector<int>* CInstWirelessIn::R2L_BusGetIntArray(CString bus, CallId id, int16_t)
{
    return MergeArrays(MergeRecord().ints, [&](CConnectorIn* in) { return in->R2L_BusGetIntArray(bus, id); });
}

std::vector<float>* CInstWirelessIn::R2L_BusGetFloatArray(CString bus, CallId id, int16_t)
{
    return MergeArrays(MergeRecord().floats,
                       [&](CConnectorIn* in) { return in->R2L_BusGetFloatArray(bus, id); });
}

std::vector<CString>* CInstWirelessIn::R2L_BusGetStringArray(CString bus, CallId id, int16_t)
{
    return MergeArrays(MergeRecord().strings,
                       [&](CConnectorIn* in) { return in->R2L_BusGetStringArray(bus, id); });
}

CSchematicControlArea* CInstWirelessIn::R2L_GetWndArea(CallId id, Gdiplus::RectF* area, float zoom, int16_t)
{
    IEngineServices* engine = Engine();
    CSchematicControlArea* first = nullptr;
    for (size_t i = 0; i < m_sources.size(); ++i) {
        CConnectorIn* in = SourceInput(i);
        CSchematicControlArea* answer = in ? in->R2L_GetWndArea(id, area, zoom) : nullptr;
        if (!answer)
            continue;
        // An area owned by the engine's mouse panel wins even when an earlier source has answered,
        // which is why the loop does not stop at the first answer. Without such an area the first
        // non-null answer is returned.
        if (engine && engine->GetMousePanel() && answer->GetOwner() == engine->GetMousePanel())
            return answer;
        if (!first)
            first = answer;
    }
    return first;
}
