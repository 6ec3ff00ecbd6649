/*
 * Turns each sensor record into two tilts and a compass heading, then averages them over the
 * recent history. Add levels the magnetic field by the tilts just found and passes its horizontal
 * parts to HeadingOf. The new heading is compared with the previous mean before it joins the
 * history, and the means the getters return are rewritten last.
 */
#include "components/hardware/phidgets/PhidgetOrientation.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159;
constexpr double kTwoPi = 6.28318;
constexpr double kHalfPi = 1.570795;
constexpr double kThreeHalvesPi = 4.712384999999999;
constexpr double kDegrees = 57.295827908797776;
// A heading further than this from the mean has crossed the north.
constexpr double kWrap = 2.0;

// An arctangent covers only half a turn, so the signs choose the quadrant: north 1, east -1 gives
// 0.785, while north 1, east 1 gives 6.28318 - 0.785 = 5.498.
double HeadingOf(double north, double east)
{
    if (std::isnan(north))
        return 0;
    if (north < 0)
        return kPi - std::atan(east / north);
    if (north > 0) {
        if (east < 0)
            return -std::atan(east / north);
        if (east > 0)
            return kTwoPi - std::atan(east / north);
        return 0;
    }
    if (east < 0)
        return kHalfPi;
    return east > 0 ? kThreeHalvesPi : 0;
}

} // namespace

void PhidgetOrientation::Add(const std::array<double, 3>& acceleration, const std::array<double, 3>& field)
{
    // Gravity with the y and z readings swapped, made unit.
    const double gx = acceleration[0], gy = acceleration[2], gz = acceleration[1];
    const double length = std::sqrt(gx * gx + gy * gy + gz * gz);
    const double nx = gx / length, ny = gy / length, nz = gz / length;
    double a = std::asin(nx);
    double b = std::asin(nz);
    if (ny < 0) {
        a = -a;
        b = -b;
    }
    // R = M2 · M1, M1 turning by a about z, M2 by b about x.
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    const double r[3][3] = {
        {ca, sa, 0},
        {-cb * sa, cb * ca, sb},
        {sb * sa, -sb * ca, cb},
    };
    const double m[3] = {field[0], field[2], -field[1]};
    double h[3];
    // Summing down the columns of r applies its transpose, which undoes the rotation.
    for (int j = 0; j < 3; ++j)
        h[j] = r[0][j] * m[0] + r[1][j] * m[1] + r[2][j] * m[2];
    double theta = HeadingOf(-h[2], -h[0]);
    if (ny < 0)
        theta = std::fabs(theta - kTwoPi);

    // With a mean of 6.2 and a new heading of 0.1, the stored headings drop by 6.28318, so 6.2
    // becomes -0.083 and averages with 0.1 instead of swinging through south.
    if (std::fabs(theta - m_meanHeading) > kWrap) {
        const double shift = theta > m_meanHeading ? kTwoPi : -kTwoPi;
        for (Entry& entry : m_history)
            entry.heading += shift;
    }
    m_history.push_back({theta, a, b});
    if (m_history.size() > kHistory)
        m_history.pop_front();

    double heading = 0, tiltX = 0, tiltY = 0;
    for (const Entry& entry : m_history) {
        heading += entry.heading;
        tiltX += entry.tiltX;
        tiltY += entry.tiltY;
    }
    const double n = double(m_history.size());
    m_meanHeading = heading / n;
    m_tiltX = float(tiltX / n * kDegrees);
    m_tiltY = float(tiltY / n * kDegrees);
    m_heading = float(m_meanHeading * kDegrees);
}
