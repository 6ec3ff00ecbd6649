#pragma once
// CInstStreamToRuby (types 1034 and 1036): records lane 0 of its Mono input in a ring of
// 4096 samples and sends the most recent ones to Ruby as a Frame on output 0 (a Ruby
// Value): type 1034 after every audio block, of the block's length; type 1036 when a Ruby
// Integer arrives at its input 1, of that many samples (at most 4096).
//
// The audio thread never enters Ruby: a send copies the samples into one of a fixed
// number of pooled events; the interpreter copies them into the component's one Frame
// in the job that delivers it (so a Ruby reader never sees the Frame change under it
// during a job). With every pooled event still under way the frame is missed, counted.
#include "engine/sound/IStreamEndPoint.h"
#include "ruby/host/RubyJobSlot.h"
#include "ruby/events/BridgeRubyJobs.h"
#include "stream/base/CInstStreamBase.h"

#include <cstdint>
#include <memory>

class CBridgeEventPool;

class CInstStreamToRuby : public CInstStreamBase, public IStreamEndPoint {
public:
    static constexpr int kFrameTypeId = 1034;
    static constexpr int kRequestTypeId = 1036;
    static constexpr int32_t kRingSize = 4096;

    CInstStreamToRuby(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstStreamToRuby() override;

    void CompileEndPoint(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                         int* codeLength) override;
    void AllocateEndPointOffsets(CallId id, int* nextOffset) override;
    void InitEndPointData(CallId id, CSoundProcess* process) override;
    void OnBlockEnd(int sampleCount) override;
    void Unregister() override;
    void Register() override;
    void L2R_ReLink(CallId id, int16_t input) override;
    void L2R_ReLinkAll(CallId id, int16_t input) override;
    void T_Event(CTimedEventBase* event, int16_t input) override;

    // Frames not sent: every pooled event was still under way, or the interpreter did not
    // take the job that fills the Frame.
    int64_t CountMissedFrames() const;

private:
    // The most recent min(n, 4096) samples, oldest first; nothing for n <= 0.
    void SendFrame(int64_t n);
    // The count a request value asks for, or 0.
    int64_t RequestCount(RubyValue value);

    std::unique_ptr<float[]> m_ring;
    int32_t m_writePos = 0;
    int32_t m_frameHandle = -1;
    CallId m_reLinkAllId = -1;
    std::shared_ptr<CBridgeEventPool> m_events;
    RubyJobSlot<CTimedEventReadRubySamples> m_readJob;
};
