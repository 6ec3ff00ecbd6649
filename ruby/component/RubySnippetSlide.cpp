/*
 * Splits the button's way into small steps and groups them into frames, so that Offset follows
 * from the step count alone.
 */
#include "ruby/component/RubySnippetSlide.h"

#include <algorithm>
#include <cmath>

RubySnippetSlide::RubySnippetSlide(float zoom, bool opening) : m_opening(opening)
{
    // Leaves m_steps at 0, which IsDone takes as finished.
    if (!std::isfinite(zoom) || !(zoom > 0))
        return;
    m_travel = 3 * zoom + 2;
    m_stepSize = (opening ? 0.01f : 0.0025f) * zoom;
    m_steps = int(std::ceil(m_travel / m_stepSize));
    // Rounded up, so 500 steps make 42 a frame and end in the 12th.
    m_stepsPerFrame = std::max(1, (m_steps + kFrames - 1) / kFrames);
}

float RubySnippetSlide::Offset() const
{
    // The last step may overshoot, hence the limit.
    const float moved = std::min(float(m_step) * m_stepSize, m_travel);
    return m_opening ? -moved : moved - m_travel;
}

void RubySnippetSlide::NextFrame()
{
    m_step = std::min(m_step + m_stepsPerFrame, m_steps);
}
