// The View a Ruby component's draw method draws through: what each method draws on the
// panel's surface and what it answers, the surface's state around a draw call, a View
// kept past its call, and a draw job its poster gave up on.
#include "base/COptions.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/ImageCodec.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/host/CRubyHost.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/ruby/host/RubyTestJobs.h"
#include "tests/ruby/classes/TestPicture.h"
#include "tests/ruby/classes/ViewAreaPanel.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Gdiplus::ARGB;

constexpr ARGB kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kBlack = 0xFF000000;
constexpr ARGB kHalfRed = 0xFFFF8080; // red at about half opacity over white
constexpr int kPanelType = 9121;
constexpr int kBehindType = 9122;

// Behind the component's View output: fills its corner blue, so that what it draws shows
// whether it came after the Ruby drawing.
class CDrawsBehind : public CInst {
public:
    using CInst::CInst;
    void L2R_Draw(CallId, Gdiplus::Graphics* graphics, float, int, int, int16_t, void*) override
    {
        Gdiplus::SolidBrush blue{Gdiplus::Color(kBlue)};
        graphics->FillRectangle(&blue, 0.0f, 0.0f, 4.0f, 4.0f);
    }
};

constexpr const char* kSetup = R"RUBY(
$red = Color.new(255, 0, 0)
$red_pen = Pen.new($red, 1)
$red_brush = Brush.new($red)
$font = Font.new('Arial', 2, 0)
$format = StringFormat.new
)RUBY";

struct Probe {
    int x, y;
    ARGB expected;
};

class RubyViewTest : public ::testing::Test {
protected:
    RubyViewTest()
    {
        Gdiplus::StartGdiplusForProcess();
        GetRubyHost().Start();
        m_picture = WriteTestPicture(m_folder);
        m_bench.Catalogue().Define(kPanelType, {}, {ctView});
        m_bench.Catalogue().Register<CViewAreaPanel>(kPanelType);
        m_bench.Catalogue().Define(kBehindType, {ctView}, {});
        m_bench.Catalogue().Register<CDrawsBehind>(kBehindType);
        m_bench.Catalogue().Define(CInstRubyEdit::kTypeId, {{ctView, "view"}}, {{ctView, "out"}});
        m_panel = m_bench.Make<CViewAreaPanel>(kPanelType);
        m_ruby = m_bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
        Link(m_panel, 0, m_ruby, 0);
    }

    // The draw method evaluates the body into $out (an exception's class when it raises).
    void SetDraw(const std::string& body)
    {
        const std::string code = std::string(kSetup) + "$picture = Bitmap.new('" + m_picture +
                                 "')\ndef draw(c, v)\n$out = begin\n" + body +
                                 "\nrescue Exception => e\ne.class\nend\nend\nnil";
        m_ruby->SetCode(CString(code.c_str()));
        m_ruby->RunCode(false, true);
        ASSERT_EQ(std::string(m_ruby->GetStatusText()), "") << body;
    }
    void Draw(Gdiplus::Graphics& graphics, float zoom = 8, int offsetX = 0, int offsetY = 0)
    {
        m_ruby->L2R_Draw(m_ruby->NextTriggerId(), &graphics, zoom, offsetX, offsetY, 0, nullptr);
    }
    std::string Out()
    {
        CRubyArg out;
        m_ruby->CallRubyMethod(CString("instance_eval"), {CRubyArg::String(CString("$out.inspect"))}, &out);
        return std::string(out.GetText());
    }
    // The body drawn on a fresh 64 x 64 white canvas at zoom 8; its answer.
    std::string DrawOn(Canvas& canvas, const std::string& body, float zoom = 8)
    {
        SetDraw(body);
        canvas.graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        canvas.graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
        Draw(canvas.graphics, zoom);
        return Out();
    }

    ScopedEngineSettings m_settings;
    EngineBench m_bench;
    CViewAreaPanel* m_panel = nullptr;
    CInstRubyEdit* m_ruby = nullptr;
    ScratchFolder m_folder;
    std::string m_picture;
};

bool Reddish(ARGB pixel)
{
    return ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) < 60;
}

