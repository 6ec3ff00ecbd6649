// Switching a module between its front panel, its properties panel and none: the target
// of each command, what entering and leaving the properties panel calls, and the face
// growing and shrinking frame by frame with the module kept inside the view.
#include "base/COptions.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "engine/synth/CSynth.h"
#include "tests/support/ModuleBench.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

constexpr float kParentZoom = 8;

// A property control in property mode: counts the builds and drops of its prefab and the
// re-sends of its value.
class CPropertyControlInst : public CInst {
public:
    using CInst::CInst;
    bool IsPropertyControl() override { return true; }
    bool IsInPropertyMode() override { return true; }
    void CreatePropertyPrefab() override { ++built; }
    void DestroyPropertyPrefab() override { ++dropped; }
    void ResendPropertyValue() override { ++resent; }
    int built = 0;
    int dropped = 0;
    int resent = 0;
};

// One frame of the switch as the window sees it: the face size and the module's position
// when the repaint was asked for, and the pixels asked for.
struct Frame {
    int width, height, x, y;
    Gdiplus::Rect pixels;
};

// The window's side: records every repaint of an area and answers the client size.
class FrameLog : public SchematicViewServices {
public:
    explicit FrameLog(CInstCustom*& watched) : m_watched(watched), m_replaced(SetSchematicViewServices(this)) {}
    ~FrameLog() override { SetSchematicViewServices(m_replaced); }
    void RedrawArea(CSchematicWnd*, const Gdiplus::Rect& pixels) override
    {
        frames.push_back({m_watched->GetPanelWidth(), m_watched->GetPanelHeight(), m_watched->GetX(),
                          m_watched->GetY(), pixels});
    }
    bool GetClientSize(CSchematicWnd* view, int* width, int* height) override
    {
        if (!view)
            return false;
        *width = clientWidth;
        *height = clientHeight;
        return true;
    }
    std::vector<Frame> frames;
    int clientWidth = 100000;
    int clientHeight = 100000;

private:
    CInstCustom*& m_watched;
    SchematicViewServices* m_replaced;
};

enum class Shown { None, Front, Properties };
enum class Command { Front, Properties };

class PanelSwitchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bench.Top()->SetZoom(kParentZoom);
        bench.Synth().SetViewedModule(bench.Top());
        bench.Synth().SetView(reinterpret_cast<CSchematicWnd*>(&viewStandIn)); // only the log above sees it
        Build();
    }
    // A module at (30, 5) with a 10 x 6 front panel (shown), a 20 x 12 properties panel and
    // a property control.
    void Build()
    {
        module = bench.MakeModule();
        module->MoveBy(30, 5);
        front = bench.Create<CInstModuleGui>(CInstModuleGui::kFrontPanelTypeId, module);
        properties = bench.Create<CInstModuleGui>(CInstModuleGui::kPropertiesPanelTypeId, module);
        control = bench.Make<CPropertyControlInst>(921, module);
        front->SetFaceSize(10, 6);
        properties->SetFaceSize(20, 12);
        module->ArrangeConnectors();
    }
    void TearDown() override
    {
        bench.Synth().SetView(nullptr);
    }
    void Animate(bool on, int speed = 3)
    {
        GetOptions().animateModules = on;
        GetOptions().moduleAnimationSpeed = speed;
    }
    // Brings the module to a state without animation, then forgets what that called.
    void Reach(Shown shown)
    {
        const bool animate = GetOptions().animateModules;
        GetOptions().animateModules = false;
        if (module->GetCurrentGui() != front)
            module->ShowFrontPanel(); // from the properties panel or from none
        if (shown == Shown::None)
            module->ShowFrontPanel();
        else if (shown == Shown::Properties)
            module->ShowPropertiesPanel();
        GetOptions().animateModules = animate;
        ASSERT_EQ(module->GetCurrentGui(), PanelOf(shown));
        control->built = control->dropped = control->resent = 0;
        log.frames.clear();
    }
    void Run(Command command)
    {
        if (command == Command::Front)
            module->ShowFrontPanel();
        else
            module->ShowPropertiesPanel();
    }
    CInstModuleGui* PanelOf(Shown shown) const
    {
        return shown == Shown::Front ? front : shown == Shown::Properties ? properties : nullptr;
    }

    ScopedEngineSettings settings;
    ModuleBench bench;
    CInstCustom* module = nullptr;
    FrameLog log{module};
    CInstModuleGui* front = nullptr;
    CInstModuleGui* properties = nullptr;
    CPropertyControlInst* control = nullptr;
    alignas(16) char viewStandIn[16] = {};
};

