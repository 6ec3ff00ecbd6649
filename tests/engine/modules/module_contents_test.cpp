// The ordered contents of a module: numbering, the stored form with its counts and
// placeholders, the host-specific components swapped by run mode, and components that
// outlive their module while the editor's undo holds them.
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/services/EngineSeams.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

constexpr int kSource = 920; // out: Float
constexpr int kSink = 921;   // in: Float

using Bytes = std::vector<BYTE>;

std::vector<int> TypesOf(const ModuleContents& contents)
{
    std::vector<int> types;
    for (CInst* component : contents.GetComponents())
        types.push_back(component->GetTypeId());
    return types;
}

class ModuleContentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bench.Catalogue().Define(kSource, {}, {ctFloat});
        bench.Catalogue().Define(kSink, {ctFloat}, {});
        module = bench.MakeModule();
    }

    Bytes SaveContents(CInstCustom* m)
    {
        return ArchiveBytes([&](CArchive& ar) { m->GetContents().Save(ar); });
    }
    void LoadContents(CInstCustom* m, const Bytes& bytes, int16_t version = 157)
    {
        ReadArchive(bytes, [&](CArchive& ar) { m->GetContents().Load(ar, version); });
    }
    // A plain component record of the given version.
    static void WriteRecord(CArchive& ar, int typeId, int16_t version, int x = 1, int y = 2)
    {
        ar << SHORT(typeId);
        if (version < 121)
            ar << BYTE(x) << BYTE(y);
        else
            ar << SHORT(x) << SHORT(y);
        ar << CString();
    }

    ScopedEngineSettings settings;
    ModuleBench bench;
    CInstCustom* module = nullptr;
};

TEST_F(ModuleContentsTest, EveryChangeKeepsIndexesEqualToPositions)
{
    ModuleContents& contents = module->GetContents();
    CInst* a = bench.Create(kSource, module);
    CInst* b = bench.Create(kSource, module);
    CInst* c = bench.Create(kSource, module);
    contents.RemoveComponent(b);
    EXPECT_FALSE(contents.ContainsComponent(b));
    EXPECT_EQ(c->GetIndex(), 1);
    EXPECT_EQ(b->GetIndex(), 1);
    contents.InsertComponent(b);
    EXPECT_EQ(contents.GetComponents(), (std::vector<CInst*>{a, b, c}));
    contents.RemoveComponent(c);
    c->SetIndex(40);
    contents.InsertComponent(c);
    EXPECT_EQ(contents.GetComponents().back(), c);
    EXPECT_EQ(c->GetIndex(), 2);
}

struct CountCase {
    int components;
    std::vector<BYTE> head; // the bytes the count is stored as
};

TEST_F(ModuleContentsTest, TheComponentCountTakesTwoMoreBytesFrom255)
{
    const CountCase cases[] = {{254, {254}}, {255, {255, 255, 0}}, {0, {0}}};
    for (const CountCase& c : cases) {
        CInstCustom* m = bench.MakeModule();
        for (int i = 0; i < c.components; ++i)
            bench.Create(kSource, m);
        const Bytes saved = SaveContents(m);
        ASSERT_GE(saved.size(), c.head.size());
        EXPECT_EQ(Bytes(saved.begin(), saved.begin() + std::ptrdiff_t(c.head.size())), c.head);
        CInstCustom* copy = bench.MakeModule();
        LoadContents(copy, saved);
        EXPECT_EQ(copy->GetContents().GetComponents().size(), size_t(c.components));
    }
}

