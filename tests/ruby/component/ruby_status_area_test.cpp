// The status area of a Ruby component and the hook of its code editor: what the area
// shows, drawn off-screen; the error mark refreshed from the window queue; the code run
// again when the editor changes it or an undo applies a state; the code-change step the
// window records; the syntax colouring.
#include "base/COptions.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/events/CTimedEventGuiActions.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/CodeChangeServices.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/Graphics.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/host/CRubyHost.h"
#include "ruby/component/RubyStatusArea.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

namespace {

class RubyStatusAreaTest : public ::testing::Test {
protected:
    RubyStatusAreaTest()
    {
        Gdiplus::StartGdiplusForProcess();
        m_bench.Catalogue().Define(CInstRubyEdit::kTypeId, {ctString}, {ctString});
        m_component = m_bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
    }
    void Run(const char* code)
    {
        m_component->SetCode(CString(code));
        m_component->RunCode(false, true);
    }
    // Runs the window queue's due events on this thread, noting each refresh's thread.
    int RunWindowQueue()
    {
        int refreshes = 0;
        CTimedEventScheduler& scheduler = *m_bench.Synth().GetScheduler();
        while (CTimedEventBase* event = scheduler.PopDueWindowEvent(1e9)) {
            refreshes += dynamic_cast<CTimedEventRefreshRubyEditor*>(event) != nullptr;
            event->Execute();
            delete event;
        }
        return refreshes;
    }
    // The status area drawn off-screen: how many pixels have each colour, and how many
    // rows are a line of the separator's colour across most of the area.
    struct Probe {
        Gdiplus::ARGB darkest = 0xFFFFFFFF;
        int separatorRows = 0;
        // The darkest pixel is the colour over white at a coverage of 3/4 or more: texts are
        // smoothed, so few of their pixels have the exact colour.
        bool DarkestIs(Gdiplus::ARGB colour) const
        {
            float lowest = 2, highest = 0;
            for (int shift : {16, 8, 0}) {
                const float pixel = float((darkest >> shift) & 0xFF), full = float((colour >> shift) & 0xFF);
                const float coverage = (255 - pixel) / (255 - full);
                lowest = std::min(lowest, coverage);
                highest = std::max(highest, coverage);
            }
            return lowest >= 0.75f && highest <= 1.05f && highest - lowest < 0.1f;
        }
    };
    static int Brightness(Gdiplus::ARGB c) { return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF); }
    Probe Draw()
    {
        constexpr float kZoom = 10;
        const int width = int((m_component->GetBodyWidth() + 2) * kZoom);
        const int height = int((m_component->GetBodyHeight() + 1) * kZoom);
        Gdiplus::Bitmap bitmap(width, height, Gdiplus::PixelFormat32bppARGB);
        {
            Gdiplus::Graphics graphics(&bitmap);
            graphics.Clear(Gdiplus::Color(0xFFFFFFFF));
            m_component->Schematic().DrawStatusText(&graphics, 0, 0, kZoom);
        }
        const int top = int((m_component->GetBodyHeight() - m_component->GetStatusAreaHeight()) * kZoom);
        Probe probe;
        for (int y = 0; y < height; ++y) {
            int separator = 0;
            for (int x = 0; x < width; ++x) {
                Gdiplus::Color pixel;
                bitmap.GetPixel(x, y, &pixel);
                if (pixel.GetValue() == 0xFFFFFFFF)
                    continue;
                EXPECT_GE(y, top) << "drawn above the status area";
                if (Brightness(pixel.GetValue()) < Brightness(probe.darkest))
                    probe.darkest = pixel.GetValue();
                separator += pixel.GetValue() == kRubyWatchSeparatorColour;
            }
            probe.separatorRows += separator > width / 2;
        }
        return probe;
    }

    ScopedEngineSettings m_settings;
    EngineBench m_bench;
    CInstRubyEdit* m_component = nullptr;
};

} // namespace

