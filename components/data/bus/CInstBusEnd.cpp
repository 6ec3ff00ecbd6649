/*
 * Splits a bus back into one output per member name, the names coming as a string from an input.
 * Parse turns that string into m_names and matches the outputs to it by index, and Relabel then
 * gives the outputs their names and types. Triggers from the bus go out through the outputs with
 * the matching name, while pulls, type changes and compile calls at an output go up the bus under
 * its member name. For streams, R2L_AllocateOffsets has to run before R2L_GetOffset and
 * R2L_Compile, which use the offsets it lays out.
 */
#include "components/data/bus/CInstBusEnd.h"

#include "catalogue/StringResources.h"
#include "codegen/asm/image/CCodeImage.h"
#include "codegen/asm/text/SnippetCache.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/sound/CodeBuffer.h"
#include "engine/sound/OffsetAllocator.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/sound/PolySectionRecord.h"

namespace {

constexpr int kSlotBytes = 32;

} // namespace

CInstBusEnd::CInstBusEnd(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y), m_members(this, m_outputs, 0)
{
    // The catalogue's column is the starting width; LoadBin and SetSize replace it.
    m_outputX = CatalogueBusColumn(*this);
    TrackNewInstance();
}

CString CInstBusEnd::GetTypeName()
{
    return LoadStringResource(kNameId);
}

CString CInstBusEnd::GetTypeDescription()
{
    return LoadStringResource(kDescriptionId);
}

void CInstBusEnd::PlaceOutputs()
{
    // Outputs sit two units apart from 3 down: 3, 5, 7. Draw uses the same spacing for the tags.
    for (size_t k = 0; k < m_outputs.size(); ++k)
        m_outputs[k]->SetOffsets(int16_t(m_outputX), int16_t(3 + 2 * k));
}

CConnectorIn* CInstBusEnd::Bus() const
{
    return m_inputs.size() > size_t(kBusInput) ? m_inputs[size_t(kBusInput)] : nullptr;
}

// A non-null answer guarantees that the output index is valid and that Bus() is not null, so
// callers use both without checking again. The pointer leads into m_names and must not be kept
// across a Parse.
const CString* CInstBusEnd::MemberName(int16_t output)
{
    ParseIfNeeded();
    return output >= 0 && size_t(output) < m_names.size() && output < int16_t(m_outputs.size()) && Bus()
               ? &m_names[size_t(output)]
               : nullptr;
}

// ---- Persistence -------------------------------------------------------------------------

void CInstBusEnd::LoadBin(CArchive& ar, int16_t fileVersion)
{
    BYTE count = 0;
    ar >> count;
    m_outputX = ReadBusColumn(ar, fileVersion, CatalogueBusColumn(*this));
    // Only the number of outputs is stored, not their names, so those missing are added by count:
    // 5 stored and 1 present asks for 4 more. They get their names later, from Parse and Relabel.
    m_members.AppendStored(count - int(m_outputs.size()), int16_t(m_outputX));
    PlaceOutputs();
}

void CInstBusEnd::SaveBin(CArchive& ar)
{
    // Limited before the cast, because the count is stored in a single byte.
    ar << BYTE(std::min(int(m_outputs.size()), kMaxBusMembers));
    ar << m_outputX;
}

// ---- Names and member outputs --------------------------------------------------------------

void CInstBusEnd::Parse()
{
    m_names = m_inputs.empty() ? std::vector<CString>()
                               : ParseBusNames(m_inputs[size_t(kNamesInput)]->R2L_GetString(NextTriggerId()));
    // Sized with the names and reset, so the first bus trigger for each member after a parse is
    // accepted.
    m_lastMemberIds.assign(m_names.size(), CallId(-1));
    // Set before the outputs are matched, so a call that comes back through ParseIfNeeded during
    // that work does not parse again.
    m_namesParsed = true;
    m_members.Synchronise(int(m_names.size()), int16_t(m_outputX), [this](CConnectorOut* out) {
        const int type = out->L2R_GetConnectedType(NextTriggerId());
        return type == ctNone ? ctTemplate : type;
    });
}

void CInstBusEnd::ParseIfNeeded()
{
    if (!m_namesParsed)
        Parse();
}

