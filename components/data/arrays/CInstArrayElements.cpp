#include "components/data/arrays/CInstArrayElements.h"

#include "catalogue/StringResources.h"
#include "components/shared/buses/BusMembers.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int16_t kCurrentBodyVersion = 148;
constexpr int16_t kTypedBodyVersion = 128;

int ArrayOf(int element)
{
    switch (element) {
    case ctString: return ctStringArray;
    case ctFloat: return ctFloatArray;
    case ctInt: return ctIntArray;
    default: return ctTemplate;
    }
}

int ElementOf(int array)
{
    switch (array) {
    case ctStringArray: return ctString;
    case ctFloatArray: return ctFloat;
    case ctIntArray: return ctInt;
    default: return ctTemplate;
    }
}

bool IsElementType(int type)
{
    return type == ctFloat || type == ctInt || type == ctString || type == ctTemplate;
}

const std::vector<int> kElementTypes = {ctFloat, ctInt, ctString, ctTemplate};
const std::vector<int> kArrayTypes = {ctFloatArray, ctIntArray, ctStringArray, ctTemplate};

} // namespace

// ---- What both share ---------------------------------------------------------------------

template <class Element>
CInstArrayElements<Element>::CInstArrayElements(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                                int16_t y)
    : CInst(typeId, synth, parent, x, y), m_elements(Side()),
      m_spares(this, Side(), kBuilder ? 0 : 6, 2, SpareOrder::FromEnd, kMaxArrayElementConnectors - 1)
{
}

template <class Element> std::vector<Element*>& CInstArrayElements<Element>::Side()
{
    if constexpr (kBuilder)
        return m_inputs;
    else
        return m_outputs;
}

template <class Element> int CInstArrayElements<Element>::ValueCount() const
{
    const int n = int(m_elements.size());
    // At the cap no free connector follows, and the last one carries a value too.
    return n > 0 && m_elements.back()->GetLinkCount() == 0 ? n - 1 : n;
}

template <class Element> void CInstArrayElements<Element>::ApplyType(int type)
{
    m_elementType = type;
    if (CConnectorBase* array = ArrayConnector())
        array->SetType(ArrayOf(type));
    for (Element* element : m_elements)
        element->SetType(type);
}

template <class Element> void CInstArrayElements<Element>::InferElementType()
{
    if (m_typeFixed)
        return;
    int d = ArraySideElementType();
    for (Element* element : m_elements) {
        if (element->GetLinkCount() == 0)
            continue;
        const int t = ElementLinkType(element);
        if (!IsElementType(t) || t == ctNone || t == ctTemplate)
            continue;
        if (d == ctNone || d == ctTemplate)
            d = t;
        else if (t != d)
            return; // conflicting links: every type stays as it was
    }
    ApplyType(d);
}

template <class Element> void CInstArrayElements<Element>::OnElementLinksChanged()
{
    m_spares.Ensure(m_elementType, false);
    m_spares.Trim();
    InferElementType();
    ApplyType(m_elementType);
}

template <class Element> void CInstArrayElements<Element>::SetElementType(int index, int type)
{
    if (index < 0 || index >= int(m_elements.size()) || !IsElementType(type))
        return;
    m_typeFixed = type != ctTemplate;
    if (type == ctTemplate)
        OnElementLinksChanged();
    else
        ApplyType(type);
}

template <class Element> void CInstArrayElements<Element>::SetArrayType(int index, int type)
{
    if (index == 0 && type != ctNone && std::find(kArrayTypes.begin(), kArrayTypes.end(), type) != kArrayTypes.end())
        SetElementType(0, ElementOf(type));
}

template <class Element> Element* CInstArrayElements<Element>::ElementForLink(int index)
{
    return m_spares.ForLink(index, m_elementType);
}

template <class Element> void CInstArrayElements<Element>::L2R_TriggerId(CallId id, int16_t)
{
    if (CheckNewCallId(id, &m_lastCallId))
        Fire(id);
}

