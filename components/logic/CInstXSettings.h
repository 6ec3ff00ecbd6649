#pragma once
// Settings (167): a list of six run-time settings on the body, one of which is chosen; its
// one output answers the chosen setting's value and fires when a row is chosen. It reads
// the settings and changes none.
#include "components/shared/selector/CInstOptionSelector.h"

class CInstXSettings final : public CInstOptionSelector {
public:
    CInstXSettings(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    // The choice is kept, then output 0 fires with a fresh call id.
    void SelectOption(int index, bool byUser) override;
    CString GetEmptyText() override { return "<no devices>"; }
    int GetRequiredRows() override;

    // Output 0: the chosen setting's value; 0 with none chosen, and for the engine's
    // settings without an engine.
    float R2L_GetFloat(CallId id, int16_t output) override;
    // The same, the sample rate cut toward zero.
    int R2L_GetInt(CallId id, int16_t output) override;

private:
    double Value();
};
