#include "components/gui/controls/CInstAllEdit.h"

#include "components/gui/controls/EditNumber.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace {

// The ids older files store, and the ids they are built as.
int CurrentEditId(int typeId)
{
    switch (typeId) {
    case 117:
        return 88;
    case 118:
        return 11;
    case 119:
        return 29;
    default:
        return typeId;
    }
}

int ValueTypeOfId(int typeId)
{
    switch (typeId) {
    case 11:
        return CInstAllEdit::kFloat;
    case 29:
        return CInstAllEdit::kInt;
    case 406:
        return CInstAllEdit::kBoolean;
    default:
        return CInstAllEdit::kString;
    }
}

constexpr float kBoxWidth = 10.0f;
constexpr float kBooleanBoxWidth = 6.0f;
// File versions from which the record holds the width, the properties flag and the link
// byte.
constexpr int16_t kWidthVersion = 4;
constexpr int16_t kPropertiesFlagVersion = 53;
constexpr int16_t kLinkByteVersion = 54;

} // namespace

CInstAllEdit::CInstAllEdit(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(CurrentEditId(typeId), synth, parent, x, y), m_type(ValueTypeOfId(CurrentEditId(typeId))),
      m_width(m_type == kBoolean ? kBooleanBoxWidth : kBoxWidth)
{
    ApplyText();
    PrintText();
    m_string = m_text;
}

CString CInstAllEdit::GetTypeName()
{
    switch (m_type) {
    case kFloat:
        return "Float";
    case kInt:
        return "Int";
    case kBoolean:
        return "Boolean";
    default:
        return "String";
    }
}

void CInstAllEdit::SetSize(float width, float)
{
    m_width = std::max(width - 4.0f, 1.0f);
}

void CInstAllEdit::LoadBin(CArchive& ar, int16_t fileVersion)
{
    if (fileVersion >= kWidthVersion) {
        float width = 0.0f;
        ar >> width;
        SetSize(width + 4.0f, 4.0f);
    }
    if (fileVersion >= kPropertiesFlagVersion) {
        BYTE flag = 0;
        ar >> flag;
        m_propertiesFlag = flag != 0;
    }
    if (fileVersion >= kLinkByteVersion) {
        BYTE link = 0;
        ar >> link;
        if (link != 0)
            throw std::runtime_error("Schematic Load: an edit box holds a properties record, which this "
                                     "version cannot read");
    }
    switch (m_type) {
    case kFloat:
        ar >> m_float;
        break;
    case kInt: {
        INT value = 0;
        ar >> value;
        m_int = value;
        break;
    }
    case kBoolean: {
        BYTE value = 0;
        ar >> value;
        m_bool = value != 0;
        break;
    }
    default:
        ar >> m_string;
        break;
    }
    PrintText();
}

void CInstAllEdit::SaveBin(CArchive& ar)
{
    ar << m_width << BYTE(m_propertiesFlag ? 1 : 0) << BYTE(0);
    switch (m_type) {
    case kFloat:
        ar << m_float;
        break;
    case kInt:
        ar << INT(m_int);
        break;
    case kBoolean:
        ar << BYTE(m_bool ? 1 : 0);
        break;
    default:
        ar << m_string;
        break;
    }
}

void CInstAllEdit::ApplyText()
{
    switch (m_type) {
    case kFloat:
        m_float = float(ReadEditNumber(m_text));
        break;
    case kInt: {
        m_int = EditNumberToInt(ReadEditNumber(m_text));
        break;
    }
    case kBoolean:
        m_bool = m_text == "True";
        break;
    default:
        m_string = m_text;
        break;
    }
}

void CInstAllEdit::PrintText()
{
    switch (m_type) {
    case kFloat:
        m_text = PrintEditFloat(m_float);
        break;
    case kInt:
        m_text = PrintEditInt(m_int);
        break;
    case kBoolean:
        m_text = m_bool ? "True" : "False";
        break;
    default:
        m_text = m_string;
        break;
    }
}

void CInstAllEdit::CommitEditText()
{
    ApplyText();
    PrintText();
    const CallId id = NextTriggerId();
    m_lastFired = id;
    SendTrigger(id);
}

void CInstAllEdit::FetchFromInput(CallId id)
{
    if (m_inputs.empty())
        return;
    CConnectorIn* input = m_inputs.front();
    switch (m_type) {
    case kFloat:
        m_float = input->R2L_GetFloat(id);
        break;
    case kInt:
        m_int = input->R2L_GetInt(id);
        break;
    case kBoolean:
        m_bool = input->R2L_GetBoolean(id);
        break;
    default:
        m_string = input->R2L_GetString(id);
        break;
    }
}

void CInstAllEdit::PassThrough(CallId id)
{
    if (!CheckNewCallId(id, &m_lastPulled) || id == m_lastFired)
        return;
    if (m_inputs.empty() || m_inputs.front()->GetLinkCount() == 0)
        return;
    FetchFromInput(id);
    PrintText();
}

void CInstAllEdit::SendTrigger(CallId id)
{
    if (!m_outputs.empty())
        m_outputs.front()->L2R_TriggerId(id);
}

bool CInstAllEdit::R2L_GetBoolean(CallId id, int16_t)
{
    PassThrough(id);
    return m_bool;
}

int CInstAllEdit::R2L_GetInt(CallId id, int16_t)
{
    PassThrough(id);
    return m_int;
}

float CInstAllEdit::R2L_GetFloat(CallId id, int16_t)
{
    PassThrough(id);
    return m_float;
}

CString CInstAllEdit::R2L_GetString(CallId id, int16_t)
{
    PassThrough(id);
    return m_string;
}

void CInstAllEdit::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != 0)
        return;
    m_lastFired = id;
    FetchFromInput(id);
    PrintText();
    SendTrigger(id);
}
