// The Ruby component's box in the schematic: its parts and their hit codes, the box drawn
// off-screen at zoom 8, and the mouse on it as the schematic window delivers it (the
// ON/OFF tab, the splitter and its double click, the connector handles, the status area's
// scroll bar, the snippet button's menu and the code editor the code area opens).
#include "catalogue/types/ConnectorType.h"
#include "components/gui/draw/ShadowSwitch.h"
#include "engine/handle/CInstHandle.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ISchematicControlParent.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/synth/CSynth.h"
#include "engine/synth/CodeEditorServices.h"
#include "engine/synth/ConnectorCommandServices.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/component/RubyEditBox.h"
#include "ruby/component/RubyStatusArea.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---- the parts, without a component -------------------------------------------------------

// A body 40 x 25 with a status area 6 high and one connector each side.
const RubyEditBox kBox({40, 25, 6, 1, 1});

TEST(RubyEditBoxTest, EachPartAnswersItsHitCode)
{
    struct Case {
        const char* what;
        float x, y;
        float content;
        bool editorOpen;
        RubyBoxHit hit;
    };
    const Case cases[] = {
        {"ON/OFF tab", 39, 24, 0, false, rubyHitButton},
        {"the tab before the scroll column", 38.5f, 23.5f, 20, false, rubyHitButton},
        {"snippet button over the code", 38.5f, 0.5f, 0, false, rubyHitButton},
        {"snippet button under the editor", 38.5f, 0.5f, 0, true, rubyHitCode},
        {"snippet button above the body", 38.5f, -0.2f, 0, false, rubyHitButton},
        {"code", 10, 10, 0, false, rubyHitCode},
        {"splitter", 10, 19.25f, 0, false, rubyHitSplitter},
        {"add-input handle", 0, 2.5f, 0, false, rubyHitHandle},
        {"add-output handle", 42, 2.5f, 0, false, rubyHitHandle},
        {"scroll column, content taller", 39.75f, 22, 20, false, rubyHitScroll},
        {"scroll column, content fits", 39.75f, 22, 5, false, rubyHitNone},
        {"status text", 5, 22, 20, false, rubyHitNone},
        {"frame", 0.5f, 10, 0, false, rubyHitNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kBox.HitTest({c.x, c.y}, c.content, c.editorOpen), c.hit) << c.what;

    // Two units high: no snippet button; no status area: no splitter nor handles.
    const RubyEditBox low({40, 2, 0, 1, 1});
    EXPECT_EQ(kBox.HitTest({37.95f, -0.2f}, 0, false), rubyHitButton);
    EXPECT_EQ(low.HitTest({37.95f, -0.2f}, 0, false), rubyHitNone);
    EXPECT_EQ(low.HitTest({37.95f, 0.5f}, 0, false), rubyHitCode);
    EXPECT_EQ(low.HitTest({0, 2.5f}, 0, false), rubyHitNone);
}

TEST(RubyEditBoxTest, TheStatusAreaNeverTakesTheConnectorRows)
{
    struct Case {
        float height;
        int inputs, outputs;
        float largest;
    };
    for (const Case& c : {Case{9, 4, 0, 1}, Case{9, 0, 4, 1}, Case{9, 0, 0, 7}, Case{8, 4, 1, 0}}) {
        const RubyEditBox box({40, c.height, 0, c.inputs, c.outputs});
        EXPECT_EQ(box.LargestStatus(), c.largest) << c.height << " " << c.inputs << " " << c.outputs;
        EXPECT_EQ(box.SplitterHeight(0), c.largest) << "dragged to the top";
    }
    EXPECT_EQ(kBox.SplitterHeight(15), 10);
    EXPECT_EQ(kBox.SplitterHeight(30), 0.5f) << "dragged below the body";
}

// A handle pressed on its own row (the anchor taken off) and dragged down or up.
TEST(RubyEditBoxTest, AHandleChangesOneConnectorWhenThePointerIsMoreThanOneAndAHalfAway)
{
    struct Case {
        float dragged; // from the handle's row
        int count;
        int step;
    };
    const Case cases[] = {
        {1.4f, 1, 0}, {1.6f, 1, 1}, {4.2f, 1, 1}, {4.2f - 2, 1, 1}, {0.2f, 1, 0},
        {-1.6f, 1, -1}, {-1.4f, 1, 0}, {-1.6f, 0, 0}, {-30, 3, -1},
        {100, 1, 1}, // held at the body's bottom: H - 1 = 24, far enough
    };
    for (const Case& c : cases)
        EXPECT_EQ(kBox.HandleStep(2.0f * float(c.count) + c.dragged, c.count), c.step)
            << c.dragged << " with " << c.count;
    // At the bottom the handle stops: 12 connectors fill a body 25 high.
    EXPECT_EQ(kBox.HandleStep(100, 12), 0);
}

TEST(RubyEditBoxTest, TheThumbShowsThePageAndPagingStaysWithinTheContent)
{
    // Content 20 in an area 6 high: the text area is 5.5 high, its track 3.5.
    const Gdiplus::RectF top = kBox.Thumb(20, 0);
    EXPECT_FLOAT_EQ(top.Height, 6.0f / 20 * 3.5f);
    EXPECT_FLOAT_EQ(top.Y, 19.5f);
    EXPECT_FLOAT_EQ(top.X, 41 - 1.25f);
    EXPECT_FLOAT_EQ(kBox.Thumb(20, 14).GetBottom(), 19.5f + 3.5f) << "at the end of the content";
    struct Case {
        float scroll;
        bool down;
        float after;
    };
    for (const Case& c : {Case{0, true, 6}, Case{6, true, 12}, Case{12, true, 14}, Case{8, false, 2}, Case{2, false, 0}})
        EXPECT_EQ(kBox.PageScroll(c.scroll, 20, c.down), c.after) << c.scroll << (c.down ? " down" : " up");
    EXPECT_FLOAT_EQ(kBox.ThumbDragScroll(0.3f, 20, 2), 3);
    EXPECT_EQ(kBox.ThumbDragScroll(-5, 20, 2), 0);
    EXPECT_EQ(kBox.ThumbDragScroll(50, 20, 2), 14);
}

// ---- a component in an engine whose window a test stands in for ---------------------------

// A Ruby component whose connectors the recorded commands really add, as the window's
// editing will.
class CGrowingRuby : public CInstRubyEdit {
public:
    using CInstRubyEdit::CInstRubyEdit;
    void AddInput()
    {
        auto* input = new CConnectorIn(this, GetInputCount(), 0, int16_t(2 * GetInputCount() + 1));
        input->SetType(ctString);
        m_inputs.push_back(input);
    }
};

// The window: records the connector commands, the editors opened and where menus show.
class CEditingWindow : public SchematicViewServices,
                       public ConnectorCommandServices,
                       public CodeEditorServices,
                       public ISchematicControlParent {
public:
    void ApplyConnectorCommand(CSchematicWnd*, const CInstHandle& component, int index,
                               const CString& command) override
    {
        commands.push_back(std::string(command) + " " + std::to_string(index));
        if (auto* ruby = dynamic_cast<CGrowingRuby*>(component.Get()); ruby && command == "*Add")
            ruby->AddInput();
    }
    bool OpenCodeEditor(CSchematicWnd*, CInst*, const CodeEditorRequest& request) override
    {
        editors.push_back(request);
        return opens;
    }
    bool ShowContextMenu(ITrackPopupMenu*, POINT point, CMenu*) override
    {
        menuPoints.push_back(point);
        return false;
    }
    CWnd* GetHostWindow() override { return nullptr; }
    ISchematicControlParent* GetControlParent(CSchematicWnd*) override { return this; }
    bool IsVisible(CSchematicWnd*) override { return false; }

    std::vector<std::string> commands;
    std::vector<CodeEditorRequest> editors;
    std::vector<POINT> menuPoints;
    bool opens = true;
};

constexpr float kZoom = 8;
constexpr int16_t kX = 2, kY = 3; // the component's position

class RubyBoxTest : public ::testing::Test {
protected:
    RubyBoxTest()
    {
        Gdiplus::StartGdiplusForProcess();
        ::setenv("XDG_DATA_HOME", m_data.Path().c_str(), 1);
        m_previous = SetSchematicViewServices(&m_window);
        m_bench.Synth().SetView(reinterpret_cast<CSchematicWnd*>(&m_windowStandIn));
        m_bench.Top()->SetZoom(kZoom);
    }
    ~RubyBoxTest() override
    {
        m_bench.Synth().SetView(nullptr);
        SetSchematicViewServices(m_previous);
    }
    template <class T = CInstRubyEdit>
    T* MakeRuby(std::vector<int> inputs, std::vector<int> outputs, const char* code = "nil")
    {
        std::vector<TestConnectorEntry> in, out;
        for (int type : inputs)
            in.push_back({type, CString(("i" + std::to_string(in.size())).c_str())});
        for (int type : outputs)
            out.push_back({type, CString(("o" + std::to_string(out.size())).c_str())});
        m_bench.Catalogue().Define(CInstRubyEdit::kTypeId, in, out);
        T* ruby = m_bench.Make<T>(CInstRubyEdit::kTypeId, nullptr, kX, kY);
        ruby->SetCode(CString(code));
        ruby->RunCode(false, true);
        return ruby;
    }
    // A mouse event at a point of the box (grid units from its origin), as the window
    // delivers it: in grid units of the view.
    static void Send(CInst* component, int kind, float x, float y)
    {
        CMouseEvent event;
        event.kind = kind;
        event.x = float(kX) + x;
        event.y = float(kY) + y;
        event.zoom = kZoom;
        component->SchematicMouseEvent(&event);
    }
    static void Press(CInst* component, float x, float y) { Send(component, mouseLDown, x, y); }
    static void Release(CInst* component, float x, float y) { Send(component, mouseLUpCaptured, x, y); }
    static void DoubleClick(CInst* component, float x, float y)
    {
        Send(component, mouseLDown, x, y);
        Send(component, mouseLDouble, x, y);
        Send(component, mouseLUpCaptured, x, y);
    }
    // The box drawn at zoom 8 on light blue, so that white parts show.
    struct Picture {
        std::unique_ptr<Gdiplus::Bitmap> bitmap;
        // Whether a pixel next to a point is lighter (in blue) than `colour`.
        bool LighterNear(float x, float y, Gdiplus::ARGB colour) const
        {
            const int px = int((float(kX) + x) * kZoom), py = int((float(kY) + y) * kZoom);
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    Gdiplus::Color pixel;
                    bitmap->GetPixel(px + dx, py + dy, &pixel);
                    if ((pixel.GetValue() & 0xFF) > (colour & 0xFF))
                        return true;
                }
            return false;
        }
        // The pixel at a point of the box, grid units from its origin.
        Gdiplus::ARGB At(float x, float y) const
        {
            Gdiplus::Color pixel;
            bitmap->GetPixel(int((float(kX) + x) * kZoom), int((float(kY) + y) * kZoom), &pixel);
            return pixel.GetValue();
        }
        int Count(Gdiplus::ARGB colour) const
        {
            int count = 0;
            for (UINT y = 0; y < bitmap->GetHeight(); ++y)
                for (UINT x = 0; x < bitmap->GetWidth(); ++x) {
                    Gdiplus::Color pixel;
                    bitmap->GetPixel(int(x), int(y), &pixel);
                    count += pixel.GetValue() == colour;
                }
            return count;
        }
    };
    static constexpr Gdiplus::ARGB kGround = 0xFFC0E0FF;
    Picture Draw(CInstRubyEdit* ruby)
    {
        const int width = int((float(kX) + ruby->GetBodyWidth() + 6) * kZoom);
        const int height = int((float(kY) + ruby->GetBodyHeight() + 4) * kZoom);
        Picture picture{std::make_unique<Gdiplus::Bitmap>(width, height, Gdiplus::PixelFormat32bppARGB)};
        Gdiplus::Graphics graphics(picture.bitmap.get());
        graphics.Clear(Gdiplus::Color(kGround));
        ruby->DrawAtPosition(&graphics, kZoom, 0);
        return picture;
    }

    ScratchFolder m_data{"ruby-box"};
    ScopedRunMode m_mode{kRunModeEditor};
    ScopedEngineSettings m_settings;
    EngineBench m_bench;
    CEditingWindow m_window;
    SchematicViewServices* m_previous = nullptr;
    int m_windowStandIn = 0;
};

