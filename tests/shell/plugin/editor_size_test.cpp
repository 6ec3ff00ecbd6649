// The editor view's size: the root panel times the zoom of the top module, truncated; a
// zoom of 0, below 0 or not finite reads as 8, and each side stays within 1..32767.
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "shell/CVstEditorBase.h"
#include "tests/support/ModuleBench.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(EditorViewSize, PanelTimesZoomTruncatedAndClamped)
{
    struct Case {
        const char* name;
        float width, height, zoom;
        int expectedWidth, expectedHeight;
    };
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // For 33 x 20 at 7.5 the products are 247.5 and 150, giving 247 x 150. The huge panel would be
    // 5000 * 8 = 40000 wide and stops at 32767, while its height, 12 * 8 = 96, is left alone.
    const Case cases[] = {
        {"30 x 20 at 8", 30, 20, 8, 240, 160},
        {"33 wide at 7.5 truncates", 33, 20, 7.5f, 247, 150},
        {"zoom 0 reads 8", 30, 12, 0, 240, 96},
        {"negative zoom reads 8", 30, 12, -2, 240, 96},
        {"NaN zoom reads 8", 30, 12, kNaN, 240, 96},
        {"infinite zoom reads 8", 30, 12, kInf, 240, 96},
        {"huge panel clamps", 5000, 12, 8, 32767, 96},
        {"empty panel is one pixel", 0, 0, 8, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEngineSettings settings;
        ModuleBench bench;
        CInstCustom* root = bench.MakeModule();
        auto* panel = bench.Create<CInstModuleGui>(1191, root);
        ASSERT_NE(panel, nullptr);
        // The face is made 4 wider and 2 higher than the placement, so the two cannot be confused:
        // for the first case the face would give 272 x 176 instead of 240 x 160.
        panel->SetFaceSize(c.width + 4, c.height + 2);
        panel->SetPlacement(Gdiplus::RectF(1, 1, c.width, c.height));
        // The zoom is set on the top module, not on the root whose panel is measured.
        bench.Top()->SetZoom(c.zoom);
        const CVstEditorBase editor(&bench.Synth(), root);
        const ViewSize size = editor.GetViewSize();
        EXPECT_EQ(size.width, c.expectedWidth);
        EXPECT_EQ(size.height, c.expectedHeight);
    }
}

} // namespace
