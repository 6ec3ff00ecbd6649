#pragma once
// The orientation of the spatial sensor: two tilt angles from the gravity vector and a
// compass heading from the magnetic field levelled by them, smoothed as the mean of the
// last records. The constants are the device family's own (3.14159 and its multiples,
// and the degree factor 180 / 3.14159), so results differ slightly from exact ones.
#include <array>
#include <cstddef>
#include <deque>

class PhidgetOrientation {
public:
    static constexpr size_t kHistory = 20;

    // One record: acceleration and magnetic field as the sensor reports them.
    void Add(const std::array<double, 3>& acceleration, const std::array<double, 3>& field);

    float TiltX() const { return m_tiltX; }
    float TiltY() const { return m_tiltY; }
    float Heading() const { return m_heading; }

private:
    struct Entry {
        double heading;
        double tiltX;
        double tiltY;
    };

    std::deque<Entry> m_history; // oldest first
    double m_meanHeading = 0;    // radians
    float m_tiltX = 0;
    float m_tiltY = 0;
    float m_heading = 0;
};