constexpr Gdiplus::ARGB kFrame = 0xFF600000;
constexpr Gdiplus::ARGB kOffFrame = 0xFF606060;
constexpr Gdiplus::ARGB kWhite = 0xFFFFFFFF;
constexpr Gdiplus::ARGB kArrow = 0xFF808080;
constexpr Gdiplus::ARGB kLighter = 0; // lighter than the frame

} // namespace

// A new component: body 40 x 25, status area 6, one input and one output.
TEST_F(RubyBoxTest, TheBoxIsDrawnWithItsPartsWhereTheyBelong)
{
    CInstRubyEdit* ruby = MakeRuby({ctString}, {ctString});
    ASSERT_EQ(ruby->GetBodyWidth(), 40);
    ASSERT_EQ(ruby->GetBodyHeight(), 25);
    ASSERT_EQ(ruby->GetStatusAreaHeight(), 6);
    struct Probe {
        const char* what;
        float x, y;
        Gdiplus::ARGB on, off;
    };
    const Probe probes[] = {
        {"frame, left", 0.5f, 15, kFrame, kOffFrame},
        {"frame, right", 41.5f, 15, kFrame, kOffFrame},
        {"frame, top", 20, -0.25f, kFrame, kOffFrame},
        {"code area", 20, 10, kWhite, kWhite},
        {"status strip", 3, 19.25f, kFrame, kOffFrame},
        {"a grip square", 21 + 1.0f / 8, 19.25f, kLighter, kLighter},
        {"ON/OFF tab", 40.9f, 23.2f, kFrame, kOffFrame},
        {"the tab's rounded corner", 38, 23.1f, kWhite, kWhite},
        {"snippet button", 38.1f, 0.2f, kFrame, kOffFrame},
        {"its plus sign", 38.7f, 0.425f, kWhite, kWhite},
        {"add-input handle", -0.125f, 3.05f, kFrame, kOffFrame},
        {"a white square of it", -0.5f + 2.0f / 8, 2.25f + 2.0f / 8, kLighter, kLighter},
        {"add-output handle", 42.25f, 3.05f, kFrame, kOffFrame},
        {"beside the frame", 20, 26, kGround, kGround},
    };
    const ShadowsOffScope noShadows;
    for (bool off : {false, true}) {
        ruby->SetRubyOff(off, false);
        const Picture picture = Draw(ruby);
        for (const Probe& p : probes) {
            const Gdiplus::ARGB pixel = picture.At(p.x, p.y), frame = off ? kOffFrame : kFrame;
            // The grips' squares sit half a pixel off the grid: one of the pixels around.
            if (p.on == kLighter)
                EXPECT_TRUE(picture.LighterNear(p.x, p.y, frame)) << p.what << std::hex << " " << pixel;
            else
                EXPECT_EQ(pixel, off ? p.off : p.on) << p.what << (off ? ", off" : ", on") << std::hex;
        }
    }
}

