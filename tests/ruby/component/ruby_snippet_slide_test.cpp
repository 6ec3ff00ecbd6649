// The snippet button's slide, frame by frame: where the button stands over the corner as
// the editor opens and closes.
#include "ruby/component/RubySnippetSlide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(RubySnippetSlide, EachWayTakesTheSameFramesFromWhereTheButtonStandsToFullyHidden)
{
    for (const float zoom : {1.0f, 8.0f, 23.5f}) {
        for (const bool opening : {true, false}) {
            SCOPED_TRACE(std::to_string(zoom) + (opening ? " opening" : " closing"));
            RubySnippetSlide slide(zoom, opening);
            const float hidden = -(3 * zoom + 2);
            EXPECT_FLOAT_EQ(slide.Offset(), opening ? 0.0f : hidden);
            // A hundredth of the zoom a step going up, a quarter of that coming down.
            EXPECT_NEAR(float(slide.StepCount()), (3 * zoom + 2) / ((opening ? 0.01f : 0.0025f) * zoom), 1.0f);
            int frames = 0;
            float last = slide.Offset();
            while (!slide.IsDone() && frames <= RubySnippetSlide::kFrames) {
                slide.NextFrame();
                ++frames;
                EXPECT_TRUE(opening ? slide.Offset() < last : slide.Offset() > last);
                last = slide.Offset();
            }
            EXPECT_EQ(frames, RubySnippetSlide::kFrames);
            EXPECT_FLOAT_EQ(slide.Offset(), opening ? hidden : 0.0f);
            slide.NextFrame();
            EXPECT_FLOAT_EQ(slide.Offset(), opening ? hidden : 0.0f) << "it stops at its end";
        }
    }
}

TEST(RubySnippetSlide, AnUnusableZoomSlidesNowhere)
{
    for (const float zoom : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        const RubySnippetSlide slide(zoom, true);
        EXPECT_TRUE(slide.IsDone());
        EXPECT_EQ(slide.Offset(), 0.0f);
    }
}
