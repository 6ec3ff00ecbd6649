// The undo stack: what it runs when, when it reports the schematic modified, what it
// deletes; and the copies of an action for the synchronised copies of a module.
#include "editor/CAction.h"
#include "editor/CSchematicModifier.h"
#include "editor/CUndoStack.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes each step it runs, and its own end, to a shared log.
class LoggedAction final : public CAction {
public:
    // Without a modifier the action has no location. With clones false it refuses to be copied for
    // another module.
    LoggedAction(std::string* log, char name, CSchematicModifier* modifier = nullptr, bool clones = true)
        : CAction(modifier, false), m_log(log), m_name(name), m_clones(clones)
    {
    }
    // The sign tells whether the action was applied when it was deleted: "~a+" for one still in
    // effect, "~a-" for one that was undone. The base part still exists at this point, so its
    // state can be read.
    ~LoggedAction() override { *m_log += std::string("~") + m_name + (m_bApplied ? "+" : "-") + " "; }
    const char* GetName() const override { return "LoggedAction"; }
    void Do() override { *m_log += std::string("do ") + m_name + " "; }
    void Undo() override { *m_log += std::string("undo ") + m_name + " "; }
    void Redo() override { *m_log += std::string("redo ") + m_name + " "; }
    std::unique_ptr<CAction> CloneForContext(const CInstHandle& from, const CInstHandle& to) const override
    {
        // A null result is how an action declines; the collection then holds no copy for that
        // module.
        if (!m_clones)
            return nullptr;
        // The copy writes to the same log under the same name, and keeps both handles so that a
        // test can see which modules it was made for.
        auto copy = std::make_unique<LoggedAction>(m_log, m_name, m_pModifier);
        copy->from = from;
        copy->to = to;
        return copy;
    }
    CInstHandle from, to;

private:
    // Not owned. The log must outlive each action, as the destructor writes to it; the tests
    // therefore declare it before the stack.
    std::string* m_log;
    char m_name;
    bool m_clones;
};

TEST(UndoStack, ReportsModifiedFromItsListsAndCleanPoint)
{
    // P push, U UndoLast, R RedoLast, C Clear, u ClearUndo, r ClearRedo.
    struct Case {
        const char* steps;
        bool modified;
    };
    // "PPU" is modified because the first edit is still applied, while "PPUU" is back at the
    // start. ClearUndo moves the clean point: in "PuPU" the first edit can no longer be undone,
    // and undoing the second returns to the point of the clearing, which counts as unmodified. The
    // last rows show that undo or redo with nothing to take changes nothing.
    const Case cases[] = {
        {"", false},      {"P", true},        {"PC", false},     {"PU", false},
        {"PUR", true},    {"PPU", true},      {"PPUU", false},   {"PPUUR", true},
        {"PUr", false},   {"PuP", true},      {"PuPU", false},   {"PUPU", false},
        {"U", false},     {"R", false},       {"PUU", false},    {"PRR", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        std::string log;
        CUndoStack stack;
        char next = 'a';
        for (const char* s = c.steps; *s; ++s) {
            switch (*s) {
            case 'P': stack.Push(std::make_unique<LoggedAction>(&log, next++)); break;
            case 'U': stack.UndoLast(); break;
            case 'R': stack.RedoLast(); break;
            case 'C': stack.Clear(); break;
            case 'u': stack.ClearUndo(); break;
            case 'r': stack.ClearRedo(); break;
            }
        }
        EXPECT_EQ(stack.IsModified(), c.modified);
    }
}

TEST(UndoStack, RunsEachStepOnceAndDeletesWhatItDrops)
{
    std::string log;
    {
        CUndoStack stack;
        // A null action is ignored: it leaves no undo step, since the third UndoLast below already
        // returns false.
        stack.Push(nullptr);
        auto first = std::make_unique<LoggedAction>(&log, 'a');
        // The stack takes ownership, so this raw pointer is good only while the stack keeps the
        // action, here until Clear.
        const CAction* a = first.get();
        EXPECT_FALSE(a->IsApplied());
        stack.Push(std::move(first));
        EXPECT_TRUE(a->IsApplied());
        stack.Push(std::make_unique<LoggedAction>(&log, 'b'));
        EXPECT_TRUE(stack.UndoLast());
        EXPECT_TRUE(stack.UndoLast());
        EXPECT_FALSE(a->IsApplied());
        EXPECT_FALSE(stack.UndoLast());
        EXPECT_TRUE(stack.RedoLast());
        EXPECT_TRUE(a->IsApplied());
        EXPECT_EQ(log, "do a do b undo b undo a redo a ");
        log.clear();
        // A new edit drops what was taken back; clearing deletes oldest first.
        stack.Push(std::make_unique<LoggedAction>(&log, 'c'));
        EXPECT_EQ(stack.GetRedoCount(), 0u);
        stack.UndoLast();
        stack.Clear();
        // The new action runs before the undone b is deleted. After the undo of c, Clear deletes
        // a, still applied, and then c, which was taken back.
        EXPECT_EQ(log, "do c ~b- undo c ~a+ ~c- ");
        log.clear();
        stack.Push(std::make_unique<LoggedAction>(&log, 'd'));
    }
    // Destroying the stack deletes its actions without undoing them: d ends applied, and no "undo
    // d" is logged.
    EXPECT_EQ(log, "do d ~d+ ");
}

class SyncCopiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bench.Catalogue().Define(kPlain, {ctFloat}, {ctFloat});
        modifier.AttachSynth(&bench.Synth());
    }
    // Components are created at x = 0, 4, 8 and so on, so two modules built with the same count
    // have the same structure and differ only in number and parent.
    CInstCustom* NumberedModule(CInstCustom* parent, int number, int components)
    {
        CInstCustom* module = bench.MakeModule(parent);
        for (int i = 0; i < components; ++i)
            bench.Create(kPlain, module, 4 * i, 0);
        module->SetModuleNumber(number);
        return module;
    }
    static constexpr int kPlain = 980;
    ScopedEngineSettings settings;
    ScopedRunMode runMode{0};
    ModuleBench bench;
    // No view is attached; these tests collect copies and paint nothing.
    CSchematicModifier modifier{nullptr};
};

