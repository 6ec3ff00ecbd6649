// The colour dialog component and the colour constant's swatch with a test chooser for the
// dialog: what a confirmed or cancelled choice applies and fires, with and without a view
// window, triggers while a dialog is open, removal while open, the colour handed on and
// the stored form.
#include "components/gui/colour/CInstColour.h"
#include "components/gui/colour/CInstColourDialog.h"
#include "components/gui/colour/ColourStateData.h"
#include "platform/win/UiLock.h"
#include "tests/components/gui/DialogChooser.h"
#include "tests/components/gui/MouseTestSupport.h"
#include "tests/components/gui/StateChangeLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace {

// A scripted chooser stands in for the modal dialog, and the test thread plays the UI thread by
// draining its queue by hand. A trigger only queues a request, so tests set the chooser's answer,
// trigger, call RunUiSide and then look at the chosen colour and at a log linked to the outputs.
// The chooser's meanwhile hook runs code while the dialog counts as open, which is how repeated
// triggers, removal and destruction are brought in at that moment.
constexpr int kIdLog = 9160;

// The triggers that reach it: (input, call id).
class IdLog : public CInst {
public:
    using CInst::CInst;
    // Kept in order of arrival, with the call id, so a test can check which trigger an answer
    // belongs to.
    void L2R_TriggerId(CallId id, int16_t input) override { seen.emplace_back(input, id); }
    std::vector<std::pair<int, CallId>> seen;
    int Count(int input) const
    {
        return int(std::count_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == input; }));
    }
};

// Two turns of the UI side: the trigger's request, then the dialog it posts.
void RunUiSide()
{
    UiLockGuard ui;
    UiThread::RunOneDrain();
    UiThread::RunOneDrain();
}

// Output k goes to log input k, so the log's input numbers are the dialog's outputs: 0 the colour,
// 1 chosen, 2 cancelled.
struct DialogBench {
    DialogBench()
    {
        dialog = b.Make<CInstColourDialog>(171, {ctTrigger, ctInt, ctColour}, {ctColour, ctTrigger, ctTrigger});
        b.bench.Catalogue().Define(kIdLog, {ctTrigger, ctTrigger, ctTrigger}, {});
        log = b.bench.Make<IdLog>(kIdLog);
        for (int k = 0; k < 3; ++k)
            Link(dialog, k, log, k);
        b.bench.Catalogue().Define(kTestSource, {}, {ctColour});
        initial = b.bench.Make<CTestValueSource>(kTestSource);
        initial->colour = 0xFF123456;
        Link(initial, 0, dialog, 2);
    }
    // The call id is returned so that a test can compare it with the one that comes out.
    CallId Show()
    {
        const CallId id = dialog->NextTriggerId();
        dialog->L2R_TriggerId(id, 0);
        return id;
    }
    MouseBench b;
    StateChangeLog window;
    DialogChooser chooser;
    CInstColourDialog* dialog = nullptr;
    IdLog* log = nullptr;
    CTestValueSource* initial = nullptr;
};

TEST(ColourDialog, AConfirmedColourIsAppliedOnceWithAndWithoutAWindow)
{
    for (const bool withWindow : {false, true}) {
        SCOPED_TRACE(withWindow);
        DialogBench d;
        int windowStandIn = 0;
        // With no view the choice must still be applied and fired; only the recorded state change
        // depends on it.
        d.b.bench.Synth().SetView(withWindow ? reinterpret_cast<CSchematicWnd*>(&windowStandIn) : nullptr);
        d.chooser.answer = 0x00ABCDEF;
        d.Show();
        EXPECT_TRUE(d.chooser.asked.empty()) << "the trigger returns before the dialog";
        RunUiSide();
        // ARGB 0xFF123456 has red 0x12, which a COLORREF keeps in its low byte, hence 0x563412.
        EXPECT_EQ(d.chooser.asked, std::vector<COLORREF>{0x563412}) << "input 2's colour, red in the low byte";
        EXPECT_EQ(d.dialog->GetChosen(), 0x00ABCDEFu);
        EXPECT_EQ(d.log->Count(0), 1);
        EXPECT_EQ(d.log->Count(1), 1) << "chosen";
        EXPECT_EQ(d.log->Count(2), 0);
        EXPECT_EQ(d.window.recorded, withWindow ? 1 : 0);
        // The same swap on the way out: 0x00ABCDEF has red 0xEF, green 0xCD and blue 0xAB.
        EXPECT_EQ(*d.dialog->GetOutputConnector(0)->R2L_GetColor(1), 0xFFEFCDABu) << "opaque while alpha is unlinked";
        d.b.bench.Synth().SetView(nullptr);
    }
}

