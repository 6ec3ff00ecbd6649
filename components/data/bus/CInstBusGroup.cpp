#include "components/data/bus/CInstBusGroup.h"

#include "catalogue/StringResources.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/sound/OffsetAllocator.h"
#include "engine/sound/PolySectionRecord.h"

namespace {

constexpr int kFirstMember = 1;       // input 0 holds the names

int LinkedTypeOr20(CConnectorBase* connector)
{
    const int type = connector->GetLinkedType();
    return type == ctNone ? ctTemplate : type;
}

} // namespace

CInstBusGroup::CInstBusGroup(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y), m_members(this, m_inputs, kFirstMember)
{
    m_outputX = CatalogueBusColumn(*this);
    TrackNewInstance();
}

CString CInstBusGroup::GetTypeName()
{
    return LoadStringResource(kNameId);
}

CString CInstBusGroup::GetTypeDescription()
{
    return LoadStringResource(kDescriptionId);
}

void CInstBusGroup::PlaceOutputs()
{
    for (size_t k = 0; k < m_outputs.size(); ++k) {
        m_outputs[k]->SetIndex(int(k));
        m_outputs[k]->SetOffsets(int16_t(m_outputX), m_outputs[k]->GetYOffset());
    }
}

// ---- Persistence -------------------------------------------------------------------------

void CInstBusGroup::LoadBin(CArchive& ar, int16_t fileVersion)
{
    BYTE count = 0;
    ar >> count;
    m_outputX = ReadBusColumn(ar, fileVersion, CatalogueBusColumn(*this));
    m_members.AppendStored(count, 0);
    PlaceOutputs();
}

void CInstBusGroup::SaveBin(CArchive& ar)
{
    ar << BYTE(std::min(MemberCount(), kMaxBusMembers));
    ar << m_outputX;
}

// ---- Names and member inputs ---------------------------------------------------------------

int CInstBusGroup::MemberCount() const
{
    return m_members.Count();
}

CConnectorIn* CInstBusGroup::MemberInput(int member) const
{
    const size_t index = size_t(member + kFirstMember);
    return member >= 0 && index < m_inputs.size() ? m_inputs[index] : nullptr;
}

void CInstBusGroup::Parse()
{
    m_names = m_inputs.empty() ? std::vector<CString>()
                               : ParseBusNames(m_inputs[0]->R2L_GetString(NextTriggerId()));
    m_namesParsed = true;
}

void CInstBusGroup::ParseIfNeeded()
{
    if (!m_namesParsed)
        Parse();
}

void CInstBusGroup::Reshape(bool trim)
{
    m_members.Synchronise(int(m_names.size()), 0, [](CConnectorIn* in) { return LinkedTypeOr20(in); });
    if (trim)
        m_members.Trim(int(m_names.size()));
    Relabel();
}

void CInstBusGroup::Relabel()
{
    for (int k = kFirstMember; k < int(m_inputs.size()); ++k) {
        CConnectorIn* in = m_inputs[size_t(k)];
        const size_t member = size_t(k - kFirstMember);
        if (member < m_names.size()) {
            in->SetName(m_names[member]);
            if (in->GetPreviousType() == ctNone)
                in->SetType(LinkedTypeOr20(in));
        } else {
            in->SetType(ctTemplate);
            in->SetName(kNotApplicable);
        }
    }
}

void CInstBusGroup::OnAttach()
{
    CInst::OnAttach();
    Parse();
    Reshape(false);
}

void CInstBusGroup::OnNamesTrigger()
{
    Parse();
    Reshape(true);
    IEngineServices* engine = Engine();
    if (engine && !engine->IsCompileSuspended())
        engine->NotifyListenersLocked(true, false, false);
}

void CInstBusGroup::UpdateInputProperties(int16_t input)
{
    ParseIfNeeded();
    if (input <= 0)
        return;
    if (CConnectorIn* in = input < int16_t(m_inputs.size()) ? m_inputs[size_t(input)] : nullptr)
        in->SetType(LinkedTypeOr20(in));
    Reshape(true);
}

void CInstBusGroup::UpdateOutputProperties(int16_t output)
{
    CInst::UpdateOutputProperties(output);
    Relabel();
}

CConnectorIn* CInstBusGroup::GetInput(int index)
{
    if (index >= 0 && index < int(m_inputs.size()))
        return m_inputs[size_t(index)];
    return m_members.Spare(index - int(m_inputs.size()));
}

void CInstBusGroup::SetSize(float width, float)
{
    m_outputX = ResizedBusColumn(width, CatalogueBusColumn(*this));
    PlaceOutputs();
}