TEST_F(SyncCopiesTest, CopiesGoToMatchingModulesInWalkOrderFlagged)
{
    CInstCustom* first = NumberedModule(nullptr, 5, 2);
    CInstCustom* location = NumberedModule(nullptr, 5, 2);
    CInstCustom* holder = bench.MakeModule();
    // Nested in a module that does not match itself, so it is found only if the walk goes down
    // into modules as well.
    CInstCustom* deep = NumberedModule(holder, 5, 2);
    NumberedModule(nullptr, 5, 3); // another structure
    NumberedModule(nullptr, 6, 2); // another number
    std::string log;
    const LoggedAction action(&log, 'a', &modifier);
    const auto copies = modifier.CollectSyncCopies(action, CInstHandle(location));
    // Of the three modules with number 5 and two components, the location itself is left out. The
    // others come in walk order: first, then deep.
    ASSERT_EQ(copies.size(), 2u);
    for (size_t i = 0; i < copies.size(); ++i) {
        // The cast relies on LoggedAction cloning itself as a LoggedAction.
        const auto& copy = static_cast<const LoggedAction&>(*copies[i]);
        EXPECT_TRUE(copy.GetFlag());
        EXPECT_EQ(copy.from, CInstHandle(location));
        EXPECT_EQ(copy.to, CInstHandle(i == 0 ? first : deep));
    }
    EXPECT_FALSE(action.GetFlag());
    EXPECT_TRUE(log.empty()) << "collecting runs nothing";
}

TEST_F(SyncCopiesTest, NoCopiesWithoutALocationAGroupOrACloningKind)
{
    CInstCustom* numbered = NumberedModule(nullptr, 5, 1);
    NumberedModule(nullptr, 5, 1);
    // It has the same contents as the two modules above but not their number, so it has no
    // partners to copy to.
    CInstCustom* lone = NumberedModule(nullptr, 0, 1);
    std::string log;
    const LoggedAction clones(&log, 'a', &modifier), refuses(&log, 'b', &modifier, false);
    EXPECT_TRUE(modifier.CollectSyncCopies(clones, CInstHandle()).empty());
    EXPECT_TRUE(modifier.CollectSyncCopies(clones, CInstHandle(lone)).empty());
    EXPECT_TRUE(modifier.CollectSyncCopies(refuses, CInstHandle(numbered)).empty());
    // The counterpart to the line before: the same location does yield a copy for an action that
    // clones, so the empty result came from the refusal.
    EXPECT_EQ(modifier.CollectSyncCopies(clones, CInstHandle(numbered)).size(), 1u);
    // An action made through the modifier acts in the module it shows.
    EXPECT_EQ(clones.GetLocation(), modifier.GetCurrentModuleHandle());
    EXPECT_TRUE(LoggedAction(&log, 'c').GetLocation().IsEmpty());
}

} // namespace
