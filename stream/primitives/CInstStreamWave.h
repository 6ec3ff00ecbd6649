#pragma once
// The wave memory readers and writers. Each mirrors the memory at input 0 in its "mem"
// variable, refreshed when input 0 is triggered or re-linked; the refresh reaches every
// data block the code runs on under the engine lock (CInputVarFeed), so no voice keeps
// the pointer of a memory its owner has released.
// - CInstStreamWaveRead: input 1 the frame position (rounded, clamped to the memory);
//   outputs the frame's left and right samples (a mono memory gives the one sample on
//   both). Without a memory, or one with no channels, both outputs keep their values.
// - CInstStreamWaveReadHop: the same, reading only every 2^n-th sample, n = input 2
//   clamped to 0 .. 12, holding the outputs in between.
// - CInstStreamWaveWriteMono, CInstStreamWaveWriteStereo: pass inputs 2 (and 3) to the
//   outputs and write them at the position of input 1 into the memory, for every lane
//   whose voice sounds and whose position lies inside the memory.
// - CInstStreamWaveArrayRead: input 0 an array of memories, input 1 the memory of each
//   lane (rounded, clamped to the array), input 2 the frame position in it; lanes 3 down
//   to 0 are read until one whose memory has no channels: it and the lanes below keep
//   their values. Any trigger refreshes the array.
// A memory too small for one frame is neither read nor written; one of more than two
// channels is read as frames of two.
#include "stream/primitives/CInputVarFeed.h"
#include "stream/base/CInstStreamPrimitive.h"

#include <cstdint>
#include <memory>

class CInstStreamWaveAccess : public CInstStreamPrimitive {
public:
    using CInstStreamPrimitive::Refresh; // the base's entry stays callable beside the helper of that name
    void L2R_TriggerId(CallId id, int16_t input) override;
    void L2R_ReLinkAll(CallId id, int16_t input) override;

protected:
    CInstStreamWaveAccess(const PrimitiveFamily& family, int typeId, CSynth* synth,
                          CInstCustom* parent, int16_t x, int16_t y);
    // Re-reads the memory of input 0 into "mem" (UpdateMemory), then OnRefresh.
    void Refresh(CallId id);
    // What an input's trigger or re-link refreshes; input 0 by default.
    virtual bool Refreshes(int input) const { return input == 0; }
    virtual void UpdateMemory(CVar& mem, CallId id);
    virtual void OnRefresh(CallId) {}

private:
    std::unique_ptr<CInputVarFeed> m_feed;
};

class CInstStreamWaveRead : public CInstStreamWaveAccess {
public:
    CInstStreamWaveRead(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamWaveReadHop : public CInstStreamWaveAccess {
public:
    CInstStreamWaveReadHop(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();

    int32_t GetHopMask() const { return m_hop->mask; }

private:
    bool Refreshes(int input) const override { return input == 0 || input == 2; }
    void OnRefresh(CallId id) override;

    struct alignas(16) HopBlock {
        int32_t mask = 0;
    };
    std::unique_ptr<HopBlock> m_hop = std::make_unique<HopBlock>();
};

class CInstStreamWaveWriteMono : public CInstStreamWaveAccess {
public:
    CInstStreamWaveWriteMono(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamWaveWriteStereo : public CInstStreamWaveAccess {
public:
    CInstStreamWaveWriteStereo(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                               int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamWaveArrayRead : public CInstStreamWaveAccess {
public:
    CInstStreamWaveArrayRead(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                             int16_t y);
    static const PrimitiveFamily& Family();

    void L2R_ReLinkAll(CallId id, int16_t input) override;

private:
    bool Refreshes(int) const override { return true; }
};
