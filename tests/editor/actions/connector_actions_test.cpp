// The connector actions on a component that takes user connectors: what each adds or
// takes away, the saved schematic before and after, and the copies for synchronised
// modules.
#include "editor/actions/CActionAddConnector.h"
#include "editor/actions/CActionChangeConnectorType.h"
#include "editor/actions/CActionDeleteConnector.h"
#include "editor/actions/CActionMoveConnector.h"
#include "editor/actions/CActionRenameConnector.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "tests/editor/actions/ActionBench.h"

namespace {

using ConnectorActions = ActionBench;

std::vector<int> Types(const CInstHandle& h)
{
    std::vector<int> types;
    for (int i = 0; i < h.GetConnectorCount(); ++i)
        types.push_back(h.GetConnectorType(i));
    return types;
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

TEST_F(ConnectorActions, AddsWhereTheIndexSaysAndTakesThatOneBack)
{
    struct Case {
        const char* name;
        int index;
        int inputs, outputs; // added
        int at;              // the combined index of the new connector
    };
    const Case cases[] = {
        {"before the first input", -1, 1, 0, 0},
        {"after an input", 2, 1, 0, 3},
        {"before the first output", -2, 0, 1, kDllFixedInputs},
        {"after an output", kDllFixedInputs + 1, 0, 1, kDllFixedInputs + 2},
        {"past the last connector", 2 * kDllFixedInputs, 0, 0, -1},
        {"below -2", -3, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CInstHandle dll = MakeDll();
        const std::vector<int> before = Types(dll);
        CActionAddConnector action(&modifier, dll, c.index);
        action.Do();
        EXPECT_EQ(dll.GetInputCount(), kDllFixedInputs + c.inputs);
        EXPECT_EQ(dll.GetOutputCount(), kDllFixedInputs + c.outputs);
        std::vector<int> types = Types(dll);
        if (c.at >= 0)
            types.erase(types.begin() + c.at);
        EXPECT_EQ(types, before);
        action.Undo();
        EXPECT_EQ(Types(dll), before);
    }
    CActionAddConnector nothing(&modifier, CInstHandle(), 0);
    nothing.Do();
    nothing.Undo();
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
    const Case cases[] = {{"a linked row", row + 1, true}, {"the first row", row, true}, {"an output", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CInstHandle dll = MakeDll();
        for (int i = 0; i < 3; ++i)
            dll.AddInputAfter(dll.GetInputCount() - 1);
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

} // namespace
