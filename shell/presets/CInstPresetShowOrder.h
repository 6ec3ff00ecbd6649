#pragma once
// CInstPresetShowOrder: lists the names of the presets it reaches, in store order or, with
// its first input true, in host order, CR LF between them. Inputs (from 0): host order,
// list. Outputs: Preset, the list.
#include "shell/presets/CInstPresetTextStorage.h"

class CInstPresetShowOrder : public CInstPresetTextStorage {
public:
    using CInstPresetTextStorage::CInstPresetTextStorage;

    void L2R_TriggerId(CallId id, int16_t input) override;
};
