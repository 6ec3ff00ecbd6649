// The module as one component of its parent: type ids, port arrangement and panel size,
// its panels, numbers and searches, and the activation list.
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/synth/CEngineRegistry.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPlain = 910;      // no connectors
constexpr int kHelp = 170;       // the module help component
constexpr int kActivation = 911; // follows its module's removal

class CActivationInst : public CInst {
public:
    CActivationInst(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
        : CInst(typeId, synth, parent, x, y)
    {
        RegisterForActivation();
    }
    void Unregister() override { calls.push_back("Unregister"); }
    void Register() override { calls.push_back("Register"); }
    std::vector<std::string> calls;
};

class ModuleComponentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bench.Catalogue().Define(kPlain, {}, {});
        bench.Catalogue().Define(kHelp, {}, {});
        bench.Catalogue().Define(kActivation, {}, {});
        bench.Catalogue().Register<CActivationInst>(kActivation);
        module = bench.MakeModule();
    }

    ScopedEngineSettings settings;
    ModuleBench bench;
    CInstCustom* module = nullptr;
};

TEST_F(ModuleComponentTest, ModuleBasedIdsBuildPlainModules)
{
    for (int id : {1, 542, 543}) {
        CInstCustom* m = bench.Create<CInstCustom>(id);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetTypeId(), 1);
        EXPECT_EQ(m->GetInputCount() + m->GetOutputCount(), 0);
        const std::vector<BYTE> saved = SaveToBytes(*m);
        ASSERT_GE(saved.size(), 2u);
        EXPECT_EQ(saved[0] | saved[1] << 8, 1);
    }
}

TEST_F(ModuleComponentTest, PortsFollowTheVerticalOrderOfTheirComponents)
{
    // Same y: the smaller x comes first; same x as well: the earlier one stays first.
    CInstAllIn* a = bench.In(module, 138, 9, 4);
    CInstAllIn* b = bench.In(module, 138, 2, 4);
    CInstAllIn* c = bench.In(module, 138, 2, 4);
    CInstAllIn* top = bench.In(module, 138, 20, 1);
    CConnectorIn* portOfA = module->GetPortOfModuleInput(a);
    module->ArrangeConnectors();
    EXPECT_EQ(module->GetModuleInput(0), top);
    EXPECT_EQ(module->GetModuleInput(1), b);
    EXPECT_EQ(module->GetModuleInput(2), c);
    EXPECT_EQ(module->GetModuleInput(3), a);
    EXPECT_EQ(a->GetInIndex(), 3);
    EXPECT_EQ(module->GetInputConnector(3), portOfA);
    EXPECT_EQ(portOfA->GetIndex(), 3);
    EXPECT_EQ(portOfA->GetYOffset(), 8);
    EXPECT_EQ(module->GetPortOfModuleInput(top)->GetYOffset(), 2);

    CInstAllOut* out = bench.Out(module);
    module->ArrangeConnectors();
    EXPECT_EQ(module->GetPortOfModuleOutput(out)->GetXOffset(), module->GetPanelWidth() - 1);
    EXPECT_EQ(module->GetPanelHeight(), 10);
}

struct PanelSizeCase {
    int inputs, outputs;
    float width, height;
    int expectedWidth, expectedHeight;
};

TEST_F(ModuleComponentTest, APanelWithoutGuiTakesTheHeightItsPortsNeed)
{
    const PanelSizeCase cases[] = {
        {3, 5, 6, 3, 4, 12},
        {0, 0, 8.5f, 20, 7, 3},
        {2, 1, 8.5f, 20, 7, 6},
        {0, 0, 1, 1, 2, 3},
    };
    for (const PanelSizeCase& c : cases) {
        CInstCustom* m = bench.MakeModule();
        for (int i = 0; i < c.inputs; ++i)
            bench.In(m, 138, 0, int16_t(i));
        for (int j = 0; j < c.outputs; ++j)
            bench.Out(m, 139, 0, int16_t(j));
        m->SetSize(c.width, c.height);
        EXPECT_EQ(m->GetPanelWidth(), c.expectedWidth);
        EXPECT_EQ(m->GetPanelHeight(), c.expectedHeight);
    }
}

