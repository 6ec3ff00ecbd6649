#include "components/logic/CInstSystemFonts.h"

#include "components/logic/InputPulls.h"
#include "platform/gdiplus/InstalledFontCollection.h"
#include "platform/mfc/Cp1252.h"

CInstSystemFonts::CInstSystemFonts(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                   int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    Enumerate();
}

void CInstSystemFonts::Enumerate()
{
    m_fonts.clear();
    const Gdiplus::InstalledFontCollection installed;
    for (const std::u16string& name : installed.GetFamilyNames())
        m_fonts.push_back(Utf16ToCString(name));
}

std::vector<CString>* CInstSystemFonts::R2L_GetStringArray(CallId, int16_t)
{
    return &m_fonts;
}

CString CInstSystemFonts::R2L_GetString(CallId, int16_t output)
{
    if (output != 1)
        return CString();
    if (m_fonts.empty())
        Enumerate();
    CString text;
    for (const CString& name : m_fonts) {
        text += name;
        text += "\r\n";
    }
    return text;
}

int CInstSystemFonts::R2L_GetInt(CallId, int16_t)
{
    return int(m_fonts.size());
}

void CInstSystemFonts::L2R_TriggerId(CallId id, int16_t)
{
    Enumerate();
    for (int output = 0; output < 3; ++output)
        input_pulls::Fire(*this, output, id);
}
