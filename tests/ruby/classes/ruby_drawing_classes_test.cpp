// The fill and shape classes of our Ruby drawing API, evaluated on the interpreter: what
// their constructors and setters take, and what their objects paint.
#include "base/CBitmapPool.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/ImageCodec.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "ruby/host/CRubyHost.h"
#include "ruby/classes/RubyBitmapClasses.h"
#include "ruby/classes/RubyBrushClasses.h"
#include "ruby/classes/RubyCustomLineCapClass.h"
#include "ruby/classes/RubyPenClass.h"
#include "tests/ruby/host/RubyTestJobs.h"
#include "tests/ruby/classes/TestPicture.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Evaluates short Ruby snippets on the interpreter and checks either the text of their results or
// the GDI+ objects behind them. Result checks go through ExpectAll, while object checks run inside
// a job posted to the Ruby host, where a lambda copies settings or pixels into local variables.
// The tests read those variables as soon as PostJob returns, so they depend on the job being
// finished by then. Painted and Stroked turn a brush or pen into a list of pixels, which lets two
// fills be compared without knowing their exact colours. Globals and constants set by one snippet
// stay visible to later ones, so the order of statements matters in some tests.
constexpr int kCanvas = 16;

// The pixels of a canvas of 16 x 16 filled with the brush.
std::vector<Gdiplus::ARGB> Painted(const Gdiplus::Brush* brush)
{
    Gdiplus::Bitmap canvas(kCanvas, kCanvas, Gdiplus::PixelFormat32bppARGB);
    {
        // The inner scope ends the Graphics before GetPixel reads the canvas, so no drawing is
        // still pending on it.
        Gdiplus::Graphics graphics(&canvas);
        graphics.FillRectangle(brush, 0.0f, 0.0f, float(kCanvas), float(kCanvas));
    }
    std::vector<Gdiplus::ARGB> pixels;
    // Pixels go in row by row, pixel (x, y) at index 16 * y + x, so comparing two lists compares
    // the canvases position by position.
    for (int y = 0; y < kCanvas; ++y)
        for (int x = 0; x < kCanvas; ++x) {
            Gdiplus::Color pixel;
            canvas.GetPixel(x, y, &pixel);
            pixels.push_back(pixel.GetValue());
        }
    return pixels;
}

// The pixels of the canvas with a horizontal line across its middle drawn by the pen.
std::vector<Gdiplus::ARGB> Stroked(const Gdiplus::Pen* pen)
{
    Gdiplus::Bitmap canvas(kCanvas, kCanvas, Gdiplus::PixelFormat32bppARGB);
    {
        Gdiplus::Graphics graphics(&canvas);
        // The line runs along y = 8 and the loop below reads row 8. A pen of width 4 covers y from
        // 6 to 10, so that row lies inside the stroke.
        graphics.DrawLine(pen, 0.0f, kCanvas / 2.0f, float(kCanvas), kCanvas / 2.0f);
    }
    std::vector<Gdiplus::ARGB> pixels;
    for (int x = 0; x < kCanvas; ++x) {
        Gdiplus::Color pixel;
        canvas.GetPixel(x, kCanvas / 2, &pixel);
        pixels.push_back(pixel.GetValue());
    }
    return pixels;
}

// Starts the drawing library and the interpreter for each test and offers ways to look at the
// brush a snippet makes. The helpers record test failures themselves, naming the snippet.
class RubyDrawingClassesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp runs before each test, so within one process both start calls are repeated and
        // have to accept that.
        Gdiplus::StartGdiplusForProcess();
        GetRubyHost().Start();
    }
    void ExpectAll(std::initializer_list<EvalCase> cases) { ExpectEvaluated(cases); }
    // Evaluates the code on the interpreter and hands the brush it made to the reader
    // there; the reader is not called when the value is no brush of ours.
    bool WithBrush(const std::string& code, const std::function<void(const Gdiplus::Brush&)>& read)
    {
        bool found = false;
        // The lambda holds found, read and code by reference, so it must not run after this method
        // has returned.
        auto job = std::make_shared<CTestBodyJob>([&](CTestBodyJob&) {
            // The brush belongs to a Ruby value that this code does not store, so it is read in
            // the same job that made it. A reader should copy out what it needs and not keep the
            // reference.
            if (const Gdiplus::Brush* brush = RubyBrushOf(rb_eval_string(code.c_str()))) {
                found = true;
                read(*brush);
            }
        });
        // A job that was not accepted is a test failure, while a value that is no brush is only
        // reported through the result, because some tests expect exactly that.
        EXPECT_TRUE(GetRubyHost().PostJob(job)) << code;
        return found;
    }
    std::vector<Gdiplus::ARGB> PaintedBy(const std::string& code)
    {
        std::vector<Gdiplus::ARGB> pixels;
        // Without a brush the list stays empty, and two empty lists would compare equal. Recording
        // the failure here keeps such a comparison from passing unnoticed.
        EXPECT_TRUE(WithBrush(code, [&](const Gdiplus::Brush& brush) { pixels = Painted(&brush); })) << code;
        return pixels;
    }
    ScopedEngineSettings m_settings;
};

} // namespace