TEST_F(RubyBoxTest, WhatTheBoxShowsDependsOnItsStateAndSize)
{
    CInstRubyEdit* ruby = MakeRuby({ctString}, {ctString});
    {
        const ShadowsOffScope noShadows;
        EXPECT_EQ(Draw(ruby).At(43, 26), kGround) << "no shadow while the toolbox draws";
    }
    EXPECT_NE(Draw(ruby).At(42.2f, 25.2f), kGround) << "the shadow right of the frame's bottom";

    // The code view's arrows: 20 lines in a code area showing 9.
    const ShadowsOffScope noShadows;
    const Gdiplus::PointF down(40 - 0.125f + 0.3125f, 25 - 6 - 1.125f + 0.2f), up(40 - 0.125f + 0.3125f, 0.5f + 0.45f);
    EXPECT_EQ(Draw(ruby).At(down.X, down.Y), kWhite) << "one line: no arrow";
    CMultiLineStateData state;
    for (int i = 0; i < 20; ++i)
        state.text += "nil\n";
    ruby->GetEditState() = state;
    EXPECT_EQ(Draw(ruby).At(down.X, down.Y), kArrow) << "lines below";
    EXPECT_EQ(Draw(ruby).At(up.X, up.Y), kWhite) << "at the first line";
    ruby->GetEditState().firstVisibleLine = 12;
    EXPECT_EQ(Draw(ruby).At(up.X, up.Y), kArrow) << "lines above";
    EXPECT_EQ(Draw(ruby).At(down.X, down.Y), kWhite) << "the last line shown";

    // An error outlines the frame with the hatched error texture.
    const Picture clean = Draw(ruby);
    ruby->SetCode(CString("raise 'x'"));
    ruby->RunCode(false, true);
    ASSERT_FALSE(ruby->GetStatusText().IsEmpty());
    EXPECT_EQ(clean.Count(0xFFE00000), 0);
    EXPECT_GT(Draw(ruby).Count(0xFFE00000), 0);

    // Four inputs in a body 8 high leave no status area: no strip, no handles.
    CInstRubyEdit* full = MakeRuby({ctString, ctString, ctString, ctString}, {});
    full->SetSize(44, 10);
    ASSERT_EQ(full->GetStatusAreaHeight(), 0);
    const Picture picture = Draw(full);
    EXPECT_EQ(picture.At(3, 7.75f), kWhite) << "no strip";
    EXPECT_EQ(picture.At(-0.125f, 8.5f + 0.55f), kGround) << "no handle";
    // Two units high: no snippet button either.
    CInstRubyEdit* low = MakeRuby({}, {});
    low->SetSize(44, 4);
    EXPECT_EQ(Draw(low).At(38.1f, 0.2f), kWhite);
}

