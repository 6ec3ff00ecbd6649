// The schematic window's one road for edits in the editor run mode, over an engine built in
// code on the headless window layer: the order of PerformAction's steps for an action and
// its synchronised copies, where an action acts, what it resets, the recovery timer, the
// edits that components send through the window's services (connector commands, state and
// code changes, the selection's bounds), the pending links, the components made for a
// kind, and what the window's end deletes.
#include "components/gui/controls/CEditBaseStateData.h"
#include "components/gui/controls/CInstAllEdit.h"
#include "components/gui/controls/CInstMultiLineEdit.h"
#include "components/gui/controls/CMultiLineEditStateData.h"
#include "editor/actions/CActionCreateNewLink.h"
#include "engine/events/CTimedEventSeams.h"
#include "engine/modules/EditorSelectionBounds.h"
#include "engine/modules/LinkGeom.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/CLinkPoints.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/services/EngineListeners.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "engine/synth/ConnectorCommandServices.h"
#include "engine/synth/ConnectorCommands.h"
#include "tests/view/SchematicEditorFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTextEdit = 88;
constexpr int kCode = 236;
constexpr int kRuby = 1110;

// What an action was asked, in order, by every probe of one test.
using Journal = std::vector<std::string>;

// The defaults describe an ordinary edit that is copied to synchronised modules and leaves the
// audio code alone. copiesAffectStreams is not an answer to the window: it becomes affectsStreams
// in the clones, so that the original and its copies can answer differently.
struct ProbeAnswers {
    bool keepsEditMode = false;
    bool replicates = true;
    bool affectsStreams = false;
    bool usesSelection = false;
    bool gui = false;
    bool copiesAffectStreams = false;
};

// An action that records each call the window makes of it; its copies are probes named
// after the module they were made for.
class ProbeAction : public CAction {
public:
    // The journal is held by reference and shared with the clones, so it must outlive the actions,
    // including those that stay on the undo stack.
    ProbeAction(CSchematicModifier* modifier, Journal& journal, std::string name, ProbeAnswers answers,
                bool* closedAtDelete = nullptr)
        : CAction(modifier, false), m_journal(journal), m_name(std::move(name)), m_answers(answers),
          m_closedAtDelete(closedAtDelete)
    {
    }
    // Records the engine's state at the moment of deletion. It reaches the engine through the
    // modifier, which must therefore still exist when the window deletes its actions. Clones are
    // given no closedAtDelete pointer, so the original alone reports.
    ~ProbeAction() override
    {
        if (m_closedAtDelete) {
            CSynth* engine = m_pModifier ? m_pModifier->GetEngine() : nullptr;
            *m_closedAtDelete = engine && engine->IsClosing() && EngineLockHeldByThisThread();
        }
    }
    const char* GetName() const override { return "ProbeAction"; }
    void Do() override { Log("Do"); }
    void Undo() override { Log("Undo"); }
    // The journal gets the number of the module the edit was made in, or -1 for something that is
    // no module. The copy is named after the x of its target, for example "copy 30", which tells
    // the copies apart though their modules share one number. The target must not be empty.
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override
    {
        const auto* module = dynamic_cast<const CInstCustom*>(from.Get());
        m_journal.push_back(m_name + " cloned from " + std::to_string(module ? module->GetModuleNumber() : -1));
        ProbeAnswers copy = m_answers;
        copy.affectsStreams = m_answers.copiesAffectStreams;
        return std::make_unique<ProbeAction>(m_pModifier, m_journal, "copy " + std::to_string(to.Get()->GetX()), copy);
    }
    bool UsesSelectionLocation() const override { return m_answers.usesSelection; }
    bool KeepsEditMode() const override { return m_answers.keepsEditMode; }
    bool ReplicatesToSyncedModules() const override { return m_answers.replicates; }
    bool AffectsStreams() const override { return m_answers.affectsStreams; }
    bool IsGuiAction() const override { return m_answers.gui; }
    void NotifyComponents(bool afterDo, bool afterRedo, bool afterUndo) override
    {
        Log(std::string("notify ") + Which(afterDo, afterRedo, afterUndo));
    }
    bool UpdateWireless(bool afterDo, bool afterRedo, bool afterUndo) override
    {
        Log(std::string("wireless ") + Which(afterDo, afterRedo, afterUndo));
        return true;
    }

private:
    // Exactly one of the three flags should be set. None or several give "mixed", which matches no
    // expected journal and so fails the test.
    static const char* Which(bool afterDo, bool afterRedo, bool afterUndo)
    {
        return afterDo && !afterRedo && !afterUndo   ? "after Do"
               : afterRedo && !afterDo && !afterUndo ? "after Redo"
               : afterUndo && !afterDo && !afterRedo ? "after Undo"
                                                     : "mixed";
    }
    // The flag is read at the time of the call, so an entry shows whether the action was already
    // marked when that step ran. The clone entries bypass this method and carry no mark.
    void Log(const std::string& what) { m_journal.push_back(m_name + (GetFlag() ? " (flagged) " : " ") + what); }

