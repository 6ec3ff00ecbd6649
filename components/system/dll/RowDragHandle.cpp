/*
 * Turns a drag of the handle into single-row requests: Press records the grab offset, Move
 * compares the pointer with the current input count, and Release ends the drag.
 */
#include "components/system/dll/RowDragHandle.h"

#include <algorithm>
#include <cmath>

namespace {
// The handle's drag never goes above the component's fixed inputs (2 units each).
constexpr float kMinimumDrag = 12.0f;
constexpr float kDeadZone = 0.5f;
constexpr float kStep = 2.0f;
} // namespace

bool RowDragHandle::Contains(float pointX, float pointY, float x, float y, int inputs)
{
    const float top = y + 2.0f * float(inputs) + 2.25f;
    return pointX >= x - 0.5f && pointX <= x + 0.625f && pointY >= top && pointY <= top + 1.0f;
}

void RowDragHandle::Press(float pointerY, float y, int inputs)
{
    m_dragging = true;
    m_grabOffset = pointerY - y - 2.0f * float(inputs);
}

int RowDragHandle::Move(float pointerY, float y, int inputs, int rows)
{
    if (!m_dragging)
        return 0;
    const float drag = std::max(kMinimumDrag, pointerY - y - m_grabOffset);
    // With 8 inputs, 1.6 units of drag snap to 2 and add a row; at 9 inputs the same pointer
    // leaves -0.4, so nothing more happens.
    float e = drag - 2.0f * float(inputs);
    if (std::fabs(e) < kDeadZone)
        e = 0;
    else if (std::fabs(e) > 1.5f)
        e = std::copysign(kStep, e);
    if (e >= kStep)
        return 1;
    return e <= -kStep && rows > 0 ? -1 : 0;
}

void RowDragHandle::Release()
{
    m_dragging = false;
}
