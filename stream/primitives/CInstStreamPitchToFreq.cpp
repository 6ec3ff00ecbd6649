/*
 * Builds the assembly text that turns note numbers into oscillator frequencies, and keeps the base
 * frequency that text multiplies by in step with the engine's sample rate. PitchToFreqText prints
 * the constants and the unrolled series; Family() builds it once per class and keeps it for the
 * program's life. The component binds its own m_base block to the name p_baseNoteFreqs, and the
 * construction, Register and rate change paths all end in SetBaseFrequency, which refills that
 * block.
 */
#include "stream/primitives/CInstStreamPitchToFreq.h"

#include "engine/protocol/services/EngineServices.h"

#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>

namespace {

constexpr float kRateWithoutEngine = 44100.0f;

// "<type> <name>=<value with ten decimals>;" in the C locale.
std::string Constant(const char* type, const char* name, double value)
{
    char digits[64];
    // to_chars ignores the locale and adds no terminator, hence the string is built from the
    // range. The values printed here are below 1 and take 12 characters, far under 64. Ten fixed
    // decimals leave the smallest, 1/12!, as 0.0000000021.
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 10).ptr;
    return std::string(type) + " " + name + "=" + std::string(digits, end) + ";";
}

// 1 / k! in the precision of Real.
template <class Real>
Real InverseFactorial(int k)
{
    // Factorials up to 12! = 479001600 fit a float exactly, so the division is the only step that
    // rounds. For k = 3 a float gives 0.1666666716 and a double 0.1666666667.
    Real factorial = 1;
    for (int i = 2; i <= k; ++i)
        factorial *= Real(i);
    return Real(1) / factorial;
}

template <class Real>
std::string Constants(const char* type)
{
    std::string text = Constant(type, "ln2over12", double(std::log(Real(2)) / Real(12)));
    text += std::string(type) + " one=1.0;" + type + " overf02=0.5;";
    // The names and the range must match the loop in SeriesBody: a term added there needs its
    // constant declared here.
    for (int k = 3; k <= 12; ++k) {
        const std::string name = std::string(k < 10 ? "overf0" : "overf") + std::to_string(k);
        text += Constant(type, name.c_str(), double(InverseFactorial<Real>(k)));
    }
    return text;
}

// x in xmm0, x^k in xmm1, the sum in xmm3: the terms added in rising order.
std::string SeriesBody(const char* mov, const char* sub, const char* mul, const char* add,
                       const std::string& lanes)
{
    // Pitch 69 gives x = 12 * ln 2 / 12 = 0.693, so the sum comes to about 2, twice the base
    // frequency. The sum starts as x + 1, the terms for k = 0 and 1.
    std::string body = std::string(mov) + " xmm0,in0" + lanes + ";" + sub + " xmm0,basenote;" +
                       mul + " xmm0,ln2over12;" + mov + " xmm1,xmm0;" + mov + " xmm3,xmm0;" +
                       add + " xmm3,one;";
    // xmm0 must keep x throughout, since each pass multiplies xmm1 by it once more; xmm2 is
    // scratch for the scaled term. Terms past the twelfth are dropped, so the error grows as the
    // pitch moves away from 57.
    for (int k = 2; k <= 12; ++k) {
        const std::string name = std::string(k < 10 ? "overf0" : "overf") + std::to_string(k);
        body += std::string(mul) + " xmm1,xmm0;" + mov + " xmm2,xmm1;" + mul + " xmm2," + name +
                ";" + add + " xmm3,xmm2;";
    }
    return body;
}

} // namespace

std::string PitchToFreqText(bool isDouble)
{
    if (!isDouble)
        return "__const p_baseNoteFreqs;float basenote=57.0;" + Constants<float>("float") +
               SeriesBody("movaps", "subps", "mulps", "addps", "") +
               "mov rax,p_baseNoteFreqs;mulps xmm3,[rax];movaps out0,xmm3;";
    std::string text = "streamdoublein in0;streamdoubleout out0;__const p_baseNoteFreqs;"
                       "double basenote=57.0;" +
                       Constants<double>("double");
    // A register holds two doubles, so the body runs once for lanes 0 and 1 and again for lanes 2
    // and 3. The memory operand of mulpd must lie on a 16-byte boundary, which the alignas of
    // BaseBlock ensures.
    for (const char* pair : {"[0]", "[2]"})
        text += SeriesBody("movapd", "subpd", "mulpd", "addpd", pair) +
                "mov rax,p_baseNoteFreqs;mulpd xmm3,[rax];movapd out0" + pair + ",xmm3;";
    return text;
}

