// Drawing objects whose Ruby values the collector frees while C++ code still holds what
// they handed out: a Pen output drawn with on our UI thread while the Ruby code replaces
// it, a View kept past the surface it drew on, a BitmapData and its Bitmap collected in
// either order, and a plain class that took the name Pen. The AddressSanitizer build
// turns any read of freed memory here into a failure.
#include "base/CBitmapPool.h"
#include "catalogue/types/ConnectorType.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/host/CRubyHost.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/ruby/host/RubyTestJobs.h"
#include "tests/ruby/classes/ViewAreaPanel.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int kSourceType = 9141;
constexpr int kPanelType = 9142;

// Collects until the object held weakly in $weak is gone (the collector scans the
// machine stack conservatively, so one run may miss an object), then evaluates the rest.
std::string AfterCollecting(const std::string& rest)
{
    return "5.times { GC.start; break unless $weak.weakref_alive? }; "
           "$weak.weakref_alive? ? 'still alive' : (" +
           rest + ")";
}

class RubyDrawingLifetimeTest : public ::testing::Test {
protected:
    RubyDrawingLifetimeTest()
    {
        Gdiplus::StartGdiplusForProcess();
        GetRubyHost().Start();
        m_bench.Catalogue().Define(kSourceType, {}, {ctFloat});
        m_bench.Catalogue().Register<CValueInst>(kSourceType);
        m_bench.Catalogue().Define(kPanelType, {}, {ctView});
        m_bench.Catalogue().Register<CViewAreaPanel>(kPanelType);
    }
    CInstRubyEdit* MakeRuby(std::vector<TestConnectorEntry> inputs, std::vector<TestConnectorEntry> outputs,
                            const std::string& code)
    {
        m_bench.Catalogue().Define(CInstRubyEdit::kTypeId, std::move(inputs), std::move(outputs));
        m_bench.Catalogue().Register<CInstRubyEdit>(CInstRubyEdit::kTypeId);
        auto* ruby = m_bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
        ruby->SetCode(CString(code.c_str()));
        ruby->RunCode(false, true);
        EXPECT_EQ(std::string(ruby->GetStatusText()), "") << code;
        return ruby;
    }
    void Draw(CInstRubyEdit* ruby, Gdiplus::Graphics& graphics)
    {
        ruby->L2R_Draw(ruby->NextTriggerId(), &graphics, 8, 0, 0, 0, nullptr);
    }

    ScopedEngineSettings m_settings;
    EngineBench m_bench;
};

// The colour of the middle of a line drawn across a 16 x 16 canvas with the pen.
Gdiplus::ARGB StrokedMiddle(const Gdiplus::Pen& pen)
{
    Canvas canvas(16, 16);
    canvas.graphics.DrawLine(&pen, 0.0f, 8.0f, 16.0f, 8.0f);
    return canvas.At(8, 8);
}

} // namespace

// Each event replaces the Pen on the output with one of the other colour and collects the
// old: the pen our UI thread read before still draws, in its own colour, afterwards.
TEST_F(RubyDrawingLifetimeTest, APenOutputDrawsAfterRubyReplacedAndCollectedIt)
{
    auto* source = m_bench.Make<CValueInst>(kSourceType);
    CInstRubyEdit* ruby = MakeRuby({{ctFloat, "x"}}, {{ctPen, "pen"}},
                                   "def next_pen = Pen.new(($n = ($n || 0) + 1).even? ? Color.new(255, 0, 0) : "
                                   "Color.new(0, 0, 255), 4)\n"
                                   "def event(c, v, t); output(0, next_pen); GC.start; end\n"
                                   "output(0, next_pen); nil");
    Link(source, 0, ruby, 0);
    std::atomic<int> replaced{0};
    std::atomic<bool> done{false};
    std::thread replacer([&] {
        while (!done) {
            Trigger(source);
            ++replaced;
        }
    });
    int drawn = 0, missed = 0;
    for (int i = 0; i < 30; ++i) {
        const Gdiplus::Pen* pen = ruby->R2L_GetPen(ruby->NextTriggerId(), 1.0f, 0);
        if (!pen) {
            ++missed; // the interpreter was busy with an event
            continue;
        }
        Gdiplus::Color colour;
        pen->GetColor(&colour);
        const int seen = replaced;
        while (replaced < seen + 2) // the value read is replaced and collected meanwhile
            std::this_thread::yield();
        drawn += StrokedMiddle(*pen) == colour.GetValue();
    }
    done = true;
    replacer.join();
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(drawn + missed, 30);
}