TEST_F(ModuleContentsTest, OldFilesStoreShorterCounts)
{
    // Version 106: a first byte of 255 is the count itself.
    const Bytes v106 = ArchiveBytes([](CArchive& ar) {
        ar << BYTE(255);
        for (int i = 0; i < 255; ++i)
            WriteRecord(ar, kSource, 106);
        ar << SHORT(0);
    });
    LoadContents(module, v106, 106);
    EXPECT_EQ(module->GetContents().GetComponents().size(), 255u);

    // Version 70: the link count is one byte, and the link record has its ordinals.
    const Bytes v70 = ArchiveBytes([](CArchive& ar) {
        ar << BYTE(2);
        WriteRecord(ar, kSource, 70);
        WriteRecord(ar, kSink, 70);
        ar << BYTE(1);
        ar << BYTE(0) << SHORT(0) << BYTE(0) << SHORT(1) << BYTE(0) << BYTE(0) << BYTE(0);
    });
    CInstCustom* old = bench.MakeModule();
    LoadContents(old, v70, 70);
    const ModuleContents& contents = old->GetContents();
    ASSERT_EQ(contents.GetLinks().size(), 1u);
    EXPECT_EQ(contents.GetLinks()[0]->GetStart()->GetOwner(), contents.GetComponents()[0]);
    EXPECT_EQ(contents.GetLinks()[0]->GetEnd()->GetOwner(), contents.GetComponents()[1]);
}

TEST_F(ModuleContentsTest, ComponentsAndLinksRoundTrip)
{
    CInst* source = bench.Create(kSource, module, 4, 5);
    CInst* sinkA = bench.Create(kSink, module);
    CInst* sinkB = bench.Create(kSink, module);
    Link(source, 0, sinkB, 0);
    Link(source, 0, sinkA, 0);
    CInstCustom* copy = bench.MakeModule();
    LoadContents(copy, SaveContents(module));
    const ModuleContents& contents = copy->GetContents();
    ASSERT_EQ(TypesOf(contents), (std::vector<int>{kSource, kSink, kSink}));
    EXPECT_EQ(contents.GetComponents()[0]->GetX(), 4);
    CConnectorOut* out = contents.GetComponents()[0]->GetOutputConnector(0);
    ASSERT_EQ(out->GetLinkCount(), 2);
    // The output delivers in the stored order.
    EXPECT_EQ(out->GetLink(0)->GetEnd()->GetOwner(), contents.GetComponents()[2]);
    EXPECT_EQ(out->GetLink(1)->GetEnd()->GetOwner(), contents.GetComponents()[1]);
}

TEST_F(ModuleContentsTest, BadCountsAndLinksAreRefused)
{
    const Bytes negative = ArchiveBytes([](CArchive& ar) { ar << BYTE(255) << SHORT(-3); });
    EXPECT_THROW(LoadContents(module, negative), std::length_error);

    // A link that names a component beyond the list is dropped with a message.
    MessageBoxCapture boxes;
    const Bytes dangling = ArchiveBytes([](CArchive& ar) {
        ar << BYTE(1);
        WriteRecord(ar, kSource, 157);
        ar << SHORT(1) << BYTE(0) << SHORT(0) << BYTE(0) << SHORT(5) << BYTE(0) << BYTE(0) << BYTE(0);
    });
    CInstCustom* m = bench.MakeModule();
    LoadContents(m, dangling);
    EXPECT_TRUE(m->GetContents().GetLinks().empty());
    EXPECT_EQ(boxes.Texts().size(), 1u);
}

TEST_F(ModuleContentsTest, AnUnknownTypeFailsTheLoadAndLeavesNoEmptyEntry)
{
    const Bytes bytes = ArchiveBytes([](CArchive& ar) {
        ar << BYTE(4);
        WriteRecord(ar, kSource, 157);
        ar << SHORT(-1);
        WriteRecord(ar, 5000, 157);
        WriteRecord(ar, kSource, 157);
        ar << SHORT(0);
    });
    try {
        LoadContents(module, bytes);
        FAIL() << "the load went through";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Schematic Load: Type (5000) not found");
    }
    EXPECT_EQ(TypesOf(module->GetContents()), std::vector<int>{kSource});
    EXPECT_EQ(module->GetContents().GetComponents()[0]->GetIndex(), 0);
}

