// The actions that set a component's inner state as a whole: code and multi-line text,
// with the saved schematic before and after and the copies for synchronised modules.
#include "components/gui/controls/CInstMultiLineEdit.h"
#include "components/gui/controls/CMultiLineEditStateData.h"
#include "components/gui/controls/CEditBaseStateData.h"
#include "components/gui/controls/CInstAllEdit.h"
#include "editor/actions/CActionChangeCode.h"
#include "editor/actions/CActionChangeEdit.h"
#include "editor/actions/CActionCreateNewLink.h"
#include "editor/actions/CActionStateChange.h"
#include "tests/editor/actions/ActionBench.h"

namespace {

// Fixture for actions that carry a whole state before and after instead of a single change. It
// defines two types with one string input and one string output, so that they can also be linked
// to each other.
class StateActions : public ActionBench {
protected:
    static constexpr int kCode = 236;

    static constexpr int kTextEdit = 88;

    StateActions()
    {
        bench.Catalogue().Define(kCode, {ctString}, {ctString});
        bench.Catalogue().Define(kTextEdit, {ctString}, {ctString});
    }
    CInstMultiLineEdit* MakeCode(CInstCustom* module = nullptr, const char* text = "old")
    {
        auto* code = bench.Make<CInstMultiLineEdit>(kCode, module, 3, 4);
        CMultiLineStateData state;
        state.text = text;
        CMultiLineEditStateData record(state);
        // The record is a local that ends with this method, yet the tests read the text from the
        // component later on. SetData must therefore take the state over during the call.
        code->SetData(&record);
        return code;
    }
    static CMultiLineStateData State(const char* text, std::map<int32_t, int32_t> markers, int32_t first)
    {
        CMultiLineStateData state;
        state.text = text;
        state.markers = std::move(markers);
        state.firstVisibleLine = first;
        return state;
    }
};

TEST_F(StateActions, ACodeChangeSavesAndComesBackByteForByte)
{
    CInstMultiLineEdit* code = MakeCode();
    const CMultiLineStateData before = code->GetState();
    // Text, marker and first visible line all differ from the state MakeCode gives, so that a part
    // the action forgot would be seen after the redo.
    const CMultiLineStateData after = State("new\nlines", {{1, 2}}, 1);
    ExpectRoundTrip(std::make_unique<CActionChangeCode>(&modifier, CInstHandle(code), before, after));
    EXPECT_EQ(code->GetState().text, CString("old"));
    ASSERT_TRUE(stack.RedoLast());
    EXPECT_EQ(code->GetState().text, CString("new\nlines"));
    EXPECT_EQ(code->GetState().markers, (std::map<int32_t, int32_t>{{1, 2}}));
    EXPECT_EQ(code->GetState().firstVisibleLine, 1);
}

TEST_F(StateActions, ACodeChangeReachesTheSamePlaceInEachCopyAndNothingWithoutAComponent)
{
    std::vector<CInstMultiLineEdit*> codes;
    for (int i = 0; i < 3; ++i) {
        CInstCustom* module = bench.MakeModule();
        module->SetModuleNumber(5);
        codes.push_back(MakeCode(module));
    }
    const std::vector<BYTE> before = Saved();
    // The edit starts in the last of the three modules, so the copies have to be found in modules
    // made before it.
    auto action = std::make_unique<CActionChangeCode>(&modifier, CInstHandle(codes[2]), codes[2]->GetState(),
                                                      State("edited", {}, 0));
    ASSERT_EQ(PushWithCopies(std::move(action), CInstHandle(codes[2]->GetParent())), 2u);
    for (CInstMultiLineEdit* code : codes)
        EXPECT_EQ(code->GetState().text, CString("edited"));
    UndoAll();
    EXPECT_EQ(Saved(), before);

    // An empty handle with two real states. There is no result to compare: the test passes if both
    // calls return.
    CActionChangeCode nothing(&modifier, CInstHandle(), State("a", {}, 0), State("b", {}, 0));
    nothing.Do();
    nothing.Undo();
}

TEST_F(StateActions, AnEditChangeSavesAndComesBackByteForByteInEachCopy)
{
    std::vector<CInstAllEdit*> edits;
    for (int i = 0; i < 3; ++i) {
        CInstCustom* module = bench.MakeModule();
        module->SetModuleNumber(5);
        edits.push_back(bench.Make<CInstAllEdit>(kTextEdit, module, 2, 2));
    }
    ExpectRoundTrip(std::make_unique<CActionChangeEdit>(&modifier, CInstHandle(edits[0]), "", "typed"));
    ASSERT_TRUE(stack.RedoLast());
    EXPECT_EQ(edits[0]->GetText(), CString("typed"));
    // Puts the first text back, so that the bytes saved below describe the untouched schematic.
    // Clearing the stack then leaves UndoAll with just the edits of the second half.
    stack.UndoLast();
    EXPECT_EQ(edits[0]->GetText(), CString(""));
    stack.Clear();

    const std::vector<BYTE> before = Saved();
    auto action = std::make_unique<CActionChangeEdit>(&modifier, CInstHandle(edits[1]), "", "typed");
    ASSERT_EQ(PushWithCopies(std::move(action), CInstHandle(edits[1]->GetParent())), 2u);
    for (CInstAllEdit* edit : edits)
        EXPECT_EQ(edit->GetText(), CString("typed"));
    UndoAll();
    EXPECT_EQ(Saved(), before);
    CActionChangeEdit nothing(&modifier, CInstHandle(), "", "typed");
    nothing.Do();
    nothing.Undo();
}

// The copy at the same place in another module is made only where the component there
// is of the same type.
TEST_F(StateActions, AStateChangeReachesOnlyCopiesOfTheSameType)
{
    std::vector<CInst*> components;
    // Three numbered modules hold one component each at (3, 4), the third of another type. Place
    // and number match in all of them, which leaves the type as the reason to pass over the third.
    for (int type : {kTextEdit, kTextEdit, kCode}) {
        CInstCustom* module = bench.MakeModule();
        module->SetModuleNumber(5);
        // The two branches give pointers to different classes, so one is cast to the base to give
        // the expression a common type.
        components.push_back(type == kCode ? static_cast<CInst*>(MakeCode(module))
                                           : bench.Make<CInstAllEdit>(kTextEdit, module, 3, 4));
    }
    const CInstHandle first(components[0]);
    ExpectRoundTrip(std::make_unique<CActionStateChange>(&modifier, first, std::make_unique<CEditBaseStateData>(""),
                                                         std::make_unique<CEditBaseStateData>("chosen")));
    stack.Clear();

    const std::vector<BYTE> before = Saved();
    // The action takes ownership of both records, and the first pair went with the earlier action,
    // so a new pair is made.
    auto action = std::make_unique<CActionStateChange>(&modifier, first, std::make_unique<CEditBaseStateData>(""),
                                                       std::make_unique<CEditBaseStateData>("chosen"));
    // One copy rather than two: the second text edit is reached and the code component is not. Its
    // text is checked to be the old one below.
    ASSERT_EQ(PushWithCopies(std::move(action), first.GetParent()), 1u);
    EXPECT_EQ(static_cast<CInstAllEdit*>(components[1])->GetText(), CString("chosen"));
    EXPECT_EQ(static_cast<CInstMultiLineEdit*>(components[2])->GetState().text, CString("old"));
    UndoAll();
    EXPECT_EQ(Saved(), before);
    // Here the component exists and both states are null, the other way round from the empty
    // handles above. Do and Undo must simply return.
    CActionStateChange nothing(&modifier, first, nullptr, nullptr);
    nothing.Do();
    nothing.Undo();
}

// A link into the code component replaces its text with the linked one (its markers and
// scroll line going too); taken back, the code has its whole state again, byte for byte.
TEST_F(StateActions, ALinkIntoTheCodeUndoneGivesItsStateBack)
{
    CInstMultiLineEdit* code = MakeCode();
    CMultiLineEditStateData record(State("old\ntext", {{1, 3}}, 1));
    // Replaces the state given by MakeCode with one that has a marker and a scroll line other than
    // 0. Had they been left at their defaults, losing them would go unnoticed.
    code->SetData(&record);
    auto* source = bench.Make<CInstAllEdit>(kTextEdit, nullptr, 20, 4);
    source->SetEditText("linked");
    // The text is committed before the link is made, so that the source already has it to give
    // when the link arrives.
    source->CommitEditText();
    // Connector 1 of the source is its output, after its single input 0; the link goes to input 0
    // of the code.
    ExpectRoundTrip(std::make_unique<CActionCreateNewLink>(&modifier, CInstHandle(source), 1, CInstHandle(code), 0,
                                                           false, false));
    EXPECT_EQ(code->GetState().text, CString("old\ntext"));
    EXPECT_EQ(code->GetState().markers, (std::map<int32_t, int32_t>{{1, 3}}));
    EXPECT_EQ(code->GetState().firstVisibleLine, 1);
    ASSERT_TRUE(stack.RedoLast());
    EXPECT_EQ(code->GetState().text, CString("linked")) << "the link brought its text";
}

} // namespace