bool HalfRed(ARGB pixel)
{
    const int g = int(pixel >> 8 & 0xFF);
    return (pixel >> 16 & 0xFF) == 0xFF && g > 120 && g < 135 && int(pixel & 0xFF) == g;
}

} // namespace

TEST_F(RubyViewTest, ShapesLandWhereTheirToolsAndGridUnitsSay)
{
    const struct {
        const char* body;
        std::vector<Probe> probes;
    } cases[] = {
        // A pen of width 1 at grid step 8 draws a band 8 pixels wide across the edge.
        {"v.drawRectangle($red_pen, [1, 1, 4, 4])", {{5, 20, kRed}, {11, 20, kRed}, {20, 20, kWhite}, {2, 20, kWhite}}},
        {"v.drawRectangle($red_brush, [1, 1, 4, 4])", {{20, 20, kRed}, {6, 6, kWhite}, {41, 41, kWhite}}},
        {"v.drawRectangle($red, [1, 1, 4, 4])", {{20, 20, kWhite}}},
        {"v.drawEllipse($red_brush, [0, 0, 8, 8])", {{32, 32, kRed}, {2, 2, kWhite}}},
        {"v.drawPie($red_brush, [0, 0, 8, 8], 0, 90)", {{40, 40, kRed}, {24, 24, kWhite}}},
        {"v.drawArc($red_brush, [0, 0, 8, 8], 0, 90)", {{60, 32, kWhite}}},
        {"v.drawLine($red_pen, [0, 4], [8, 4])", {{30, 32, kRed}, {30, 20, kWhite}}},
        {"v.drawLine($red_brush, [0, 4], [8, 4])", {{30, 32, kWhite}}},
        {"p = GraphicsPath.new; p.addRectangle([1, 1, 2, 2]); v.drawPath(p, $red_brush)", {{16, 16, kRed}, {30, 30, kWhite}}},
        {"p = GraphicsPath.new; p.addRectangle([1, 1, 2, 2]); v.drawPath($red_brush, p)", {{16, 16, kRed}, {30, 30, kWhite}}},
        {"v.drawPath($red_brush, $red_brush)", {{16, 16, kWhite}}},
        // A corner larger than the width is the width: the shape is a rounded pill.
        {"v.drawRoundRect($red_brush, [0, 0, 4, 8], 100)", {{16, 32, kRed}, {1, 1, kWhite}, {16, 1, kRed}}},
        {"v.setClip([[0, 0], [8, 0], [8, 8]]); v.drawRectangle($red_brush, [0, 0, 8, 8])", {{48, 8, kRed}, {8, 48, kWhite}}},
        {"v.drawPolygon($red_brush, [[0, 0], [8, 0], [0, 8], 'x'])", {{8, 8, kRed}, {56, 56, kWhite}}},
        {"v.drawLines($red_pen, [[0, 4], [8, 4]])", {{30, 32, kRed}}},
        {"v.drawLines($red_pen, [])", {{30, 32, kWhite}}},
        {"v.drawBeziers($red_brush, [[0, 4], [2, 4], [6, 4], [8, 4]])", {{30, 32, kWhite}}},
        {"v.drawCurve($red_pen, [[0, 4], [4, 4], [8, 4]])", {{30, 32, kRed}}},
        {"v.drawCurve($red_pen, [[0, 4], [4, 4], [8, 4]], 0.5)", {{30, 32, kRed}}},
        {"v.drawCurve($red_pen, [[0, 4], [4, 4], [8, 4]], 0.5, 1)", {{30, 32, kWhite}}},
        {"v.drawCurve($red_pen, [[0, 4], [4, 4], [8, 4]], 0, 2, 0.5)", {{30, 32, kRed}}},
        {"v.drawClosedCurve($red_brush, [[0, 0], [8, 0], [8, 8], [0, 8]])", {{32, 32, kRed}}},
        {"v.drawCurve($red_brush, [[0, 0], [8, 0], [8, 8], [0, 8]], 0.5, 'winding')", {{32, 32, kRed}}},
        // 16 x 8 pixels at a point: 2 x 1 grid units, its left half red.
        {"v.drawBitmap($picture, [1, 1])", {{12, 12, kRed}, {20, 12, kBlue}, {26, 12, kWhite}, {12, 17, kWhite}}},
        {"v.drawBitmap($picture, [1, 1, 4, 2])", {{20, 20, kRed}, {36, 20, kBlue}, {20, 25, kWhite}}},
        {"v.drawBitmap($red_brush, [1, 1])", {{12, 12, kWhite}}},
        // The right half stretched over the whole bitmap's size.
        {"v.drawBitmapSection($picture, [8, 0, 8, 8], [1, 1])", {{10, 12, kBlue}, {22, 12, kBlue}, {26, 12, kWhite}}},
        {"v.drawBitmap($picture, [1, 1], 128)", {{12, 12, kHalfRed}}},
        // Half opacity into a destination of the bitmap's width but twice its height.
        {"v.drawBitmap($picture, [1, 1, 2, 2], 128)", {{12, 20, kHalfRed}, {12, 26, kWhite}}},
        {"v.drawBitmapSection($picture, nil, [1, 1])", {{10, 12, kRed}, {22, 12, kBlue}}},
        // A half turn about the centre swaps the halves.
        {"v.drawBitmap($picture, [1, 1], 255, 180)", {{12, 12, kBlue}, {20, 12, kRed}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        Canvas canvas(64, 64);
        EXPECT_EQ(DrawOn(canvas, c.body), "nil");
        for (const Probe& probe : c.probes) {
            const ARGB pixel = canvas.At(probe.x, probe.y);
            if (probe.expected == kRed)
                EXPECT_TRUE(Reddish(pixel)) << probe.x << "," << probe.y << " " << std::hex << pixel;
            else if (probe.expected == kHalfRed)
                EXPECT_TRUE(HalfRed(pixel)) << probe.x << "," << probe.y << " " << std::hex << pixel;
            else
                EXPECT_EQ(pixel, probe.expected) << probe.x << "," << probe.y;
        }
    }
}

TEST_F(RubyViewTest, AnswersOfTheViewsValuesModesAndClip)
{
    const struct {
        const char* body;
        const char* answer;
    } cases[] = {
        {"[v.gridStep, v.defaultGridStep, v.width, v.height]", "[8.0, 8.0, 30.0, 40.0]"},
        {"c.class", "RubyEditConnector"},
        {"v.drawRectangle($red_brush)", "ArgumentError"},
        {"v.drawString(1, $font, $format, [0, 0], $red)", "TypeError"},
        {"v.drawString(1, 'Arial', $format, [0, 0], $red)", "nil"},
        {"Marshal.dump(v)", "TypeError"},
        {"View.new", "TypeError"},
        {"View.allocate", "TypeError"},
        // The surface starts anti-aliased: the first call answers 1, then 0 while off.
        {"[v.setSmoothingMode('Off'), v.setSmoothingMode('none'), v.setSmoothingMode(nil), v.setSmoothingMode('x')]",
         "[1, 0, 0, 1]"},
        {"[v.setTextRenderingHint('sbpp'), v.setTextRenderingHint('ClearType'), v.setTextRenderingHint('')]",
         "[4, 2, 5]"},
        {"v.setSmoothingMode('OFF'); v.setTextRenderingHint('aa')", "0"},
        {"v.setInterpolationMode('NEAREST'); v.getInterpolationMode", "\"nearest\""},
        // The drawing library would answer bilinear for default and low.
        {"v.setInterpolationMode('default'); v.getInterpolationMode", "\"default\""},
        {"v.setInterpolationMode('1'); v.getInterpolationMode", "\"low\""},
        {"v.setInterpolationMode('high'); v.getInterpolationMode", "\"high\""},
        {"v.setInterpolationMode('what'); v.getInterpolationMode", "\"default\""},
        {"v.setClip([1, 1, 2, 2]); v.getClip", "[1.0, 1.0, 2.0, 2.0]"},
        {"v.setClip([1, 1, 2, 2]); v.combineClip(nil, 'INTERSECT'); v.getClip", "[1.0, 1.0, 2.0, 2.0]"},
        {"v.setClip([1, 1, 2, 2]); v.combineClip([2, 2, 4, 4], 'union'); v.getClip", "[1.0, 1.0, 5.0, 5.0]"},
        // libgdiplus (measured): a clip of a point list clips, but its bounds cannot be
        // read, so the answer is the view area; a GraphicsPath's can.
        {"v.setClip([[0, 0], [2, 0], [2, 2]]); v.getClip", "[0.0, 0.0, 30.0, 40.0]"},
        {"p = GraphicsPath.new; p.addEllipse([1, 1, 2, 2]); v.setClip(p); v.getClip", "[1.0, 1.0, 2.0, 2.0]"},
        // An empty clip answers the view area.
        {"v.setClip([0, 0, 1, 1]); v.combineClip([4, 4, 1, 1], 'Intersect'); v.getClip", "[0.0, 0.0, 30.0, 40.0]"},
        {"v.measureString('Hi', $font, nil, [0, 0, 8, 8])", "nil"},
        {"v.measureString('Hi', 'Arial', $format, [0, 0, 8, 8])", "nil"},
        {"h = v.measureString('Hi', $font, $format, [0, 0]); [h.keys, h['chars'], h['lines']]",
         "[[\"width\", \"height\", \"bounds\", \"chars\", \"lines\"], 0, 0]"},
        {"h = v.measureString(12, $font, $format, [0, 0, 20, 20]); [h['chars'], h['lines'], h['width'] > 1, h['height'] > 1]",
         "[2, 1, true, true]"},
        {"v.measureString('Hi', $font, $format, 5)", "nil"},
        // Hit tests with a View: the outline test in pixels of its grid step.
        {"p = GraphicsPath.new; p.addRectangle([0, 0, 2, 1]); pen = Pen.new($red, 0.25); "
         "[p.isVisible([1, 0.5], v), p.isVisible([3, 3], v), p.isOutlineVisible([0, 0.5], pen, v), "
         "p.isOutlineVisible([1, 0.5], pen, v), p.isVisible([1, 0.5], $red_brush)]",
         "[true, false, true, false, true]"},
        {"GraphicsPath.new.isVisible([1, 1], 5)", "TypeError"},
        // A plain class that took our View's name is never read as a View.
        {"ours = View; Object.send(:remove_const, :View); Object.const_set(:View, Class.new); fake = View.new; "
         "Object.send(:remove_const, :View); Object.const_set(:View, ours); "
         "p = GraphicsPath.new; p.addRectangle([0, 0, 2, 1]); p.isOutlineVisible([0, 0.5], $red_pen, fake)",
         "TypeError"},
        {"v.class == View", "true"},
        // Stored fonts of no sane size measure and draw nothing; their texts stay.
        {"['Arial:1e30:0', 'Arial:nan:0', 'Arial:-5:0', 'Arial:inf:99999'].map { |t| f = Font._load(t); "
         "[v.drawString('Hi', f, $format, [0, 0, 8, 8], $red), v.measureString('Hi', f, $format, [0, 0, 8, 8]), "
         "f._dump(0)] }",
         "[[nil, nil, \"Arial:1000000015047466200000000000000.000000:0\"], [nil, nil, \"Arial:0.000000:0\"], "
         "[nil, nil, \"Arial:-5.000000:0\"], [nil, nil, \"Arial:0.000000:99999\"]]"},
        // Stored pens of any width draw without harm.
        {"['255:255:0:0:1e30', '255:255:0:0:-5', '255:255:0:0:1e-30', '255:255:0:0:3e38'].map { |t| p = Pen._load(t); "
         "v.drawRectangle(p, [1, 1, 2, 2]); v.drawEllipse(p, [1, 1, 2, 2]); v.drawLine(p, [0, 0], [4, 4]); "
         "v.drawCurve(p, [[0, 0], [1, 2], [3, 1]]); p._dump(0) }",
         "[\"255:255:0:0:1000000015047466200000000000000.000000\", \"255:255:0:0:-5.000000\", "
         "\"255:255:0:0:0.000000\", \"255:255:0:0:300000000549775580000000000000000000000.000000\"]"},
        // Alignments out of range from a stored text.
        {"f = StringFormat._load('-1:99:-7'); v.drawString('Hi', $font, f, [0, 0, 8, 8], $red); "
         "v.measureString('Hi', $font, f, [0, 0, 8, 8])['chars']",
         "2"},
    };
    for (const auto& c : cases) {
        Canvas canvas(64, 64);
        EXPECT_EQ(DrawOn(canvas, c.body), c.answer) << c.body;
    }
}

TEST_F(RubyViewTest, TextIsDrawnInItsColourInsideItsArea)
{
    const struct {
        const char* colour;
        bool red;
    } cases[] = {{"$red", true}, {"$red_brush", true}, {"nil", false}, {"'red'", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        Canvas canvas(64, 64);
        DrawOn(canvas, std::string("v.drawString('HH', $font, $format, [1, 1, 6, 4], ") + c.colour + ")");
        const Gdiplus::Rect ink = canvas.InkBounds();
        EXPECT_GE(ink.X, 8);
        EXPECT_GE(ink.Y, 8);
        EXPECT_LE(ink.GetRight(), 56);
        EXPECT_LE(ink.GetBottom(), 40);
        EXPECT_GT(ink.Width, 8);
        bool sawRed = false, sawBlack = false;
        for (int y = ink.Y; y < ink.GetBottom(); ++y)
            for (int x = ink.X; x < ink.GetRight(); ++x) {
                sawRed = sawRed || Reddish(canvas.At(x, y));
                sawBlack = sawBlack || canvas.At(x, y) == kBlack;
            }
        EXPECT_EQ(sawRed, c.red);
        EXPECT_EQ(sawBlack, !c.red);
    }
}

TEST_F(RubyViewTest, TheGridStepIsThePanelsZoomAndTheOffsetMovesTheDrawing)
{
    Canvas canvas(64, 64);
    EXPECT_EQ(DrawOn(canvas, "v.drawRectangle($red_brush, [1, 1, 1, 1]); v.gridStep", 16), "16.0");
    EXPECT_TRUE(Reddish(canvas.At(24, 24)));
    EXPECT_EQ(canvas.At(12, 12), kWhite);
    Canvas moved(64, 64);
    SetDraw("v.drawRectangle($red_brush, [2, 2, 1, 1]); v.getClip");
    Draw(moved.graphics, 8, 8, 8);
    EXPECT_TRUE(Reddish(moved.At(12, 12)));
    EXPECT_EQ(moved.At(20, 20), kWhite);
}

TEST_F(RubyViewTest, TheSurfaceIsAsItWasAfterTheDrawAndTheOutputsDrawOverIt)
{
    auto* behind = m_bench.Make<CDrawsBehind>(kBehindType);
    Link(m_ruby, 0, behind, 0);
    Canvas canvas(64, 64);
    canvas.graphics.SetClip(Gdiplus::RectF(0, 0, 48, 48));
    canvas.graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    canvas.graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintSingleBitPerPixel);
    SetDraw("v.setClip(nil); v.setSmoothingMode('on'); v.setTextRenderingHint('aa'); "
            "v.drawRectangle($red_brush, [0, 0, 8, 8])");
    Draw(canvas.graphics, 8, 4, 4);
    EXPECT_EQ(canvas.graphics.GetSmoothingMode(), Gdiplus::SmoothingModeNone);
    EXPECT_EQ(canvas.graphics.GetTextRenderingHint(), Gdiplus::TextRenderingHintSingleBitPerPixel);
    Gdiplus::RectF clip;
    canvas.graphics.GetClipBounds(&clip);
    EXPECT_EQ(clip.Width, 48);
    Gdiplus::Matrix transform;
    canvas.graphics.GetTransform(&transform);
    EXPECT_TRUE(transform.IsIdentity());
    EXPECT_EQ(canvas.At(2, 2), kBlue);     // the output's drawing over the Ruby one
    EXPECT_TRUE(Reddish(canvas.At(20, 20)));
    EXPECT_TRUE(Reddish(canvas.At(58, 50))); // the Ruby code's own clip held while it drew
}

TEST_F(RubyViewTest, AViewKeptPastItsDrawCallDrawsNothing)
{
    Canvas first(64, 64);
    DrawOn(first, "$kept = v; nil");
    SetDraw("[$kept.drawRectangle($red_brush, [0, 0, 8, 8]), $kept.setSmoothingMode('off'), $kept.getClip, "
            "$kept.gridStep, $kept.measureString('Hi', $font, $format, [0, 0]), "
            "$kept.drawString('Hi', $font, $format, [0, 0], $red), $kept.getInterpolationMode]");
    Canvas second(64, 64);
    Draw(second.graphics);
    EXPECT_EQ(Out(), "[nil, nil, nil, 8.0, nil, nil, nil]");
    EXPECT_EQ(second.InkBounds().Width, 0);
    // And one kept in a global across a collection.
    SetDraw("$kept = nil; GC.start; v.drawRectangle($red_brush, [0, 0, 1, 1])");
    Draw(second.graphics);
    EXPECT_TRUE(Reddish(second.At(4, 4)));
}

// A one-way signal between Ruby code and the test: Ruby's end is a file descriptor
// number, the test's end waits with a bound only a hang reaches.
class PipeSignal {
public:
    PipeSignal() { EXPECT_EQ(pipe2(m_fds, O_CLOEXEC), 0); }
    ~PipeSignal()
    {
        close(m_fds[0]);
        close(m_fds[1]);
    }
    PipeSignal(const PipeSignal&) = delete;
    PipeSignal& operator=(const PipeSignal&) = delete;
    std::string RubyReader() const { return "IO.for_fd(" + std::to_string(m_fds[0]) + ", autoclose: false)"; }
    std::string RubyWriter() const { return "IO.for_fd(" + std::to_string(m_fds[1]) + ", autoclose: false)"; }
    void Raise() const { EXPECT_EQ(write(m_fds[1], "x", 1), 1); }
    bool Wait() const
    {
        pollfd ready{m_fds[0], POLLIN, 0};
        char byte = 0;
        return poll(&ready, 1, 20000) == 1 && read(m_fds[0], &byte, 1) == 1;
    }

private:
    int m_fds[2] = {-1, -1};
};

// The poster gives up on a draw that takes too long; the job, still drawing, finds the
// surface gone once the paint is over and draws nothing more on it (the canvas is freed
// by then: a draw reaching it would be a use after free). The draw holds on until the test
// lets it go, and the poster gives up once the first rectangle is drawn; the time-out's
// cut of the user code is rescued and the draw taken up again.
TEST_F(RubyViewTest, ADrawGivenUpOnLeavesTheSurfaceAlone)
{
    const PipeSignal drawn, paintOver;
    SetDraw("first = true\n"
            "begin\n"
            " if first\n"
            "  v.drawRectangle($red_brush, [0, 0, 1, 1])\n"
            "  " + drawn.RubyWriter() + ".syswrite('d')\n"
            "  first = false\n"
            " end\n"
            " " + paintOver.RubyReader() + ".sysread(1)\n"
            "rescue Exception\n retry\nend\n"
            "$after = v.drawRectangle($red_brush, [4, 4, 1, 1]); $done = true");
    GetOptions().rubyTimeout = -50;
    GetRubyHost().SetCompletionGateForTest([&] { EXPECT_TRUE(drawn.Wait()); });
    {
        auto canvas = std::make_unique<Canvas>(64, 64);
        Draw(canvas->graphics);
        GetRubyHost().SetCompletionGateForTest(nullptr);
        EXPECT_TRUE(m_ruby->IsRubyOff());
        EXPECT_TRUE(Reddish(canvas->At(4, 4)));
        EXPECT_EQ(canvas->At(36, 36), kWhite);
    }
    paintOver.Raise();
    ASSERT_TRUE(GetRubyHost().WaitForIdleForTest(std::chrono::seconds(20))); // the given-up draw ran out
    auto done = EvalJob("$done.inspect + ' ' + $after.inspect");
    ASSERT_TRUE(GetRubyHost().PostJob(done, 0));
    EXPECT_EQ(done->result, "true nil");
}
