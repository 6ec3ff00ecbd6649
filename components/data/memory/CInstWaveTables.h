#pragma once
// Band-limited wave data for the wave-reading stream components: a block of tables of
// one wave cycle with fewer and fewer harmonics, and a list of low-passed copies (levels)
// of a block of wave cycles. Both are built with the FFT routine and handed out as
// memory blocks; readers rebind when the output fires.
#include "engine/protocol/CInst.h"
#include "engine/protocol/CMemBlock.h"

#include <optional>
#include <vector>

// Inputs: 0 one wave cycle, 1 keep DC, 2 harmonic limit per table, 3 build. Outputs:
// 0 the tables (T tables of N floats, table k keeping harmonics up to its limit), 1
// built. The tables are built into the second of two buffers while readers play the
// first, so no audio block mixes two builds; a rebuild of the same N and T reuses the
// retired buffer and allocates nothing.
class CInstCreateWaveTable final : public CInst {
public:
    CInstCreateWaveTable(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstCreateWaveTable() override;

    void OnAttach() override;
    CMemBlock* R2L_GetMem(CallId, int16_t) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    // One of the two buffers, with the record over it while it is the current one.
    struct Side {
        std::optional<CMemBlock> block;
        float* buffer = nullptr;
        int64_t n = 0;
        int64_t tables = 0;
    };
    void BuildTables(CallId id);
    // The retired side made ready for n x tables floats; false when memory runs out.
    bool PrepareRetired(int64_t n, int64_t tables);
    void BuildTable(int64_t n, int64_t limit, bool keepDc, float* destination);
    // Installs the retired side (or none), fires, then retires the old side after the
    // handshake.
    void Install(bool built, CallId id);

    Side m_sides[2];
    int m_current = 0;
    // The wave's spectrum and one table's, kept between builds.
    std::vector<double> m_spectrumRe, m_spectrumIm, m_tableRe, m_tableIm;
};

// Inputs: 0 source waves, 1 samples per wave, 2 cut-off in Hz (filter mode), 3 levels
// per octave, 4 filter stages (0 to 5), 5 spectrum mode. Output 0 lists every wave of
// every level (level-major) as sub-blocks of the component's own level buffer; output 1
// is never answered.
class CInstMemToMipmap final : public CInst, public IMemBlockUser {
public:
    CInstMemToMipmap(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstMemToMipmap() override;

    void OnRemove() override;
    void OnReinsert() override;
    void OnAttach() override;
    void UpdateInputProperties(int16_t input) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    MemArray* R2L_GetMemArray(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnMemBlockDeleted(CMemBlock* block) override;

private:
    struct Settings {
        int64_t samples;
        float cutoff;
        int stages;
        bool spectrum;
        float perOctave;
    };
    void Rebuild(CallId id);
    void BuildLevels(CallId id);
    void ReleaseOld();
    void LeaveSource();
    void FilterLevel(float* level, int64_t count, const Settings& s, int64_t j) const;
    void CutSpectrum(float* wave, const Settings& s, int64_t j, std::vector<double>& re,
                     std::vector<double>& im) const;

    MemArray m_waves;
    MemArray m_oldWaves;
    float* m_levels = nullptr;
    float* m_oldLevels = nullptr;
    CMemBlock* m_source = nullptr;
};
