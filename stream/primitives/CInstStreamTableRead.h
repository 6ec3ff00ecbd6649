#pragma once
// CInstStreamTableRead: plays a wave memory that holds b band-limited waves of 2b floats
// (b = truncate(sqrt(bytes / 8))) as an interpolating oscillator: input 1 the frequency
// (choosing the wave by its estimated reciprocal), input 2 the phase offset, input 3 the
// sync. The geometry lives in five blocks the component owns; a trigger or re-link of
// input 0 re-reads the memory and writes the geometry with the memory's slots under one
// engine lock, and a data-block initialisation takes it from the memory it initialises
// with, so the code never pairs the masks of one memory with the pointer of another.
// Without a memory, or with one smaller than one wave pair, output and phase hold.
#include "stream/primitives/CInstStreamWave.h"

#include <cstdint>
#include <memory>

class CInstStreamTableRead : public CInstStreamWaveAccess {
public:
    CInstStreamTableRead(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    static const PrimitiveFamily& Family();

    void InitLane(CallId id, CSoundProcess* process, int lane, int16_t output) override;

    struct alignas(16) Geometry {
        float sampleMultiplier[4] = {};
        float waveLimit[4] = {};
        int32_t sampleMask[4] = {};
        int32_t waveMask[4] = {};
        int32_t shift[4] = {}; // the count in the low 64 bits
    };
    const Geometry& GetGeometry() const { return *m_geometry; }

private:
    void UpdateMemory(CVar& mem, CallId id) override;
    // Under the engine lock: the geometry of a memory of `bytes` bytes.
    void SetGeometry(int64_t bytes);

    std::unique_ptr<Geometry> m_geometry = std::make_unique<Geometry>();
};