const PrimitiveFamily& CInstStreamPitchToFreq::Family()
{
    // The order of these statics matters: row keeps a pointer into text, and family one to row.
    // Initialisation happens once, on the first call, even with several threads.
    static const std::string text = PitchToFreqText(false);
    static const PrimitiveVariant row{35, 0, nullptr, text.c_str()};
    static const PrimitiveFamily family{"CInstStreamPitchToFreq", {&row, 1}, row};
    return family;
}

const PrimitiveFamily& CInstStreamPitchToFreqDouble::Family()
{
    static const std::string text = PitchToFreqText(true);
    static const PrimitiveVariant row{1151, 0, nullptr, text.c_str()};
    static const PrimitiveFamily family{"CInstStreamPitchToFreqDouble", {&row, 1}, row};
    return family;
}

CInstStreamPitchToFreq::CInstStreamPitchToFreq(int typeId, CSynth* synth, CInstCustom* parent,
                                               int16_t x, int16_t y)
    : CInstStreamPitchToFreq(Family(), false, typeId, synth, parent, x, y)
{
}

CInstStreamPitchToFreq::CInstStreamPitchToFreq(const PrimitiveFamily& family, bool isDouble,
                                               int typeId, CSynth* synth, CInstCustom* parent,
                                               int16_t x, int16_t y)
    : CInstStreamPrimitive(family, typeId, synth, parent, x, y), ISampleRateListener(synth),
      m_isDouble(isDouble)
{
    // The bound address is that of a member, so it holds as long as the component does.
    BindConst("p_baseNoteFreqs", &m_base);
    // Qualified, because a plain Register() would run this class's override and with it the base's
    // registration. Listening starts before the rate is read, so a change in between is not lost.
    ISampleRateListener::Register();
    SetBaseFrequency();
    RegisterForActivation();
}

CInstStreamPitchToFreqDouble::CInstStreamPitchToFreqDouble(int typeId, CSynth* synth,
                                                           CInstCustom* parent, int16_t x,
                                                           int16_t y)
    : CInstStreamPitchToFreq(Family(), true, typeId, synth, parent, x, y)
{
}

CInstStreamPitchToFreq::~CInstStreamPitchToFreq()
{
    ISampleRateListener::Unregister();
}

void CInstStreamPitchToFreq::OnRemove()
{
    CInstStreamPrimitive::OnRemove();
    UnregisterForActivation();
}

void CInstStreamPitchToFreq::OnReinsert()
{
    CInstStreamPrimitive::OnReinsert();
    RegisterForActivation();
}

void CInstStreamPitchToFreq::Unregister()
{
    // Leaves in the reverse of the order in which Register joins: listener first, then the base.
    ISampleRateListener::Unregister();
    CInstStreamPrimitive::Unregister();
}

void CInstStreamPitchToFreq::Register()
{
    CInstStreamPrimitive::Register();
    ISampleRateListener::Register();
    // The rate may have changed while the component was not listening, so the block is refilled.
    SetBaseFrequency();
}

void CInstStreamPitchToFreq::SetBaseFrequency()
{
    const IEngineServices* engine = Engine();
    const float rate = engine ? engine->GetSampleRate() : kRateWithoutEngine;
    // The audio thread reads the block meanwhile: whole words, never torn.
    uint64_t word;
    if (m_isDouble)
        word = std::bit_cast<uint64_t>(440.0 / double(rate));
    else {
        // The same float goes into both halves of the word, so the byte order does not matter; two
        // words then make four equal lanes. At 44100 each lane holds about 0.009977.
        const uint32_t single = std::bit_cast<uint32_t>(440.0f / rate);
        word = uint64_t(single) << 32 | single;
    }
    // Relaxed order is enough, since both words carry the same value and no other data is
    // published through them.
    for (uint64_t& w : m_base.words)
        std::atomic_ref<uint64_t>(w).store(word, std::memory_order_relaxed);
}
