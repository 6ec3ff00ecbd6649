/*
 * Keeps x and y side by side in one flat vector, point n at 2n and 2n + 1, with Has as the gate
 * before each numbered read or edit.
 */
#include "engine/protocol/CLinkPoints.h"

bool CLinkPoints::Has(int point) const
{
    // The int cast matters for an empty list: the bound becomes -1, where an unsigned size would
    // wrap. With 4 coordinates, point 1 passes (2 < 3) and point 2 fails (4 < 3).
    return point >= 0 && 2 * point < int(m_coordinates.size()) - 1;
}

int CLinkPoints::GetX(int point) const
{
    // A stored -1 reads back as 65535.
    return Has(point) ? int(uint16_t(m_coordinates[size_t(2 * point)])) : 0;
}

int CLinkPoints::GetY(int point) const
{
    return Has(point) ? int(uint16_t(m_coordinates[size_t(2 * point + 1)])) : 0;
}

void CLinkPoints::Append(int x, int y)
{
    if (int(m_coordinates.size()) >= kMaxCoordinates)
        return;
    m_coordinates.push_back(int16_t(x));
    m_coordinates.push_back(int16_t(y));
}

void CLinkPoints::InsertPoint(int point, int x, int y)
{
    if (!Has(point))
        return;
    const auto at = m_coordinates.begin() + 2 * point;
    m_coordinates.insert(at, {int16_t(x), int16_t(y)});
}

void CLinkPoints::RemovePoint(int point)
{
    if (!Has(point))
        return;
    const auto at = m_coordinates.begin() + 2 * point;
    m_coordinates.erase(at, at + 2);
}

void CLinkPoints::SetPoint(int point, int x, int y)
{
    if (!Has(point))
        return;
    m_coordinates[size_t(2 * point)] = int16_t(x);
    m_coordinates[size_t(2 * point + 1)] = int16_t(y);
}

void CLinkPoints::Offset(int dx, int dy)
{
    for (size_t i = 0; i + 1 < m_coordinates.size(); i += 2) {
        m_coordinates[i] = int16_t(m_coordinates[i] + dx);
        m_coordinates[i + 1] = int16_t(m_coordinates[i + 1] + dy);
    }
}

void CLinkPoints::Clear()
{
    m_coordinates.clear();
    m_coordinates.shrink_to_fit();
}
