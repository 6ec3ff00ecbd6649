/*
 * On input 2, rebuilds the kept table from empty, then fires the table output before the written
 * signal.
 */
#include "shell/presets/CInstPresetToPlainText.h"

#include "base/StringUtils.h"

void CInstPresetToPlainText::L2R_TriggerId(CallId, int16_t input)
{
    if (input != 2)
        return;
    std::vector<CString> names;
    SplitString(InputText(0), names, ",", true, true);
    m_text.Empty();
    WriteTextTable(m_text, names, InputBoolean(1));
    Fire(1);
    Fire(2);
}
