#pragma once
// CInstStreamToFloat (type 227): samples lane 0 of its Mono input into a Float value when
// triggered; nothing stream-typed lies downstream, so it is a stream end point the
// engine compiles after the main output's walks. Output 0 sends a trigger only when the
// value changed since the last send (a NaN always counts as changed).
#include "engine/sound/IStreamEndPoint.h"
#include "stream/base/CInstStreamBase.h"

class CInstStreamToFloat : public CInstStreamBase, public IStreamEndPoint {
public:
    static constexpr int kTypeId = 227;
    CInstStreamToFloat(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstStreamToFloat() override;

    void CompileEndPoint(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                         int* codeLength) override;
    void AllocateEndPointOffsets(CallId id, int* nextOffset) override;
    void InitEndPointData(CallId id, CSoundProcess* process) override;
    void Unregister() override;
    void Register() override;
    void L2R_ReLink(CallId id, int16_t input) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    bool L2R_StreamIsActive(CallId, int16_t) override { return true; }

private:
    bool m_firstSend = true;
    float m_cell = 0.0f;
    float m_lastSent = 0.0f;
};