    Journal& m_journal;
    std::string m_name;
    ProbeAnswers m_answers;
    bool* m_closedAtDelete;
};

// Registers itself for its own lifetime, so the engine keeps no pointer to a counter that has left
// its scope. The engine must outlive it. A counter made inside a loop starts again from zero.
class PreCompileCounter : public IPreCompileListener {
public:
    explicit PreCompileCounter(CSynth* synth) : IPreCompileListener(synth) { synth->AddPreCompileListener(this); }
    ~PreCompileCounter() { GetListenerSynth()->RemovePreCompileListener(this); }
    void OnPreCompile() override { ++count; }
    int count = 0;
};

class SchematicWindowActions : public SchematicEditorTest {
protected:
    // The base class sets up the window and engine first; the string types added here serve the
    // edit, code and kind tests. The Ruby type is defined with an input and no output.
    void SetUp() override
    {
        SchematicEditorTest::SetUp();
        bench.Catalogue().Define(kTextEdit, {ctString}, {ctString});
        bench.Catalogue().Define(kCode, {ctString}, {ctString});
        bench.Catalogue().Define(kRuby, {ctString}, {});
    }
    std::unique_ptr<ProbeAction> Probe(ProbeAnswers answers = {})
    {
        return std::make_unique<ProbeAction>(&wnd->GetModifier(), journal, "action", answers);
    }

    Journal journal;
};

// ---- PerformAction ----------------------------------------------------------------------

TEST_F(SchematicWindowActions, AnEditInOneOfThreeNumberedModulesIsPushedRelinkedAndNotifiedWithItsCopiesInOrder)
{
    const std::vector<CInstCustom*> modules = ThreeNumberedModules();
    // The middle module, at x 20, is the one edited, so the copies belong to the modules at x 10
    // and x 30.
    bench.Synth().SetViewedModule(modules[1]);
    PreCompileCounter compiles(&bench.Synth());
    ASSERT_FALSE(bench.Synth().GetRunFlag());
    wnd->PerformAction(Probe());
    // Both clones are made before anything runs. Each step then goes through the three actions
    // before the next begins: the three Do calls, then wireless, then notify. A component notified
    // by the first action thus finds the edit done in all three modules. Copies are flagged, the
    // original is not.
    const Journal expected = {
        "action cloned from 5", "action cloned from 5",
        "action Do", "copy 10 (flagged) Do", "copy 30 (flagged) Do",
        "action wireless after Do", "copy 10 (flagged) wireless after Do", "copy 30 (flagged) wireless after Do",
        "action notify after Do", "copy 10 (flagged) notify after Do", "copy 30 (flagged) notify after Do",
    };
    EXPECT_EQ(journal, expected);
    // The copies take entries of their own on the undo stack: one original and two copies.
    EXPECT_EQ(wnd->GetUndoStack().GetUndoCount(), 3u);
    EXPECT_TRUE(bench.Synth().GetRunFlag()) << "the schematic is modified";
    EXPECT_EQ(compiles.count, 0) << "the action does not touch the audio code";
    EXPECT_FALSE(wnd->IsActionRunning());
}

// Only the action's own answer decides whether the audio code is compiled again.
TEST_F(SchematicWindowActions, OnlyTheActionItselfDecidesRecompiling)
{
    const std::vector<CInstCustom*> modules = ThreeNumberedModules();
    bench.Synth().SetViewedModule(modules[0]);
    struct Case {
        bool action;
        bool copies;
        int compiles;
    };
    // In the first case the copies answer yes and the original no, and nothing is compiled. In the
    // last all three answer yes and there is still one compilation, not three.
    for (const Case& c : {Case{false, true, 0}, Case{true, false, 1}, Case{true, true, 1}}) {
        SCOPED_TRACE(testing::Message() << c.action << c.copies);
        PreCompileCounter compiles(&bench.Synth());
        ProbeAnswers answers;
        answers.affectsStreams = c.action;
        answers.copiesAffectStreams = c.copies;
        wnd->PerformAction(Probe(answers));
        EXPECT_EQ(compiles.count, c.compiles);
    }
}