// Gives an output the type of what it is linked to and tells the bus about stream types. Callers
// pass member -1 for an output without a name; cast to size_t it fails every bounds check, so the
// bus is then not told.
void CInstBusEnd::RetypeMember(int member, CConnectorOut* out, int type)
{
    CConnectorIn* bus = Bus();
    if (type == ctNone || type == ctTemplate) {
        // An output that lost its last link while still typed as a float stream returns its member
        // to ctStream. This has to come before SetType, which would erase the old type being
        // tested.
        if (out->GetLinkCount() == 0 && IsFloatStreamType(out->GetType()) && bus &&
            size_t(member) < m_names.size())
            bus->R2L_BusSetInOutType(m_names[size_t(member)], NextTriggerId(), ctStream);
        out->SetType(ctTemplate);
        return;
    }
    if (IsBusStreamType(type) && bus && size_t(member) < m_names.size())
        bus->R2L_BusSetInOutType(m_names[size_t(member)], NextTriggerId(), type);
    out->SetType(type);
}

void CInstBusEnd::Relabel()
{
    for (size_t k = 0; k < m_outputs.size(); ++k) {
        CConnectorOut* out = m_outputs[k];
        if (k < m_names.size()) {
            out->SetName(m_names[k]);
            RetypeMember(int(k), out, out->L2R_GetConnectedType(NextTriggerId()));
        } else {
            // Outputs beyond the last name can remain, for instance after OnAttach, which does not
            // trim; they are shown as not applicable.
            out->SetType(ctTemplate);
            out->SetName(kNotApplicable);
        }
    }
}

void CInstBusEnd::OnAttach()
{
    CInst::OnAttach();
    Parse();
    Relabel();
}

void CInstBusEnd::UpdateOutputProperties(int16_t output)
{
    ParseIfNeeded();
    if (output >= 0 && output < int16_t(m_outputs.size())) {
        CConnectorOut* out = m_outputs[size_t(output)];
        // The changed output is retyped under the names known so far, before Parse may replace
        // them.
        RetypeMember(size_t(output) < m_names.size() ? output : -1, out,
                     out->L2R_GetConnectedType(NextTriggerId()));
    }
    Parse();
    m_members.Trim(int(m_names.size()));
    Relabel();
}

void CInstBusEnd::SetSize(float width, float)
{
    m_outputX = ResizedBusColumn(width, CatalogueBusColumn(*this));
    PlaceOutputs();
}

// ---- Drawing -----------------------------------------------------------------------------

void CInstBusEnd::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int)
{
    std::vector<BusTag> tags;
    // A tag starts at 2.2 + 2k and is 1.6 high, so its middle is at 3 + 2k, level with the
    // output's connector.
    for (size_t k = 0; k < m_outputs.size(); ++k)
        tags.push_back({Gdiplus::RectF(1.2f, 2.2f + 2.0f * float(k), m_outputX - 1.9f, 1.6f),
                        k < m_names.size() ? m_outputs[k]->GetLabel() : CString(kNotApplicableTag), false});
    DrawBusBody(*this, GetTypeName(), m_outputX, tags, graphics, x, y, zoom);
}

Gdiplus::RectF* CInstBusEnd::GetBoundingRect(Gdiplus::RectF* out, float zoom)
{
    return BusBounds(*this, m_outputX, 3, out, zoom);
}

// ---- Triggers ----------------------------------------------------------------------------

void CInstBusEnd::FireMembers(CallId id)
{
    for (size_t k = 0; k < m_names.size() && k < m_outputs.size(); ++k)
        m_outputs[k]->L2R_TriggerId(id);
}

// One recompilation for the whole change: each rebuilds every sound process under the
// engine lock, so one per stream output would make as many gaps in the audio.
void CInstBusEnd::OnNamesTrigger(CallId id)
{
    Parse();
    // Trim and Relabel come before firing so that the members are triggered with their new names
    // and types. Firing happens even without an engine or while compiling is suspended; only the
    // recompilation is skipped then.
    m_members.Trim(int(m_names.size()));
    Relabel();
    FireMembers(id);
    IEngineServices* engine = Engine();
    if (!engine || engine->IsCompileSuspended())
        return;
    const bool streams = std::any_of(m_outputs.begin(), m_outputs.end(), [](CConnectorOut* out) {
        return IsBusStreamType(out->GetType()) || out->GetType() == ctTemplate;
    });
    if (streams)
        engine->NotifyListenersLocked(true, false, false);
}

void CInstBusEnd::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == kNamesInput) {
        OnNamesTrigger(id);
    } else if (input == kBusInput) {
        ParseIfNeeded();
        FireMembers(id);
    }
}

void CInstBusEnd::L2R_BusTriggerId(CString bus, CallId id, int16_t)
{
    ParseIfNeeded();
    for (size_t k = 0; k < m_names.size() && k < m_outputs.size(); ++k) {
        // Ids are remembered per member: one id may fire "a" and then "b", but a second "a" with
        // it is dropped. There is no break, so two outputs with the same name both fire.
        if (m_names[k] != bus || k >= m_lastMemberIds.size() || m_lastMemberIds[k] == id)
            continue;
        // Recorded before firing, so a trigger that loops back with the same id stops here.
        m_lastMemberIds[k] = id;
        m_outputs[k]->L2R_TriggerId(id);
    }
}

