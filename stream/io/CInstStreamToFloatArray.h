#pragma once
// CInstStreamToFloatArray (types 233, 553, 554, 555: 1, 2, 4 or 8 channels): records the
// last N samples of each Mono channel (N from the size input, 1 to 44100) and hands them
// out, oldest first, as one FloatArray per channel when triggered. A stream end point
// the engine compiles after the main output's walks.
// Inputs: 0 .. n-1 the channels, n the size, n + 1 the trigger.
//
// Every buffer is made at construction or on a size change, never on a trigger.
#include "engine/sound/IStreamEndPoint.h"
#include "stream/base/CInstStreamBase.h"

#include <array>
#include <vector>

class CInstStreamToFloatArray : public CInstStreamBase, public IStreamEndPoint {
public:
    static constexpr int kMaxSize = 44100;
    static constexpr int kMaxChannels = 8;
    CInstStreamToFloatArray(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstStreamToFloatArray() override;

    void CompileEndPoint(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                         int* codeLength) override;
    void AllocateEndPointOffsets(CallId id, int* nextOffset) override;
    void InitEndPointData(CallId id, CSoundProcess* process) override;
    void Unregister() override;
    void Register() override;
    void OnAttach() override;
    void L2R_ReLink(CallId id, int16_t input) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    bool L2R_StreamIsActive(CallId, int16_t) override { return true; }

    int GetSize() const { return m_size; }
    int GetChannelCount() const { return m_channels; }

private:
    void SetRecordSize(int size);

    std::vector<float> m_buffer;
    std::vector<float> m_readCopy;
    int m_channels;
    int32_t m_position = 0;
    int32_t m_size = 1024;
    std::array<std::vector<float>, kMaxChannels> m_outputs;
};