TEST_F(ModuleContentsTest, AnExportLeavesExcludedModulesOutWithTheirLinks)
{
    CInst* a = bench.Create(kSource, module);
    CInstCustom* excluded = bench.MakeModule(module);
    bench.In(excluded);
    bench.Out(excluded);
    CInst* b = bench.Create(kSink, module);
    Link(a, 0, excluded, 0);
    Link(excluded, 0, b, 0);
    Link(a, 0, b, 0);
    excluded->SetExcludedFromExport(true);

    bench.Synth().SetExportSave(true);
    const Bytes exported = SaveContents(module);
    bench.Synth().SetExportSave(false);
    CInstCustom* loaded = bench.MakeModule();
    LoadContents(loaded, exported);
    const ModuleContents& contents = loaded->GetContents();
    ASSERT_EQ(TypesOf(contents), (std::vector<int>{kSource, kSink}));
    EXPECT_EQ(contents.GetComponents()[1]->GetIndex(), 1);
    ASSERT_EQ(contents.GetLinks().size(), 1u);
    EXPECT_EQ(contents.GetLinks()[0]->GetStart()->GetOwner(), contents.GetComponents()[0]);
    EXPECT_EQ(contents.GetLinks()[0]->GetEnd()->GetOwner(), contents.GetComponents()[1]);

    // Outside an export the module is stored like any other component.
    CInstCustom* plain = bench.MakeModule();
    LoadContents(plain, SaveContents(module));
    EXPECT_EQ(plain->GetContents().GetComponents().size(), 3u);
}

// A component the engine makes without a catalogue entry, as it makes its host end
// points, and gives one input and one output of its own.
class CRecordlessInst : public CInst {
public:
    CRecordlessInst(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
        : CInst(typeId, synth, parent, x, y)
    {
        m_inputs.push_back(new CConnectorIn(this, 0, 0, 1));
        m_inputs.back()->SetType(ctFloat);
        m_outputs.push_back(new CConnectorOut(this, 0, 4, 1));
        m_outputs.back()->SetType(ctFloat);
    }
};

TEST_F(ModuleContentsTest, AComponentWithoutACatalogueEntryIsStoredAsAPlaceholder)
{
    constexpr int kNoEntry = 332;
    CInst* a = bench.Create(kSource, module);
    CInst* endPoint = bench.Make<CRecordlessInst>(kNoEntry, module);
    CInst* b = bench.Create(kSink, module);
    ASSERT_EQ(endPoint->GetTypeRecord(), nullptr);
    Link(a, 0, endPoint, 0);
    Link(endPoint, 0, b, 0);
    Link(a, 0, b, 0);

    CInstCustom* loaded = bench.MakeModule();
    LoadContents(loaded, SaveContents(module));
    const ModuleContents& contents = loaded->GetContents();
    ASSERT_EQ(TypesOf(contents), (std::vector<int>{kSource, kSink}));
    ASSERT_EQ(contents.GetLinks().size(), 1u);
    EXPECT_EQ(contents.GetLinks()[0]->GetStart()->GetOwner(), contents.GetComponents()[0]);
    EXPECT_EQ(contents.GetLinks()[0]->GetEnd()->GetOwner(), contents.GetComponents()[1]);
}

// ---- Host-specific components --------------------------------------------------------

struct SwapCase {
    int runMode;
    int stored;
    std::vector<int> loaded; // the type ids of the contents afterwards
};

class HostSwapTest : public ModuleContentsTest {
protected:
    void SetUp() override
    {
        ModuleContentsTest::SetUp();
        for (int id : {158, 160, 169, 487, 500})
            bench.Catalogue().Define(id, {}, {ctStream});
        for (int id : {365, 486, 492, 1019})
            bench.Catalogue().Define(id, {ctMidi}, {ctPoly});
        bench.Catalogue().Define(144, {}, {ctMidi});
        seams = SetEngineSeamObserver([this](const char* seam, const void*) { reached.push_back(seam); });
    }
    void TearDown() override { SetEngineSeamObserver(nullptr); }

    Bytes StoredComponent(int typeId)
    {
        return ArchiveBytes([&](CArchive& ar) {
            ar << BYTE(1);
            WriteRecord(ar, typeId, 157, 7, 9);
            ar << SHORT(0);
        });
    }