TEST(ColourDialog, ACancelFiresWithTheTriggersCallIdAndKeepsTheColour)
{
    DialogBench d;
    d.initial->colour.reset();
    const CallId id = d.Show();
    RunUiSide();
    EXPECT_EQ(d.chooser.asked, std::vector<COLORREF>{0}) << "black without an initial colour";
    // Comparing the whole log also shows that the colour and chosen outputs stayed silent.
    EXPECT_EQ(d.log->seen, (std::vector<std::pair<int, CallId>>{{2, id}}));
    EXPECT_EQ(d.dialog->GetChosen(), 0u) << "never loaded nor chosen: black";
}

TEST(ColourDialog, OnlyTheShowInputOpensAndATriggerWhileOpenIsIgnored)
{
    DialogBench d;
    // Inputs 1 and 2 supply alpha and the initial colour; a trigger arriving there opens nothing.
    d.dialog->L2R_TriggerId(d.dialog->NextTriggerId(), 1);
    d.dialog->L2R_TriggerId(d.dialog->NextTriggerId(), 2);
    RunUiSide();
    EXPECT_TRUE(d.chooser.asked.empty());

    d.chooser.answer = 0x000000FF;
    // Runs inside the first dialog. The nested drains would open a second one if the trigger had
    // been accepted, and the chooser would then have been asked twice.
    d.chooser.meanwhile = [&] {
        EXPECT_TRUE(d.dialog->IsDialogOpen());
        d.Show();
        RunUiSide(); // what the modal dialog lets through
    };
    d.Show();
    RunUiSide();
    EXPECT_EQ(d.chooser.asked.size(), 1u);
    EXPECT_EQ(d.log->Count(1), 1);
    EXPECT_FALSE(d.dialog->IsDialogOpen());
}

TEST(ColourDialog, RemovedOrDestroyedWhileOpenTheAnswerReachesNoOne)
{
    DialogBench d;
    d.chooser.answer = 0x00010203;
    // The chooser still returns its colour after this, but a removed component may neither store
    // nor fire it.
    d.chooser.meanwhile = [&] { d.dialog->OnRemove(); };
    d.Show();
    RunUiSide();
    EXPECT_EQ(d.dialog->GetChosen(), 0u);
    EXPECT_TRUE(d.log->seen.empty());

    d.dialog->OnReinsert();
    // Left in place, the hook would remove the component again during the next dialog.
    d.chooser.meanwhile = nullptr;
    d.Show();
    RunUiSide();
    EXPECT_EQ(d.dialog->GetChosen(), 0x00010203u) << "reinserted it opens again";

    // Made with plain new and not through the bench, because the test deletes it itself.
    auto* doomed = new CInstColourDialog(171, &d.b.bench.Synth(), nullptr, 0, 0);
    doomed->L2R_TriggerId(doomed->NextTriggerId(), 0);
    // The component dies while its own dialog is open, so whatever runs after the chooser returns
    // must not touch it. The exchange leaves null behind, which the check below uses to prove that
    // the hook ran.
    d.chooser.meanwhile = [&] { delete std::exchange(doomed, nullptr); };
    RunUiSide();
    EXPECT_EQ(doomed, nullptr);
}

