#pragma once
// The handle below a component whose rows the user drags in or out: 2 grid units of
// drag per row, a dead zone of half a unit, at most one row per move. Positions are in
// grid units.
class RowDragHandle {
public:
    // Whether the point lies on the handle of a component at (x, y) with that many inputs:
    // from 0.5 left of x to 0.625 right of it, 1 unit high from 2 * inputs + 2.25 below y.
    static bool Contains(float pointX, float pointY, float x, float y, int inputs);

    void Press(float pointerY, float y, int inputs);
    // While dragging: +1 for a row to add, -1 for one to remove (only while rows > 0),
    // else 0.
    int Move(float pointerY, float y, int inputs, int rows);
    void Release();
    bool IsDragging() const { return m_dragging; }

private:
    bool m_dragging = false;
    float m_grabOffset = 0;
};