// A repaint of the component's rectangle must take everything the box drew: with an error
// outline, the shadow and both handles, nothing lies outside it.
TEST_F(RubyBoxTest, TheComponentsRectangleHoldsAllItDraws)
{
    CInstRubyEdit* ruby = MakeRuby({ctString}, {ctString}, "raise 'x'");
    ASSERT_FALSE(ruby->GetStatusText().IsEmpty());
    SetShadowsDrawn(true);
    const Picture picture = Draw(ruby);
    Gdiplus::RectF bounds;
    ruby->GetBoundingRect(&bounds, kZoom);
    int outside = 0, inside = 0;
    for (int y = 0; y < int(picture.bitmap->GetHeight()); ++y)
        for (int x = 0; x < int(picture.bitmap->GetWidth()); ++x) {
            Gdiplus::Color pixel;
            picture.bitmap->GetPixel(x, y, &pixel);
            if (pixel.GetValue() == kGround)
                continue;
            const bool in = float(x) >= std::floor(bounds.X) && float(x) < std::ceil(bounds.GetRight()) &&
                            float(y) >= std::floor(bounds.Y) && float(y) < std::ceil(bounds.GetBottom());
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

TEST_F(RubyBoxTest, TheTabSwitchesTheInterpreterWithoutAMessage)
{
    CInstRubyEdit* ruby = MakeRuby({ctString}, {ctString});
    ASSERT_NE(ruby->SchematicHitTest(std::make_unique<Gdiplus::PointF>(kX + 40.5f, kY + 24.0f).get()), nullptr);
    Press(ruby, 40.5f, 24);
    EXPECT_TRUE(ruby->IsRubyOff());
    EXPECT_EQ(std::string(ruby->GetStatusText()), "") << "no message";
    EXPECT_EQ(std::string(StatusHeadline(ruby->GetStatusContent()).text), "Ruby Interpreter OFF");
    Press(ruby, 40.5f, 24);
    EXPECT_FALSE(ruby->IsRubyOff());
    // Without an engine nothing is handled.
    CInstRubyEdit sample(CInstRubyEdit::kTypeId, nullptr, nullptr, kX, kY);
    Press(&sample, 17, 17);
    EXPECT_FALSE(sample.IsRubyOff());
}

TEST_F(RubyBoxTest, HandleDragsSendOneConnectorCommandAMove)
{
    struct Case {
        const char* what;
        bool outputs;
        std::vector<float> moves; // below the press
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {"1.4 down", false, {1.4f}, {}},
        {"1.6 down", false, {1.6f}, {"*Add 0"}},
        {"4.2 down, three moves", false, {4.2f, 4.2f, 4.2f}, {"*Add 0", "*Add 1"}},
        {"1.6 up", false, {-1.6f}, {"*Delete 0"}},
        {"an output where there is none", true, {1.6f}, {"*Add -2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_window.commands.clear();
        auto* ruby = c.outputs ? MakeRuby<CGrowingRuby>({ctString}, {}) : MakeRuby<CGrowingRuby>({ctString}, {ctString});
        const float x = c.outputs ? 42 : 0, y = c.outputs ? 0.75f : 2.75f; // on the handle's row
        Press(ruby, x, y);
        EXPECT_EQ(ruby->Schematic().GetBoxDrag(), c.outputs ? CRubyEditSchematicPart::BoxDrag::addOutput : CRubyEditSchematicPart::BoxDrag::addInput);
        EXPECT_EQ(m_bench.Synth().GetMouseCaptureHolder(), ruby);
        for (float move : c.moves)
            Send(ruby, mouseMoveCaptured, x, y + move);
        Release(ruby, x, y);
        EXPECT_EQ(m_window.commands, c.commands);
        EXPECT_EQ(ruby->Schematic().GetBoxDrag(), CRubyEditSchematicPart::BoxDrag::none);
        EXPECT_EQ(m_bench.Synth().GetMouseCaptureHolder(), nullptr);
    }
}

TEST_F(RubyBoxTest, TheSplitterSetsTheStatusHeightAndADoubleClickExpandsAndSwapsIt)
{
    // A result of twelve lines is taller than the area.
    CInstRubyEdit* ruby = MakeRuby({ctString}, {ctString}, "(['line'] * 12).join(\"\\n\")");
    Draw(ruby);
    const float content = ruby->Schematic().GetStatusContentHeight();
    ASSERT_GT(content, 6);
    ASSERT_LT(content, 23);
    const float strip = 25 - 6 + 0.25f;

    DoubleClick(ruby, 10, strip);
    EXPECT_EQ(ruby->GetStatusHeight(), content) << "expanded to its content";
    DoubleClick(ruby, 10, 25 - content + 0.25f);
    EXPECT_EQ(ruby->GetStatusHeight(), 0.5f) << "back to the restore height";
    EXPECT_EQ(ruby->GetRestoreHeight(), content);

    // Dragged to 15: the status area is 10 high; at release the restore height is 0.5.
    Press(ruby, 10, 25 - 0.5f + 0.25f);
    ASSERT_EQ(ruby->Schematic().GetBoxDrag(), CRubyEditSchematicPart::BoxDrag::splitter);
    Send(ruby, mouseMoveCaptured, 10, 15);
    EXPECT_EQ(ruby->GetStatusHeight(), 10);
    Send(ruby, mouseMoveCaptured, 10, -5);
    EXPECT_EQ(ruby->GetStatusHeight(), 23) << "the code keeps a connector row";
    Release(ruby, 10, -5);
    EXPECT_EQ(ruby->GetRestoreHeight(), 0.5f);
}

TEST_F(RubyBoxTest, TheScrollColumnPagesAndItsThumbDrags)
{
    CInstRubyEdit* ruby = MakeRuby({ctString}, {ctString}, "(['line'] * 12).join(\"\\n\")");
    Draw(ruby);
    const float content = ruby->Schematic().GetStatusContentHeight();
    ASSERT_GT(content, 12);
    const RubyEditBox box = ruby->Schematic().Box();
    ASSERT_EQ(ruby->SchematicHitTest(std::make_unique<Gdiplus::PointF>(kX + 40.75f, kY + 22.0f).get())->item,
              rubyHitScroll);
    // Below the thumb (and above the ON/OFF tab), then above it.
    ASSERT_LT(box.Thumb(content, 0).GetBottom(), 22.9f);
    Press(ruby, 40.5f, 22.9f);
    EXPECT_EQ(ruby->Schematic().GetStatusScroll(), std::min(6.0f, content - 6)) << "a page down";
    // Clear of the splitter, which is taken two pixels wider.
    ASSERT_GT(box.Thumb(content, ruby->Schematic().GetStatusScroll()).Y, 19.9f);
    Press(ruby, 40.5f, 19.9f);
    EXPECT_EQ(ruby->Schematic().GetStatusScroll(), 0) << "a page up";
    Press(ruby, 40.5f, 22.9f);

    const float taken = ruby->Schematic().GetStatusScroll();
    const Gdiplus::RectF thumb = box.Thumb(content, taken);
    Press(ruby, 40.5f, thumb.Y + thumb.Height / 2);
    ASSERT_EQ(ruby->Schematic().GetBoxDrag(), CRubyEditSchematicPart::BoxDrag::thumb);
    Send(ruby, mouseMoveCaptured, 40.5f, thumb.Y + thumb.Height / 2 - 30);
    EXPECT_EQ(ruby->Schematic().GetStatusScroll(), 0);
    Send(ruby, mouseMoveCaptured, 40.5f, thumb.Y + thumb.Height / 2 + 0.1f);
    EXPECT_FLOAT_EQ(ruby->Schematic().GetStatusScroll(), taken + 0.1f * content / 6);
    Release(ruby, 40.5f, 0);
}

TEST_F(RubyBoxTest, TheCodeAreaOpensTheEditorWithTheCaretWhereTheUserClicked)
{
    m_bench.Top()->SetViewOffset(Gdiplus::PointF(16, 8));
    CInstRubyEdit* ruby = MakeRuby({ctString}, {ctString});
    Press(ruby, 5, 4);
    ASSERT_EQ(m_window.editors.size(), 1u);
    const CodeEditorRequest& request = m_window.editors[0];
    // The code area (1, 0, 40, 19) at (2, 3), zoom 8, less the view origin, one pixel in.
    EXPECT_EQ(request.pixels.X, 3 * 8 - 16 + 1);
    EXPECT_EQ(request.pixels.Y, 3 * 8 - 8 + 1);
    EXPECT_EQ(request.pixels.Width, 40 * 8 - 2);
    EXPECT_EQ(request.pixels.Height, 19 * 8 - 2);
    EXPECT_TRUE(request.hasClick);
    EXPECT_EQ(request.click.X, 4 * 8);
    EXPECT_EQ(request.click.Y, 4 * 8);
    EXPECT_TRUE(ruby->Schematic().IsCodeEditorOpen());
    EXPECT_TRUE(ruby->Schematic().AreDecorationsShown()) << "a status area 6 high";
    Press(ruby, 5, 4);
    EXPECT_EQ(m_window.editors.size(), 1u) << "already open";
    EXPECT_EQ(ruby->SchematicHitTest(std::make_unique<Gdiplus::PointF>(kX + 38.5f, kY + 0.5f).get())->item,
              rubyHitCode)
        << "no snippet button over the editor";

    CMultiLineStateData before, after;
    ruby->OnEditFinished(&before, &after);
    EXPECT_FALSE(ruby->Schematic().IsCodeEditorOpen());

    // A low status area: the tab hides behind the editor, and comes back when it closes.
    Press(ruby, 10, 25 - 6 + 0.25f);
    Send(ruby, mouseMoveCaptured, 10, 25 - 1.5f);
    Release(ruby, 10, 25 - 1.5f);
    ASSERT_EQ(ruby->GetStatusAreaHeight(), 1.5f);
    Press(ruby, 5, 4);
    EXPECT_FALSE(ruby->Schematic().AreDecorationsShown());
    ruby->OnEditFinished(&before, &after);
    EXPECT_TRUE(ruby->Schematic().AreDecorationsShown());

    // An editor that does not open hides nothing.
    m_window.opens = false;
    Press(ruby, 5, 4);
    EXPECT_FALSE(ruby->Schematic().IsCodeEditorOpen());
    EXPECT_TRUE(ruby->Schematic().AreDecorationsShown());
}

// Deleted while its editor was open (the window closes it without telling the component),
// then put back by an undo: the box opens its editor again.
TEST_F(RubyBoxTest, PutBackAfterADeleteWhileEditingItOpensItsEditorAgain)
{
    CInstRubyEdit* ruby = MakeRuby({ctString}, {ctString});
    Press(ruby, 5, 4);
    ASSERT_EQ(m_window.editors.size(), 1u);
    ruby->OnRemove();
    ruby->OnReinsert();
    EXPECT_FALSE(ruby->Schematic().IsCodeEditorOpen());
    Press(ruby, 5, 4);
    EXPECT_EQ(m_window.editors.size(), 2u);
}

TEST_F(RubyBoxTest, ASnippetOpensTheEditorOnItsFirstLineAndTheMenuShowsUnderTheButton)
{
    m_bench.Top()->SetViewOffset(Gdiplus::PointF(16, 8));
    struct Case {
        const char* code;
        std::string snippet;
        int caret, first; // -1: left to the editor
    };
    std::string tall;
    for (int i = 0; i < 20; ++i)
        tall += "x = 1\r\n";
    const Case cases[] = {
        {"", "x = 42", -1, -1},
        {"a = 1\r\nb = 2\r\nc = 3", "x = 42", 4, 0},
        {"a = 1\r\nb = 2\r\nc = 3", tall, 4, 4}, // taller than the 9 lines shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::filesystem::create_directories(RubySnippetsFolder().GetString());
        std::ofstream(std::filesystem::path(RubySnippetsFolder().GetString()) / "s.txt", std::ios::binary) << c.snippet;
        m_window.editors.clear();
        CInstRubyEdit* ruby = MakeRuby({ctString}, {ctString}, c.code);
        ruby->Schematic().ScanSnippets();
        ruby->Schematic().OnSnippetCommand(0);
        ASSERT_EQ(m_window.editors.size(), 1u);
        EXPECT_FALSE(m_window.editors[0].hasClick);
        EXPECT_EQ(m_window.editors[0].caretLine, c.caret);
        EXPECT_EQ(m_window.editors[0].firstLine, c.first);
    }

    m_window.editors.clear();
    CInstRubyEdit* ruby = MakeRuby({ctString}, {ctString});
    Press(ruby, 38.5f, 0.5f);
    ASSERT_EQ(m_window.menuPoints.size(), 1u);
    // The button's bottom-left corner (W - 2.1, 1.225) at (2, 3), zoom 8, less the origin.
    EXPECT_EQ(m_window.menuPoints[0].x, int((2 + 40 - 2.1f) * 8 + 0.5f - 16));
    EXPECT_EQ(m_window.menuPoints[0].y, int((3 - 0.375f + 1.6f) * 8 + 0.5f - 8));
    EXPECT_TRUE(m_window.editors.empty()) << "the button opens no editor";
}