// The body orders of the versions differ; a count beyond the connectors a link can name is
// clamped, a negative one fails the load.
template <class Element>
void CInstArrayElements<Element>::ReadBody(CArchive& ar, int16_t fileVersion, int& count, int& type)
{
    BYTE fixed = 0;
    INT ignored = 0;
    INT storedCount = 0;
    INT storedType = ctTemplate;
    if (fileVersion >= kCurrentBodyVersion) {
        ar >> fixed >> storedType >> storedCount;
    } else if (fileVersion >= kTypedBodyVersion) {
        if constexpr (kBuilder)
            ar >> fixed >> storedType >> storedCount >> ignored;
        else
            ar >> fixed >> ignored >> storedCount >> storedType;
    } else if constexpr (kBuilder) {
        ar >> storedCount >> ignored >> storedType;
        fixed = 1;
        if (storedCount >= 0 && storedCount < kMaxArrayElementConnectors)
            ++storedCount;
    } else {
        ar >> storedCount >> storedType;
    }
    if (storedCount < 0)
        throw CArchiveException(CArchiveException::badIndex);
    m_typeFixed = fixed != 0;
    count = std::min<int>(storedCount, kMaxArrayElementConnectors - 1);
    type = IsElementType(storedType) ? storedType : ctTemplate;
}

template <class Element> void CInstArrayElements<Element>::LoadBin(CArchive& ar, int16_t fileVersion)
{
    int count = 0;
    int type = ctTemplate;
    ReadBody(ar, fileVersion, count, type);
    m_spares.Append(std::max(0, count + 1 - int(m_elements.size())));
    ApplyType(type);
}

template <class Element> void CInstArrayElements<Element>::SaveBin(CArchive& ar)
{
    ar << BYTE(m_typeFixed ? 1 : 0) << INT(m_elementType) << INT(std::max(0, int(m_elements.size()) - 1));
}

template <class Element>
void CInstArrayElements<Element>::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int)
{
    std::vector<BusTag> tags;
    for (int i = 0; i < ValueCount(); ++i) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", i);
        const float width = 3.0f + 0.4f * float(CString(digits).GetLength() - 1);
        const float left = kBuilder ? 0.0f : 6.0f - 2.0f - width;
        tags.push_back({Gdiplus::RectF(left, 2.2f + 2.0f * float(i), width, 1.6f), digits, kBuilder});
    }
    DrawBusBody(*this, GetTypeName(), 6.0f, tags, graphics, x, y, zoom);
}

template <class Element> Gdiplus::RectF* CInstArrayElements<Element>::GetBoundingRect(Gdiplus::RectF* out, float zoom)
{
    return BusBounds(*this, 6.0f, 1, out, zoom);
}

template class CInstArrayElements<CConnectorIn>;
template class CInstArrayElements<CConnectorOut>;

// ---- Builder -----------------------------------------------------------------------------

namespace {

struct LegacyBuilderId {
    int typeId;
    int elementType;
};
constexpr LegacyBuilderId kLegacyBuilderIds[] = {{1007, ctString}, {1008, ctInt}, {1009, ctFloat}};
constexpr int kBuilderId = 1059;

} // namespace