    EngineSeamObserver seams;
    std::vector<std::string> reached;
};

TEST_F(HostSwapTest, HostSpecificComponentsBecomeThoseOfTheRunMode)
{
    const SwapCase cases[] = {
        {3, 486, {365, 144}},  {0, 1019, {492, 144}}, {4, 486, {486}}, {3, 487, {169}},
        {5, 487, {487}},       {0, 500, {158}},       {4, 158, {500}}, {3, 158, {158}},
        {4, 160, {487}},       {5, 169, {487}},       {2, 160, {160}},
    };
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.runMode * 10000 + c.stored);
        ScopedRunMode mode(c.runMode);
        CInstCustom* m = bench.MakeModule();
        LoadContents(m, StoredComponent(c.stored));
        const ModuleContents& contents = m->GetContents();
        ASSERT_EQ(TypesOf(contents), c.loaded);
        EXPECT_EQ(contents.GetComponents()[0]->GetX(), 7);
        EXPECT_EQ(contents.GetComponents()[0]->GetY(), 9);
        if (c.loaded.size() == 2) {
            CInst* selector = contents.GetComponents()[1];
            EXPECT_EQ(selector->GetX(), 2);
            EXPECT_EQ(selector->GetY(), 6);
            ASSERT_EQ(contents.GetLinks().size(), 1u);
            EXPECT_EQ(contents.GetLinks()[0]->GetStart(), selector->GetOutputConnector(0));
            EXPECT_EQ(contents.GetLinks()[0]->GetEnd(), contents.GetComponents()[0]->GetInputConnector(0));
        }
    }
    EXPECT_EQ(std::count(reached.begin(), reached.end(), "IMidiInputListener::OpenMidiInDevice"), 2);
    EXPECT_EQ(std::count(reached.begin(), reached.end(), "CInstOptionSelector::ToggleOption"), 1);
}

TEST_F(HostSwapTest, ASwapWhoseReplacementIsMissingFailsTheLoad)
{
    ScopedRunMode mode(3);
    // The stored output tracks itself as new while loading; its replacement's class is
    // not built.
    bench.Catalogue().Define(487, {ctPoly}, {ctStream});
    bench.Catalogue().RegisterCreate(169, [](int, CSynth*, CInstCustom*, int, int) -> CInst* { return nullptr; });
    CInstCustom* m = bench.MakeModule();
    const Bytes bytes = ArchiveBytes([](CArchive& ar) {
        ar << BYTE(3);
        WriteRecord(ar, kSource, 157);
        ar << SHORT(-1);
        WriteRecord(ar, 487, 157);
        ar << SHORT(0);
    });
    bench.Synth().SetLoading(true);
    try {
        LoadContents(m, bytes);
        FAIL() << "the load went through";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Schematic Load: Type (169) not found");
    }
    bench.Synth().SetLoading(false);
    EXPECT_EQ(TypesOf(m->GetContents()), std::vector<int>{kSource});
    EXPECT_TRUE(bench.Synth().GetNewInstances().empty());
}

// ---- Components that outlive their module ---------------------------------------------

// The editor's undo keeps a removed component (or link) alive while the module it came
// from is deleted, then deletes it: nothing freed may be touched.
TEST_F(ModuleContentsTest, ARemovedComponentOutlivesItsModule)
{
    enum Kind { PlainComponent, ModuleInput, Panel, SubModule, DetachedLink };
    for (Kind kind : {PlainComponent, ModuleInput, Panel, SubModule, DetachedLink}) {
        SCOPED_TRACE(int(kind));
        CInstCustom* m = bench.MakeModule();
        CInst* source = bench.Create(kSource, m);
        CInst* held = nullptr;
        CLink* heldLink = nullptr;
        switch (kind) {
        case PlainComponent:
            held = bench.Create(kSink, m);
            Link(source, 0, held, 0);
            break;
        case ModuleInput: {
            CInst* outside = bench.Create(kSource);
            held = bench.In(m);
            Connect(outside, 0, m, 0);
            Connect(held, 0, bench.Create(kSink, m), 0);
            break;
        }
        case Panel:
            held = bench.Create(1191, m);
            break;
        case SubModule: {
            auto* sub = bench.MakeModule(m);
            bench.In(sub);
            Connect(source, 0, sub, 0);
            held = sub;
            break;
        }
        case DetachedLink:
            heldLink = Link(source, 0, bench.Create(kSink, m), 0);
            heldLink->Detach(false);
            break;
        }
        if (held)
            m->GetContents().RemoveComponent(held);
        bench.Top()->GetContents().RemoveComponent(m);
        delete m;
        delete held;
        if (heldLink)
            heldLink->Destroy();
    }
}

} // namespace