TEST_F(ModuleComponentTest, PanelsJoinTheGuiListAndDecideTheCurrentPanel)
{
    auto* front = bench.Create<CInstModuleGui>(1191, module);
    EXPECT_EQ(module->GetCurrentGui(), front);
    EXPECT_EQ(module->GetRememberedFrontPanel(), front);
    auto* properties = bench.Create<CInstModuleGui>(1192, module);
    EXPECT_EQ(module->GetCurrentGui(), front);
    EXPECT_EQ(module->GetPropertiesGui(), properties);
    EXPECT_EQ(module->CountModuleGuis(), 1);
    EXPECT_FALSE(module->IsPropertiesGuiShown());
    EXPECT_EQ(module->GetPanelWidth(), 6);

    // Taken out and put back (undo): the list follows.
    module->GetContents().RemoveComponent(front);
    EXPECT_FALSE(module->HasFrontPanelGui());
    EXPECT_EQ(module->GetCurrentGui(), nullptr);
    module->GetContents().InsertComponent(front);
    EXPECT_EQ(module->GetCurrentGui(), front);

    // A properties panel added while none is current becomes current.
    CInstCustom* other = bench.MakeModule();
    auto* lonely = bench.Create<CInstModuleGui>(1192, other);
    EXPECT_TRUE(other->IsPropertiesGuiShown());
    EXPECT_EQ(other->GetRememberedFrontPanel(), nullptr);
    EXPECT_EQ(other->GetPanelWidth(), 20);
    other->AddModuleGui(nullptr);
    EXPECT_EQ(other->GetCurrentGui(), nullptr);
    EXPECT_TRUE(other->HasPropertiesGui());
    (void)lonely;
}

TEST_F(ModuleComponentTest, RemovingTheShownPropertiesPanelShowsTheRememberedFrontPanel)
{
    auto* front = bench.Create<CInstModuleGui>(1191, module);
    auto* properties = bench.Create<CInstModuleGui>(1192, module);
    module->RemoveModuleGui(front);
    module->AddModuleGui(front);
    module->RemoveModuleGui(properties);
    EXPECT_EQ(module->GetCurrentGui(), front);
    // A GUI that is not in the list changes nothing.
    module->RemoveModuleGui(properties);
    EXPECT_EQ(module->GetCurrentGui(), front);
    EXPECT_EQ(module->GetGuiList().size(), 1u);
}

TEST_F(ModuleComponentTest, DeletingAPanelTakesItOutOfTheList)
{
    auto* front = bench.Create<CInstModuleGui>(1191, module);
    module->GetContents().RemoveComponent(front);
    module->AddModuleGui(front);
    ASSERT_EQ(module->GetCurrentGui(), front);
    delete front;
    EXPECT_TRUE(module->GetGuiList().empty());
    EXPECT_EQ(module->GetCurrentGui(), nullptr);
}

TEST_F(ModuleComponentTest, ModuleNumbersAreCountedAcrossTheSchematic)
{
    CInstCustom* a = bench.MakeModule();
    CInstCustom* b = bench.MakeModule();
    CInstCustom* inner = bench.MakeModule(a);
    a->SetModuleNumber(5);
    b->SetModuleNumber(5);
    inner->SetModuleNumber(5);
    // The search does not enter the module asking.
    EXPECT_EQ(a->CountModulesWithNumber(), 2);
    EXPECT_EQ(b->CountModulesWithNumber(), 3);
    EXPECT_TRUE(b->IsModuleNumberTaken());
    EXPECT_TRUE(b->IsModuleNumberUsedUnder(a));
    EXPECT_FALSE(inner->IsModuleNumberUsedUnder(inner));
    b->SetDragMark(true);
    EXPECT_EQ(b->CountModulesWithNumber(), 1);
    b->SetDragMark(false);
    a->ClearModuleNumbers();
    EXPECT_EQ(inner->GetModuleNumber(), 0);
    EXPECT_EQ(b->CountModulesWithNumber(), 1);
    EXPECT_FALSE(b->IsModuleNumberTaken());
    EXPECT_EQ(a->CountModulesWithNumber(), 0);
}

TEST_F(ModuleComponentTest, SearchesWalkTheContentsInOrder)
{
    CInst* first = bench.Create(kPlain, module);
    CInstCustom* flat = bench.MakeModule(module);
    flat->SetName("Voices (T)");
    CInst* inFlat = bench.Create(kPlain, flat);
    CInstCustom* kept = bench.MakeModule(module);
    CInst* help = bench.Create(kHelp, module);
    bench.Create(kPlain, kept);

    std::vector<CInst*> flattened;
    module->CollectFlattened(flattened);
    EXPECT_EQ(flattened, (std::vector<CInst*>{first, inFlat, kept, help}));
    EXPECT_EQ(module->FindHelpComponent(), help);
    EXPECT_EQ(module->GetModuleHelpText(), CString());

    std::vector<CInst*> plain;
    module->ForwardToContents(plain, kPlain);
    EXPECT_EQ(plain.size(), 3u);
    std::vector<CInst*> modules;
    bench.Top()->ForwardToContents(modules, 1);
    EXPECT_EQ(modules, (std::vector<CInst*>{module}));

    bench.Synth().GetRegistry()->m_focusComponent = inFlat;
    EXPECT_EQ(module->GetFocusComponent(false), flat);
    EXPECT_EQ(flat->GetFocusComponent(false), inFlat);
    EXPECT_EQ(kept->GetFocusComponent(false), nullptr);
}