TEST_F(RubyDrawingClassesTest, BrushConstructorsTakeOnlyTheirShapes)
{
    // The second text is what the value reads as, or the class of the exception. Arguments of the
    // wrong shape give empty text, a missing argument raises ArgumentError, and copying or
    // marshalling raises TypeError, except that a plain Brush can be duplicated. The flag of a
    // linear gradient may be 1 as well as true.
    ExpectAll({
        {"Brush.new.dup.class", "Brush"},
        {"Brush.new(Color.new(1)).setColor(Color.new(2))", ""},
        {"LinearGradientBrush.new([0, 0, 1], Color.new, Color.new, 0, true)", ""},
        {"LinearGradientBrush.new([0, 0, 1, 1], 'red', Color.new, 0, true)", ""},
        {"LinearGradientBrush.new([0, 0, 1, 1], Color.new, Color.new, 0)", "ArgumentError"},
        {"LinearGradientBrush.new([0, 0, 1, 1], Color.new, Color.new, 0, 1).class", "LinearGradientBrush"},
        {"LinearGradientBrush.new([0, 0, 1, 1], Color.new, Color.new, 0, true).dup", "TypeError"},
        {"LinearGradientBrush.allocate", "TypeError"},
        {"PathGradientBrush.new([1, 2, 3])", ""},
        {"PathGradientBrush.new([])", ""},
        {"PathGradientBrush.new(5)", ""},
        {"PathGradientBrush.new([[0, 0], [4, 0], [0, 4]]).class", "PathGradientBrush"},
        {"TextureBrush.new(5)", ""},
        {"HatchBrush.new('cross')", ""},
        {"HatchBrush.new('cross', 'red')", ""},
        {"HatchBrush.new('cross', Color.new).clone", "TypeError"},
        {"Marshal.dump(Brush.new)", "TypeError"},
    });
}

TEST_F(RubyDrawingClassesTest, BrushKeywords)
{
    struct Wrap {
        const char* className;
        const char* word;
        int mode;
    };
    // The same word can give another mode for another class: flipy is 0 for a linear gradient but
    // 2 for a path gradient, and flip is 1 for a linear gradient but 0 for a texture. Empty text
    // gives 4 for a path gradient and 0 for a texture. A number written as text is taken as the
    // mode itself, as "4" shows.
    for (const Wrap& c : {Wrap{"LinearGradientBrush", "flipy", 0}, Wrap{"LinearGradientBrush", "flipxy", 1},
                          Wrap{"LinearGradientBrush", "flip", 1}, Wrap{"LinearGradientBrush", "clamp", 0},
                          Wrap{"PathGradientBrush", "", 4}, Wrap{"PathGradientBrush", "notile", 4},
                          Wrap{"PathGradientBrush", "flipy", 2}, Wrap{"PathGradientBrush", "tile", 0},
                          Wrap{"TextureBrush", "", 0}, Wrap{"TextureBrush", "4", 4}, Wrap{"TextureBrush", "flip", 0}})
        EXPECT_EQ(BrushWrapModeOfText(c.className, c.word), c.mode) << c.className << " " << c.word;
    struct Hatch {
        const char* word;
        int style;
    };
    // Numbers up to 52 are taken as they are, while 53 and unknown words fall back to 0.
    // "05PERCENT" is matched as a word and gives 6, although it starts with digits and the plain
    // "5" gives 5. The words are in capitals here, but the Ruby constructor also takes 'Cross'.
    for (const Hatch& c : {Hatch{"CROSS", 4}, Hatch{"DOWNWARDDIAGONAL", 2}, Hatch{"FORWARDDIAGONAL", 2},
                           Hatch{"HORIZONTAL", 0}, Hatch{"NOSUCH", 0}, Hatch{"", 0}, Hatch{"47", 47},
                           Hatch{"52", 52}, Hatch{"53", 0}, Hatch{"05PERCENT", 6}, Hatch{"5", 5}})
        EXPECT_EQ(HatchStyleOfText(c.word), c.style) << c.word;
}