struct SwitchCase {
    Shown before;
    Command command;
    Shown after;
    bool entersProperties;
    bool leavesProperties;
};

const SwitchCase kSwitchCases[] = {
    {Shown::None, Command::Front, Shown::Front, false, false},
    {Shown::None, Command::Properties, Shown::Properties, true, false},
    {Shown::Front, Command::Front, Shown::None, false, false},
    {Shown::Front, Command::Properties, Shown::Properties, true, false},
    {Shown::Properties, Command::Front, Shown::Front, false, true},
    {Shown::Properties, Command::Properties, Shown::Front, false, true},
};

TEST_F(PanelSwitchTest, EachCommandReachesItsTargetFromEachStateWithOrWithoutAnimation)
{
    for (bool animate : {false, true}) {
        for (const SwitchCase& c : kSwitchCases) {
            SCOPED_TRACE("animate " + std::to_string(animate) + ", state " + std::to_string(int(c.before)) +
                         ", command " + std::to_string(int(c.command)));
            Build(); // a fresh module for each case
            Animate(animate);
            Reach(c.before);
            module->SetPropertiesPinned(true);
            Run(c.command);

            EXPECT_EQ(module->GetCurrentGui(), PanelOf(c.after));
            EXPECT_EQ(module->IsPropertiesPinned(), c.command == Command::Front) << "the properties command unpins";
            EXPECT_EQ(control->built, c.entersProperties ? 1 : 0);
            EXPECT_EQ(control->resent, c.entersProperties ? 1 : 0);
            EXPECT_EQ(control->dropped, c.leavesProperties ? 1 : 0);
            EXPECT_FLOAT_EQ(front->GetWidth(), 10) << "no frame is stored into the panel left";
            EXPECT_FLOAT_EQ(front->GetHeight(), 6);
            EXPECT_FLOAT_EQ(properties->GetWidth(), 20);
            EXPECT_FLOAT_EQ(properties->GetHeight(), 12);
            if (!animate)
                EXPECT_TRUE(log.frames.empty()) << "without animation the target is current at once";
            else
                EXPECT_FALSE(log.frames.empty());
        }
    }
}

TEST_F(PanelSwitchTest, WithoutAnEngineThereIsNoAnimation)
{
    Animate(true);
    CInstCustom detached(1, nullptr, nullptr, 0, 0);
    auto* panel = new CInstModuleGui(CInstModuleGui::kFrontPanelTypeId, nullptr, &detached, 0, 0, true);
    detached.GetContents().AddComponent(panel);
    auto* sheet = new CInstModuleGui(CInstModuleGui::kPropertiesPanelTypeId, nullptr, &detached, 0, 0, true);
    detached.GetContents().AddComponent(sheet);
    ASSERT_EQ(detached.GetCurrentGui(), panel);
    detached.ShowPropertiesPanel();
    EXPECT_EQ(detached.GetCurrentGui(), sheet);
    EXPECT_TRUE(log.frames.empty());
}

TEST_F(PanelSwitchTest, AModuleWithoutPropertiesPanelKeepsItsFrontPanel)
{
    CInstCustom* plain = bench.MakeModule();
    CInstModuleGui* only = bench.Create<CInstModuleGui>(CInstModuleGui::kFrontPanelTypeId, plain);
    plain->SetPropertiesPinned(true);
    plain->ShowPropertiesPanel();
    EXPECT_EQ(plain->GetCurrentGui(), only);
    EXPECT_TRUE(plain->IsPropertiesPinned());
    EXPECT_TRUE(log.frames.empty());
}

struct StepCase {
    int speed;
    float toWidth, toHeight;
    std::vector<std::pair<int, int>> sizes; // the face at each frame
};

