#include "components/system/info/CInstRenewedText.h"

#include "components/shared/samples/WaveData.h"

void CInstRenewedText::L2R_TriggerId(CallId id, int16_t)
{
    RenewCallId(&id);
    m_text = ComputeText();
    FireOutput(*this, 0, id);
}

CString CInstRenewedText::R2L_GetString(CallId, int16_t)
{
    return m_text;
}