// What the library keeps of each object, read back through our drawing layer.
TEST_F(RubyDrawingClassesTest, BrushesKeepWhatTheyWereGiven)
{
    struct Case {
        const char* code;
        std::function<std::string(const Gdiplus::Brush&)> read;
        const char* expected;
    };
    // The readers cast without a check, so each snippet in the table must make exactly the class
    // its reader expects. Colours are compared as decimal ARGB: 4278190080 is 0xFF000000, opaque
    // black, and 4294901760 is 0xFFFF0000, opaque red.
    const auto solid = [](const Gdiplus::Brush& b) {
        Gdiplus::Color c;
        static_cast<const Gdiplus::SolidBrush&>(b).GetColor(&c);
        return std::to_string(c.GetValue());
    };
    // Gives the style and then the background. A background of 0 is fully transparent, which is
    // what a hatch has when no background colour is given.
    const auto hatch = [](const Gdiplus::Brush& b) {
        const auto& h = static_cast<const Gdiplus::HatchBrush&>(b);
        Gdiplus::Color back;
        h.GetBackgroundColor(&back);
        return std::to_string(int(h.GetHatchStyle())) + " " + std::to_string(back.GetValue());
    };
    const auto linearWrap = [](const Gdiplus::Brush& b) {
        return std::to_string(int(static_cast<const Gdiplus::LinearGradientBrush&>(b).GetWrapMode()));
    };
    // The point count shows which entries of the list were accepted: the list with :x in it has
    // four entries and yields 3 points.
    const auto pathGradient = [](const Gdiplus::Brush& b) {
        const auto& p = static_cast<const Gdiplus::PathGradientBrush&>(b);
        return std::to_string(int(p.GetWrapMode())) + " " + std::to_string(p.GetPointCount());
    };
    // Setters treat nil differently: setColor(nil) keeps the red set before, while
    // setWrapMode(nil) after 'tile' goes back to mode 4. A fourth argument to HatchBrush leaves
    // the background at 0 although a colour was passed, whereas three arguments keep it:
    // Color.new(1, 2, 3) reads back as 0xFF010203, which is 4278256131.
    const Case cases[] = {
        {"Brush.new", solid, "4278190080"},
        {"Brush.new(nil)", solid, "4278190080"},
        {"Brush.new(3)", solid, "4278190080"},
        {"Brush.new(Color.new(255, 0, 0)).dup", solid, "4294901760"},
        {"b = Brush.new(Color.new(255, 0, 0)); b.setColor(nil); b", solid, "4294901760"},
        {"HatchBrush.new('Cross', Color.new(255, 0, 0))", hatch, "4 0"},
        {"HatchBrush.new(47, Color.new(255, 0, 0), Color.new(1, 2, 3))", hatch, "47 4278256131"},
        {"HatchBrush.new('cross', Color.new, Color.new(1, 2, 3), 4)", hatch, "4 0"},
        {"HatchBrush.new(nil, Color.new)", hatch, "0 0"},
        {"b = LinearGradientBrush.new([0, 0, 4, 4], Color.new, Color.new, 0, true); b.setWrapMode('flipy'); b",
         linearWrap, "0"},
        {"b = LinearGradientBrush.new([0, 0, 4, 4], Color.new, Color.new, 0, true); b.setWrapMode('FlipXY'); b",
         linearWrap, "1"},
        {"PathGradientBrush.new([[0, 0], [4, 0], :x, [0, 4]])", pathGradient, "4 3"},
        {"b = PathGradientBrush.new([[0, 0], [4, 0], [0, 4]]); b.setWrapMode('tile'); b.setWrapMode(nil); b",
         pathGradient, "4 3"},
        {"b = PathGradientBrush.new([[0, 0], [4, 0], [0, 4]]); b.setWrapMode('flipy'); b", pathGradient, "2 3"},
    };
    for (const Case& c : cases) {
        // The starting text matches no expected value, so a snippet that makes no brush fails the
        // comparison and the result of WithBrush need not be checked.
        std::string seen = "no brush";
        WithBrush(c.code, [&](const Gdiplus::Brush& b) { seen = c.read(b); });
        EXPECT_EQ(seen, c.expected) << c.code;
    }
}