TEST(RubyStatusHeadlineTest, TheErrorComesFirstThenOffThenTheResult)
{
    struct Case {
        const char* what;
        RubyStatusContent content;
        const char* text;
        Gdiplus::ARGB colour;
        bool centred;
    };
    const std::map<CString, CString> watch{{CString("w"), CString("1")}};
    const Case cases[] = {
        {"error", {CString("Line 1: x"), true, true, CString("42"), {}}, "Line 1: x", kRubyErrorColour, false},
        {"off", {CString(), true, true, CString("42"), {}}, "Ruby Interpreter OFF", kRubyNoticeColour, true},
        {"off, watches", {CString(), true, false, CString(), watch}, "", kRubyNoticeColour, true},
        {"result", {CString(), false, true, CString("42"), watch}, "42", kRubyResultColour, false},
        {"nothing", {CString(), false, false, CString(), {}}, "No Errors Found", kRubyNoticeColour, true},
        {"nothing, watches", {CString(), false, false, CString(), watch}, "", kRubyNoticeColour, true},
    };
    for (const Case& c : cases) {
        const RubyStatusHeadline headline = StatusHeadline(c.content);
        EXPECT_EQ(std::string(headline.text), c.text) << c.what;
        EXPECT_EQ(headline.colour, c.colour) << c.what;
        EXPECT_EQ(headline.centred, c.centred) << c.what;
    }
}

// Pixel probes of the area as a run leaves it: each text in its colour, the separator
// only between a result and the watches.
TEST_F(RubyStatusAreaTest, TheAreaShowsEachStateInItsColour)
{
    struct Case {
        const char* code;
        bool off;
        Gdiplus::ARGB shown; // the darkest text's colour
        bool separator;
    };
    const Case cases[] = {
        {"raise 'broken'", false, kRubyErrorColour, false},
        {"6 * 7", false, kRubyResultColour, false},
        {"nil", false, kRubyNoticeColour, false},
        {"6 * 7", true, kRubyNoticeColour, false},
        {"watch('', 'seen'); 6 * 7", false, kRubyResultColour, true},
        {"watch('n', 'seen'); nil", false, kRubyResultColour, false},
    };
    for (const Case& c : cases) {
        m_component->SetRubyOff(false, false);
        m_component->ClearWatches();
        Run(c.code);
        if (c.off)
            m_component->SetRubyOff(true, false);
        Probe probe = Draw();
        EXPECT_TRUE(probe.DarkestIs(c.shown)) << c.code << ": " << std::hex << probe.darkest;
        EXPECT_EQ(probe.separatorRows > 0, c.separator) << c.code;
    }
}

TEST_F(RubyStatusAreaTest, WatchesAreNamedAndReplacedAndARestartEmptiesThem)
{
    Run("watch('', 1); watch('', 2); watch('b', 3); nil");
    using Watches = std::map<CString, CString>;
    EXPECT_EQ(m_component->GetWatches(), (Watches{{CString("Quick Watch"), CString("2")}, {CString("b"), CString("3")}}));
    m_component->SetCode(CString("nil"));
    m_component->RestartCode();
    EXPECT_TRUE(m_component->GetWatches().empty());
}

// The status area never takes the two grid units each connector row needs.
TEST_F(RubyStatusAreaTest, TheStatusAreaLeavesRoomForTheConnectorRows)
{
    EXPECT_EQ(m_component->GetStatusAreaHeight(), 6.0f); // 25 high, one row
    m_bench.Catalogue().Define(CInstRubyEdit::kTypeId, {{ctInt, "a"}, {ctInt, "b"}, {ctInt, "c"}, {ctInt, "d"}},
                               {{ctInt, "o"}});
    auto* four = m_bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
    ASSERT_EQ(four->GetInputCount(), 4);
    struct Case {
        float height;
        float status;
    };
    for (const Case& c : {Case{9, 1}, Case{8, 0}, Case{10, 2}, Case{30, 6}}) {
        four->SetSize(44, c.height + 2); // the outer size: the body and its frame
        ASSERT_EQ(four->GetBodyHeight(), c.height);
        EXPECT_EQ(four->GetStatusAreaHeight(), c.status) << c.height;
    }
}

