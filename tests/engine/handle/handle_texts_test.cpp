// The handle's texts: hover help, connector labels, and the editable name of module inputs
// and outputs that carries their label after a backslash and n.
#include "engine/handle/CInstHandle.h"
#include "engine/modules/IModuleHelpText.h"
#include "engine/modules/ModuleContents.h"
#include "engine/synth/TeachingGoals.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compares the strings a CInstHandle returns or stores with literal expectations, on components
// built by a bench whose catalogue is filled in SetUp. Flags such as 0x20 come from the catalogue,
// while type names and descriptions come from the overrides in the small component classes here.
// Renaming and reading back the edit text form a round trip: one text is split into name and
// label, then joined again. The connector labels of a module are read from what Rename stored on
// the boundary components inside it.
constexpr int kNamed = 970;      // "Gain", "Multiplies"
constexpr int kResearch = 971;   // the same with the R&D flag
constexpr int kSuperseded = 972; // the same, superseded
constexpr int kBoth = 973;       // R&D and superseded
constexpr int kUndescribed = 974;
constexpr int kHelp = 170;

// Expected as the second part of the help of a module that holds a component but no help text of
// its own.
const std::string kModuleText =
    "Module component - these are built from low-level primitives and other modules. Double-click to go inside";
// Takes the place of the type's description instead of following it.
const std::string kSupersededText =
    "SUPERCEDED\nThis component is either no longer supported or has been replaced by an updated version.";
// Starts with its own line feed, so it can be appended directly to a help text.
const std::string kWarning =
    "\nWARNING: module contains one or more errors. Navigate inside and look for any Ruby components with errors, "
    "infinite loops (dotted red links) or sub modules which themselves show an error";

// One class serves all five described ids. The type id alone decides whether there is a
// description, and the flags stay out of it.
class CDescribedInst : public CInst {
public:
    using CInst::CInst;
    CString GetTypeName() override { return "Gain"; }
    CString GetTypeDescription() override { return GetTypeId() == kUndescribed ? "" : "Multiplies"; }
};

// Implements the help interface beside CInst. When such a component sits inside a module, its text
// becomes the help of that module.
class CHelpInst : public CInst, public IModuleHelpText {
public:
    using CInst::CInst;
    CString GetHelpText() override { return "How to use this module"; }
};

// Counts the renames it hears as a goal.
class CGoalInst : public CInst, public ITeachingGoal {
public:
    using CInst::CInst;
    bool IsGoalReached() const override { return false; }
    int32_t GetSecondsToReach() const override { return 0; }
    CString GetGoalCaption() const override { return GetName(); }
    void ReopenGoal() override {}
    // Records the text and leaves the name alone, so a test can tell a changed goal from a changed
    // name.
    void SetGoalText(const CString& text) override { goalTexts.push_back(text); }
    std::vector<CString> goalTexts;
};

class HandleTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The flags combine as bits: 0x28 is 0x20 for R&D together with 0x08 for superseded.
        const std::pair<int, DWORD> types[] = {
            {kNamed, 0}, {kResearch, 0x20}, {kSuperseded, 0x08}, {kBoth, 0x28}, {kUndescribed, 0}};
        for (auto [id, flags] : types) {
            bench.Catalogue().Define(id, {ctFloat}, {ctFloat}).SetFlags(flags);
            bench.Catalogue().Register<CDescribedInst>(id);
        }
        bench.Catalogue().Define(1071, {ctTrigger}, {});
        bench.Catalogue().Register<CGoalInst>(1071);
        bench.Catalogue().Define(kHelp, {}, {});
        bench.Catalogue().Register<CHelpInst>(kHelp);
    }

    // The result is copied into a std::string before the temporary handle and CString are
    // destroyed at the end of the statement; a bare pointer from GetString could dangle.
    static std::string Help(CInst* component) { return CInstHandle(component).GetHelpText().GetString(); }

    // Members are built in this order and destroyed in reverse, so the run mode and the settings
    // are in place for the bench's whole life.
    ScopedRunMode mode{kRunModeEditor};
    ScopedEngineSettings settings;
    ModuleBench bench;
};

TEST_F(HandleTextsTest, HelpOfAComponentIsItsTitleAndDescription)
{
    // The R&D mark changes the title and the superseded flag changes the description, so both can
    // apply at once. Without a description the line feed goes too: the last case is "Gain", not
    // "Gain" and an empty line.
    const std::pair<int, std::string> cases[] = {
        {kNamed, "Gain\nMultiplies"},
        {kResearch, "Gain (R&D)\nMultiplies"},
        {kSuperseded, "Gain\n" + kSupersededText},
        {kBoth, "Gain (R&D)\n" + kSupersededText},
        {kUndescribed, "Gain"},
    };
    for (const auto& [typeId, expected] : cases) {
        SCOPED_TRACE(typeId);
        EXPECT_EQ(Help(bench.Create(typeId)), expected);
    }
    EXPECT_STREQ(CInstHandle(bench.Create(kNamed)).GetTypeDescription().GetString(), "Multiplies");
}

