#pragma once
// The bend points of a link, in grid units from its start towards its end, kept as
// pairs of 16-bit coordinates. Points are addressed by number; an operation on a number
// that is not there does nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

class CLinkPoints {
public:
    // At most this many coordinates (two per point).
    static constexpr int kMaxCoordinates = 32765;

    int GetCount() const { return int(m_coordinates.size() / 2); }
    // The coordinate as an unsigned 16-bit value; 0 for a point that is not there.
    int GetX(int point) const;
    int GetY(int point) const;
    // Nothing once the list is full.
    void Append(int x, int y);
    // Before an existing point; cannot append.
    void InsertPoint(int point, int x, int y);
    void RemovePoint(int point);
    void SetPoint(int point, int x, int y);
    void Offset(int dx, int dy);
    void Clear();

private:
    bool Has(int point) const;

    std::vector<int16_t> m_coordinates;
};