// Entries of the wrong shape are skipped, and too many surround colours set nothing:
// each fill equals the fill of the lists without them.
TEST_F(RubyDrawingClassesTest, BrushListsSkipWhatTheyCannotTake)
{
    // The gradient rectangle is as large as the canvas, so a changed blend shows in the painted
    // pixels.
    const std::string linear = "b = LinearGradientBrush.new([0, 0, 16, 16], Color.new(0), Color.new(255), 0, true); ";
    // The red centre makes a change of the surround colours visible. The triangle has three
    // points, so three surround colours are accepted and four are too many.
    const std::string triangle = "b = PathGradientBrush.new([[0, 0], [16, 0], [0, 16]]); b.setCenterColor(Color.new(255, 0, 0)); ";
    // The code must paint like same and unlike different. The second comparison shows that the
    // setter does affect the pixels, so equality with same is not simply the result of a call
    // without effect.
    struct Case {
        std::string code, same, different;
    };
    // In the first case [0.5] lacks its second number and is dropped, which leaves [0, 0] and [1,
    // 1]. In the second, 5 stands where a Color belongs. In the last, none of the three lists
    // holds a usable entry, so the gradient stays as it was constructed.
    const Case cases[] = {
        {linear + "b.setBlend([[0, 0], [0.5], [1, 1]]); b", linear + "b.setBlend([[0, 0], [1, 1]]); b",
         linear + "b.setBlend([[1, 0], [1, 1]]); b"},
        {linear + "b.setInterpolationColors([[Color.new(0), 0], [5, 0.5], [Color.new(255), 1]]); b",
         linear + "b.setInterpolationColors([[Color.new(0), 0], [Color.new(255), 1]]); b",
         linear + "b.setInterpolationColors([[Color.new(0), 0], [Color.new(0, 255, 0), 0.5], [Color.new(255), 1]]); b"},
        {triangle + "b.setSurroundColors([Color.new(0, 0, 255)] * 4); b", triangle + "b",
         triangle + "b.setSurroundColors([Color.new(0, 0, 255)] * 3); b"},
        {linear + "b.setBlend(5); b.setBlend([]); b.setBlend([[:a]]); b", linear + "b",
         linear + "b.setBlendTriangularShape(0.5, 1); b"},
    };
    for (const Case& c : cases) {
        const std::vector<Gdiplus::ARGB> painted = PaintedBy(c.code);
        EXPECT_EQ(painted, PaintedBy(c.same)) << c.code;
        EXPECT_NE(painted, PaintedBy(c.different)) << c.different;
    }
}

// Ruby code may put a plain class in place of ours: an object of it is no brush.
TEST_F(RubyDrawingClassesTest, OnlyOurBrushObjectsAreBrushes)
{
    // The global keeps this brush alive and reachable for the last check, after both class names
    // have been replaced.
    EXPECT_TRUE(WithBrush("$kept = Brush.new", [](const Gdiplus::Brush&) {}));
    EXPECT_FALSE(WithBrush("Object.send(:remove_const, :Brush); class Brush; end; Brush.new",
                           [](const Gdiplus::Brush&) {}));
    // This depends on the statement before it: Brush still names the plain class there, so
    // HatchBrush becomes another name for that class.
    EXPECT_FALSE(WithBrush("Object.send(:remove_const, :HatchBrush); HatchBrush = Brush; HatchBrush.new",
                           [](const Gdiplus::Brush&) {}));
    // The constant Brush now names another class, so this passes only if the object itself is
    // recognised and not the present meaning of the name.
    EXPECT_TRUE(WithBrush("$kept", [](const Gdiplus::Brush&) {})) << "an object made before stays ours";
}

