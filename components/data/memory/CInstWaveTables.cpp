/*
 * Builds band-limited copies of wave data on the control side and hands them to stream readers as
 * memory blocks. Both components pull their inputs with the call id of the trigger, compute into a
 * buffer readers do not yet see, switch to it, fire so that readers rebind, and only then let go
 * of the old data. The first keeps two sides and swaps them, passing through the engine lock
 * before a side is written again. The second allocates a fresh level buffer per build and parks
 * the old blocks and buffer until the output has fired. That order must hold, since an audio block
 * may still be reading the old samples.
 */
#include "components/data/memory/CInstWaveTables.h"

#include "components/data/memory/COwnedMemBlock.h"
#include "components/data/base/GreenRoad.h"
#include "components/data/base/GuardedChange.h"
#include "components/data/memory/CInstMemArrays.h"
#include "components/shared/fft/FFTInPlace.h"
#include "components/shared/samples/SampleBuffer.h"
#include "components/shared/samples/WaveData.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/EngineLock.h"
#include "platform/win/Crt.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace {

// Longest table in samples. With the default n / 2 tables this gives 16384 * 8192 floats, or
// 536870912 bytes, which a block's int32 size can hold; the next power of two would need 2^31
// bytes, one too many.
constexpr int64_t kLargestTable = 16384;

// The bytes of a block of count floats, or 0 when a block cannot describe them.
int64_t BlockBytesFor(int64_t count)
{
    return count > 0 && count * 4 <= int64_t(INT32_MAX) ? count * 4 : 0;
}

// Zeroes the elements even when the size stays the same. BuildTables needs that for m_spectrumIm,
// which must start at zero because the wave has only a real part.
template <class T> bool Sized(std::vector<T>& values, int64_t n)
{
    return TryChange([&] { values.assign(size_t(n), T()); });
}

} // namespace

// --- CInstCreateWaveTable ----------------------------------------------------------------

CInstCreateWaveTable::CInstCreateWaveTable(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

// The blocks go first so that nobody can pick up the buffers again, then the engine lock is taken
// and released once to let a running render finish, and only then are the samples freed. Without
// any buffer there is nothing to wait for.
CInstCreateWaveTable::~CInstCreateWaveTable()
{
    for (Side& side : m_sides)
        side.block.reset();
    if (m_sides[0].buffer || m_sides[1].buffer) {
        EngineLockScope handshake;
    }
    for (Side& side : m_sides)
        FreeSamples(side.buffer);
}

// Answers the current side at any output index; null before the first successful build and after a
// failed one.
CMemBlock* CInstCreateWaveTable::R2L_GetMem(CallId, int16_t)
{
    Side& current = m_sides[m_current];
    return current.block ? &*current.block : nullptr;
}

void CInstCreateWaveTable::OnAttach()
{
    CInst::OnAttach();
    BuildTables(NextTriggerId());
}

// Only the build input acts. A new wave, DC switch or limit list is picked up at the next build.
void CInstCreateWaveTable::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == 3)
        BuildTables(id);
}

// Works on the side that is not current, so the tables being played stay untouched. Both numbers
// must match for reuse: 1024 x 4 and 2048 x 2 take the same room but still lead to a new buffer.
bool CInstCreateWaveTable::PrepareRetired(int64_t n, int64_t tables)
{
    Side& retired = m_sides[1 - m_current];
    if (retired.buffer && retired.n == n && retired.tables == tables)
        return true;
    // The retired buffer has been through its handshake: nothing reads it any more.
    FreeSamples(retired.buffer);
    retired.buffer = AllocateSamples(uint64_t(n * tables));
    // After a failed allocation the sizes are zeroed with the null pointer, so the side never
    // describes samples it does not have.
    retired.n = retired.buffer ? n : 0;
    retired.tables = retired.buffer ? tables : 0;
    return retired.buffer != nullptr;
}