// ---- Drawing -----------------------------------------------------------------------------

void CInstBusGroup::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int)
{
    std::vector<BusTag> tags;
    for (int k = kFirstMember; k < int(m_inputs.size()); ++k) {
        const bool named = size_t(k - kFirstMember) < m_names.size();
        tags.push_back({Gdiplus::RectF(0.7f, 2.2f + 2.0f * float(k), m_outputX - 1.7f, 1.6f),
                        named ? m_inputs[size_t(k)]->GetLabel() : CString(kNotApplicableTag), true});
    }
    DrawBusBody(*this, GetTypeName(), m_outputX, tags, graphics, x, y, zoom);
}

Gdiplus::RectF* CInstBusGroup::GetBoundingRect(Gdiplus::RectF* out, float zoom)
{
    return BusBounds(*this, m_outputX, 2, out, zoom);
}

// ---- Downstream --------------------------------------------------------------------------

void CInstBusGroup::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == 0) {
        OnNamesTrigger();
        return;
    }
    if (input < 0 || input >= int16_t(m_inputs.size()) || m_outputs.empty())
        return;
    ParseIfNeeded();
    m_outputs[0]->L2R_BusTriggerId(m_inputs[size_t(input)]->GetLabel(), id);
}

void CInstBusGroup::L2R_ReLink(CallId id, int16_t)
{
    if (m_outputs.empty() || !CheckNewCallId(id, &m_lastRelinkId))
        return;
    ParseIfNeeded();
    for (int member = 0; member < std::min(MemberCount(), int(m_names.size())); ++member)
        m_outputs[0]->L2R_BusReLink(MemberInput(member)->GetLabel(), id);
}

void CInstBusGroup::L2R_OffsetChange(CallId id, CInst* source, int16_t)
{
    if (m_outputs.empty())
        return;
    ParseIfNeeded();
    for (int member = 0; member < std::min(MemberCount(), int(m_names.size())); ++member)
        m_outputs[0]->L2R_BusOffsetChange(id, source, MemberInput(member)->GetLabel());
}

void CInstBusGroup::L2R_GetPolyStreamEndPoints(CallId id, PolyEndPointList* list, int16_t)
{
    if (m_outputs.empty())
        return;
    ParseIfNeeded();
    for (int member = 0; member < std::min(MemberCount(), int(m_names.size())); ++member)
        m_outputs[0]->L2R_BusGetPolyStreamEndPoints(m_names[size_t(member)], id, list);
}

bool CInstBusGroup::L2R_StreamIsActive(CallId id, int16_t)
{
    return !m_outputs.empty() && m_outputs[0]->L2R_StreamIsActive(id);
}

// ---- Upstream, by member name ------------------------------------------------------------

template <class Each> void CInstBusGroup::ForNamed(const CString& bus, bool allWhenEmpty, Each each)
{
    ParseIfNeeded();
    const int members = std::min(MemberCount(), int(m_names.size()));
    for (int member = 0; member < members; ++member)
        if ((allWhenEmpty && bus.IsEmpty()) || m_names[size_t(member)] == bus)
            each(MemberInput(member), member);
}

CConnectorIn* CInstBusGroup::FirstNamed(const CString& bus)
{
    ParseIfNeeded();
    const int members = std::min(MemberCount(), int(m_names.size()));
    for (int member = 0; member < members; ++member)
        if (m_names[size_t(member)] == bus)
            return MemberInput(member);
    return nullptr;
}

// A value of the first member of that name under a fresh call id: the incoming one belongs
// to the consumer's chain, and the member input must be pulled afresh.
#define CORVANE_BUS_GROUP_PULL(result, name, pull, neutral, ...)                                \
    result CInstBusGroup::name(CString bus, CallId, __VA_ARGS__ int16_t)                          \
    {                                                                                            \
        CConnectorIn* in = FirstNamed(bus);                                                      \
        return in ? in->pull : neutral;                                                          \
    }
