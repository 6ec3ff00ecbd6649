// The trigger-limit dialog through an answering dialog handler: the box state it shows
// from the "Trigger Limit" setting, what OK stores and hands to the engine, and that
// Cancel changes nothing.
#include "base/COptions.h"
#include "editor/CTriggerLimitDlg.h"
#include "engine/protocol/TriggerLimit.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/synth/CSynth.h"
#include "platform/win/MessageBox.h"
#include "platform/window/DialogService.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Answers the box with one scripted state (nothing: Cancel) and keeps what it showed.
class BoxAnswer final : public DialogHandler {
public:
    explicit BoxAnswer(std::optional<bool> answer) : m_answer(answer), m_before(SetDialogHandler(this)) {}
    ~BoxAnswer() override { SetDialogHandler(m_before); }
    std::optional<bool> AskTriggerLimit(const TriggerLimitRequest& request) override
    {
        shown.push_back(request.ticked);
        return m_answer;
    }
    std::vector<bool> shown;

private:
    std::optional<bool> m_answer;
    DialogHandler* m_before;
};

// The setting and the process-wide limits put back after each case.
class TriggerLimitDialog : public ::testing::Test {
protected:
    void SetUp() override { m_setting = GetOptions().triggerLimit; }
    void TearDown() override
    {
        GetOptions().triggerLimit = m_setting;
        CEngineRegistry().SetTriggerLimitMode(m_setting);
    }

private:
    int m_setting = 0;
};

} // namespace

TEST_F(TriggerLimitDialog, TheBoxShowsTheStoredModeAndOkStoresAndAppliesTheChoice)
{
    struct Case {
        int stored;
        bool boxShown;
        bool answer;
        int storedAfter;
        int limit, margin;
    };
    const Case cases[] = {
        {1000, true, false, 1, 1000, 10},
        {1, false, true, 1000, 20, 1},
        {7, true, true, 1000, 20, 1}, // any other value reads as the normal mode
        {0, true, false, 1, 1000, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CSynth synth;
        GetOptions().triggerLimit = c.stored;
        synth.GetRegistry()->SetTriggerLimitMode(c.stored);
        BoxAnswer answer(c.answer);
        CTriggerLimitDlg dialog;
        dialog.m_pSynth = &synth;
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(answer.shown, std::vector<bool>{c.boxShown});
        EXPECT_EQ(GetOptions().triggerLimit, c.storedAfter);
        EXPECT_EQ(synth.GetRegistry()->GetTriggerLimitMode(), c.storedAfter);
        EXPECT_EQ(GetTriggerLimits().limit, c.limit);
        EXPECT_EQ(GetTriggerLimits().margin, c.margin);
    }
}

TEST_F(TriggerLimitDialog, CancelChangesNeitherTheSettingNorTheEngine)
{
    CSynth synth;
    GetOptions().triggerLimit = 1000;
    synth.GetRegistry()->SetTriggerLimitMode(1000);
    BoxAnswer cancel(std::nullopt);
    CTriggerLimitDlg dialog;
    dialog.m_pSynth = &synth;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(cancel.shown, std::vector<bool>{true});
    EXPECT_EQ(GetOptions().triggerLimit, 1000);
    EXPECT_EQ(synth.GetRegistry()->GetTriggerLimitMode(), 1000);
    EXPECT_EQ(GetTriggerLimits().limit, 20);
}

TEST_F(TriggerLimitDialog, WithoutAnEngineTheModeIsOnlyStored)
{
    CEngineRegistry().SetTriggerLimitMode(1000);
    GetOptions().triggerLimit = 1000;
    BoxAnswer clear(false);
    CTriggerLimitDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(GetOptions().triggerLimit, 1);
    EXPECT_EQ(GetTriggerLimits().limit, 20) << "no engine's limits changed";
}
