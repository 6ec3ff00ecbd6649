#include "shell/presets/CInstPresetFromPlainText.h"

#include "engine/protocol/services/EngineLock.h"
#include "base/StringUtils.h"

void CInstPresetFromPlainText::L2R_TriggerId(CallId, int16_t input)
{
    if (input != 3)
        return;
    const CString table = InputText(0);
    const bool currentOnly = InputBoolean(2);
    const int options = InputInt(1);
    bool read = false;
    {
        ProgramChangeScope change(GetSynth(), ChangeOptionsFrom(options, true, true));
        {
            // The audio thread reads the values the table writes.
            EngineLockScope lock;
            m_text.Empty();
            std::vector<CString> names;
            read = ReadTextTable(table, names, currentOnly);
            if (read)
                JoinStrings(names, m_text, "\r\n", false);
            ReselectProgram(FirstCurrentProgram(), change);
        }
        Fire(1);
        Fire(read ? 2 : 3);
    }
}
