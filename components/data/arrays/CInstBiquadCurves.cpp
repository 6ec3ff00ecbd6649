/*
 * Computes the power or phase curve of a biquad filter over a frequency grid. A trigger, or a pull
 * that needs a fresh curve, gathers the coefficients and grid settings, evaluates each point into
 * a scratch array and then swaps it with the published one. Subclasses supply the input layout,
 * the point formula and the way of swapping. Two remembered call ids keep a pull from repeating
 * work already done for the same id.
 */
#include "components/data/arrays/CInstBiquadCurves.h"

#include "components/data/base/ComputationLock.h"
#include "components/data/base/DataLimits.h"
#include "components/data/base/GreenRoad.h"
#include "components/data/base/GuardedChange.h"

#include <cmath>
#include <numbers>

namespace {

double PullDouble(CInst& component, int input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in ? double(in->R2L_GetFloat(id)) : 0.0;
}

bool PullFlag(CInst& component, int input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(int16_t(input));
    return in && in->R2L_GetBoolean(id);
}

// c0 + c1 cos w + c2 cos 2w, the squared magnitude of x0 + x1/z + x2/z^2 at z = e^jw.
double SquaredMagnitude(const double* x, double cosW, double cos2W)
{
    // With x = {1, 2, 1} and w = 0 the terms are 6 + 8 + 2 = 16, which is (1 + 2 + 1) squared.
    const double c0 = x[0] * x[0] + x[1] * x[1] + x[2] * x[2];
    const double c1 = 2 * (x[0] * x[1] + x[1] * x[2]);
    const double c2 = 2 * x[0] * x[2];
    return c0 + c1 * cosW + c2 * cos2W;
}

} // namespace

double BiquadGridAngle(const BiquadCurveInputs& in, int i)
{
    // Dividing by the point count, not by one less, leaves the end out: 0 to 100 in 4 points gives
    // 0, 25, 50, 75. Logarithmic spacing from 10 to 1000 in 2 points gives 10 and 100, and needs
    // both ends above 0.
    const double n = in.points;
    double frequency = 0;
    if (in.logarithmic) {
        const double step = (std::log10(in.end) - std::log10(in.start)) / n;
        frequency = std::pow(10.0, std::log10(in.start) + i * step);
    } else {
        frequency = in.start + i * ((in.end - in.start) / n);
    }
    return frequency * 2 * std::numbers::pi / in.sampleRate;
}

double BiquadPower(const BiquadCurveInputs& in, double w)
{
    const double cosW = std::cos(w);
    const double cos2W = std::cos(2 * w);
    const double power = SquaredMagnitude(in.b, cosW, cos2W) / SquaredMagnitude(in.a, cosW, cos2W);
    // The factor is 10 and not 20 because the ratio is already squared: a power of 100 is 20 dB.
    return in.decibels ? 10 * std::log10(power) : power;
}

double BiquadPhase(const BiquadCurveInputs& in, double w)
{
    const double* b = in.b;
    const double* a = in.a;
    // These are the coefficients of B times the conjugate of A; dividing by |A|^2 then gives H.
    // The sin 2w term is folded in as 2 sin w cos w, hence the factor 2 in l.
    const double p0 = b[0] * a[0] + b[1] * a[1] + b[2] * a[2];
    const double p1 = b[1] * (a[0] + a[2]) + a[1] * (b[0] + b[2]);
    const double p2 = b[0] * a[2] + b[2] * a[0];
    const double k = b[1] * a[0] - b[0] * a[1] + b[2] * a[1] - b[1] * a[2];
    const double l = 2 * (b[2] * a[0] - b[0] * a[2]);
    const double cosW = std::cos(w);
    const double cos2W = std::cos(2 * w);
    const double d = SquaredMagnitude(a, cosW, cos2W);
    const double real = (p0 + p1 * cosW + p2 * cos2W) / d;
    const double negatedImaginary = (k + l * cosW) * std::sin(w) / d;
    // The swapped arguments add the quarter turn: for H = 1 this is atan2(1, 0) = pi / 2, not 0.
    return std::atan2(real, negatedImaginary);
}

BiquadCurveInputs CBiquadCurve::PullCommonInputs(CallId id)
{
    // Zeroed so that a flag the subclass does not pull stays false.
    BiquadCurveInputs in{};
    for (int i = 0; i < 3; ++i) {
        in.b[i] = PullDouble(*this, i, id);
        in.a[i] = PullDouble(*this, 3 + i, id);
    }
    in.start = PullDouble(*this, 6, id);
    in.end = PullDouble(*this, 7, id);
    CConnectorIn* points = GetInputConnector(8);
    in.points = points ? points->R2L_GetInt(id) : 0;
    in.sampleRate = PullDouble(*this, 9, id);
    return in;
}

BiquadCurveInputs CInstBiquadFreq::PullInputs(CallId id)
{
    BiquadCurveInputs in = PullCommonInputs(id);
    in.decibels = PullFlag(*this, 10, id);
    in.logarithmic = PullFlag(*this, 11, id);
    return in;
}

BiquadCurveInputs CInstBiquadPhase::PullInputs(CallId id)
{
    BiquadCurveInputs in = PullCommonInputs(id);
    in.logarithmic = PullFlag(*this, 10, id);
    return in;
}

void CInstBiquadFreq::Install(std::vector<float>& curve)
{
    // Only the swap runs under the lock, so it is held briefly and nothing is allocated meanwhile.
    ComputationLock lock(Engine() != nullptr);
    m_values.swap(curve);
}

// A point count of 0 or below, or above the element cap, gives an empty curve; memory
// running out keeps the last one.
void CBiquadCurve::Compute(CallId id)
{
    const BiquadCurveInputs in = PullInputs(id);
    const int points = IsAllowedElementCount(in.points) ? in.points : 0;
    if (!TryChange([&] { m_scratch.resize(size_t(points)); }))
        return;
    // After a swap the scratch holds an earlier curve, so every point has to be written.
    for (int i = 0; i < points; ++i)
        m_scratch[size_t(i)] = float(Point(in, BiquadGridAngle(in, i)));
    Install(m_scratch);
}

void CBiquadCurve::L2R_TriggerId(CallId id, int16_t)
{
    if (!CheckNewCallId(id, &m_lastCallId))
        return;
    Compute(id);
    FireOutputs(*this, id, {0});
}

std::vector<float>* CBiquadCurve::R2L_GetFloatArray(CallId id, int16_t)
{
    // No trigger or pull has come yet, so this first pull computes regardless of fan-out. The ids
    // are stored before computing, so a pull that loops back with the same id gets the current
    // array instead of recursing.
    if (m_lastCallId == CallId(-2)) {
        m_lastCallId = m_lastPullId = id;
        Compute(id);
    } else if (id != m_lastPullId) {
        m_lastPullId = id;
        if (CheckNewCallId(id, &m_lastCallId) && IsFanOutActive())
            Compute(id);
    }
    return &m_values;
}
