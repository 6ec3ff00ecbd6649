// The connector actions on a component that takes user connectors: what each adds or
// takes away, the saved schematic before and after, and the copies for synchronised
// modules.
#include "editor/actions/CActionAddConnector.h"
#include "editor/actions/CActionChangeConnectorType.h"
#include "editor/actions/CActionCreateNewLink.h"
#include "editor/actions/CActionDeleteConnector.h"
#include "editor/actions/CActionMoveConnector.h"
#include "editor/actions/CActionRenameConnector.h"
#include "components/gui/controls/CInstAllEdit.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "tests/editor/actions/ActionBench.h"
#include "tests/editor/actions/ActionHelpers.h"

#include <functional>

namespace {

using ConnectorActions = ActionBench;

std::vector<int> Types(const CInstHandle& h)
{
    std::vector<int> types;
    for (int i = 0; i < h.GetConnectorCount(); ++i)
        types.push_back(h.GetConnectorType(i));
    return types;
}

// The connector objects in their order, inputs then outputs.
std::vector<const CConnectorBase*> Connectors(const CInstHandle& h)
{
    std::vector<const CConnectorBase*> connectors;
    for (int i = 0; i < h.GetInputCount(); ++i)
        connectors.push_back(h.Get()->GetInput(i));
    for (int i = 0; i < h.GetOutputCount(); ++i)
        connectors.push_back(h.Get()->GetOutput(i));
    return connectors;
}

TEST_F(ConnectorActions, AddedInputsSaveAndComeBackByteForByte)
{
    struct Case {
        const char* name;
        int rowsBefore;
        int after;
    };
    const Case cases[] = {{"after the fixed inputs", 0, kDllFixedInputs - 1},
                          {"after a row", 2, kDllFixedInputs},
                          {"after the last row", 2, kDllFixedInputs + 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CInstHandle dll = MakeDll();
        for (int i = 0; i < c.rowsBefore; ++i)
            dll.AddInputAfter(dll.GetInputCount() - 1);
        const int inputs = dll.GetInputCount();
        ExpectRoundTrip(std::make_unique<CActionAddConnector>(&modifier, dll, c.after));
        EXPECT_EQ(dll.GetInputCount(), inputs);
        ASSERT_TRUE(stack.RedoLast());
        EXPECT_EQ(dll.GetInputCount(), inputs + 1);
        stack.Clear();
    }
}

// The library component with two rows on each side (its fixed connectors first, so the
// edits work on the rows), a plain component, which has no fixed connectors, or a module,
// whose connectors only its boundary components make.
TEST_F(ConnectorActions, AddsWhereTheIndexSaysAndTakesThatOneBack)
{
    const int fixed = kDllFixedInputs;
    const int inputs = fixed + 2; // the combined index of the first output
    enum class Subject { Dll, Plain, Module };
    struct Case {
        const char* name;
        Subject on;
        int index;
        int addedInputs, addedOutputs;
        int at; // the combined index of the new connector; -1: nothing is added
    };
    const Case cases[] = {
        {"after the last fixed input", Subject::Dll, fixed - 1, 1, 0, fixed},
        {"after a row", Subject::Dll, fixed, 1, 0, fixed + 1},
        {"after the last fixed output", Subject::Dll, inputs + fixed - 1, 0, 1, inputs + fixed},
        {"after an output row", Subject::Dll, inputs + fixed, 0, 1, inputs + fixed + 1},
        {"before the first input of a plain component", Subject::Plain, -1, 1, 0, 0},
        {"before the first output of a plain component", Subject::Plain, -2, 0, 1, 1},
        {"before the fixed inputs", Subject::Dll, -1, 0, 0, -1},
        {"among the fixed inputs", Subject::Dll, 2, 0, 0, -1},
        {"before the fixed outputs", Subject::Dll, -2, 0, 0, -1},
        {"among the fixed outputs", Subject::Dll, inputs + 1, 0, 0, -1},
        {"past the last connector", Subject::Dll, 2 * inputs, 0, 0, -1},
        {"below -2", Subject::Dll, -3, 0, 0, -1},
        {"an input of a module", Subject::Module, -1, 0, 0, -1},
        {"an output of a module", Subject::Module, -2, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInstHandle h(c.on == Subject::Module ? static_cast<CInst*>(bench.MakeModule())
                                            : bench.Create(kPlain, nullptr, 30, 2));
        if (c.on == Subject::Dll) {
            // The outputs first: each row input then gives its output its own type.
            h = MakeDll();
            for (int i = 0; i < 2; ++i)
                h.AddOutputAfter(h.GetConnectorCount() - 1);
            for (int i = 0; i < 2; ++i)
                h.AddInputAfter(h.GetInputCount() - 1);
        }
        const int inputsBefore = h.GetInputCount(), outputsBefore = h.GetOutputCount();
        const std::vector<int> before = Types(h);
        const std::vector<BYTE> saved = Saved();
        CActionAddConnector action(&modifier, h, c.index);
        action.Do();
        EXPECT_EQ(h.GetInputCount(), inputsBefore + c.addedInputs);
        EXPECT_EQ(h.GetOutputCount(), outputsBefore + c.addedOutputs);
        std::vector<int> types = Types(h);
        if (c.at >= 0)
            types.erase(types.begin() + c.at);
        EXPECT_EQ(types, before);
        // An Undo after a Do that added nothing takes nothing away.
        action.Undo();
        EXPECT_EQ(Types(h), before);
        EXPECT_EQ(Saved(), saved);
    }
    CActionAddConnector nothing(&modifier, CInstHandle(), 0);
    nothing.Do();
    nothing.Undo();
}

// A link a later edit made from an added output: undone and redone, both come back, the
// link starting at the output that stands on the component again.
TEST_F(ConnectorActions, ARedoneConnectorIsTheOneTheLinksOfLaterEditsKnow)
{
    const CInstHandle a(bench.Create(kPlain, nullptr, 0, 10)), b(bench.Create(kPlain, nullptr, 20, 10));
    stack.Push(std::make_unique<CActionAddConnector>(&modifier, a, -2));
    stack.Push(std::make_unique<CActionCreateNewLink>(&modifier, a, 0, b, 0, false, true));
    const std::vector<BYTE> end = Saved();
    UndoAll();
    while (stack.RedoLast()) {
    }
    EXPECT_EQ(Saved(), end);
    ASSERT_EQ(a.GetOutputCount(), 2);
    ASSERT_EQ(b.Get()->GetInput(0)->GetLinks().size(), 1u);
    EXPECT_EQ(b.Get()->GetInput(0)->GetLinks().front()->GetStart(), a.Get()->GetOutput(0));
}

// Taken back without a Do, or twice, the action takes nothing away.
TEST_F(ConnectorActions, AnUndoTakesOnlyTheConnectorItsDoAdded)
{
    const CInstHandle dll = MakeDll();
    dll.AddInputAfter(kDllFixedInputs - 1);
    const std::vector<int> before = Types(dll);
    CActionAddConnector never(&modifier, dll, kDllFixedInputs - 1);
    never.Undo();
    EXPECT_EQ(Types(dll), before);
    CActionAddConnector twice(&modifier, dll, kDllFixedInputs - 1);
    twice.Do();
    twice.Undo();
    twice.Undo();
    EXPECT_EQ(Types(dll), before);
}

// The library component's path, name, embed, unload and call connectors and its three
// outputs are its own: no connector edit takes one away, moves one or moves a row past
// one, and undoing such an edit changes nothing either.
TEST_F(ConnectorActions, TheFixedConnectorsStayWhereTheyAre)
{
    const int fixed = kDllFixedInputs;
    const CInstHandle dll = MakeDll();
    dll.AddInputAfter(fixed - 1);
    dll.AddOutputAfter(dll.GetConnectorCount() - 1);
    const int inputs = dll.GetInputCount();
    const CInstHandle source(bench.Create(kPlain, nullptr, 0, 10));
    source.CreateLink(1, dll, fixed, false, -1, -1);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CAction>()> make;
    };
    const auto remove = [&](int index) { return [&, index] { return std::make_unique<CActionDeleteConnector>(&modifier, dll, index); }; };
    const auto move = [&](int index, bool up) {
        return [&, index, up] { return std::make_unique<CActionMoveConnector>(&modifier, dll, index, up); };
    };
    const Case cases[] = {
        {"the function name input deleted", remove(1)},
        {"the last fixed input deleted", remove(fixed - 1)},
        {"the first output deleted", remove(inputs)},
        {"the last fixed output deleted", remove(inputs + fixed - 1)},
        {"a fixed input moved down", move(fixed - 1, false)},
        {"a fixed input moved up", move(1, true)},
        {"the first row moved up onto a fixed input", move(fixed, true)},
        {"the first output row moved up onto a fixed output", move(inputs + fixed, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> before = Saved();
        const std::vector<const CConnectorBase*> connectors = Connectors(dll);
        std::unique_ptr<CAction> action = c.make();
        action->Do();
        EXPECT_EQ(Connectors(dll), connectors);
        EXPECT_EQ(Saved(), before);
        action->Undo();
        EXPECT_EQ(Saved(), before);
        EXPECT_EQ(Connectors(dll), connectors);
        EXPECT_EQ(dll.Get()->GetInput(fixed)->GetLinks().size(), 1u) << "the row keeps its link";
    }
}

// The provisional road: Do, Undo, then the push runs Do again. The connector the Undo
// took out is deleted, not left to nobody, and the schematic saves as after one Do.
TEST_F(ConnectorActions, DoAfterUndoMakesOneConnectorAgain)
{
    const CInstHandle dll = MakeDll();
    ExpectProvisionalRoad(std::make_unique<CActionAddConnector>(&modifier, dll, kDllFixedInputs - 1));
    EXPECT_EQ(dll.GetInputCount(), kDllFixedInputs + 1);
}

TEST_F(ConnectorActions, AnEditInOneOfThreeNumberedModulesReachesEachOnce)
{
    std::vector<CInstHandle> dlls;
    for (int i = 0; i < 3; ++i) {
        CInstCustom* module = bench.MakeModule();
        module->SetModuleNumber(5);
        dlls.push_back(MakeDll(module));
    }
    const std::vector<BYTE> before = Saved();
    const CInstHandle location(dlls[1].GetParent());
    auto action = std::make_unique<CActionAddConnector>(&modifier, dlls[1], kDllFixedInputs - 1);
    ASSERT_EQ(PushWithCopies(std::move(action), location), 2u);
    for (const CInstHandle& dll : dlls)
        EXPECT_EQ(dll.GetInputCount(), kDllFixedInputs + 1);
    UndoAll();
    EXPECT_EQ(Saved(), before);
}

// Each copy takes its own old type back: the copies' connector types need not match.
TEST_F(ConnectorActions, ATypeChangeSavesAndEachCopyGetsItsOwnTypeBack)
{
    const int row = kDllFixedInputs;
    std::vector<CInstHandle> dlls;
    for (int type : {ctInt, ctFloat, ctFloat}) {
        CInstCustom* module = bench.MakeModule();
        module->SetModuleNumber(5);
        const CInstHandle dll = MakeDll(module);
        dll.AddInputAfter(row - 1);
        dll.SetConnectorType(row, type);
        dlls.push_back(dll);
    }
    ExpectRoundTrip(std::make_unique<CActionChangeConnectorType>(&modifier, dlls[1], row, ctString));
    stack.Clear();

    const std::vector<BYTE> before = Saved();
    auto action = std::make_unique<CActionChangeConnectorType>(&modifier, dlls[1], row, ctString);
    ASSERT_EQ(PushWithCopies(std::move(action), dlls[1].GetParent()), 2u);
    for (const CInstHandle& dll : dlls)
        EXPECT_EQ(dll.GetConnectorType(row), ctString);
    UndoAll();
    EXPECT_EQ(dlls[0].GetConnectorType(row), ctInt);
    EXPECT_EQ(Saved(), before);
}

TEST_F(ConnectorActions, ATypeChangeRecompilesWhenEitherTypeIsAStreamOrABus)
{
    const CInstHandle plain(bench.Create(kPlain)); // input 0 is a Float
    struct Case {
        int type;
        bool affects;
    };
    const Case cases[] = {{ctInt, false},     {ctTrigger, false}, {ctMono, true},
                          {ctPoly, true},     {ctBus, true},      {ctStreamBoolean, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CActionChangeConnectorType there(&modifier, plain, 0, c.type);
        EXPECT_EQ(there.AffectsStreams(), c.affects);
        plain.SetConnectorType(0, c.type);
        CActionChangeConnectorType back(&modifier, plain, 0, ctFloat);
        EXPECT_EQ(back.AffectsStreams(), c.affects) << "the old type counts as well";
        plain.SetConnectorType(0, ctFloat);
    }
}

// The same connector object goes back with its links, wherever it stood.
TEST_F(ConnectorActions, ADeletedConnectorComesBackWithItsLinksByteForByte)
{
    const int row = kDllFixedInputs;
    struct Case {
        const char* name;
        int index; // of an input, or of an output among the outputs
        bool input;
    };
    // The rows, after the fixed connectors, are what connector edits change.
    const Case cases[] = {
        {"a linked row", row + 1, true}, {"the first row", row, true}, {"an output row", row + 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CInstHandle dll = MakeDll();
        for (int i = 0; i < 3; ++i) {
            dll.AddInputAfter(dll.GetInputCount() - 1);
            dll.AddOutputAfter(dll.GetConnectorCount() - 1);
        }
        const CInstHandle source(bench.Create(kPlain, nullptr, 0, 10));
        source.CreateLink(1, dll, row + 1, false, -1, -1);
        const int index = c.input ? c.index : dll.GetInputCount() + c.index;
        CConnectorBase* connector = c.input ? static_cast<CConnectorBase*>(dll.Get()->GetInput(c.index))
                                            : dll.Get()->GetOutput(c.index);
        ASSERT_NE(connector, nullptr);
        const size_t inputs = size_t(dll.GetInputCount()), outputs = size_t(dll.GetOutputCount());
        if (c.input) {
            ExpectRoundTrip(std::make_unique<CActionDeleteConnector>(&modifier, dll, index));
        } else {
            stack.Push(std::make_unique<CActionDeleteConnector>(&modifier, dll, index));
            EXPECT_EQ(size_t(dll.GetOutputCount()), outputs - 1);
            stack.UndoLast();
        }
        EXPECT_EQ(size_t(dll.GetInputCount()), inputs);
        EXPECT_EQ(size_t(dll.GetOutputCount()), outputs);
        EXPECT_EQ(c.input ? static_cast<CConnectorBase*>(dll.Get()->GetInput(c.index)) : dll.Get()->GetOutput(c.index),
                  connector);
        EXPECT_EQ(dll.Get()->GetInput(row + 1)->GetLinks().size(), 1u);
        stack.Clear();
    }
}

// Do, Undo, Do: the same connector goes off again; nothing is deleted while it is on.
TEST_F(ConnectorActions, ADeletionRunsAgainAfterAnUndo)
{
    const CInstHandle dll = MakeDll();
    dll.AddInputAfter(kDllFixedInputs - 1);
    ExpectProvisionalRoad(std::make_unique<CActionDeleteConnector>(&modifier, dll, kDllFixedInputs));
    CActionDeleteConnector nothing(&modifier, CInstHandle(), 0);
    nothing.Do();
    nothing.Undo();
}

TEST_F(ConnectorActions, AMovedConnectorSwapsWithItsNeighbourAndBack)
{
    const int row = kDllFixedInputs;
    const CInstHandle dll = MakeDll();
    for (int type : {ctFloat, ctInt, ctString}) {
        dll.AddInputAfter(dll.GetInputCount() - 1);
        dll.SetConnectorType(dll.GetInputCount() - 1, type);
    }
    const auto rows = [&] {
        return std::vector<int>{dll.GetInputType(row), dll.GetInputType(row + 1), dll.GetInputType(row + 2)};
    };
    struct Case {
        int index;
        bool up;
        std::vector<int> moved;
    };
    const Case cases[] = {{row + 1, true, {ctInt, ctFloat, ctString}}, {row + 1, false, {ctFloat, ctString, ctInt}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.up);
        ExpectRoundTrip(std::make_unique<CActionMoveConnector>(&modifier, dll, c.index, c.up));
        ASSERT_TRUE(stack.RedoLast());
        EXPECT_EQ(rows(), c.moved);
        stack.UndoLast();
        EXPECT_EQ(rows(), (std::vector<int>{ctFloat, ctInt, ctString}));
        stack.Clear();
    }
    // Nowhere to go: nothing moves, and Undo moves nothing either.
    const std::vector<BYTE> before = Saved();
    for (const auto& [index, up] : {std::pair{0, true}, std::pair{row + 2, false}, std::pair{99, true}}) {
        CActionMoveConnector action(&modifier, dll, index, up);
        action.Do();
        action.Undo();
        EXPECT_EQ(Saved(), before) << index;
    }
}

// Each copy takes back its own old name: the copies' names need not match.
TEST_F(ConnectorActions, ARenamedConnectorSavesAndEachCopyGetsItsOwnNameBack)
{
    const int row = kDllFixedInputs;
    std::vector<CInstHandle> dlls;
    for (const char* name : {"left", "mid", "right"}) {
        CInstCustom* module = bench.MakeModule();
        module->SetModuleNumber(5);
        const CInstHandle dll = MakeDll(module);
        dll.AddInputAfter(row - 1);
        dll.RenameConnector(row, name);
        dlls.push_back(dll);
    }
    ExpectRoundTrip(std::make_unique<CActionRenameConnector>(&modifier, dlls[1], row, "gain"));
    stack.Clear();

    const std::vector<BYTE> before = Saved();
    auto action = std::make_unique<CActionRenameConnector>(&modifier, dlls[1], row, "gain");
    ASSERT_EQ(PushWithCopies(std::move(action), dlls[1].GetParent()), 2u);
    for (const CInstHandle& dll : dlls)
        EXPECT_EQ(dll.GetConnectorLabel(row), CString("gain"));
    UndoAll();
    EXPECT_EQ(dlls[0].GetConnectorLabel(row), CString("left"));
    EXPECT_EQ(Saved(), before);
}


// A constant edit's new type rewrites its text from the value of that type; taken back,
// the edit holds the text it had, not the one printed from the other type's value.
TEST_F(ConnectorActions, ATypeChangeUndoneGivesAnEditItsTextBack)
{
    for (const auto& [id, type] : {std::pair{11, ctFloat}, {29, ctInt}, {88, ctString}, {406, ctBoolean}})
        bench.Catalogue().Define(id, {type}, {type});
    struct Case {
        int typeId;
        const char* text;
        int index; // input 0 or output 0
        int type;
    };
    const Case cases[] = {
        {88, "abc", 0, ctFloat},  // a Float 0 showing "0"
        {88, "", 1, ctInt},       // an empty String becomes "0"
        {11, "1.5", 0, ctInt},    // the fraction goes
        {88, "abc", 1, ctBoolean} // "False"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto* edit = bench.Make<CInstAllEdit>(c.typeId, nullptr, 40, 2);
        edit->SetEditText(c.text);
        edit->CommitEditText();
        ExpectRoundTrip(std::make_unique<CActionChangeConnectorType>(&modifier, CInstHandle(edit), c.index, c.type));
        EXPECT_EQ(edit->GetEditText(), CString(c.text));
        stack.Clear();
    }
}

// A Wireless Out given another type leaves the inputs below of the type it had and finds
// those of its new one; undone, the other way round. Each step relinks under the type the
// Out had before it.
TEST_F(ConnectorActions, ARetypedWirelessOutFindsThePartnersOfEachTypeInTurn)
{
    action_helpers::DefineWirelessTypes(bench.Catalogue());
    const auto listener = [&](int type) {
        auto* input = static_cast<CInstWirelessIn*>(bench.Create(402, bench.MakeModule()));
        input->SetName("A");
        if (type)
            CInstHandle(input).SetConnectorType(0, type);
        return input;
    };
    CInstWirelessIn* asBefore = listener(0);
    CInstWirelessIn* asFloat = listener(ctFloat);
    CInst* output = bench.Create(401);
    output->SetName("A");
    const CInstHandle out(output);
    out.RelinkWirelessAs(0);
    ASSERT_EQ(asBefore->GetSources().size(), 1u);
    ASSERT_EQ(asFloat->GetSources().size(), 0u);
    const int before = out.GetConnectorType(0);

    auto owned = std::make_unique<CActionChangeConnectorType>(&modifier, out, 0, ctFloat);
    CActionChangeConnectorType& action = *owned;
    stack.Push(std::move(owned));
    action.NotifyComponents(true, false, false);
    action.UpdateWireless(true, false, false);
    EXPECT_EQ(out.GetConnectorType(0), ctFloat);
    EXPECT_EQ(asBefore->GetSources().size(), 0u);
    EXPECT_EQ(asFloat->GetSources().size(), 1u);

    ASSERT_TRUE(stack.UndoLast());
    action.NotifyComponents(false, false, true);
    action.UpdateWireless(false, false, true);
    EXPECT_EQ(out.GetConnectorType(0), before);
    EXPECT_EQ(asBefore->GetSources().size(), 1u);
    EXPECT_EQ(asFloat->GetSources().size(), 0u);
}

} // namespace