// Transforms the wave once, then derives each table from that one spectrum. A wave of 3000 samples
// is cut to its first 2048 and, without a limit list, gives 1024 tables. When the wave is too
// short or room is lacking, the current tables are withdrawn too, so readers get no block instead
// of an outdated one.
void CInstCreateWaveTable::BuildTables(CallId id)
{
    CConnectorIn* waveIn = GetInputConnector(0);
    const std::vector<float>* wave = waveIn ? waveIn->R2L_GetFloatArray(id) : nullptr;
    CConnectorIn* limitsIn = GetInputConnector(2);
    const std::vector<int>* limits = limitsIn ? limitsIn->R2L_GetIntArray(id) : nullptr;
    // An empty list counts as no list; otherwise it would ask for zero tables.
    if (limits && limits->empty())
        limits = nullptr;
    const int64_t c = wave ? int64_t(wave->size()) : 0;
    if (c < 2) {
        Install(false, id);
        return;
    }
    const int64_t n = PowerOfTwoFloor(uint32_t(std::min(c, kLargestTable)));
    const int64_t tables = limits ? int64_t(limits->size()) : n / 2;
    // The size test stands first so that an oversized request stops before anything is allocated.
    // The retired side comes last and is the only one of these steps that touches a sample buffer.
    const bool ready = BlockBytesFor(n * tables) > 0 && Sized(m_spectrumRe, n) && Sized(m_spectrumIm, n) &&
                       Sized(m_tableRe, n) && Sized(m_tableIm, n) && PrepareRetired(n, tables);
    if (!ready) {
        Install(false, id);
        return;
    }
    std::copy(wave->begin(), wave->begin() + n, m_spectrumRe.begin());
    CConnectorIn* dcIn = GetInputConnector(1);
    const bool keepDc = dcIn && dcIn->R2L_GetBoolean(id);
    FFTInPlace(1, int32_t(n), m_spectrumRe.data(), m_spectrumIm.data());
    float* buffer = m_sides[1 - m_current].buffer;
    for (int64_t k = 0; k < tables; ++k) {
        // Limits from the list are clamped to 0 to n / 2, which keeps BuildTable's indexes inside
        // the spectrum. Without a list the table number is the limit, so table 0 has no harmonics
        // at all.
        const int64_t limit = limits ? std::clamp<int64_t>((*limits)[size_t(k)], 0, n / 2) : k;
        BuildTable(n, limit, keepDc, buffer + k * n);
    }
    Install(true, id);
}

// Copies the kept bins into a cleared spectrum and transforms it back. The spectrum itself is left
// intact for the next table. With n = 8 and limit 2, bins 1 and 2 and their mirrors 6 and 7 are
// kept, plus bin 0 when keepDc is set.
void CInstCreateWaveTable::BuildTable(int64_t n, int64_t limit, bool keepDc, float* destination)
{
    std::fill(m_tableRe.begin(), m_tableRe.end(), 0.0);
    std::fill(m_tableIm.begin(), m_tableIm.end(), 0.0);
    for (int64_t i = keepDc ? 0 : 1; i <= limit; ++i) {
        m_tableRe[size_t(i)] = m_spectrumRe[size_t(i)];
        m_tableIm[size_t(i)] = m_spectrumIm[size_t(i)];
    }
    if (limit > 0) {
        // The upper bins mirror the lower ones for a real wave. Keeping both halves keeps the
        // result real, which is why only the real part is written out. At limit n / 2 the middle
        // bin is copied twice with the same value.
        for (int64_t i = n - limit; i < n; ++i) {
            m_tableRe[size_t(i)] = m_spectrumRe[size_t(i)];
            m_tableIm[size_t(i)] = m_spectrumIm[size_t(i)];
        }
    }
    FFTInPlace(-1, int32_t(n), m_tableRe.data(), m_tableIm.data());
    for (int64_t i = 0; i < n; ++i)
        destination[i] = float(m_tableRe[size_t(i)]);
}

