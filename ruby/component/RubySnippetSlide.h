#pragma once
// The snippet button's slide as the code editor opens over a Ruby component (the button
// goes up into the frame) and as it closes (the button comes back down): the button's
// vertical offset in pixels over the box's corner, step by step. The steps are a hundredth
// of the zoom going up and a quarter of that coming down; the slide shows a few steps a
// frame, so that going up and coming down each take the same few frames.
#include <cstdint>

class RubySnippetSlide {
public:
    static constexpr int kFrames = 12;       // frames of either slide
    static constexpr unsigned kFrameMs = 15; // between frames

    // A zoom that is not positive and finite slides nowhere: the slide is done at once.
    RubySnippetSlide(float zoom, bool opening);

    // The button's offset now: 0 where it stands, down to -(3 x zoom + 2) fully hidden.
    float Offset() const;
    bool IsDone() const { return m_step >= m_steps; }
    // One frame on: a frame's worth of steps, never past the last.
    void NextFrame();
    int StepCount() const { return m_steps; }
    bool IsOpening() const { return m_opening; }

private:
    bool m_opening;
    float m_travel = 0; // pixels
    float m_stepSize = 0;
    int m_steps = 0;
    int m_step = 0;
    int m_stepsPerFrame = 1;
};