// The error mark moves on the window's thread only, after the interpreter set the line.
TEST_F(RubyStatusAreaTest, TheErrorMarkIsRefreshedFromTheWindowQueue)
{
    RunWindowQueue();
    struct Case {
        const char* code;
        std::map<int32_t, int32_t> marks; // after the refresh
    };
    const Case cases[] = {
        {"a = 1\nraise 'x'", {{1, 1}}},
        {"a = 1\nb = 2\nc = 3\nraise 'x'", {{3, 1}}},
        {"nil", {}},
    };
    for (const Case& c : cases) {
        const auto before = m_component->GetLineMarks();
        Run(c.code);
        EXPECT_EQ(m_component->GetLineMarks(), before) << "changed off the window queue: " << c.code;
        EXPECT_GE(RunWindowQueue(), 1) << c.code;
        EXPECT_EQ(m_component->GetLineMarks(), c.marks) << c.code;
    }
    // a line beyond the text's end is clamped to its last line; other marks stay
    m_component->GetEditState().markers = {{0, 4}};
    m_component->SetCode(CString("x\ny"));
    m_component->SetStatusText(CString("Line 9: e"), 8);
    RunWindowQueue();
    EXPECT_EQ(m_component->GetLineMarks(), (std::map<int32_t, int32_t>{{0, 4}, {1, 1}}));
}

namespace {
struct CodeChange {
    CInst* component;
    std::string before;
    std::string after;
};
class RecordingView : public SchematicViewServices, public CodeChangeServices {
public:
    void RecordCodeChange(CSchematicWnd*, CInst* component, const CMultiLineStateData& before,
                          const CMultiLineStateData& after) override
    {
        changes.push_back({component, std::string(before.text), std::string(after.text)});
    }
    std::vector<CodeChange> changes;
};
} // namespace

TEST_F(RubyStatusAreaTest, EditingRerunsTheCodeWithInitAndItsEndGoesToTheWindow)
{
    const char* code = "def init\n  watch('init', 'ran')\nend\n6 * 7";
    m_component->GetEditState().text = code; // as the editing window writes it
    m_component->OnTextChanged();
    EXPECT_EQ(std::string(m_component->GetResultText()), "42");
    EXPECT_EQ(m_component->GetWatches().count(CString("init")), 1u);

    CMultiLineStateData applied;
    applied.text = "def init\n  watch('init', 'again')\nend\n7";
    m_component->SetEditorState(applied);
    EXPECT_EQ(std::string(m_component->GetCode()), std::string(applied.text));
    EXPECT_EQ(std::string(m_component->GetResultText()), "7");
    EXPECT_EQ(std::string(m_component->GetWatches()[CString("init")]), "again");

    RecordingView view;
    SchematicViewServices* previous = SetSchematicViewServices(&view);
    CMultiLineStateData before;
    before.text = "old";
    CMultiLineStateData after;
    after.text = "new";
    m_component->OnEditFinished(&before, &after); // no window: nothing recorded
    int windowStandIn = 0;
    m_bench.Synth().SetView(reinterpret_cast<CSchematicWnd*>(&windowStandIn));
    m_component->OnEditFinished(&before, &after);
    m_bench.Synth().SetView(nullptr);
    SetSchematicViewServices(previous);
    ASSERT_EQ(view.changes.size(), 1u);
    EXPECT_EQ(view.changes[0].component, m_component);
    EXPECT_EQ(view.changes[0].before, "old");
    EXPECT_EQ(view.changes[0].after, "new");
    EXPECT_EQ(std::string(m_component->GetCode()), "new");
}

TEST_F(RubyStatusAreaTest, TheParserColoursTheLinesAlsoWhileOff)
{
    Run("def parse(t, f); f.newLine; f.addSection(2, 4, [255, 0, 0]); f.endLine(10); end; nil");
    using S = CLineFormatStore::Section;
    const std::vector<CLineFormatStore::Line> expected{{S{0, 1, 0}, S{2, 4, 255}, S{5, 9, 0}}};
    std::vector<CLineFormatStore::Line> lines{{S{9, 9, 9}}};
    for (bool off : {false, true}) {
        m_component->SetRubyOff(off, false);
        EXPECT_TRUE(m_component->GetRubyParser().Parse(CString("0123456789"), lines)) << off;
        EXPECT_EQ(lines, expected) << off;
    }
    EXPECT_TRUE(m_component->GetRubyParser().Parse(CString(), lines));
    EXPECT_TRUE(lines.empty());
}