void CInstBusEnd::L2R_BusReLink(CString, CallId id, int16_t)
{
    // The bus name is ignored: every float stream output is relinked, whichever member the call
    // named.
    for (CConnectorOut* out : m_outputs)
        if (IsFloatStreamType(out->GetType()))
            out->L2R_ReLink(id);
}

void CInstBusEnd::L2R_BusOffsetChange(CallId id, CInst* source, CString bus, int16_t)
{
    ParseIfNeeded();
    for (size_t k = 0; k < m_names.size() && k < m_outputs.size(); ++k)
        if (m_names[k] == bus)
            m_outputs[k]->L2R_OffsetChange(id, source);
}

int CInstBusEnd::L2R_BusGetInputType(CString bus, CallId id, int16_t)
{
    ParseIfNeeded();
    // With duplicate names the first output answers for all of them; an unknown name gives 0.
    for (size_t k = 0; k < m_names.size() && k < m_outputs.size(); ++k)
        if (m_names[k] == bus)
            return m_outputs[k]->L2R_GetConnectedType(id);
    return 0;
}

void CInstBusEnd::L2R_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list, int16_t)
{
    ParseIfNeeded();
    // An empty name collects the end points of every named output.
    for (size_t k = 0; k < m_names.size() && k < m_outputs.size(); ++k)
        if (bus.IsEmpty() || m_names[k] == bus)
            m_outputs[k]->L2R_GetPolyStreamEndPoints(id, list);
}

bool CInstBusEnd::L2R_StreamIsActive(CallId id, int16_t)
{
    if (id == m_lastActiveId)
        return m_streamActive;
    // The id is stored before the outputs are asked, so a feedback path that returns here with the
    // same id gets the previous answer instead of recursing without end. Later calls with this id
    // reuse the result.
    m_lastActiveId = id;
    m_streamActive = std::any_of(m_outputs.begin(), m_outputs.end(), [&](CConnectorOut* out) {
        return (IsFloatStreamType(out->GetType()) || out->GetType() == ctTemplate) &&
               out->L2R_StreamIsActive(id);
    });
    return m_streamActive;
}

// ---- Values, asked up the bus by member name -----------------------------------------------

#define CORVANE_BUS_END_PULL(result, name, ask, neutral, ...)                                   \
    result CInstBusEnd::name(CallId id, __VA_ARGS__ int16_t output)                               \
    {                                                                                            \
        const CString* member = MemberName(output);                                              \
        return member ? Bus()->ask : neutral;                                                    \
    }
// Each line defines one pull that answers the neutral value when the output has no member or there
// is no bus. The last macro argument is put between id and output in the parameter list, which is
// why it is empty except for the pen's scale, where it carries its own comma.
CORVANE_BUS_END_PULL(float, R2L_GetFloat, R2L_BusGetFloat(*member, id), 0.0f, )
CORVANE_BUS_END_PULL(int, R2L_GetInt, R2L_BusGetInt(*member, id), 0, )
// The member input's own boolean (the OR over its links), not its summed integer.
CORVANE_BUS_END_PULL(bool, R2L_GetBoolean, R2L_BusGetBoolean(*member, id), false, )
CORVANE_BUS_END_PULL(CString, R2L_GetString, R2L_BusGetString(*member, id), CString(), )
CORVANE_BUS_END_PULL(Gdiplus::RectF*, R2L_GetArea, R2L_BusGetArea(*member, id), nullptr, )
CORVANE_BUS_END_PULL(Gdiplus::ARGB*, R2L_GetColor, R2L_BusGetColor(*member, id), nullptr, )
CORVANE_BUS_END_PULL(std::vector<int>*, R2L_GetIntArray, R2L_BusGetIntArray(*member, id), nullptr, )
CORVANE_BUS_END_PULL(std::vector<float>*, R2L_GetFloatArray, R2L_BusGetFloatArray(*member, id), nullptr, )
CORVANE_BUS_END_PULL(std::vector<CString>*, R2L_GetStringArray, R2L_BusGetStringArray(*member, id), nullptr, )
CORVANE_BUS_END_PULL(Gdiplus::ColorMatrix*, R2L_GetColorMatrix, R2L_BusGetColorMatrix(*member, id), nullptr, )
CORVANE_BUS_END_PULL(Gdiplus::Pen*, R2L_GetPen, R2L_BusGetPen(*member, id, scale), nullptr, float scale,)
#undef CORVANE_BUS_END_PULL

void CInstBusEnd::R2L_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t output)
{
    if (const CString* member = MemberName(output))
        Bus()->R2L_BusGetPolyStreamEndPoints(*member, id, list);
}

