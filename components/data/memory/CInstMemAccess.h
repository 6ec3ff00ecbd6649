#pragma once
// The components that read or write blocks others own: copy one block into another,
// report a block's address, size and channels, read and write single bytes, and turn a
// block into Float arrays (its values, or a min/max overview per run of frames). None of
// them touches a byte outside the blocks it is given.
#include "engine/protocol/CInst.h"

#include <array>
#include <vector>

// Inputs: 0 destination, 1 offset in bytes, 2 source, 3 go. Overlapping blocks (a block
// onto itself) are copied as if through a temporary.
class CInstMemCopy final : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
};

// Outputs: 0 and 1 the high and low 32 bits of the address, 2 size, 3 channels.
class CInstMemInfo final : public CInst {
public:
    using CInst::CInst;

    int R2L_GetInt(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void L2R_ReLinkAll(CallId id, int16_t input) override { L2R_TriggerId(id, input); }

private:
    uint64_t m_address = 0;
    int32_t m_size = 0;
    int32_t m_channels = 0;
};

// The unsigned byte at a position; 9999 for a position outside the block, -9999 without
// a block.
class CInstMemReadByte final : public CInst {
public:
    using CInst::CInst;

    int R2L_GetInt(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
};

// Inputs: 0 block, 1 position, 2 value (its low 8 bits are written), 3 go.
class CInstMemWriteByte final : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
};

// Inputs: 0 block, 1 offset in samples, 2 count (below 1: to the end), 3 go. The values
// are the block's 32-bit words taken bit for bit as floats.
class CInstMemToFloatArray final : public CInst {
public:
    using CInst::CInst;

    int R2L_GetInt(CallId, int16_t) override { return m_count; }
    std::vector<float>* R2L_GetFloatArray(CallId, int16_t) override { return &m_values; }
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    std::vector<float> m_values;
    int32_t m_count = 0;
};

// For each run of frames (input 1 frames a point) the minimum and maximum of the left
// and the right channel (a mono block's one channel for both), and the point count.
class CInstMemStereoToFloatArray final : public CInst {
public:
    using CInst::CInst;

    void UpdateInputProperties(int16_t input) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    void Compute();

    // Minimum left, maximum left, minimum right, maximum right.
    std::array<std::vector<float>, 4> m_curves;
    int32_t m_points = 0;
};
