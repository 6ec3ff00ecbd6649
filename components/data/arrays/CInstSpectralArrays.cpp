/*
 * Runs pairs of float arrays through a transform or an element-by-element conversion, and converts
 * single arrays to decibels. For a pair, CSpectralPair copies and pads the inputs, lets the
 * subclass's Compute rewrite the copies, installs them and only then calls FireResults. Pulls
 * answer the installed results without computing anything. The decibel component is separate and
 * follows its own, simpler path.
 */
#include "components/data/arrays/CInstSpectralArrays.h"

#include "components/data/base/GreenRoad.h"
#include "components/data/base/GuardedChange.h"
#include "components/data/base/StoredArray.h"
#include "components/shared/fft/FFTInPlace.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int16_t kGoInput = 2;

// Copies because the pulled array belongs to its producer, while Compute overwrites what it is
// given.
std::vector<float> PulledCopy(CInst& component, int16_t input, CallId id)
{
    const std::vector<float>* values = PullNumberArray<float>(component.GetInputConnector(input), id);
    return values ? *values : std::vector<float>();
}

} // namespace

// --- CSpectralPair ---------------------------------------------------------------------

void CSpectralPair::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != kGoInput)
        return;
    std::vector<float> first;
    std::vector<float> second;
    const bool ready = TryChange([&] {
        first = PulledCopy(*this, 0, id);
        second = PulledCopy(*this, 1, id);
        // Lengths 3 and 5 both become 5, with two zeros added to the first. The Compute methods
        // index both arrays by the length of the first and depend on this.
        const size_t n = std::max(first.size(), second.size());
        first.resize(n, 0.0f);
        second.resize(n, 0.0f);
    });
    // Compute works on the local copies, so a refusal here leaves the installed results untouched.
    if (!ready || !Compute(first, second))
        return;
    // Installed before firing, since components reached by the trigger may pull the new arrays
    // immediately.
    m_first = std::move(first);
    m_second = std::move(second);
    FireResults(id);
}

std::vector<float>* CSpectralPair::R2L_GetFloatArray(CallId, int16_t output)
{
    return output == 1 ? &m_second : &m_first;
}

void CSpectralPair::LoadBin(CArchive& ar, int16_t)
{
    // Read whole before anything is replaced, so a short body keeps the last results.
    std::vector<float> first = ReadStoredArray<float>(ar);
    std::vector<float> second = ReadStoredArray<float>(ar);
    m_first = std::move(first);
    m_second = std::move(second);
}

void CSpectralPair::SaveBin(CArchive& ar)
{
    WriteStoredArray(ar, m_first);
    WriteStoredArray(ar, m_second);
}

// --- transforms ------------------------------------------------------------------------

bool CSpectralTransform::Transform(int16_t direction, std::vector<float>& real, std::vector<float>& imaginary)
{
    // With 1000 elements, 512 are transformed and elements 512 to 999 stay as they were pulled.
    const uint32_t n = PowerOfTwoFloor(uint32_t(real.size()));
    if (n == 0)
        return false;
    std::vector<double> re;
    std::vector<double> im;
    if (!TryChange([&] {
            re.assign(real.begin(), real.begin() + n);
            im.assign(imaginary.begin(), imaginary.begin() + n);
        }))
        return false;
    FFTInPlace(direction, int32_t(n), re.data(), im.data());
    std::transform(re.begin(), re.end(), real.begin(), [](double v) { return float(v); });
    std::transform(im.begin(), im.end(), imaginary.begin(), [](double v) { return float(v); });
    return true;
}

void CSpectralTransform::FireResults(CallId)
{
    // Each output gets its own call id, so a component linked to both that accepts an id only once
    // still reacts to each.
    FireOutputs(*this, NextTriggerId(), {0});
    FireOutputs(*this, NextTriggerId(), {1});
}

// --- conversions -----------------------------------------------------------------------

void CSpectralConversion::FireResults(CallId id)
{
    RenewCallId(&id);
    FireOutputs(*this, id, {0, 1});
}

bool CInstFloatArrayToMagPhase::Compute(std::vector<float>& first, std::vector<float>& second)
{
    for (size_t i = 0; i < first.size(); ++i) {
        // Both parts are read before either is overwritten: 3 and 4 become magnitude 5 and phase
        // about 0.927.
        const float re = first[i];
        const float im = second[i];
        first[i] = std::hypot(re, im);
        second[i] = std::atan2(im, re);
    }
    return true;
}

bool CInstFloatArrayFromMagPhase::Compute(std::vector<float>& first, std::vector<float>& second)
{
    for (size_t i = 0; i < first.size(); ++i) {
        const float magnitude = first[i];
        const float phase = second[i];
        first[i] = magnitude * std::cos(phase);
        second[i] = magnitude * std::sin(phase);
    }
    return true;
}

// --- CInstFloatArrayDecibel ------------------------------------------------------------

void CInstFloatArrayDecibel::L2R_TriggerId(CallId, int16_t)
{
    const std::vector<float>* input = PullNumberArray<float>(GetInputConnector(0), NextTriggerId());
    constexpr float kInvLn10 = 1.0f / std::numbers::ln10_v<float>;
    std::vector<float> values;
    // Running out of memory keeps the old result and fires nothing, whereas a missing input
    // installs an empty array and does fire.
    if (input && !TryChange([&] { values.resize(input->size()); }))
        return;
    if (input)
        std::transform(input->begin(), input->end(), values.begin(),
                       [](float x) { return std::log(x) * 20.0f * kInvLn10; });
    m_values = std::move(values);
    FireOutputs(*this, NextTriggerId(), {0});
}