TEST_F(RubyDrawingClassesTest, PathsFromTheirFiguresAndTheirHitTests)
{
    // With this rectangle [1, 0.5] is the centre and [3, 3] lies outside. A pen of width 0.25
    // reaches 0.125 to each side of an edge, so the outline test hits at [0, 0.5] on the left edge
    // but misses at the centre, which is 0.5 from the nearest edge.
    const std::string rect = "p = GraphicsPath.new; p.addRectangle([0, 0, 2, 1]); ";
    // The call is left open on purpose, so that each case can append further arguments and the
    // closing bracket.
    const std::string curve = "p = GraphicsPath.new; p.addCurve([[0, 0], [1, 1], [2, 0]]";
    // The c_str() pointers refer to temporary strings that live only until this whole call ends,
    // so the list must not be moved into a variable that outlasts them. A curve of n segments
    // stores 3n + 1 points: 7 for the two segments through three points, 4 where one segment is
    // asked for, and 10 for the closed curve with its three segments.
    ExpectAll({
        {(rect + "p.getBounds.inspect").c_str(), "[0.0, 0.0, 2.0, 1.0]"},
        {(rect + "p.getPathData.inspect").c_str(), "[[0.0, 0.0], [2.0, 0.0], [2.0, 1.0], [0.0, 1.0]]"},
        {"GraphicsPath.new.getPathData.inspect", "[]"},
        {"p = GraphicsPath.new; p.addRectangle([0, 0, 2]); p.addLine([0, 0], 5); p.getPathData.size", "0"},
        {(rect + "p.isVisible([1, 0.5])").c_str(), "true"},
        {(rect + "p.isVisible([3, 3])").c_str(), "false"},
        {(rect + "p.isVisible").c_str(), "false"},
        {(rect + "p.isVisible([1, 0.5], nil)").c_str(), "true"},
        {(rect + "p.isVisible([1, 0.5], Brush.new)").c_str(), "true"},
        {(rect + "p.isVisible([1, 0.5], 5)").c_str(), "TypeError"},
        {(rect + "p.isOutlineVisible([0, 0.5], Pen.new(Color.new, 0.25))").c_str(), "true"},
        {(rect + "p.isOutlineVisible([1, 0.5], Pen.new(Color.new, 0.25))").c_str(), "false"},
        {(rect + "p.isOutlineVisible([0, 0.5], Brush.new)").c_str(), "false"},
        {(rect + "p.isOutlineVisible([0, 0.5], Pen.new, 'view')").c_str(), "TypeError"},
        {(curve + "); p.getPathData.size").c_str(), "7"},
        {(curve + ", 1); p.getPathData.size").c_str(), "7"},
        {(curve + ", 1, 2); p.getPathData.size").c_str(), "0"},
        {(curve + ", 0, 1, 0.5); p.getPathData.size").c_str(), "4"},
        {"p = GraphicsPath.new; p.addClosedCurve([[0, 0], [1, 1], [2, 0]], 0.5, :more); p.getPathData.size", "10"},
        {"p = GraphicsPath.new; p.addPolygon([1, 2, 3]); p.getPathData.size", "0"},
        {"p = GraphicsPath.new; p.addPolygon([[0, 0], [1, 0], [1, 1]]); p.getPathData.size",
         "4"}, // the drawing library repeats the first point to close the figure; 3 where it does not
        {"p = GraphicsPath.new; p.addLines([[0, 0], [1, 0], :x, [1, 1]]); p.getPathData.size", "3"},
        {"p = GraphicsPath.new; p.addLines; p.addLines([]); p.getPathData.size", "0"},
        {"q = GraphicsPath.new; q.addLine([0, 0], [1, 1]); p = GraphicsPath.new; p.addPath(q, true);"
         " p.addPath(5, true); p.getPathData.size",
         "2"},
        {"p = GraphicsPath.new; p.addEllipse([0, 0, 2, 2]); p.addPie([0, 0, 2, 2], 0, 90); p.closeFigure;"
         " p.getBounds.inspect",
         "[0.0, 0.0, 2.0, 2.0]"},
        {"GraphicsPath.new(1)", "ArgumentError"},
        {"GraphicsPath.new.dup", "TypeError"},
        {"Marshal.dump(GraphicsPath.new)", "TypeError"},
        {"PathGradientBrush.new(GraphicsPath.new.tap { |p| p.addEllipse([0, 0, 4, 4]) }).class", "PathGradientBrush"},
    });
}

// The drawing library we run on does not widen a path (it reports it as not done): the
// band a pen of width 1 would make stays the line it was. Marked where it differs.
TEST_F(RubyDrawingClassesTest, WideningAPathKeepsItOnThisDrawingLibrary)
{
    const std::string line = "p = GraphicsPath.new; p.addLine([0, 0], [4, 0]); ";
    // Only the first case passes a pen and so depends on the library. A brush or no argument
    // leaves the path alone, and a second argument of the wrong class raises TypeError.
    ExpectAll({
        {(line + "p.widen(Pen.new(Color.new, 1)); p.getPathData.inspect").c_str(),
         "[[0.0, 0.0], [4.0, 0.0]]"}, // the library's result; a band 1 unit high where widening works
        {(line + "p.widen(Brush.new); p.getPathData.inspect").c_str(), "[[0.0, 0.0], [4.0, 0.0]]"},
        {(line + "p.widen; p.getPathData.size").c_str(), "2"},
        {(line + "p.widen(Pen.new, 5)").c_str(), "TypeError"},
    });
}

