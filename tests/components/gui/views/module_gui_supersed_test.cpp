// The earlier module panel (types 16 and 400): its frame and mouse-move inputs, the
// properties-panel question, placing it by inputs 1 and 2, and its size sent on outputs 1
// and 2 at each resize after loading.
#include "components/gui/views/CInstModuleGuiSupersed.h"
#include "engine/modules/CInstCustom.h"
#include "tests/components/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Ids for the helper types that the bench adds to the catalogue, kept apart from 16 and 400, the
// panel types under test.
constexpr int kSizeLog = 9190, kBooleanSource = 9191, kFloatSource = 9192;

// Keeps each trigger as (input, id) in order of arrival, so a test can tell which output fired
// first and whether two triggers shared an id.
class SizeLog : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override { seen.emplace_back(input, id); }
    std::vector<std::pair<int, CallId>> seen;
};

struct PanelBenchOld {
    explicit PanelBenchOld(int typeId)
    {
        auto& c = bench.Catalogue();
        // Type 16 has two Boolean inputs, 3 and 4, while type 400 has only input 3. This is why
        // input 3 stands for the frame on one type and for mouse moves on the other.
        c.Define(16, {ctView, ctFloat, ctFloat, ctBoolean, ctBoolean}, {ctView, ctFloat, ctFloat});
        c.Define(400, {ctView, ctFloat, ctFloat, ctBoolean}, {ctView, ctFloat, ctFloat});
        c.Define(kSizeLog, {ctTrigger, ctTrigger, ctTrigger}, {});
        c.Define(kBooleanSource, {}, {ctBoolean});
        c.Define(kFloatSource, {}, {ctFloat});
        module = bench.MakeModule();
        panel = bench.Make<CInstModuleGuiSupersed>(typeId, module);
        log = bench.Make<SizeLog>(kSizeLog, module);
        // Output n goes to log input n, so the input number in the log names the output that
        // fired. Log input 0 stays unlinked.
        Link(panel, 1, log, 1);
        Link(panel, 2, log, 2);
    }
    // Puts a source in the panel's own module and links its output 0 to the given panel input. The
    // returned pointer lets a test change the value after linking.
    CTestValueSource* Into(int type, int input, float value)
    {
        auto* source = bench.Make<CTestValueSource>(type, module);
        source->number = value;
        Link(source, 0, panel, input);
        return source;
    }

    ScopedEngineSettings settings;
    EngineBench bench;
    CInstCustom* module = nullptr;
    CInstModuleGuiSupersed* panel = nullptr;
    SizeLog* log = nullptr;
};

TEST(SupersededPanel, FrameAndMouseMovesFollowTheirInputsByType)
{
    struct Case {
        int type;
        int linkedInput; // -1: none
        bool value;
        bool frame, moves;
    };
    // On type 16 a true at input 3 takes the frame away, so the frame is the inverse of the input.
    // On type 400 the same true enables mouse moves and leaves the frame on.
    const std::vector<Case> cases = {
        {16, -1, false, true, false},  {16, 3, true, false, false}, {16, 3, false, true, false},
        {16, 4, true, true, true},     {400, -1, false, true, false}, {400, 3, true, true, true},
        {400, 3, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " input " << c.linkedInput << " " << c.value);
        // A new bench for each case, so no link from an earlier row reaches the next panel.
        PanelBenchOld p(c.type);
        if (c.linkedInput >= 0)
            p.Into(kBooleanSource, c.linkedInput, c.value ? 1.0f : 0.0f);
        EXPECT_EQ(p.panel->HasFrame(), c.frame);
        EXPECT_EQ(p.panel->AreMouseMovesEnabled(), c.moves);
        EXPECT_EQ(p.panel->IsPropertiesGui(), c.type == 400);
    }
    PanelBenchOld p(16);
    p.panel->SetMouseMovesDefault(true);
    EXPECT_TRUE(p.panel->AreMouseMovesEnabled()) << "unlinked: the stored default";
}

TEST(SupersededPanel, JoinsItsModulesPanelsAndAPropertiesPanelStartsAt20By8)
{
    for (const int type : {16, 400}) {
        SCOPED_TRACE(type);
        PanelBenchOld p(type);
        const auto& guis = p.module->GetGuiList();
        EXPECT_NE(std::find(guis.begin(), guis.end(), p.panel), guis.end());
        EXPECT_EQ(p.panel->GetWidth(), type == 400 ? 20.0f : 6.0f);
        EXPECT_EQ(p.panel->GetHeight(), type == 400 ? 8.0f : 3.0f);
    }
}

TEST(SupersededPanel, InputsOneAndTwoPlaceThePanelAndSendNothing)
{
    PanelBenchOld p(16);
    auto* x = p.Into(kFloatSource, 1, 4.5f);
    p.Into(kFloatSource, 2, 7);
    // Both sources are linked by now, yet this trigger takes X alone: Y stays 0 until input 2 is
    // triggered.
    p.panel->L2R_TriggerId(p.panel->NextTriggerId(), 1);
    EXPECT_EQ(p.panel->GetViewPosition().X, 4.5f);
    EXPECT_EQ(p.panel->GetViewPosition().Y, 0.0f);
    p.panel->L2R_TriggerId(p.panel->NextTriggerId(), 2);
    EXPECT_EQ(p.panel->GetViewPosition().Y, 7.0f);
    // X is stored when input 1 triggers, not read from the source on each query, so it remains 4.5
    // although the source now says 9.
    x->number = 9;
    p.panel->L2R_TriggerId(p.panel->NextTriggerId(), 3);
    EXPECT_EQ(p.panel->GetViewPosition().X, 4.5f) << "other inputs place nothing";
    EXPECT_TRUE(p.log->seen.empty());
}

TEST(SupersededPanel, AResizeAfterLoadingSendsTheSizeAndOneDuringLoadingSendsNothing)
{
    PanelBenchOld p(16);
    p.panel->SetFaceSize(20, 10);
    p.bench.Synth().SetLoading(true);
    // Notify is true here, so loading alone holds the outputs back.
    p.panel->SetPanelRectRounded(Gdiplus::RectF(1, 1, 8, 4), true);
    p.panel->AutoSize();
    EXPECT_TRUE(p.log->seen.empty()) << "while loading";
    p.bench.Synth().SetLoading(false);

    p.panel->SetPanelRectRounded(Gdiplus::RectF(1, 1, 6, 3), false);
    EXPECT_TRUE(p.log->seen.empty()) << "without notify";
    // The rectangle is the one set just before without notify. The size is therefore sent because
    // notify asks for it, not because it changed.
    p.panel->SetPanelRectRounded(Gdiplus::RectF(1, 1, 6, 3), true);
    ASSERT_EQ(p.log->seen.size(), 2u);
    EXPECT_EQ(p.log->seen[0].first, 1);
    EXPECT_EQ(p.log->seen[1].first, 2);
    EXPECT_NE(p.log->seen[0].second, p.log->seen[1].second) << "each with a fresh id";
    // Compared with the placement the panel ended up with, not with the 6 and 3 passed in. Output
    // 0 is the view and reads as 0.
    EXPECT_EQ(p.panel->R2L_GetFloat(1, 1), p.panel->GetPlacement().Width);
    EXPECT_EQ(p.panel->R2L_GetFloat(1, 2), p.panel->GetPlacement().Height);
    EXPECT_EQ(p.panel->R2L_GetFloat(1, 0), 0.0f);
    p.panel->AutoSize();
    EXPECT_EQ(p.log->seen.size(), 4u);
}

} // namespace