void CInstBusEnd::R2L_SetInOutType(CallId id, int type, int16_t output)
{
    if (!CheckNewCallId(id, &m_lastTypeId))
        return;
    if (output >= 0 && output < int16_t(m_outputs.size()))
        m_outputs[size_t(output)]->SetType(type);
    // ParseIfNeeded does nothing once a parse has run, even one that found no names. If the names
    // input has been linked, parsing again here lets the type reach the bus under the right
    // member.
    if (m_names.empty() && !m_inputs.empty() && m_inputs[size_t(kNamesInput)]->GetLinkCount() > 0) {
        Parse();
        Relabel();
    }
    if (const CString* member = MemberName(output))
        Bus()->R2L_BusSetInOutType(*member, id, type);
}

// ---- Stream compilation ------------------------------------------------------------------

void CInstBusEnd::R2L_InitData(CallId id, CSoundProcess* process, int16_t output)
{
    SetSoundProcess(process);
    if (const CString* member = MemberName(output))
        Bus()->R2L_BusInitData(*member, id, process);
}

int CInstBusEnd::R2L_InitSound(CallId id, PolySectionRecord* record, int16_t output)
{
    // The member name is passed up only when the record asks for a reset; otherwise the bus
    // receives an empty name.
    if (const CString* member = MemberName(output))
        Bus()->R2L_BusInitSound(record && record->reset ? *member : CString(), id, record);
    return 0;
}

// Counts the stream outputs with an index below the given one; passing the number of outputs gives
// the total.
int CInstBusEnd::StreamSlotsBefore(int output) const
{
    const int end = std::min(output, int(m_outputs.size()));
    return int(std::count_if(m_outputs.begin(), m_outputs.begin() + end,
                             [](CConnectorOut* out) { return IsBusStreamType(out->GetType()); }));
}

void CInstBusEnd::R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t output)
{
    // The id is tested last, so a request at an output without a member does not use it up for the
    // others. After that one output allocates for the whole component, and further requests with
    // the same id change nothing.
    if (!nextOffset || !MemberName(output) || !CheckNewCallId(id, &m_lastAllocId))
        return;
    m_scratchOffset = *nextOffset;
    OffsetAllocator allocator;
    // Layout: one scratch slot, one slot per stream output, then whatever the bus allocates. With
    // *nextOffset at 64 and outputs stream, template, stream, scratch is at 64, the slots are at
    // 96 and 128, and the bus starts at 160.
    allocator.nextOffset = m_scratchOffset + kSlotBytes + kSlotBytes * StreamSlotsBefore(int(m_outputs.size()));
    Bus()->R2L_BusAllocateOffsets(CString(), id, &allocator);
    *nextOffset = allocator.nextOffset;
}

int CInstBusEnd::R2L_GetOffset(CallId, int16_t output)
{
    // Only a stream output has a slot; the place past the slots before one that has none
    // belongs to the next stream output or lies past this component's allocation.
    const bool hasSlot = output >= 0 && output < int16_t(m_outputs.size()) &&
                         IsBusStreamType(m_outputs[size_t(output)]->GetType());
    if (!hasSlot)
        return CSoundProcess::kZeroVectorOffset;
    // In that layout output 2 has one stream output before it, which gives 64 + 32 + 32 = 128.
    // Retyping an output shifts the slots after it, so types must not change between allocation
    // and compilation.
    return m_scratchOffset + kSlotBytes + kSlotBytes * StreamSlotsBefore(output);
}

void CInstBusEnd::R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                              int* codeLength, int16_t output)
{
    const CString* member = MemberName(output);
    if (!member)
        return;
    CConnectorIn* bus = Bus();
    // The bus compiles first, so the code that produces the member's value precedes the copy
    // appended below.
    bus->R2L_BusCompile(*member, id, target, section, buffer, codeLength);
    // Only a stream output has a slot of its own; the copy of any other would land in
    // the slot of the next stream output.
    const int type = m_outputs[size_t(output)]->GetType();
    if (!buffer || !IsBusStreamType(type))
        return;
    // The copy takes the member's value from its offset on the bus by way of the scratch slot's
    // load code and stores it in this output's own slot, the one R2L_GetOffset reports to readers.
    const int io = bus->R2L_BusGetOffset(*member, id);
    if (std::unique_ptr<CCodeImage> load = GetStreamLoadCode(type, type, io, m_scratchOffset))
        buffer->AppendSection(*load, section, codeLength);
    if (std::unique_ptr<CCodeImage> store = GetStreamStoreCode(type, R2L_GetOffset(id, output)))
        buffer->AppendSection(*store, section, codeLength);
}