// A View kept in a global after its draw call and used by a later job draws nothing and
// answers nil: on a surface still there, and on one freed since (a use after free).
TEST_F(RubyDrawingLifetimeTest, AViewKeptInAGlobalIsDeadInALaterJob)
{
    auto* panel = m_bench.Make<CViewAreaPanel>(kPanelType);
    CInstRubyEdit* ruby = MakeRuby({{ctView, "view"}}, {}, "def draw(v) = ($kept = v; nil)\nnil");
    Link(panel, 0, ruby, 0);
    const EvalCase later[] = {
        {"b = Brush.new(Color.new(255, 0, 0)); f = Font.new('Arial', 2, 0); s = StringFormat.new; "
         "[$kept.drawRectangle(b, [0, 0, 8, 8]), $kept.drawString('Hi', f, s, [0, 0], Color.new(1, 2, 3)), "
         "$kept.measureString('Hi', f, s, [0, 0]), $kept.setClip([0, 0, 1, 1]), $kept.getClip, "
         "$kept.setSmoothingMode('on')].inspect",
         "[nil, nil, nil, nil, nil, nil]"},
        {"GC.start; $kept.drawEllipse(Pen.new, [0, 0, 1, 1]).inspect", "nil"},
    };
    Canvas kept(64, 64);
    Draw(ruby, kept.graphics);
    for (const EvalCase& c : later) {
        auto job = EvalJob(c.code);
        ASSERT_TRUE(GetRubyHost().PostJob(job));
        EXPECT_EQ(job->result, c.expected) << c.code << " " << job->error;
    }
    EXPECT_EQ(kept.InkBounds().Width, 0);
    {
        auto freed = std::make_unique<Canvas>(64, 64);
        Draw(ruby, freed->graphics);
    }
    for (const EvalCase& c : later) {
        auto job = EvalJob(c.code);
        ASSERT_TRUE(GetRubyHost().PostJob(job));
        EXPECT_EQ(job->result, c.expected) << c.code << " " << job->error;
    }
}

// A BitmapData and its Bitmap collected in any order: the lock ends with whichever goes
// first, the picture is freed once, and a BitmapData that outlives its Bitmap still reads
// the picture.
TEST_F(RubyDrawingLifetimeTest, ABitmapDataCollectedBeforeWithOrAfterItsBitmap)
{
    CBitmapPool& pool = GetProcessBitmapPool();
    if (pool.GetCount() == 0)
        pool.Add(new CLMBitmap(new Gdiplus::Bitmap(2, 2, Gdiplus::PixelFormat32bppARGB)));
    const std::string make = "def made_lock(b) = (d = b.lock; $weak = WeakRef.new(d); nil)\n"
                             "def made_both = (b = Bitmap._load('000'); d = b.lock; $weak = WeakRef.new(b); "
                             "$weak_data = WeakRef.new(d); nil)\n"
                             "def made_data = (b = Bitmap._load('000'); $weak = WeakRef.new(b); b.lock)\n";
    ExpectEvaluated({
        {"require 'weakref'; true", "true"},
        // Before: the lock ends when the BitmapData goes, and the Bitmap locks again.
        {(make + "$b = Bitmap._load('000'); made_lock($b); " + AfterCollecting("[$b.lock.bpp, $b.widthPixels].inspect"))
             .c_str(),
         "[4, 2]"},
        // With: both go in one collection.
        {(make + "made_both; " + AfterCollecting("GC.start; (!$weak_data.weakref_alive?).inspect")).c_str(), "true"},
        // After: the BitmapData keeps the picture it locked, and ends the lock when it goes.
        {(make + "$d = made_data; " + AfterCollecting("$d.fromArray([9] * 16); [$d.toArray.size, $d.bpp].inspect"))
             .c_str(),
         "[16, 4]"},
        {"$d = nil; GC.start; GC.start; true", "true"},
    });
}

// Ruby code removes our Pen and defines a plain class of that name: one of its objects,
// wherever a Pen is wanted, is refused as a wrong class and never read as a pen.
TEST_F(RubyDrawingLifetimeTest, APlainClassNamedPenIsNoPen)
{
    auto* panel = m_bench.Make<CViewAreaPanel>(kPanelType);
    auto* source = m_bench.Make<CValueInst>(kSourceType);
    CInstRubyEdit* ruby = MakeRuby(
        {{ctView, "view"}, {ctFloat, "x"}}, {{ctPen, "pen"}},
        "$ours = Pen\n"
        "Object.send(:remove_const, :Pen)\n"
        "Object.const_set(:Pen, Class.new { def initialize = (@width = 4.0; @colour = [1, 2, 3]) })\n"
        "$fake = Pen.new\n"
        "Object.send(:remove_const, :Pen); Object.const_set(:Pen, $ours)\n"
        "def event(c, v, t) = output(0, $fake)\n"
        "def try = (yield.inspect rescue $!.class.to_s)\n"
        "def draw(v)\n"
        "  path = GraphicsPath.new; path.addRectangle([0, 0, 2, 1])\n"
        "  $answers = [try { v.drawRectangle($fake, [0, 0, 8, 8]) }, try { v.drawEllipse($fake, [0, 0, 8, 8]) },\n"
        "              try { v.drawLine($fake, [0, 0], [8, 8]) }, try { path.isOutlineVisible([0, 0.5], $fake, v) },\n"
        "              try { path.widen($fake) }, try { Pen.new.setBrush($fake) }, try { $fake.class.name },\n"
        "              try { path.isOutlineVisible([0, 0.5], Pen.new(Color.new(1, 2, 3), 0.25), v) }]\n"
        "end\nnil");
    Link(panel, 0, ruby, 0);
    Link(source, 0, ruby, 1);
    Canvas canvas(64, 64);
    Draw(ruby, canvas.graphics);
    EXPECT_EQ(canvas.InkBounds().Width, 0) << "nothing drawn with the plain object";
    // The name test passes ("Pen"); the same outline test with a real Pen answers true.
    ExpectEvaluated({{"$answers.inspect", R"(["nil", "nil", "nil", "false", "nil", "nil", "\"Pen\"", "true"])"}});
    Trigger(source);
    EXPECT_EQ(ruby->R2L_GetPen(ruby->NextTriggerId(), 1.0f, 0), nullptr);
}