TEST_F(RubyDrawingClassesTest, CustomCapsAndPenFills)
{
    ExpectAll({
        {"CustomLineCap.new(GraphicsPath.new, nil, 0).class", "CustomLineCap"},
        {"CustomLineCap.new(nil, nil, 0).setWidthScale(2)", ""},
        {"CustomLineCap.new(1, 2)", "ArgumentError"},
        {"CustomLineCap.new(GraphicsPath.new, nil, 0).dup", "TypeError"},
        {"Marshal.dump(CustomLineCap.new(GraphicsPath.new, nil, 0))", "TypeError"},
        {"Pen.new.setBrush(Brush.new)", ""},
    });
    struct StrokeCap {
        const char* word;
        int cap;
    };
    // Words without a stroke cap of their own, ARROWANCHOR among them, and empty text give 0. A
    // number written as text is used directly.
    for (const StrokeCap& c : {StrokeCap{"ROUND", 2}, StrokeCap{"3", 3}, StrokeCap{"SQUARE", 1},
                               StrokeCap{"ARROWANCHOR", 0}, StrokeCap{"", 0}})
        EXPECT_EQ(StrokeCapOfText(c.word), c.cap) << c.word;
    // These starting texts remain if a snippet yields no cap or no pen, so the comparisons at the
    // end then fail with a telling value.
    std::string cap = "none", pen = "none";
    const std::string arrow = "a = GraphicsPath.new; a.addPolygon([[0, 0], [1, -1], [-1, -1]]); ";
    auto job = std::make_shared<CTestBodyJob>([&](CTestBodyJob&) {
        if (const Gdiplus::CustomLineCap* c = RubyCustomLineCapOf(rb_eval_string(
                (arrow + "c = CustomLineCap.new(a, nil, 0.5); c.setWidthScale(2); c.setStrokeJoin('round');"
                         " c.setStrokeCaps('round', 'triangle'); c")
                    .c_str()))) {
            Gdiplus::LineCap start = Gdiplus::LineCapFlat, end = Gdiplus::LineCapFlat;
            c->GetStrokeCaps(&start, &end);
            // The order is width scale, stroke join, base inset, start cap, end cap.
            // std::to_string writes floating values with six decimals, hence 2.000000 and 0.500000
            // in the expected text.
            cap = std::to_string(c->GetWidthScale()) + " " + std::to_string(int(c->GetStrokeJoin())) + " " +
                  std::to_string(c->GetBaseInset()) + " " + std::to_string(int(start)) + " " + std::to_string(int(end));
        }
        // The cap is set twice, then its last Ruby variable is cleared and the collector run, so
        // the pen has to hold its end cap without help from the Ruby object. The 5 given as start
        // cap is ignored. Expected are 0, the flat cap, and 255, the value GDI+ reports for a
        // custom cap.
        if (const Gdiplus::Pen* p = RubyPenOf(rb_eval_string(
                (arrow + "c = CustomLineCap.new(a, nil, 0); p = Pen.new; p.setCustomEndCap(c); p.setCustomEndCap(c);"
                         " p.setCustomStartCap(5); c = nil; GC.start; p")
                    .c_str())))
            pen = std::to_string(int(p->GetStartCap())) + " " + std::to_string(int(p->GetEndCap()));
    });
    ASSERT_TRUE(GetRubyHost().PostJob(job));
    EXPECT_EQ(cap, "2.000000 2 0.500000 2 3");
    EXPECT_EQ(pen, "0 255");
}