TEST_F(ModuleComponentTest, ComponentsAreCreatedAtAViewPosition)
{
    EXPECT_EQ(module->CreateComponentAt(-1, 5, kPlain, 8.0f), nullptr);
    EXPECT_EQ(module->CreateComponentAt(5, 5, 5000, 8.0f), nullptr);
    CInst* created = module->CreateComponentAt(20, 11, kPlain, 8.0f);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetX(), 3);
    EXPECT_EQ(created->GetY(), 1);
    EXPECT_TRUE(module->GetContents().ContainsComponent(created));
}

struct ExportLayoutCase {
    std::vector<int> inputs;
    std::vector<int> outputs;
    bool expected;
};

TEST_F(ModuleComponentTest, TheExportLayoutIsOneMidiInputAndTwoAudioOutputs)
{
    const ExportLayoutCase cases[] = {
        {{ctMidi}, {ctMono, ctStream}, true},
        {{ctMidi}, {ctMono, ctStreamBoolean}, false},
        {{ctMidi, ctMidi}, {ctMono, ctMono}, false},
        {{ctFloat}, {ctMono, ctMono}, false},
    };
    for (const ExportLayoutCase& c : cases) {
        CInstCustom* m = bench.MakeModule();
        for (size_t i = 0; i < c.inputs.size(); ++i)
            bench.In(m, 138, 0, int16_t(i))->SetOutputType(0, c.inputs[i]);
        for (size_t j = 0; j < c.outputs.size(); ++j)
            bench.Out(m, 139, 0, int16_t(j))->SetInputType(0, c.outputs[j]);
        EXPECT_EQ(m->IsExportIoLayout(), c.expected);
    }
}

TEST_F(ModuleComponentTest, RemovalReachesTheActivationListOutsideTheDeliverables)
{
    for (int mode : {0, 3}) {
        ScopedRunMode runMode(mode);
        CInstCustom* m = bench.MakeModule();
        CInstCustom* sub = bench.MakeModule(m);
        auto* member = bench.Create<CActivationInst>(kActivation, sub);
        m->GetContents().RemoveComponent(sub);
        m->GetContents().InsertComponent(sub);
        if (mode == 0)
            EXPECT_EQ(member->calls, (std::vector<std::string>{"Unregister", "Register"}));
        else
            EXPECT_TRUE(member->calls.empty());
        EXPECT_EQ(sub->GetActivationList().size(), mode == 0 ? 1u : 0u);
    }
}

TEST_F(ModuleComponentTest, AModuleIsClonedIntoItsTargetWithRepaintsHeldBack)
{
    module->SetName("Filter");
    module->MoveBy(5, 7);
    CInstCustom* target = bench.MakeModule();
    bench.Create(kPlain, target);
    const int suspended = bench.Synth().GetRepaintSuspendCount();
    auto* copy = dynamic_cast<CInstCustom*>(module->Clone(target));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(bench.Synth().GetRepaintSuspendCount(), suspended);
    EXPECT_EQ(copy->GetParent(), target);
    EXPECT_EQ(copy->GetSynth(), &bench.Synth());
    EXPECT_EQ(copy->GetIndex(), 1);
    EXPECT_EQ(copy->GetTypeId(), 1);
    EXPECT_EQ(copy->GetName(), CString("Filter"));
    EXPECT_EQ(copy->GetX(), module->GetX());
    EXPECT_EQ(copy->GetY(), module->GetY());

    auto* loose = dynamic_cast<CInstCustom*>(module->Clone(nullptr));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->GetSynth(), nullptr);
    EXPECT_EQ(loose->GetParent(), nullptr);
    EXPECT_EQ(loose->GetName(), CString("Filter"));
    delete loose;
}

TEST_F(ModuleComponentTest, AnErrorMarkLeavesAndReturnsWithTheModule)
{
    CInstCustom* outer = bench.MakeModule();
    CInstCustom* inner = bench.MakeModule(outer);
    CInst::MarkError(inner);
    ASSERT_TRUE(outer->IsErrorMarked());
    outer->GetContents().RemoveComponent(inner);
    EXPECT_FALSE(outer->IsErrorMarked());
    outer->GetContents().InsertComponent(inner);
    EXPECT_TRUE(outer->IsErrorMarked());
}

} // namespace
