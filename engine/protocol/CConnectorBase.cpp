/*
 * Carries what inputs and outputs share: teardown of the link list, position and hit area, the
 * type descriptor, and the text that shows a connector's current value. For that text GetValueText
 * takes one fresh call id from the owner, picks the typed R2L_ request that matches the
 * connector's type, and formats the answer with the helpers at the top. Those requests are
 * virtual, so an input answers with what its links deliver and an output with its owner's value.
 */
#include "engine/protocol/CConnectorBase.h"

#include "catalogue/types/CInOutSymbol.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/CLink.h"
#include "base/COptions.h"
#include "platform/win/Crt.h"
#include "platform/win/MessageBox.h"

namespace {

constexpr size_t kMaxShownElements = 30;
constexpr int kMaxShownStringLength = 30;

const char* FloatFormat()
{
    return GetOptions().displayExactFloats ? "%.8g" : "%g";
}

CString FloatText(float value)
{
    return CString(crt::Format(FloatFormat(), double(value)).c_str());
}

CString IntText(int value)
{
    return CString(crt::Format("%d", value).c_str());
}

// Applied to the elements of string arrays only; a plain string value is shown whole. 30
// characters stay as they are, while 31 become the first 30 plus "...".
CString ShortenedText(const CString& text)
{
    if (text.GetLength() > kMaxShownStringLength)
        return text.Left(kMaxShownStringLength) + "...";
    return text;
}

// "[a, b, c]" with at most 30 elements, ",..." after the 30th when there are more.
template <class T, class F> CString ArrayText(const std::vector<T>* values, F elementText)
{
    // A null array and an empty one both read "[]".
    CString text("[");
    if (values) {
        size_t shown = std::min(values->size(), kMaxShownElements);
        for (size_t i = 0; i < shown; ++i) {
            if (i > 0)
                text += ", ";
            text += elementText((*values)[i]);
        }
        if (values->size() > kMaxShownElements)
            text += ",...";
    }
    text += "]";
    return text;
}

} // namespace

CConnectorBase::CConnectorBase(CInst* owner, int index, int16_t xOffset, int16_t yOffset)
    : m_owner(owner), m_index(index), m_xOffset(xOffset), m_yOffset(yOffset)
{
}

CConnectorBase::~CConnectorBase() = default;

void CConnectorBase::DestroyLinks()
{
    // No iterator is held across Destroy, because the link takes itself out of m_links during that
    // call.
    while (!m_links.empty()) {
        CLink* link = m_links.back();
        link->Destroy();
        // A link whose flags disagree with the lists must not keep the loop going.
        if (!m_links.empty() && m_links.back() == link)
            m_links.pop_back();
    }
}

CString& CConnectorBase::SetName(const CString& name)
{
    m_name = name;
    return m_name;
}

Gdiplus::PointF CConnectorBase::GetPosition() const
{
    float x = float(m_xOffset);
    float y = float(m_yOffset);
    if (m_owner) {
        // The owner's coordinates are read as unsigned 16-bit numbers, so -1 would count as 65535;
        // the offsets keep their sign.
        x += float(uint16_t(m_owner->GetX()));
        y += float(uint16_t(m_owner->GetY()));
    }
    return Gdiplus::PointF(x, y);
}

Gdiplus::RectF CConnectorBase::GetHitRect() const
{
    Gdiplus::PointF p = GetPosition();
    // A square of side 2 centred on the connector: position (12, 7) covers (11, 6) to (13, 8).
    return Gdiplus::RectF(p.X - 1, p.Y - 1, 2, 2);
}

int16_t CConnectorBase::GetOwnerIndex() const
{
    if (!m_owner) {
        AfxMessageBox("CConnectorBase::GetOwnerIndex> m_owner==NULL");
        return -1;
    }
    return m_owner->GetIndex();
}

void CConnectorBase::Draw(Gdiplus::Graphics* graphics, float zoom, float x, float y,
                          bool highlighted)
{
    if (m_descriptor)
        m_descriptor->DrawGlyphs(graphics, zoom, x + float(m_xOffset), y + float(m_yOffset),
                                 highlighted);
}

CInOutSymbol* CConnectorBase::SetType(int type)
{
    // Must come before the new descriptor is stored, since GetType reads its answer from
    // m_descriptor. SetTypeDescriptor does not touch the previous type.
    m_previousType = GetType();
    m_descriptor = GetInOutSymbol(type);
    return m_descriptor;
}

Gdiplus::ARGB CConnectorBase::GetColour(float amount) const
{
    return m_descriptor ? m_descriptor->GetHighlightColour(amount) : 0;
}

CString CConnectorBase::GetValueText()
{
    CallId id = NextTriggerId();
    switch (GetType()) {
    case ctString:
        return R2L_GetString(id);
    case ctFloat:
        return FloatText(R2L_GetFloat(id));
    case ctInt:
        return IntText(R2L_GetInt(id));
    case ctBoolean:
        return R2L_GetBoolean(id) ? "True" : "False";
    case ctFloatArray:
        return ArrayText(R2L_GetFloatArray(id), FloatText);
    case ctIntArray:
        return ArrayText(R2L_GetIntArray(id), IntText);
    case ctStringArray:
        return ArrayText(R2L_GetStringArray(id), ShortenedText);
    default:
        // Types without a text form, streams among them, show as an empty string.
        return CString();
    }
}

CallId CConnectorBase::NextTriggerId()
{
    return m_owner ? m_owner->NextTriggerId() : 0;
}

int CConnectorBase::GetLinkedType() const
{
    if (m_links.empty() || !m_links.front()->GetStart())
        return 0;
    return m_links.front()->GetStart()->GetType();
}

CLink* CConnectorBase::GetLink(int index) const
{
    // The sign is tested before the cast, so -1 yields null instead of a huge position.
    return (index >= 0 && size_t(index) < m_links.size()) ? m_links[size_t(index)] : nullptr;
}

