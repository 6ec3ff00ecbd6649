/*
 * Converts between areas and single numbers, joins areas, and scales grid units to pixels. Values
 * are pulled from the inputs whenever an output is read, and a trigger announces that reading
 * again is worthwhile. Area results live in a member of the component, so a returned pointer shows
 * the newest result and not a private copy.
 */
#include "components/gui/views/CInstAreaConverters.h"

#include "components/shared/mouse/MouseComponentSteps.h"

#include <algorithm>

using Gdiplus::RectF;

namespace {

constexpr float kPixelsPerGridSquare = 8.0f;

void PassOn(CInst& component, CallId id) { mouse_steps::Fire(component, 0, id); }

} // namespace

// ---- CInstAreaToFloat -----------------------------------------------------------------

void CInstAreaToFloat::ReadArea(CallId id)
{
    // Without an area the last one stays in m_area, so the four outputs keep their previous
    // numbers instead of dropping to zero.
    if (const RectF* area = mouse_steps::PullArea(*this, 0, id))
        m_area = *area;
}

float CInstAreaToFloat::R2L_GetFloat(CallId id, int16_t output)
{
    ReadArea(id);
    switch (output) {
    case 0: return m_area.X;
    case 1: return m_area.Y;
    case 2: return m_area.Width;
    case 3: return m_area.Height;
    default: return 0.0f;
    }
}

void CInstAreaToFloat::L2R_TriggerId(CallId id, int16_t)
{
    // The area is refreshed before the first output fires, and the outputs all carry the incoming
    // id.
    ReadArea(id);
    for (int16_t output = 0; output < 4; ++output)
        mouse_steps::Fire(*this, output, id);
}

// ---- CInstFloatToArea -----------------------------------------------------------------

RectF* CInstFloatToArea::R2L_GetArea(CallId id, int16_t)
{
    m_area = RectF(mouse_steps::PullFloat(*this, 0, id), mouse_steps::PullFloat(*this, 1, id),
                   mouse_steps::PullFloat(*this, 2, id), mouse_steps::PullFloat(*this, 3, id));
    return &m_area;
}

void CInstFloatToArea::L2R_TriggerId(CallId id, int16_t) { PassOn(*this, id); }

// ---- CInstAreaUnion -------------------------------------------------------------------

RectF* CInstAreaUnion::R2L_GetArea(CallId id, int16_t)
{
    const RectF* first = mouse_steps::PullArea(*this, 0, id);
    const RectF* second = mouse_steps::PullArea(*this, 1, id);
    // A single area passes through unchanged; merging it with a zero rectangle would stretch the
    // result to the origin. With neither present the answer is null, which callers have to handle.
    if (!first || !second) {
        const RectF* only = first ? first : second;
        if (!only)
            return nullptr;
        m_area = *only;
        return &m_area;
    }
    const float x = std::min(first->X, second->X);
    const float y = std::min(first->Y, second->Y);
    // Width and height come from the far edges. Areas (0, 0, 10, 10) and (20, 5, 10, 10) give
    // right edge 30 and bottom 15, hence (0, 0, 30, 15), gap included.
    m_area = RectF(x, y, std::max(first->X + first->Width, second->X + second->Width) - x,
                   std::max(first->Y + first->Height, second->Y + second->Height) - y);
    return &m_area;
}

void CInstAreaUnion::L2R_TriggerId(CallId id, int16_t)
{
    // A trigger that arrives through both inputs under one id is passed on once.
    if (CheckNewCallId(id, &m_lastCallId))
        PassOn(*this, id);
}

// ---- CInstGridToPixel -----------------------------------------------------------------

float CInstGridToPixel::R2L_GetFloat(CallId id, int16_t)
{
    // Fractions are kept: 2.5 squares give 20 pixels.
    return mouse_steps::PullFloat(*this, 0, id) * kPixelsPerGridSquare;
}

void CInstGridToPixel::L2R_TriggerId(CallId id, int16_t)
{
    if (CheckNewCallId(id, &m_lastCallId))
        PassOn(*this, id);
}

// ---- CInstGridToPixelArea -------------------------------------------------------------

RectF* CInstGridToPixelArea::R2L_GetArea(CallId id, int16_t)
{
    const RectF* area = mouse_steps::PullArea(*this, 0, id);
    // Position and size are scaled alike, so (1, 2, 3, 4) becomes (8, 16, 24, 32). Unlike the
    // union, a missing area gives an empty rectangle at the origin and not null.
    m_area = area ? RectF(area->X * kPixelsPerGridSquare, area->Y * kPixelsPerGridSquare,
                          area->Width * kPixelsPerGridSquare, area->Height * kPixelsPerGridSquare)
                  : RectF(0, 0, 0, 0);
    return &m_area;
}

void CInstGridToPixelArea::L2R_TriggerId(CallId id, int16_t)
{
    if (CheckNewCallId(id, &m_lastCallId))
        PassOn(*this, id);
}