CORVANE_BUS_GROUP_PULL(float, R2L_BusGetFloat, R2L_GetFloat(NextTriggerId()), 0.0f, )
CORVANE_BUS_GROUP_PULL(int, R2L_BusGetInt, R2L_GetInt(NextTriggerId()), 0, )
CORVANE_BUS_GROUP_PULL(bool, R2L_BusGetBoolean, R2L_GetBoolean(NextTriggerId()), false, )
CORVANE_BUS_GROUP_PULL(CString, R2L_BusGetString, R2L_GetString(NextTriggerId()), CString(), )
CORVANE_BUS_GROUP_PULL(Gdiplus::RectF*, R2L_BusGetArea, R2L_GetArea(NextTriggerId()), nullptr, )
CORVANE_BUS_GROUP_PULL(Gdiplus::ARGB*, R2L_BusGetColor, R2L_GetColor(NextTriggerId()), nullptr, )
CORVANE_BUS_GROUP_PULL(std::vector<int>*, R2L_BusGetIntArray, R2L_GetIntArray(NextTriggerId()), nullptr, )
CORVANE_BUS_GROUP_PULL(std::vector<float>*, R2L_BusGetFloatArray, R2L_GetFloatArray(NextTriggerId()), nullptr, )
CORVANE_BUS_GROUP_PULL(std::vector<CString>*, R2L_BusGetStringArray, R2L_GetStringArray(NextTriggerId()),
                       nullptr, )
CORVANE_BUS_GROUP_PULL(Gdiplus::ColorMatrix*, R2L_BusGetColorMatrix, R2L_GetColorMatrix(NextTriggerId()),
                       nullptr, )
CORVANE_BUS_GROUP_PULL(Gdiplus::Pen*, R2L_BusGetPen, R2L_GetPen(NextTriggerId(), scale), nullptr, float scale,)
#undef CORVANE_BUS_GROUP_PULL

int CInstBusGroup::R2L_BusGetOffset(CString bus, CallId id, int16_t)
{
    CConnectorIn* in = FirstNamed(bus);
    return in ? in->R2L_GetOffset(id) : 0;
}

void CInstBusGroup::R2L_BusGetNames(CallId, BusNameList* names, int16_t)
{
    ParseIfNeeded();
    if (names)
        names->insert(names->end(), m_names.begin(), m_names.end());
}

void CInstBusGroup::R2L_BusAllocateOffsets(CString bus, CallId id, OffsetAllocator* allocator, int16_t)
{
    if (!allocator)
        return;
    ForNamed(bus, true, [&](CConnectorIn* in, int) { in->R2L_AllocateOffsets(id, &allocator->nextOffset); });
}

void CInstBusGroup::R2L_BusCompile(CString bus, CallId id, CompileTarget* target, int section,
                                   CodeBuffer* buffer, int* codeLength, int16_t)
{
    ForNamed(bus, false,
             [&](CConnectorIn* in, int) { in->R2L_Compile(id, target, section, buffer, codeLength); });
}

void CInstBusGroup::R2L_BusGetPolyStreamEndPoints(CString bus, CallId id, PolyEndPointList* list, int16_t)
{
    ForNamed(bus, true, [&](CConnectorIn* in, int) { in->R2L_GetPolyStreamEndPoints(id, list); });
}

void CInstBusGroup::R2L_BusInitData(CString bus, CallId id, void* data, int16_t)
{
    ForNamed(bus, false,
             [&](CConnectorIn* in, int) { in->R2L_InitData(id, static_cast<CSoundProcess*>(data)); });
}

// During one reset pass only the members a bus end asked for by name are reset again by
// the all-members request; the others are initialised without reset.
void CInstBusGroup::R2L_BusInitSound(CString bus, CallId id, PolySectionRecord* record, int16_t)
{
    if (!record)
        return;
    if (id != m_lastInitId && record->reset) {
        m_lastInitId = id;
        m_initByName.assign(m_inputs.size(), false);
    }
    if (!bus.IsEmpty()) {
        ForNamed(bus, false, [&](CConnectorIn* in, int member) {
            in->R2L_InitSound(id, record);
            if (size_t(member) < m_initByName.size())
                m_initByName[size_t(member)] = true;
        });
        return;
    }
    if (record->currentId != m_lastInitId)
        m_initByName.clear();
    ForNamed(bus, true, [&](CConnectorIn* in, int member) {
        // A member added since the pass began counts as clear.
        const bool byName = size_t(member) < m_initByName.size() && m_initByName[size_t(member)];
        if (m_initByName.empty() || !byName) {
            const bool reset = record->reset;
            record->reset = false;
            in->R2L_InitSound(id, record);
            record->reset = reset;
        } else {
            in->R2L_InitSound(id, record);
        }
    });
    m_initByName.clear();
}

void CInstBusGroup::R2L_BusSetInOutType(CString bus, CallId id, int type, int16_t)
{
    ForNamed(bus, false, [&](CConnectorIn* in, int) {
        in->SetType(type);
        in->R2L_SetInOutType(id, type);
    });
}
