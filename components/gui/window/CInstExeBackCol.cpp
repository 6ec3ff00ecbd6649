/*
 * Holds one colour that is pulled from input 0 on a trigger and archived as three bytes.
 */
#include "components/gui/window/CInstExeBackCol.h"

#include "engine/protocol/CConnectorIn.h"
#include "platform/mfc/CArchive.h"

void CInstExeBackCol::L2R_TriggerId(CallId id, int16_t)
{
    CConnectorIn* in = GetInputConnector(0);
    // With no connector or no colour delivered, the last colour stays.
    if (const Gdiplus::ARGB* colour = in ? in->R2L_GetColor(id) : nullptr)
        m_colour = *colour;
}

void CInstExeBackCol::LoadBin(CArchive& ar, int16_t)
{
    BYTE red = 0, green = 0, blue = 0;
    ar >> red >> green >> blue;
    // Bytes 0x12, 0x34, 0x56 load as 0xFF123456.
    m_colour = 0xFF000000u | (Gdiplus::ARGB(red) << 16) | (Gdiplus::ARGB(green) << 8) | blue;
}

void CInstExeBackCol::SaveBin(CArchive& ar)
{
    ar << BYTE(m_colour >> 16) << BYTE(m_colour >> 8) << BYTE(m_colour);
}
