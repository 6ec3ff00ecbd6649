#pragma once
// CInstPresetShowOrder: lists the names of the presets it reaches, in store order or, with
// its first input true, in host order, CR LF between them. Inputs (from 0): host order,
// list. Outputs: Preset, the list.
#include "shell/presets/CInstPresetStorage.h"

class CInstPresetShowOrder : public CInstPresetStorage {
public:
    using CInstPresetStorage::CInstPresetStorage;

    void L2R_TriggerId(CallId id, int16_t input) override;
    CString R2L_GetString(CallId id, int16_t output) override;

private:
    CString m_text;
};