TEST(ColourDialog, TheAlphaInputAndTheStoredForm)
{
    DialogBench d;
    d.b.bench.Catalogue().Define(9161, {}, {ctInt});
    auto* alpha = d.b.bench.Make<CTestValueSource>(9161);
    // 384 is 0x180, whose low 8 bits are 0x80.
    alpha->number = 128 + 256;
    Link(alpha, 0, d.dialog, 1);
    // The body is red, green, blue without alpha, so 12 34 56 becomes the COLORREF 0x563412.
    LoadBody(*d.dialog, {0x12, 0x34, 0x56}, 30);
    EXPECT_EQ(d.dialog->GetChosen(), 0x00563412u);
    EXPECT_EQ(*d.dialog->GetOutputConnector(0)->R2L_GetColor(1), 0x80123456u) << "the low 8 bits of input 1";
    EXPECT_EQ(SaveBody(*d.dialog), (std::vector<BYTE>{0x12, 0x34, 0x56}));
    EXPECT_THROW(LoadBody(*d.dialog, {0x12, 0x34}, 30), CArchiveException);
}

TEST(ColourDialog, StateRecordsCopyAndApplyOnlyToTheirKind)
{
    DialogBench d;
    // The caller owns the record GetData returns. It holds the initial black, and the clone made
    // from it is applied last.
    const std::unique_ptr<CStateData> state(d.dialog->GetData());
    const std::unique_ptr<CStateData> copy = state->Clone();
    const CColorEditStateData constantsRecord(0x00FFFFFF);
    d.dialog->SetData(const_cast<CColorEditStateData*>(&constantsRecord));
    EXPECT_EQ(d.dialog->GetChosen(), 0u) << "a constant's record is not the dialog's";
    CColorDialogStateData mine(0xFF112233);
    d.dialog->SetData(&mine);
    EXPECT_EQ(d.dialog->GetChosen(), 0x00112233u) << "no top byte";
    d.dialog->SetData(copy.get());
    EXPECT_EQ(d.dialog->GetChosen(), 0u);
    // Each of the two accepted records fires the colour output once, and the foreign record does
    // not fire it.
    EXPECT_EQ(d.log->Count(0), 2);
}

TEST(ColourConstant, APressOnTheSwatchChoosesAnOpaqueColour)
{
    MouseBench b;
    auto* colour = b.Make<CInstColour>(403, {}, {ctColour});
    b.bench.Catalogue().Define(kIdLog, {ctTrigger}, {});
    auto* log = b.bench.Make<IdLog>(kIdLog);
    Link(colour, 0, log, 0);
    DialogChooser chooser;
    struct Case {
        int kind;
        std::optional<COLORREF> answer;
        Gdiplus::ARGB after;
        int fired;
    };
    // The cases share one component and run in order: the cancelled press and the release must
    // both leave the colour the first press chose.
    const Case cases[] = {
        {mouseLDown, 0x00332211, 0xFF112233, 1},
        {mouseLDown, std::nullopt, 0xFF112233, 0},
        {mouseLUp, 0x00FFFFFF, 0xFF112233, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        log->seen.clear();
        chooser.answer = c.answer;
        CMouseEvent event;
        event.kind = c.kind;
        colour->SchematicMouseEvent(&event);
        RunUiSide();
        EXPECT_EQ(colour->GetColour(), c.after);
        EXPECT_EQ(int(log->seen.size()), c.fired);
    }
    // Two questions for three events, since a release opens no dialog. The second starts from the
    // colour chosen first.
    EXPECT_EQ(chooser.asked, (std::vector<COLORREF>{0, 0x00332211})) << "shown without alpha";
    const std::unique_ptr<CStateData> state(colour->GetData());
    // The record has no alpha, yet the constant comes out opaque.
    CColorEditStateData white(0x00FFFFFF);
    colour->SetData(&white);
    EXPECT_EQ(colour->GetColour(), 0xFFFFFFFFu);
    colour->SetData(state.get());
    EXPECT_EQ(colour->GetColour(), 0xFF112233u) << "the record GetData gave puts it back";
}

} // namespace