CInstAllArrayBuilder::CInstAllArrayBuilder(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstArrayElements(kBuilderId, synth, parent, x, y)
{
    for (const LegacyBuilderId& legacy : kLegacyBuilderIds)
        if (legacy.typeId == typeId)
            SetInputType(0, legacy.elementType);
}

CString CInstAllArrayBuilder::GetTypeName()
{
    return LoadStringResource(20433);
}

CString CInstAllArrayBuilder::GetTypeDescription()
{
    return LoadStringResource(20432);
}

void CInstAllArrayBuilder::UpdateInputProperties(int16_t)
{
    OnElementLinksChanged();
}

void CInstAllArrayBuilder::UpdateOutputProperties(int16_t)
{
    InferElementType();
}

void CInstAllArrayBuilder::SetInputType(int index, int type)
{
    SetElementType(index, type);
}

void CInstAllArrayBuilder::SetOutputType(int index, int type)
{
    SetArrayType(index, type);
}

std::vector<int> CInstAllArrayBuilder::GetAllowedInputTypes(int16_t)
{
    return kElementTypes;
}

std::vector<int> CInstAllArrayBuilder::GetAllowedOutputTypes(int16_t)
{
    return kArrayTypes;
}

CConnectorIn* CInstAllArrayBuilder::GetInputConnector(int16_t index)
{
    return ElementForLink(index);
}

int CInstAllArrayBuilder::ArraySideElementType()
{
    return m_outputs.empty() ? ctTemplate : ElementOf(m_outputs[0]->L2R_GetConnectedType(NextTriggerId()));
}

int CInstAllArrayBuilder::ElementLinkType(CConnectorIn* element)
{
    return element->GetLinkedType();
}

void CInstAllArrayBuilder::Fire(CallId id)
{
    if (!m_outputs.empty())
        m_outputs[0]->L2R_TriggerId(id);
}

CConnectorBase* CInstAllArrayBuilder::ArrayConnector() const
{
    return m_outputs.empty() ? nullptr : m_outputs[0];
}

std::vector<float>* CInstAllArrayBuilder::R2L_GetFloatArray(CallId id, int16_t)
{
    m_floats.clear();
    for (int i = 0; i < ValueCount(); ++i)
        m_floats.push_back(m_inputs[size_t(i)]->R2L_GetFloat(id));
    return &m_floats;
}

std::vector<int>* CInstAllArrayBuilder::R2L_GetIntArray(CallId id, int16_t)
{
    m_ints.clear();
    for (int i = 0; i < ValueCount(); ++i)
        m_ints.push_back(m_inputs[size_t(i)]->R2L_GetInt(id));
    return &m_ints;
}

std::vector<CString>* CInstAllArrayBuilder::R2L_GetStringArray(CallId id, int16_t)
{
    m_strings.clear();
    for (int i = 0; i < ValueCount(); ++i)
        m_strings.push_back(m_inputs[size_t(i)]->R2L_GetString(id));
    return &m_strings;
}

// ---- Splitter ----------------------------------------------------------------------------

CInstAllArraySplit::CInstAllArraySplit(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstArrayElements(typeId, synth, parent, x, y)
{
}

CString CInstAllArraySplit::GetTypeName()
{
    return LoadStringResource(20084);
}

CString CInstAllArraySplit::GetTypeDescription()
{
    return LoadStringResource(20083);
}

void CInstAllArraySplit::UpdateInputProperties(int16_t)
{
    InferElementType();
}

void CInstAllArraySplit::UpdateOutputProperties(int16_t)
{
    OnElementLinksChanged();
}

void CInstAllArraySplit::SetInputType(int index, int type)
{
    SetArrayType(index, type);
}

void CInstAllArraySplit::SetOutputType(int index, int type)
{
    SetElementType(index, type);
}

std::vector<int> CInstAllArraySplit::GetAllowedInputTypes(int16_t)
{
    return kArrayTypes;
}

std::vector<int> CInstAllArraySplit::GetAllowedOutputTypes(int16_t)
{
    return kElementTypes;
}

CConnectorOut* CInstAllArraySplit::GetOutputConnector(int16_t index)
{
    return ElementForLink(index);
}

int CInstAllArraySplit::ArraySideElementType()
{
    return m_inputs.empty() ? ctTemplate : ElementOf(m_inputs[0]->GetLinkedType());
}

int CInstAllArraySplit::ElementLinkType(CConnectorOut* element)
{
    return element->L2R_GetConnectedType(NextTriggerId());
}

void CInstAllArraySplit::Fire(CallId id)
{
    for (int i = 0; i < ValueCount(); ++i)
        m_outputs[size_t(i)]->L2R_TriggerId(id);
}

CConnectorBase* CInstAllArraySplit::ArrayConnector() const
{
    return m_inputs.empty() ? nullptr : m_inputs[0];
}

float CInstAllArraySplit::R2L_GetFloat(CallId id, int16_t output)
{
    const std::vector<float>* values = m_inputs.empty() ? nullptr : m_inputs[0]->R2L_GetFloatArray(id);
    return values && output >= 0 && size_t(output) < values->size() ? (*values)[size_t(output)] : 0.0f;
}

int CInstAllArraySplit::R2L_GetInt(CallId id, int16_t output)
{
    const std::vector<int>* values = m_inputs.empty() ? nullptr : m_inputs[0]->R2L_GetIntArray(id);
    return values && output >= 0 && size_t(output) < values->size() ? (*values)[size_t(output)] : 0;
}

CString CInstAllArraySplit::R2L_GetString(CallId id, int16_t output)
{
    const std::vector<CString>* values = m_inputs.empty() ? nullptr : m_inputs[0]->R2L_GetStringArray(id);
    return values && output >= 0 && size_t(output) < values->size() ? (*values)[size_t(output)] : CString();
}
