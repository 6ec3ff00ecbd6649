#pragma once
// CInstStreamRubyToMono (types 1033 and 1035). Type 1033 plays as a Mono stream the
// samples that Ruby delivers to its input 0 (a Frame or an Array), from a ring of 8192
// samples that its code reads one sample a step into all four lanes; a ring that gets
// no new data replays its content every 8192 samples. Type 1035 has no input: before
// every audio block it asks Ruby for samples with the block's count on output 0.
//
// A delivered Frame or Array is read in a job with the host's bounded wait (the values
// stay the interpreter's); immediate values (nil, false, Integers) are read directly and
// play nothing. The ring is written on the thread that runs the event, one largest block
// ahead of the sample the code reads next.
#include "engine/sound/IBufferedInput.h"
#include "ruby/host/RubyJobSlot.h"
#include "ruby/events/BridgeRubyJobs.h"
#include "stream/base/CInstStreamBase.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class CBridgeEventPool;

class CInstStreamRubyToMono : public CInstStreamBase, public IBufferedInput {
public:
    static constexpr int kPlayTypeId = 1033;
    static constexpr int kRequestTypeId = 1035;
    static constexpr int32_t kRingSize = 8192;

    CInstStreamRubyToMono(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstStreamRubyToMono() override;

    void Unregister() override;
    void Register() override;
    void T_Event(CTimedEventBase* event, int16_t input) override;
    void OnBlockStart(int sampleCount) override;

    int32_t GetLargestBlock() const { return m_largestBlock.load(std::memory_order_relaxed); }
    // Deliveries not played (the read job was still the interpreter's or was not taken),
    // and requests not posted (every pooled event under way).
    int64_t CountMissedDeliveries() const { return m_missed.load(std::memory_order_relaxed); }
    int64_t CountMissedRequests() const;

private:
    // The samples from s = read position + largest block − count on, wrapping.
    void WriteRing(const float* samples, int32_t count);

    alignas(16) std::array<float, kRingSize> m_ring{};
    int32_t m_readPos = 0;
    // Set before each block on the audio thread; read where deliveries run.
    std::atomic<int32_t> m_largestBlock{256};
    std::atomic<int64_t> m_missed{0};
    std::shared_ptr<CBridgeEventPool> m_requests;
    RubyJobSlot<CTimedEventReadRubySamples> m_readJob;
};