TEST_F(PanelSwitchTest, TheFaceMovesWidthThenHeightByTheStepEachFrameRedrawingTheUnionWidened)
{
    const StepCase cases[] = {
        // areas 60 and 240: step = 3 x max(1, 0)
        {3, 20, 12, {{13, 6}, {16, 6}, {19, 6}, {20, 6}, {20, 9}, {20, 12}}},
        // areas 60 and 1000: step = 3 x 2
        {3, 50, 20, {{16, 6}, {22, 6}, {28, 6}, {34, 6}, {40, 6}, {46, 6}, {50, 6}, {50, 12}, {50, 18}, {50, 20}}},
        {1, 12, 7, {{11, 6}, {12, 6}, {12, 7}}},
        // A speed of any size is one frame a side.
        {std::numeric_limits<int>::max(), 20, 12, {{20, 6}, {20, 12}}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.toWidth);
        Animate(true, c.speed);
        Reach(Shown::Front);
        properties->SetFaceSize(c.toWidth, c.toHeight);
        module->ShowPropertiesPanel();
        ASSERT_EQ(log.frames.size(), c.sizes.size());
        int width = 10, height = 6;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            const Frame& f = log.frames[i];
            EXPECT_EQ(std::make_pair(f.width, f.height), c.sizes[i]) << "frame " << i;
            // The module's bounds before and after the step at the parent's zoom, one
            // united rectangle widened by half the zoom on every side.
            const int widen = int(kParentZoom / 2);
            const Gdiplus::Rect expected(int((30 - 2) * kParentZoom) - widen, int(5 * kParentZoom) - widen,
                                         int((std::max(width, f.width) + 2) * kParentZoom) + 2 * widen,
                                         int(std::max(height, f.height) * kParentZoom) + 2 * widen);
            EXPECT_EQ(f.pixels.X, expected.X) << "frame " << i;
            EXPECT_EQ(f.pixels.Y, expected.Y) << "frame " << i;
            EXPECT_EQ(f.pixels.Width, expected.Width) << "frame " << i;
            EXPECT_EQ(f.pixels.Height, expected.Height) << "frame " << i;
            width = f.width;
            height = f.height;
        }
        EXPECT_EQ(module->GetCurrentGui(), properties);
        EXPECT_FLOAT_EQ(properties->GetWidth(), c.toWidth);
        EXPECT_FLOAT_EQ(properties->GetHeight(), c.toHeight);
    }
    // The first frame of the first case, by the numbers: (224, 40, 96, 48) united with
    // (224, 40, 120, 48), widened by 4.
    Animate(true, 3);
    Reach(Shown::Front);
    properties->SetFaceSize(20, 12);
    module->ShowPropertiesPanel();
    ASSERT_FALSE(log.frames.empty());
    EXPECT_EQ(log.frames[0].pixels.X, 220);
    EXPECT_EQ(log.frames[0].pixels.Y, 36);
    EXPECT_EQ(log.frames[0].pixels.Width, 128);
    EXPECT_EQ(log.frames[0].pixels.Height, 56);
}

struct ShiftCase {
    int x, y;                      // the module's position
    int clientWidth, clientHeight; // the window, pixels at zoom 8
    int shiftedX, shiftedY;        // the position once the properties panel is open
};

TEST_F(PanelSwitchTest, AGrowingPropertiesPanelMovesTheModuleIntoViewAndBackWhenItShrinks)
{
    const ShiftCase cases[] = {
        // 35 units wide: the 20-unit face at x 20 ends at 40, so the module moves 5 left.
        {20, 5, 280, 100000, 15, 5},
        // 10 units wide: the module stops at x 1.
        {3, 5, 80, 100000, 1, 5},
        // 15 units high: the 12-unit face at y 5 ends at 17, so the module moves 2 up.
        {20, 5, 100000, 120, 20, 3},
        // Wide enough: nothing moves.
        {20, 5, 100000, 100000, 20, 5},
    };
    Animate(true, 3);
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.clientWidth) + " " + std::to_string(c.clientHeight));
        Reach(Shown::Front);
        module->MoveBy(c.x - module->GetX(), c.y - module->GetY());
        log.clientWidth = c.clientWidth;
        log.clientHeight = c.clientHeight;
        module->ShowPropertiesPanel();
        EXPECT_EQ(module->GetX(), c.shiftedX);
        EXPECT_EQ(module->GetY(), c.shiftedY);
        EXPECT_EQ(module->GetShiftX(), c.x - c.shiftedX);
        EXPECT_EQ(module->GetShiftY(), c.y - c.shiftedY);
        for (const Frame& f : log.frames)
            EXPECT_GE(f.x, 1);

        module->ShowPropertiesPanel(); // back to the front panel
        EXPECT_EQ(module->GetCurrentGui(), front);
        EXPECT_EQ(module->GetX(), c.x);
        EXPECT_EQ(module->GetY(), c.y);
        EXPECT_EQ(module->GetShiftX(), 0);
        EXPECT_EQ(module->GetShiftY(), 0);
    }
}

} // namespace