// Expects the retired side to be filled already when built is true. Afterwards the sides have
// changed roles: the old one is the retired side for the next build.
void CInstCreateWaveTable::Install(bool built, CallId id)
{
    Side& old = m_sides[m_current];
    Side& next = m_sides[1 - m_current];
    if (built)
        next.block.emplace(reinterpret_cast<BYTE*>(next.buffer), int32_t(next.n * next.tables * 4), 1);
    else
        next.block.reset();
    // Switched before firing, because readers pull R2L_GetMem during the fire and must get the new
    // block. Output 1 fires after output 0, when readers have had their chance to rebind.
    m_current = 1 - m_current;
    FireOutputs(*this, id, {0});
    FireOutputs(*this, id, {1});
    const bool hadBlock = old.block.has_value();
    old.block.reset();
    // A side without a block was not handed out, so there is no render to wait for.
    if (hadBlock) {
        // The handshake: a render that read the old tables ends its block first. The
        // buffer is then kept for the next build of the same size.
        EngineLockScope handshake;
    }
    if (!built) {
        // Nothing to build into next time: both buffers go (both are past their handshake).
        for (Side* side : {&old, &next}) {
            FreeSamples(side->buffer);
            side->buffer = nullptr;
            side->n = side->tables = 0;
        }
    }
}

// --- CInstMemToMipmap --------------------------------------------------------------------

