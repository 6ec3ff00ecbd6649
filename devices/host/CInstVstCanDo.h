#pragma once
// The capability component of the VST 2 deliverables: it asks the chain upstream of its
// first input whether it can do what the text at its second input names, and outputs the
// answer. Inputs: the line the question travels (Template), the text (String); outputs:
// the answer for any boolean pull (Template), the answer (Boolean). Only the VST 2 rows
// register it (shell/vst2/Vst2FactoryRows.h).
#include "engine/protocol/CInst.h"

class CInstVstCanDo : public CInst {
public:
    static constexpr int kTypeId = 141;

    CInstVstCanDo(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void OnAttach() override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;

private:
    bool Ask();
    void Fire(CallId id);

    bool m_result = false;
};
