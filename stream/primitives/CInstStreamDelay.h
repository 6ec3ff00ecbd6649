#pragma once
// CInstStreamDelay and CInstStreamDelayDouble: a delay line whose length in samples comes
// from the Int input 1. Input 0 is the signal, output 0 the delayed signal. The output is
// read in stage 1 and the input stored in stage 3, so a value stored in sample s comes out
// in sample s + L + 1 and the line may sit in a feedback loop. L is clamped to 1..262,143
// (a delay of 2 to 262,144 samples); until a length is set it is 40.
//
// Where the ring lives:
//   mono - one ring of 262,144 slots the component owns from construction on;
//   poly - every voice block carries its own ring, sized to the line's length when the
//          voice-block layout is made (the voice source's pool makes that room at compile
//          time), so voices never hear each other. The ring's address, the mask and the
//          read position are per-block values, not lane columns; a starting lane clears
//          its column over the L + 1 slots the line reads next.
// The code finds the ring, mask and read position in the data block, the length in the
// component.
//
// Every change of length silences the line. In a poly section a length that needs larger
// rings is kept waiting (the line keeps its old length) until a compile sizes the rings to
// it: a change arriving off the audio thread posts that recompile to the window path (it
// ends the sounding voices, as every recompile does); one arriving on the audio thread,
// which may not allocate the event, waits for the next compile or the next change. The
// window path first makes sure the voice source can have its blocks with the larger rings;
// when the memory cannot be had it says so and drops the length: the line keeps its old
// one and the running code, voices and all, goes on untouched.
//
// Threads: a length change may arrive on any thread; it holds the engine lock only while
// it writes the length and clears the slots the line reads next.
#include "stream/base/CInstStreamPrimitive.h"

#include <atomic>
#include <cstdint>
#include <memory>

class IPolyStreamStartPoint;

class CInstStreamDelayLine : public CInstStreamPrimitive {
public:
    static constexpr int kSlots = 262144;       // of the component's own ring
    static constexpr int kMaxLength = kSlots - 1;
    static constexpr int kInitialLength = 40;

    ~CInstStreamDelayLine() override;

    void OnAttach() override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t output) override;
    void R2L_InitData(CallId id, CSoundProcess* process, int16_t output) override;
    int R2L_InitSound(CallId id, PolySectionRecord* record, int16_t output) override;
    void InitLane(CallId id, CSoundProcess* process, int lane, int16_t output) override;

    // A length input's value as the line takes it.
    static int ClampLength(int samples);
    // The length the line runs with, in samples (its delay is one more).
    int GetLength() const { return m_delayBytes / m_slotBytes; }
    // A length waiting for larger voice-block rings, else 0.
    int GetWaitingLength() const { return m_waitingLength.load(std::memory_order_relaxed); }
    // Slots of each voice block's ring, 0 while the line is not in a poly section.
    int GetBlockRingSlots() const { return m_blockSlots; }
    const BYTE* GetRing() const { return m_ring; }
    size_t GetRingBytes() const { return size_t(kSlots) * size_t(m_slotBytes); }

    // Window path: recompiles so that the rings fit a waiting length.
    void CarryOutWaitingLength();

protected:
    CInstStreamDelayLine(const PrimitiveFamily& family, int slotBytes, int typeId, CSynth* synth,
                         CInstCustom* parent, int16_t x, int16_t y);

private:
    struct BlockValues {
        int cnt = -1;
        int ring = -1;
        int mask = -1;
    };

    void SetLength(CallId id);
    bool InPolySection() const { return m_ringOffset >= 0; }
    bool HasBlockValues(const CSoundProcess* process) const;
    // The process's code was set up to run on the component's own ring.
    bool RunsOnOwnRing(const CSoundProcess* process) const;
    int ReadPosition(const CSoundProcess* process) const;
    // The slots the line reads next in one ring, all lanes or one lane's column.
    void ClearNextSlots(BYTE* ring, int mask, int from, int lane) const;
    void ClearBlockRings();
    void WriteBlockValues(CSoundProcess* process) const;
    void LookUpBlockValues();

    const int m_slotBytes;
    std::unique_ptr<BYTE[]> m_ringStore;
    BYTE* m_ring = nullptr; // 16-byte aligned, inside m_ringStore
    int32_t m_delayBytes;   // the code reads it through "p_delayBytes"
    BlockValues m_values;
    int m_ringOffset = -1;  // voice-block offset of the block ring; -1 outside a section
    int m_blockSlots = 0;
    IPolyStreamStartPoint* m_startPoint = nullptr; // the section's voice source, checked before use
    std::atomic<int> m_waitingLength{0};
    std::atomic<bool> m_resizePosted{false};
    CallId m_layoutId = CallId(-1);
    CallId m_soundId = CallId(-1);
    CallId m_initId = CallId(-1);
};

class CInstStreamDelay : public CInstStreamDelayLine {
public:
    CInstStreamDelay(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};

class CInstStreamDelayDouble : public CInstStreamDelayLine {
public:
    CInstStreamDelayDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();
};