TEST_F(SchematicWindowActions, TheLocationDecidesWhichModulesGetCopies)
{
    const std::vector<CInstCustom*> modules = ThreeNumberedModules();
    CInstCustom* lone = bench.MakeModule();
    lone->SetModuleNumber(7);
    // A plain component inside the third module, selected while the first one is shown. It has no
    // module number, so an action located by the selection finds no modules to copy to.
    CInst* inNumbered = modules[2]->GetContents().GetComponents()[0];
    // entries is the expected undo count, the action plus its copies: 3 where the location is one
    // of the three modules numbered 5, and 1 where nothing is copied.
    struct Case {
        const char* name;
        CInstCustom* shown; // null: the top module
        CInst* selected;
        ProbeAnswers answers;
        size_t entries;
    };
    ProbeAnswers selectionLocation;
    selectionLocation.usesSelection = true;
    ProbeAnswers notReplicated;
    notReplicated.replicates = false;
    // The fifth and the last case have the same shown module and the same selection and differ in
    // usesSelection alone, which turns 3 entries into 1.
    const Case cases[] = {
        {"a numbered module shown", modules[0], nullptr, {}, 3},
        {"a module whose number no other carries", lone, nullptr, {}, 1},
        {"the top module shown", nullptr, nullptr, {}, 1},
        {"a kind that never replicates", modules[0], nullptr, notReplicated, 1},
        {"the one selected numbered module, the top shown", nullptr, modules[1], selectionLocation, 3},
        {"one selected plain component: it carries no number", modules[0], inNumbered, selectionLocation, 1},
        {"a selection location with the selection ignored", nullptr, modules[1], {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bench.Synth().SetViewedModule(c.shown);
        Modifier().ClearSelection(false);
        if (c.selected)
            Modifier().SetSelected(CInstHandle(c.selected), true);
        // Emptied for each case, so that the count below belongs to this one action and not to the
        // cases before it.
        wnd->GetUndoStack().Clear();
        wnd->PerformAction(Probe(c.answers));
        EXPECT_EQ(wnd->GetUndoStack().GetUndoCount(), c.entries);
    }
}

TEST_F(SchematicWindowActions, AFrontPanelEditActsWhereThePanelIsEdited)
{
    const std::vector<CInstCustom*> modules = ThreeNumberedModules();
    // Editing the panel leaves the top module shown. An action that did not call itself a GUI
    // action would be located there and make a single entry, as the table above shows for the top
    // module.
    wnd->GetPanelEditor().EditPanel(CInstHandle(modules[1]));
    ASSERT_EQ(wnd->GetPanelEditor().GetEditedModule().Get(), modules[1]);
    ProbeAnswers gui;
    gui.gui = true;
    wnd->PerformAction(Probe(gui));
    EXPECT_EQ(wnd->GetUndoStack().GetUndoCount(), 3u) << "the top module is shown, the edited panel is numbered";
}

TEST_F(SchematicWindowActions, AnActionClearsTheLabelEditAndEndsTheMouseModeUnlessItKeepsIt)
{
    CInst* plain = bench.Make(kPlain);
    // Both passes start from mouse mode 5 with a label being edited. Keeping the edit mode
    // preserves the mouse mode but not the label edit, which is cleared either way.
    for (bool keeps : {false, true}) {
        SCOPED_TRACE(keeps);
        wnd->SetDragMode(5);
        wnd->DragState().labelEditTarget = CInstHandle(plain);
        ProbeAnswers answers;
        answers.keepsEditMode = keeps;
        wnd->PerformAction(Probe(answers));
        EXPECT_EQ(wnd->GetDragMode(), keeps ? 5 : 0);
        EXPECT_TRUE(wnd->DragState().labelEditTarget.IsEmpty());
    }
    wnd->DragState().labelEditTarget = CInstHandle(plain);
    wnd->PerformAction(nullptr);
    EXPECT_TRUE(wnd->DragState().labelEditTarget.IsEmpty()) << "even for no action";
    // Two entries from the loop; the null action added none.
    EXPECT_EQ(wnd->GetUndoStack().GetUndoCount(), 2u);
}

// Ten actions in quick succession arm the recovery save once: it comes 30 s after the
// first, not after the last.
TEST_F(SchematicWindowActions, QuickActionsArmTheRecoveryTimerOnce)
{
    wnd->SetFocus();
    EXPECT_FALSE(wnd->IsRecoveryTimerRunning());
    wnd->PerformAction(Probe());
    EXPECT_TRUE(wnd->IsRecoveryTimerRunning());
    Advance(20'000);
    // At 20 s these nine actions would move the save to 50 s if they armed the timer again.
    for (int i = 0; i < 9; ++i)
        wnd->PerformAction(Probe());
    // 20 000 + 9 990 = 29 990 ms, one 10 ms tick short of the 30 s set in the fixture; the next
    // tick brings the save.
    Advance(9'990);
    EXPECT_EQ(saver.saves, 0);
    Advance(10);
    EXPECT_EQ(saver.saves, 1);
}

TEST_F(SchematicWindowActions, AnActionDuringARecoverySaveIsDroppedUnrun)
{
    wnd->SetFocus();
    // The saver calls this from inside SaveRecoveryCopy, so the second action arrives while the
    // save is still running.
    saver.duringSave = [&] { wnd->PerformAction(Probe()); };
    wnd->PerformAction(Probe());
    // Removes the first action's entries, so whatever the journal holds later would come from the
    // action sent during the save.
    journal.clear();
    Advance(30'000);
    ASSERT_EQ(saver.saves, 1);
    EXPECT_TRUE(journal.empty()) << "not run, not asked anything";
    EXPECT_EQ(wnd->GetUndoStack().GetUndoCount(), 1u);
}

TEST_F(SchematicWindowActions, UndoAndRedoTellTheActionWhichStepRan)
{
    wnd->PerformAction(Probe());
    journal.clear();
    PreCompileCounter compiles(&bench.Synth());
    EXPECT_TRUE(wnd->UndoLast());
    EXPECT_TRUE(wnd->RedoLast());
    // A redo runs the same Do as the first time; the wireless and notify steps tell the two apart
    // by saying "after Redo". Undo keeps the order too: the step itself, then wireless, then
    // notify.
    const Journal expected = {"action Undo", "action wireless after Undo", "action notify after Undo",
                              "action Do",   "action wireless after Redo", "action notify after Redo"};
    EXPECT_EQ(journal, expected);
    EXPECT_TRUE(wnd->UndoLast());
    EXPECT_FALSE(wnd->UndoLast()) << "nothing left to take back";
    // The flag follows the place in the undo stack: it falls when the one action is taken back and
    // rises again when it is redone.
    EXPECT_FALSE(bench.Synth().GetRunFlag()) << "back at the clean point";
    EXPECT_TRUE(wnd->RedoLast());
    EXPECT_FALSE(wnd->RedoLast());
    EXPECT_TRUE(bench.Synth().GetRunFlag());
}

// What the actions still hold is deleted with the window, under the engine lock, while
// the engine reads as tearing down; the flag is lowered again afterwards.
TEST_F(SchematicWindowActions, TheWindowsEndDeletesItsActionsUnderTheEngineLockWhileTearingDown)
{
    bool closed = false;
    wnd->PerformAction(std::make_unique<ProbeAction>(&Modifier(), journal, "held", ProbeAnswers{}, &closed));
    // The engine lets go of the window before it is deleted. The action is still on the undo
    // stack, so deleting the window runs its destructor, which fills in closed. TearDown later
    // repeats both steps on an empty pointer, which does nothing.
    bench.Synth().SetView(nullptr);
    wnd.reset();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(bench.Synth().IsClosing());
    EXPECT_FALSE(EngineLockHeldByThisThread());
}

TEST_F(SchematicWindowActions, EditingIsRefusedOutsideTheEditorWithABoxOnlyInTheHostsThatAskForIt)
{
    EXPECT_TRUE(wnd->IsEditingAllowed());
    wnd->SetEditFlag(false);
    struct Case {
        int runMode;
        size_t boxes;
    };
    // The edit flag stays down, so editing is refused in all four modes; modes 4 and 5 also show
    // one message box. The capture is made anew for each case, so its count starts at zero.
    for (const Case& c : {Case{0, 0}, Case{3, 0}, Case{4, 1}, Case{5, 1}}) {
        SCOPED_TRACE(c.runMode);
        ScopedRunMode mode{c.runMode};
        MessageBoxCapture boxes;
        EXPECT_FALSE(wnd->IsEditingAllowed());
        EXPECT_EQ(boxes.Texts().size(), c.boxes);
    }
}

// ---- What components send through the window's services -------------------------------

TEST_F(SchematicWindowActions, ConnectorCommandsBecomeTheirActionsThroughBothRoads)
{
    // Actions are noted but not run, so the component keeps its single input and each command
    // meets the same state. A "*Delete" that really ran would change what the following commands
    // find.
    wnd->recordOnly = true;
    CInst* component = bench.Make(kPlain);
    struct Case {
        const char* command;
        const char* action; // null: none
        bool flag;
    };
    // A trailing "$" sets the action's flag and leaves its kind the same. A null action means that
    // the command performs nothing.
    const Case cases[] = {
        {"*Delete", "CActionDeleteConnector", false},
        {"*Delete$", "CActionDeleteConnector", true},
        {"*Add", "CActionAddConnector", false},
        {"*Add$", "CActionAddConnector", true},
        {"*MoveUp", nullptr, false}, // the only input cannot move
        {"*MoveDn", nullptr, false},
        {"*Name", nullptr, false},
        {"*Rename", nullptr, false},
        {"", nullptr, false},
    };
    // The services object that the engine uses for the view also implements the connector
    // commands. This is the second road: it names the window itself, while SendConnectorCommand is
    // given the component alone.
    auto* ruby = dynamic_cast<ConnectorCommandServices*>(&GetSchematicViewServices());
    ASSERT_NE(ruby, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Both roads must give the same result for the same command; the list is emptied before
        // each, so one road cannot pass on the other's entry.
        for (int road = 0; road < 2; ++road) {
            wnd->performed.clear();
            if (road == 0) {
                SendConnectorCommand(*component, c.command, 0, 0); // the external library's
            } else {
                ruby->ApplyConnectorCommand(wnd.get(), CInstHandle(component), 0, c.command);
            }
            ASSERT_EQ(wnd->performed.size(), c.action ? 1u : 0u) << road;
            if (c.action) {
                EXPECT_EQ(wnd->performed[0].name, c.action);
                EXPECT_EQ(wnd->performed[0].flag, c.flag);
            }
        }
    }
    // Connectors are counted with the inputs first, so on this type 0 is the input and 1 the
    // output. Component and connector number are stored together, as the label edit needs both.
    SendConnectorCommand(*component, "*Name", 1, 0);
    EXPECT_EQ(wnd->DragState().labelEditTarget.Get(), component) << "the connector's label is edited in place";
    EXPECT_EQ(wnd->DragState().labelEditConnector, 1);
}

TEST_F(SchematicWindowActions, AComponentsStateChangeIsAnUndoableAction)
{
    auto* edit = bench.Make<CInstAllEdit>(kTextEdit, nullptr, 3, 4);
    // The new state is handed over to the edit, and the text changes through the performed action,
    // which is why undo and redo can switch between the two texts.
    edit->RecordStateChange(std::make_unique<CEditBaseStateData>("chosen"));
    ASSERT_EQ(wnd->performed.size(), 1u);
    EXPECT_EQ(wnd->performed[0].name, "CActionStateChange");
    EXPECT_EQ(edit->GetEditText(), CString("chosen"));
    ASSERT_TRUE(wnd->UndoLast());
    EXPECT_EQ(edit->GetEditText(), CString(""));
    ASSERT_TRUE(wnd->RedoLast());
    EXPECT_EQ(edit->GetEditText(), CString("chosen"));
}

TEST_F(SchematicWindowActions, ACodeEditIsPerformedUnderTheEngineLockAndAnUnchangedOneMakesNoAction)
{
    auto* code = bench.Make<CInstMultiLineEdit>(kCode, nullptr, 3, 4);
    CMultiLineStateData before = code->GetState();
    CMultiLineStateData after = before;
    after.text = "new code";
    // Before and after are the same state, so there is nothing to undo and no action is made.
    RubyEditRecordCodeChange(code, before, before);
    EXPECT_TRUE(wnd->performed.empty());
    PreCompileCounter compiles(&bench.Synth());
    RubyEditRecordCodeChange(code, before, after);
    ASSERT_EQ(wnd->performed.size(), 1u);
    EXPECT_EQ(wnd->performed[0].name, "CActionChangeCode");
    // The lock is noted on entry to PerformAction, before the window does anything, so it was
    // already held when the window received the action. It must be released again once the change
    // is recorded.
    EXPECT_TRUE(wnd->performed[0].engineLocked);
    EXPECT_EQ(code->GetState().text, CString("new code"));
    EXPECT_EQ(compiles.count, 1) << "code changes what is compiled";
    EXPECT_FALSE(EngineLockHeldByThisThread());
}

TEST_F(SchematicWindowActions, TheSelectionBoundsReachTheEngineThroughTheWindow)
{
    CInstCustom* module = bench.MakeModule();
    module->MoveBy(6, 4);
    // Placed well away from the module at (6, 4), so the selection's bounds and the module's own
    // cannot be equal by chance.
    CInst* plain = bench.Make(kPlain, nullptr, 20, 9);
    Modifier().SetSelected(CInstHandle(plain), true);
    const Gdiplus::RectF bounds = wnd->GetSelectionBounds(true);
    EXPECT_GT(bounds.Width, 0);
    EXPECT_TRUE(bounds.Equals(Modifier().GetSelectionRect(true)));
    const Gdiplus::RectF seen = EditorSelectionBounds(module);
    EXPECT_TRUE(seen.Equals(bounds)) << "the window's selection, not the module animated";
    // With no view set, the engine has no window to ask and must fall back on the module it was
    // given.
    bench.Synth().SetView(nullptr);
    EXPECT_FALSE(EditorSelectionBounds(module).Equals(bounds)) << "without a window, the module's own";
}

// ---- Pending links ------------------------------------------------------------------------

TEST_F(SchematicWindowActions, PendingLinksAreProvisionalUntilTheModeIsOffThenPerformed)
{
    CInst* a = bench.Make(kPlain, nullptr, 2, 2);
    CInst* b = bench.Make(kPlain, nullptr, 10, 2);
    CInst* c = bench.Make(kPlain, nullptr, 10, 8);
    // Two links from one output, connector 1 of the first component, to the inputs of two others.
    // Adding a pending link only queues it; CreatePendingLinks makes it.
    const auto offer = [&] {
        wnd->AddPendingLink(CLinkCandidate(CInstHandle(a), 1, CInstHandle(b), 0));
        wnd->AddPendingLink(CLinkCandidate(CInstHandle(a), 1, CInstHandle(c), 0));
    };
    ASSERT_TRUE(wnd->IsProvisionalMode());
    offer();
    wnd->CreatePendingLinks();
    EXPECT_EQ(wnd->GetProvisionalLinks().size(), 2u);
    EXPECT_EQ(b->GetInput(0)->GetLinkCount(), 1) << "made at once";
    EXPECT_EQ(c->GetInput(0)->GetLinkCount(), 1);
    // The two links exist in the engine, but provisional links do not go on the undo stack.
    EXPECT_EQ(wnd->GetUndoStack().GetUndoCount(), 0u);
    EXPECT_FALSE(wnd->GetProvisionalLinks()[0]->GetFlag());
    EXPECT_TRUE(wnd->GetProvisionalLinks()[1]->GetFlag()) << "every link after the first";
    // The queue is emptied once the links are made, so the next call cannot make them a second
    // time.
    EXPECT_TRUE(wnd->GetPendingLinks().empty());

    CInst* d = bench.Make(kPlain, nullptr, 18, 2);
    wnd->SetProvisionalMode(false);
    wnd->AddPendingLink(CLinkCandidate(CInstHandle(b), 1, CInstHandle(d), 0));
    wnd->CreatePendingLinks();
    // Just the new link is counted; the two provisional ones have not joined the undo stack.
    EXPECT_EQ(wnd->GetUndoStack().GetUndoCount(), 1u);
    EXPECT_EQ(d->GetInput(0)->GetLinkCount(), 1);
    EXPECT_TRUE(wnd->IsProvisionalMode()) << "a link made turns the mode on again";

    // The mode is turned off again with an empty queue. It comes back on when a link is made, so
    // this call must leave it off.
    wnd->SetProvisionalMode(false);
    wnd->CreatePendingLinks();
    EXPECT_FALSE(wnd->IsProvisionalMode()) << "nothing made, the mode stays";
}

// ---- Components made for a kind -----------------------------------------------------------

TEST_F(SchematicWindowActions, AKindMakesItsComponentWhereTheKindSays)
{
    const float z = 8;
    CInstCustom* inner = bench.MakeModule();
    // A type of 0 stands for a kind that makes nothing here; its y and connector type are then not
    // checked.
    struct Case {
        const char* name;
        CInstCustom* shown;
        int kind;
        int type;           // 0: nothing made
        float y;            // grid units
        int connectorType;  // of the first connector, -1: not asked
    };
    // Negative kinds carry more than a type: -51 and -7 give a Ruby component whose first
    // connector is of type 51 or 7, and -2002 gives a module output of connector type 2, which can
    // be made only inside a module.
    const Case cases[] = {
        {"a type two squares above the point", nullptr, kPlain, kPlain, 4, -1},
        {"an edit type at the point", nullptr, kTextEdit, kTextEdit, 6, -1},
        {"a Ruby component with a Float first connector", nullptr, -51, kRuby, 6, 51},
        {"a Ruby component with an Int first connector", nullptr, -7, kRuby, 6, 7},
        {"a module output inside a module", inner, -2000 - 2, 139, 6, 2},
        {"no module output at the top", nullptr, -2000 - 2, 0, 0, -1},
        {"a readout needs the toolbox", nullptr, -39, 0, 0, -1},
        {"a kind without a row", nullptr, -1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bench.Synth().SetViewedModule(c.shown);
        (c.shown ? c.shown : bench.Top())->SetZoom(z);
        // At zoom 8 the point (40, 48) is grid (5, 6). The plain type lands at y 4, two squares
        // higher, and the others at y 6. The zoom is set on the module shown in each case, because
        // that is the one the point is converted for.
        CInst* made = wnd->CreateComponentForKind(POINT{LONG(5 * z), LONG(6 * z)}, c.kind);
        if (!c.type) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetTypeId(), c.type);
        EXPECT_FLOAT_EQ(made->GetY(), c.y);
        if (c.connectorType >= 0) {
            EXPECT_EQ(CInstHandle(made).GetConnectorType(0), c.connectorType);
        }
    }
}

} // namespace

namespace {

// ---- The link menu's commands, performed --------------------------------------------------

TEST_F(SchematicWindowActions, TheLinkCommandsAreUndoableExceptTheStraightEnd)
{
    CInst* a = bench.Make(kPlain, nullptr, 2, 2);
    CInst* b = bench.Make(kPlain, nullptr, 20, 12);
    CLink* link = Link(a, 0, b, 0);
    ASSERT_NE(link, nullptr);
    // Two bends give the undo something to restore; the second one, (10, 8), is compared
    // afterwards.
    link->CreatePoints().Append(3, 2);
    link->GetPoints()->Append(10, 8);
    // The menu commands carry no link of their own and act on the one set here, so it must be set
    // before the first command is sent.
    wnd->SetContextLink(link);

    // SendMessage returns after the window has handled the command, so the result can be checked
    // on the next line.
    wnd->SendMessage(WM_COMMAND, CSchematicWnd::kCommandLinkToggleStraightEnd, 0);
    EXPECT_TRUE(link->HasStraightEnd());
    EXPECT_EQ(wnd->GetUndoStack().GetUndoCount(), 0u) << "the straight end is no edit to take back";

    wnd->SendMessage(WM_COMMAND, CSchematicWnd::kCommandLinkStraighten, 0);
    EXPECT_FALSE(LinkGeom_HasPoints(CLinkHandle(link)));
    // The straight end left no entry, so the latest step to take back is the straightening, and
    // the bends return.
    ASSERT_TRUE(wnd->UndoLast());
    ASSERT_TRUE(LinkGeom_HasPoints(CLinkHandle(link)));
    ASSERT_EQ(link->GetPoints()->GetCount(), 2);
    EXPECT_EQ(link->GetPoints()->GetX(1), 10);
    EXPECT_EQ(link->GetPoints()->GetY(1), 8);

    wnd->SendMessage(WM_COMMAND, CSchematicWnd::kCommandLinkDelete, 0);
    EXPECT_TRUE(b->GetInput(0)->GetLinks().empty());
    ASSERT_TRUE(wnd->UndoLast());
    // The restored link is looked up through the input and not through the old pointer, since
    // deleting may have ended that object. Its start must belong to the first component again,
    // which shows that both ends were reconnected.
    ASSERT_EQ(b->GetInput(0)->GetLinks().size(), 1u);
    EXPECT_EQ(b->GetInput(0)->GetLinks()[0]->GetStart()->GetOwner(), a);
}

} // namespace