// The pen keeps a copy of its fill: the brush may be collected at once, and a copy of the
// pen has a fill of its own.
TEST_F(RubyDrawingClassesTest, APensFillOutlivesItsBrush)
{
    // The pen starts out blue and the brush is red, so the colour of the line tells whether the
    // fill or the pen's own colour was used.
    const std::string red = "b = Brush.new(Color.new(255, 0, 0)); p = Pen.new(Color.new(0, 0, 255), 4); p.setBrush(b); ";
    struct Case {
        std::string code;
        Gdiplus::ARGB every;
    };
    // The first case drops and collects the brush before the pen is read, the second checks that
    // duplicating a pen leaves the original's fill intact, and in the third a Color is no brush,
    // so the pen stays blue.
    const Case cases[] = {
        {red + "b = nil; GC.start; p", 0xFFFF0000u},
        {red + "q = p.dup; p", 0xFFFF0000u}, // a Ruby copy takes colour and width only
        {"p = Pen.new(Color.new(0, 0, 255), 4); p.setBrush(Color.new(255, 0, 0)); p", 0xFF0000FFu},
    };
    for (const Case& c : cases) {
        std::vector<Gdiplus::ARGB> line;
        auto job = std::make_shared<CTestBodyJob>([&](CTestBodyJob&) {
            if (const Gdiplus::Pen* pen = RubyPenOf(rb_eval_string(c.code.c_str()))) {
                // Clone returns a new object that the caller must delete. The collector runs again
                // between cloning and drawing, so the copy must not lean on anything a Ruby value
                // owned.
                const std::unique_ptr<Gdiplus::Pen> copy(pen->Clone());
                rb_eval_string("GC.start");
                line = Stroked(copy.get());
            }
        });
        ASSERT_TRUE(GetRubyHost().PostJob(job));
        // The parentheses make a list of 16 equal colours. A snippet without a pen leaves the line
        // empty, which fails here because the sizes differ.
        EXPECT_EQ(line, std::vector<Gdiplus::ARGB>(kCanvas, c.every)) << c.code;
    }
}

namespace {

// The process's pool (a Ruby job without a component draws from it) filled with 13
// pictures, the one at position i i + 1 pixels wide and 2 high, each of its own colour.
void FillProcessPool()
{
    CBitmapPool& pool = GetProcessBitmapPool();
    // The pool is shared by the whole process, so a second call must not add the pictures again.
    // The tests count on the positions starting at 0, and so on nothing else having filled the
    // pool before.
    if (pool.GetCount() > 0)
        return;
    // Thirteen pictures make position 12 valid, so references of one and of two digits can both be
    // loaded.
    for (int i = 0; i < 13; ++i) {
        auto* picture = new Gdiplus::Bitmap(i + 1, 2, Gdiplus::PixelFormat32bppARGB);
        for (int x = 0; x <= i; ++x)
            for (int y = 0; y < 2; ++y)
                picture->SetPixel(x, y, Gdiplus::Color(255, BYTE(10 * i), 0, 0));
        // The picture is not deleted here: it is handed to the CLMBitmap, and that to the pool.
        // Its width tells its position, so position 5 is 6 pixels wide, and its red is ten times
        // the position, at most 120.
        pool.Add(new CLMBitmap(picture));
    }
}

} // namespace

