#pragma once
// The frequency response of a biquad filter, H(z) = (b0 + b1/z + b2/z^2) / (a0 + a1/z +
// a2/z^2) at z = e^jw, on a grid of N frequencies from a start frequency (included)
// towards an end frequency (excluded), linear or logarithmic: the power ratio |H|^2 (or
// it in decibels), or the phase of H advanced by a quarter turn.
#include "engine/protocol/CInst.h"

#include <vector>

// The curve's inputs, pulled with one call id.
struct BiquadCurveInputs {
    double b[3];
    double a[3];
    double start;
    double end;
    int points;
    double sampleRate;
    bool decibels;
    bool logarithmic;
};

// The grid's angle of point i, w = 2 pi f(i) / rate.
double BiquadGridAngle(const BiquadCurveInputs& in, int i);
// |H|^2 at angle w, or 10 log10 of it.
double BiquadPower(const BiquadCurveInputs& in, double w);
// atan2 of the real part of H and its negated imaginary part.
double BiquadPhase(const BiquadCurveInputs& in, double w);

// Computes on every new trigger; a pull with a new call id recomputes only during a
// fan-out (or without an engine).
class CBiquadCurve : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    bool WantsValueOnLink(int16_t) override { return false; }

    const std::vector<float>& Values() const { return m_values; }

protected:
    virtual BiquadCurveInputs PullInputs(CallId id) = 0;
    virtual double Point(const BiquadCurveInputs& in, double w) const = 0;
    // Installs the finished curve (where consumers may be reading it).
    virtual void Install(std::vector<float>& curve) { m_values.swap(curve); }
    BiquadCurveInputs PullCommonInputs(CallId id);

    std::vector<float> m_values;

private:
    void Compute(CallId id);

    std::vector<float> m_scratch;
    CallId m_lastCallId = CallId(-2);
    CallId m_lastPullId = CallId(-2);
};

// Input 10 selects decibels, input 11 logarithmic spacing. The finished curve is
// installed under the engine lock, so that code under the lock never sees it half built;
// it is computed without the lock.
class CInstBiquadFreq final : public CBiquadCurve {
public:
    using CBiquadCurve::CBiquadCurve;

private:
    BiquadCurveInputs PullInputs(CallId id) override;
    double Point(const BiquadCurveInputs& in, double w) const override { return BiquadPower(in, w); }
    void Install(std::vector<float>& curve) override;
};

// Input 10 selects logarithmic spacing.
class CInstBiquadPhase final : public CBiquadCurve {
public:
    using CBiquadCurve::CBiquadCurve;

private:
    BiquadCurveInputs PullInputs(CallId id) override;
    double Point(const BiquadCurveInputs& in, double w) const override { return BiquadPhase(in, w); }
};