TEST_F(HandleTextsTest, HelpOfAModule)
{
    // With nothing inside, a module answers with its type's own name and description. The
    // expectation is built from the module, so it holds whether or not that description is empty.
    CInstCustom* empty = bench.MakeModule();
    const std::string typeName = empty->GetTypeName().GetString();
    const std::string typeDescription = empty->GetTypeDescription().GetString();
    EXPECT_EQ(Help(empty), typeDescription.empty() ? typeName : typeName + "\n" + typeDescription);

    // A single inner component is enough to switch to the module text, and the title is now the
    // module's name.
    CInstCustom* named = bench.MakeModule();
    named->SetName("Synth");
    bench.Create(kNamed, named);
    EXPECT_EQ(Help(named), "Synth\n" + kModuleText);

    // The inner help text replaces both title and description, so the name "Ignored" must not show
    // up.
    CInstCustom* helped = bench.MakeModule();
    helped->SetName("Ignored");
    bench.Create(kNamed, helped);
    bench.Create(kHelp, helped);
    EXPECT_EQ(Help(helped), "How to use this module");
    helped->SetErrorMark(true);
    EXPECT_EQ(Help(helped), "How to use this module\n" + kWarning); // an empty line before the warning
    named->SetErrorMark(true);
    EXPECT_EQ(Help(named), "Synth\n" + kModuleText + kWarning);
}

TEST_F(HandleTextsTest, RenamingABoundaryComponentSplitsAtTheFirstSeparator)
{
    CInstCustom* module = bench.MakeModule();
    struct Case {
        const char* text;
        const char* name;
        const char* label;
        const char* editText; // what the editor shows again
    };
    // In these literals a double backslash is one character, so the separator is a backslash
    // followed by the letter n. A separator with nothing after it stores the label "<0>", which
    // the edit text hides again. Only the first separator splits: the "a, b, c" case keeps the
    // second one inside the label.
    const Case cases[] = {
        {"Gain\\ndB", "Gain", "dB", "Gain\\ndB"},
        {"Gain\\n", "Gain", "<0>", "Gain\\n"},
        {"Gain", "Gain", "", "Gain"},
        {"\\ndB", "", "dB", "\\ndB"},
        {"\\n", "", "<0>", "\\n"},
        {"a\\nb\\nc", "a", "b\\nc", "a\\nb\\nc"},
        {"a\\n\\n", "a", "\\n", "a\\n\\n"},
        {"", "", "", ""},
        {"line\nfeed", "line\nfeed", "", "line\nfeed"}, // a real line feed is no separator
    };
    // The same two components go through all cases in order, so a label left over from an earlier
    // case would be noticed: "Gain" must clear the "<0>" that the case before it stored.
    CInstAllIn* input = bench.In(module);
    CInstAllOut* output = bench.Out(module);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (CInst* boundary : {static_cast<CInst*>(input), static_cast<CInst*>(output)}) {
            const CInstHandle handle(boundary);
            handle.Rename(c.text);
            EXPECT_STREQ(boundary->GetName().GetString(), c.name);
            const CString& label = boundary == input ? input->GetLabel() : output->GetLabel();
            EXPECT_STREQ(label.GetString(), c.label);
            EXPECT_STREQ(handle.GetBoundaryLabelText().GetString(), c.editText);
        }
    }
    // Any other component takes the whole text as its name.
    const CInstHandle plain(bench.Create(kNamed));
    plain.Rename("Gain\\ndB");
    EXPECT_STREQ(plain.GetName().GetString(), "Gain\\ndB");
    EXPECT_STREQ(plain.GetBoundaryLabelText().GetString(), "Gain\\ndB");
    EXPECT_TRUE(CInstHandle().GetBoundaryLabelText().IsEmpty());

    // A teaching goal takes the text as its goal, separator and all.
    auto* goal = bench.Create<CGoalInst>(1071);
    goal->SetName("Before");
    // The rename is diverted to the goal: one text arrives whole, and the name set above stays
    // "Before".
    CInstHandle(goal).Rename("Reach\\nthis");
    ASSERT_EQ(goal->goalTexts.size(), 1u);
    EXPECT_STREQ(goal->goalTexts[0].GetString(), "Reach\\nthis");
    EXPECT_STREQ(goal->GetName().GetString(), "Before");
}

TEST_F(HandleTextsTest, AModulesConnectorLabelsComeFromItsBoundaryComponents)
{
    CInstCustom* module = bench.MakeModule();
    CInstAllIn* first = bench.In(module, 138, 0, 2);
    CInstAllIn* second = bench.In(module, 138, 0, 6);
    CInstAllOut* out = bench.Out(module, 139, 20, 2);
    // The connectors are arranged before any renaming, and the counts are asserted first because
    // the indices below depend on them.
    module->ArrangeConnectors();
    ASSERT_EQ(module->GetInputCount(), 2);
    ASSERT_EQ(module->GetOutputCount(), 1);
    CInstHandle(first).Rename("Freq");
    CInstHandle(second).Rename("Gain\\ndB");
    CInstHandle(out).Rename("Out\\n");
    const CInstHandle handle(module);
    // Indices run through the inputs and then the outputs, so with two inputs index 2 is the first
    // output. "Freq" has no label and shows its name, while "dB" wins over the name "Gain". An
    // index past the end or below zero gives an empty text.
    const std::pair<int, const char*> cases[] = {{0, "Freq"}, {1, "dB"}, {2, "<0>"}, {3, ""}, {-1, ""}};
    for (auto [index, label] : cases) {
        SCOPED_TRACE(index);
        EXPECT_STREQ(handle.GetConnectorLabel(index).GetString(), label);
    }
    EXPECT_TRUE(CInstHandle().GetConnectorLabel(0).IsEmpty());
}

} // namespace