TEST_F(RubyDrawingClassesTest, BitmapsFromFilesAndTheirSavedText)
{
    // Must come before the snippets, since '005' and '0012 ' are looked up in this pool.
    FillProcessPool();
    // The folder has to outlive the evaluation below, because the snippets open the picture by its
    // path.
    const ScratchFolder folder;
    const std::string file = "Bitmap.new('" + WriteTestPicture(folder) + "')";
    // Plain width and height count 8 pixels as 1.0, while width with an argument, 1 or 0, gives
    // 16.0 in pixels. A file that cannot be loaded makes a bitmap of size 0 and raises nothing.
    // Saved text is either the picture in hex or a pool reference, and a reference is written back
    // as a reference. Positions 999 and -1 lie outside the 13 pictures and give empty text.
    ExpectAll({
        {("b = " + file + "; [b.width, b.width(1), b.width(0), b.widthPixels, b.height, b.heightPixels].inspect").c_str(),
         "[2.0, 16.0, 16.0, 16, 1.0, 8]"},
        {"Bitmap.new('/no/such/picture.png').widthPixels", "0"},
        {("Bitmap.new('" + std::string(600, 'x') + "').width").c_str(), "0.0"},
        {"Bitmap.new(5)", "TypeError"},
        {"Bitmap.new('/x').dup", "TypeError"},
        {("t = " + file + "._dump(0); [t.size.even?, t[0, 16]].inspect").c_str(), "[true, \"89504e470d0a1a0a\"]"},
        {("b = " + file + "; c = Marshal.load(Marshal.dump(b)); [c.widthPixels, c.lock.toArray == b.lock.toArray].inspect")
             .c_str(),
         "[16, true]"},
        {"Bitmap._load('')", ""},
        {"Bitmap._load('00999')", ""},
        {"Bitmap._load('00-1 ')", ""},
        {"Bitmap._load('zz').widthPixels", "0"},
        {"Bitmap._load(5)", "TypeError"},
        {"Bitmap._load('005').widthPixels", "6"},
        {"Bitmap._load('005')._dump(0)", "005"},
        {"Bitmap._load('0012 ').widthPixels", "13"},
        {"Bitmap._load('0012 ')._dump(0)", "0012 "},
        {"Bitmap.new('/none')._dump(0)", ""},
        {("TextureBrush.new(" + file + ").class").c_str(), "TextureBrush"},
        {"TextureBrush.new(Bitmap.new('/none'))", ""},
    });
    // The indexes lie on both sides of the change from one digit to two. "005" and "0012 " have
    // odd lengths, 3 and 5, whereas a saved picture has two hex digits a byte and so an even
    // length.
    for (int index : {0, 5, 9, 10, 12, 99, 123})
        EXPECT_EQ(BitmapPoolReferenceIndex(BitmapPoolReferenceText(index)), index) << index;
    EXPECT_EQ(BitmapPoolReferenceText(5), "005");
    EXPECT_EQ(BitmapPoolReferenceText(12), "0012 ");
    struct Hex {
        const char* text;
        std::vector<uint8_t> bytes;
    };
    // A character that is no hex digit counts as 0, so "g7" gives 0x07, and a last digit without a
    // partner is dropped, so "zz1" gives a single 0x00. Both cases of letters are read, but only
    // small letters are written.
    for (const Hex& c : {Hex{"", {}}, Hex{"0aFf", {0x0A, 0xFF}}, Hex{"zz1", {0x00}}, Hex{"g7", {0x07}}})
        EXPECT_EQ(BitmapHexTextToBytes(c.text), c.bytes) << c.text;
    EXPECT_EQ(BitmapBytesToHexText({0x0A, 0xFF, 0x00}), "0aff00");
    Gdiplus::Guid png{};
    // The result is a position, 0 or higher, or -1 when no encoder matches. The type is compared
    // with regard to case, as the last check shows.
    EXPECT_GE(GetEncoderClsid(u"image/png", &png), 0);
    EXPECT_EQ(png, Gdiplus::PngCodecId);
    EXPECT_EQ(GetEncoderClsid(u"image/PNG", &png), -1);
}

// A BitmapData holds its lock until its bitmap ends it or it is collected; after that it
// reads and writes nothing.
TEST_F(RubyDrawingClassesTest, BitmapDataBoundsAndLocks)
{
    FillProcessPool();
    // Position 1 of the pool is 2 x 2 pixels with a red of 10. At 4 bytes a pixel that makes the
    // 16 bytes the cases expect.
    const std::string square = "b = Bitmap._load('001'); d = b.lock; ";
    // fromArray writes no more than the 16 bytes there are and leaves the rest alone when given
    // fewer. The second case fills its bitmap with 7, yet the third reads 10 again, so loading a
    // reference must give a picture of its own and not the one in the pool. While d holds the
    // lock, a second lock on b comes back empty, and only b itself can end it: unlocking d through
    // another bitmap leaves it readable.
    ExpectAll({
        {(square + "[d.toArray.size, d.bpp, d.width, d.height, d.pixels > 0].inspect").c_str(), "[16, 4, 2, 2, true]"},
        {(square + "d.fromArray([7] * 100); b.unlock(d); b.lock.toArray.uniq.inspect").c_str(), "[7]"},
        {(square + "d.fromArray([1, 2]); d.fromArray(5); d.toArray[0, 3].inspect").c_str(),
         "[1, 2, 10]"}, // blue, green, red, alpha: the third byte is the picture's red
        {(square + "d.fromArray([nil])").c_str(), "TypeError"},
        {(square + "b.unlock(d); d.fromArray([9] * 16); [d.toArray.size, d.bpp, d.pixels].inspect").c_str(), "[0, 0, 0]"},
        {(square + "[b.lock.bpp, b.lock.toArray.size].inspect").c_str(), "[0, 0]"},
        {(square + "b.unlock(5)").c_str(), "TypeError"},
        {(square + "b.unlock(Brush.new); d.bpp").c_str(), "4"},
        {(square + "Bitmap._load('002').unlock(d); d.bpp").c_str(), "4"},
        {"Bitmap.new('/none').lock.toArray.size", "0"},
        {"BitmapData.new", "NoMethodError"},
        {(square + "b = nil; GC.start; d.toArray.size").c_str(), "16"},
        {(square + "Marshal.dump(d)").c_str(), "TypeError"},
    });
}