CInstMemToMipmap::CInstMemToMipmap(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

// Leaves the source first so that it no longer refers to this component. The local list takes
// current and old blocks with both buffers and releases them when the destructor ends.
CInstMemToMipmap::~CInstMemToMipmap()
{
    LeaveSource();
    ReleasedSamples released;
    released.blocks = std::move(m_waves);
    released.blocks.insert(released.blocks.end(), m_oldWaves.begin(), m_oldWaves.end());
    released.buffers = {m_levels, m_oldLevels};
    m_waves.clear();
    m_oldWaves.clear();
    m_levels = m_oldLevels = nullptr;
}

void CInstMemToMipmap::LeaveSource()
{
    LeaveSourceBlock(m_source, this);
}

void CInstMemToMipmap::OnMemBlockDeleted(CMemBlock* block)
{
    // The levels are copies in the component's own buffer: they stay valid.
    if (block && block == m_source)
        m_source = nullptr;
}

// Answers null instead of an empty list when there are no levels.
MemArray* CInstMemToMipmap::R2L_GetMemArray(CallId, int16_t)
{
    return m_waves.empty() ? nullptr : &m_waves;
}

CString CInstMemToMipmap::R2L_GetString(CallId, int16_t)
{
    CString text;
    text.Format("n waves=%d\r\n", int(m_waves.size()));
    text += "index\tsize in bytes\r\n";
    for (size_t i = 0; i < m_waves.size(); ++i) {
        CString line;
        // An entry can be null when its block could not be allocated; it is listed with size 0.
        line.Format("%d\t\t%d\t\r\n", int(i), m_waves[i] ? m_waves[i]->GetSize() : 0);
        text += line;
    }
    return text;
}

// A trigger at any input rebuilds all levels.
void CInstMemToMipmap::L2R_TriggerId(CallId id, int16_t)
{
    Rebuild(id);
}

void CInstMemToMipmap::OnAttach()
{
    CInst::OnAttach();
    Rebuild(NextTriggerId());
}

// OnRemove has dropped the levels, so they are built anew through OnAttach.
void CInstMemToMipmap::OnReinsert()
{
    CInst::OnReinsert();
    OnAttach();
}

// The levels leave the members before the fire, so a reader that pulls then gets null, while the
// local list keeps the samples alive until the method returns. Nothing is fired while the engine
// is closing.
void CInstMemToMipmap::OnRemove()
{
    CInst::OnRemove();
    LeaveSource();
    ReleasedSamples released;
    released.blocks = std::move(m_waves);
    released.buffers = {m_levels};
    m_waves.clear();
    m_levels = nullptr;
    // Readers let go of the levels before their buffer is freed.
    IEngineServices* engine = Engine();
    if (!engine || !engine->IsClosing())
        FireOutputs(*this, NextTriggerId(), {0});
}

// Acts when the source input has no links left. The rebuild drops the current levels even if it
// finds nothing to build from.
void CInstMemToMipmap::UpdateInputProperties(int16_t input)
{
    CConnectorIn* in = GetInputConnector(0);
    if (input == 0 && in && in->GetLinkCount() == 0)
        Rebuild(NextTriggerId());
}

// The old levels must outlive the fire, during which readers move to the new list.
void CInstMemToMipmap::Rebuild(CallId id)
{
    BuildLevels(id);
    FireOutputs(*this, id, {0});
    ReleaseOld();
}

void CInstMemToMipmap::ReleaseOld()
{
    std::vector<float*> buffers;
    if (m_oldLevels)
        buffers.push_back(m_oldLevels);
    m_oldLevels = nullptr;
    WaveData_ClearBuffers(m_oldWaves, buffers);
}

// Parks the current levels, then builds new ones if the inputs allow it. An early return leaves
// the list empty, which the fire in Rebuild then tells the readers.
void CInstMemToMipmap::BuildLevels(CallId id)
{
    m_oldWaves.insert(m_oldWaves.end(), m_waves.begin(), m_waves.end());
    m_waves.clear();
    m_oldLevels = std::exchange(m_levels, nullptr);
    LeaveSource();
    CConnectorIn* in = GetInputConnector(0);
    CMemBlock* source = in ? in->R2L_GetMem(id) : nullptr;
    if (!source || !source->GetData())
        return;
    Settings s;
    s.samples = PullNumber<int>(GetInputConnector(1), id);
    s.cutoff = PullNumber<float>(GetInputConnector(2), id);
    s.stages = std::clamp(PullNumber<int>(GetInputConnector(4), id), 0, 5);
    CConnectorIn* spectrumIn = GetInputConnector(5);
    s.spectrum = spectrumIn && spectrumIn->R2L_GetBoolean(id);
    s.perOctave = PullNumber<float>(GetInputConnector(3), id);
    if (s.samples <= 0)
        return;
    // Only whole waves count; bytes left over at the end of the source are ignored.
    const int64_t waves = source->GetSize() / (4 * s.samples);
    // The octaves between a wave's fundamental at 44100 Hz and 22050 Hz, which is log2(samples /
    // 2). A wave of 1024 samples spans 9, so 2 levels per octave give about 18 levels. Waves of 2
    // samples span none and give no levels.
    const float octaves = std::log(22050.0f / (44100.0f / float(s.samples))) / std::log(2.0f);
    const int64_t levels = crt::FloatToInt(double(octaves * s.perOctave));
    const int64_t floats = levels * waves * s.samples;
    // Needing at least one level also keeps out a perOctave of 0, by which FilterLevel and
    // CutSpectrum divide.
    if (levels > 0 && waves > 0 && levels * waves <= kMaxMemListEntries && BlockBytesFor(floats) > 0) {
        std::vector<double> re, im;
        // The transform length is the power of two that holds a whole wave, for example 1024 for
        // 1000 samples.
        const int64_t h = int64_t(std::pow(2.0, std::ceil(std::log10(double(s.samples)) / std::log10(2.0))));
        float* buffer = AllocateSamplesUnzeroed(uint64_t(floats));
        MemArray list;
        const bool ready = buffer && TryChange([&] {
            // Reserved in full here, so the push_back calls below cannot throw while the buffer is
            // held by a bare pointer.
            list.reserve(size_t(levels * waves));
            if (s.spectrum) {
                re.resize(size_t(h));
                im.resize(size_t(h));
            }
        });
        if (!ready) {
            FreeSamples(buffer);
        } else {
            const float* from = reinterpret_cast<const float*>(source->GetData());
            const int64_t perLevel = waves * s.samples;
            for (int64_t j = 0; j < levels; ++j) {
                float* level = buffer + j * perLevel;
                // Each level starts from the unprocessed source, not from the level before it.
                // This copy also fills the whole level, so the unzeroed buffer is never read
                // before it is written.
                std::copy(from, from + perLevel, level);
                if (!s.spectrum)
                    FilterLevel(level, perLevel, s, j);
                for (int64_t i = 0; i < waves; ++i) {
                    float* wave = level + i * s.samples;
                    // A block that cannot be allocated stays in the list as null, so that wave i
                    // of level j is always at j * waves + i; with 8 waves, wave 5 of level 2 is
                    // entry 21.
                    list.push_back(new (std::nothrow) CMemBlock(reinterpret_cast<BYTE*>(wave), int32_t(4 * s.samples), 0));
                    if (s.spectrum)
                        CutSpectrum(wave, s, j, re, im);
                }
            }
            m_levels = buffer;
            m_waves = std::move(list);
        }
    }
    // Registered even when no levels came out. As a user of the block the component hears of its
    // deletion and drops the pointer.
    m_source = source;
    m_source->AddUser(this);
}

// Runs the level through up to five stages of two one-pole low-passes each. The state carries over
// from one wave to the next within a level and starts at zero for each level. With 0 stages the
// level stays a plain copy.
void CInstMemToMipmap::FilterLevel(float* level, int64_t count, const Settings& s, int64_t j) const
{
    const float power = std::pow(2.0f, float(j) * (1.0f / s.perOctave));
    // The cut-off halves with each octave. For 11025 Hz at 1 level per octave, a is about 0.79 at
    // level 0 and about 0.54 at level 1.
    const double g = s.cutoff / power;
    const double a = 1.0 - std::exp(g * -6.28318 / 44100.0);
    double s1[5] = {}, s2[5] = {};
    for (int64_t k = 0; k < count; ++k) {
        double x = level[k];
        for (int stage = 0; stage < s.stages; ++stage) {
            s1[stage] = s1[stage] + (x - s1[stage]) * a;
            s2[stage] = s2[stage] + (s1[stage] - s2[stage]) * a;
            x = s2[stage];
        }
        level[k] = float(x);
    }
}

// Clears a band of bins that widens with the level and writes the real part back over the wave.
// The caller supplies re and im at the transform length, so no memory is allocated per wave.
void CInstMemToMipmap::CutSpectrum(float* wave, const Settings& s, int64_t j, std::vector<double>& re,
                                   std::vector<double>& im) const
{
    const float p = std::pow(2.0f, float(j) / s.perOctave + 1.0f);
    const int64_t v = int64_t(std::trunc((1.0f - 1.0f / p) * float(s.samples))) - 1;
    // With 1024 samples and 1 level per octave, level 0 gives v = 511 and u = 257 and clears bins
    // 257 to 510; level 1 gives 767 and 129 and clears 129 to 766. For very short waves u can
    // reach v, and nothing is cleared.
    const int64_t u = (s.samples - v + 1) / 2;
    const int64_t h = int64_t(re.size());
    std::fill(re.begin(), re.end(), 0.0);
    std::fill(im.begin(), im.end(), 0.0);
    // Bins beyond the wave's length keep the zeros just filled in, which pads the wave to the
    // transform length.
    std::copy(wave, wave + s.samples, re.begin());
    FFTInPlace(1, int32_t(h), re.data(), im.data());
    for (int64_t i = std::max<int64_t>(u, 0); i < std::min(v, h); ++i)
        re[size_t(i)] = im[size_t(i)] = 0.0;
    FFTInPlace(-1, int32_t(h), re.data(), im.data());
    for (int64_t i = 0; i < s.samples; ++i)
        wave[i] = float(re[size_t(i)]);
}
