#pragma once
// CInstPresetTextStorage: a preset storage whose second output gives a text it keeps (a
// table, the program names read, a list); every other output gives an empty text.
#include "shell/presets/CInstPresetStorage.h"

class CInstPresetTextStorage : public CInstPresetStorage {
public:
    using CInstPresetStorage::CInstPresetStorage;

    CString R2L_GetString(CallId, int16_t output) override
    {
        return output == 1 ? m_text : CString();
    }

protected:
    CString m_text;
};
