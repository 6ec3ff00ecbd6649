// The stored body of a module: every version branch of hand-assembled bodies, a whole
// nested schematic that reads back byte for byte, the progress counter and its cancel,
// and bodies that cannot be read.
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/services/ExportProgress.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

constexpr int kSource = 920; // out: Float
constexpr int kSink = 921;   // in: Float
constexpr int16_t kCurrentVersion = 157;

using Bytes = std::vector<BYTE>;

// Save minus the type id, which the contents reader consumes before Load.
Bytes BodyOf(CInstCustom& module)
{
    Bytes saved = SaveToBytes(module);
    EXPECT_GE(saved.size(), 2u);
    EXPECT_EQ(saved[0] | (saved[1] << 8), 1);
    return Bytes(saved.begin() + 2, saved.end());
}

class ModuleBodyTest : public ::testing::Test {
protected:
    void SetUp() override { Define(bench); }
    static void Define(ModuleBench& b)
    {
        b.Catalogue().Define(kSource, {}, {ctFloat});
        b.Catalogue().Define(kSink, {ctFloat}, {});
    }

    ScopedEngineSettings settings;
    ModuleBench bench;
};

// A body as a file of the version stores it: a source linked to a sink, module
// number 7, excluded from export.
Bytes HandBody(int16_t version)
{
    return ArchiveBytes([&](CArchive& ar) {
        ar << 8.0f << 1.5f << 2.5f << CString("Inner");
        if (version < 121)
            ar << BYTE(30) << BYTE(10);
        else
            ar << SHORT(30) << SHORT(1030);
        ar << BYTE(2);
        for (int type : {kSource, kSink}) {
            ar << SHORT(type);
            if (version < 121)
                ar << BYTE(4) << BYTE(5);
            else
                ar << SHORT(4) << SHORT(5);
            ar << CString("c");
        }
        if (version < 78)
            ar << BYTE(1);
        else
            ar << SHORT(1);
        ar << BYTE(0) << SHORT(0) << BYTE(0) << SHORT(1) << BYTE(0);
        if (version > 61)
            ar << BYTE(0) << BYTE(0);
        ar << INT(4) << INT(20) << BYTE(0x01) << SHORT(7);
        ar << BYTE(0) << BYTE(0) << BYTE(0) << BYTE(0x02);
        if (version >= 101)
            ar << BYTE(0);
    });
}

TEST_F(ModuleBodyTest, HandAssembledBodiesOfEveryVersionLoadToAFixedPoint)
{
    for (int16_t version : {61, 77, 100, 120, 140, 154}) {
        SCOPED_TRACE(version);
        CInstCustom* module = bench.MakeModule();
        LoadFromBytes(*module, HandBody(version), version);
        EXPECT_STREQ(module->GetName().GetString(), "Inner");
        EXPECT_EQ(module->GetX(), 30);
        EXPECT_EQ(module->GetY(), 10);
        EXPECT_EQ(module->GetModuleNumber(), 7);
        EXPECT_TRUE(module->IsExcludedFromExport());
        EXPECT_EQ(module->GetViewOffset().Y, 2.5f);
        // No GUI: the stored height gives way to what the (absent) ports need.
        EXPECT_EQ(module->GetOwnPanelHeight(), 3);
        const ModuleContents& contents = module->GetContents();
        ASSERT_EQ(contents.GetComponents().size(), 2u);
        ASSERT_EQ(contents.GetLinks().size(), 1u);
        EXPECT_EQ(contents.GetLinks()[0]->GetEnd()->GetOwner(), contents.GetComponents()[1]);

        const Bytes once = BodyOf(*module);
        CInstCustom* copy = bench.MakeModule();
        LoadFromBytes(*copy, once, kCurrentVersion);
        EXPECT_EQ(BodyOf(*copy), once);
    }
}

TEST_F(ModuleBodyTest, ANestedSchematicReadsBackByteForByte)
{
    ScopedRunMode mode(kRunModeEditor);
    CInstCustom* outer = bench.MakeModule();
    outer->SetName("Outer");
    CInstAllIn* typedIn = bench.In(outer, kTypedModuleInputs[2].typeId, 1, 2);
    CInstAllIn* genericIn = bench.In(outer, 138, 1, 6);
    CInstAllOut* out = bench.Out(outer, 139, 20, 2);
    CInstCustom* inner = bench.MakeModule(outer);
    inner->SetModuleNumber(3);
    CInst* source = bench.Create(kSource, inner, 2, 2);
    CInst* sinks[3] = {bench.Create(kSink, inner), bench.Create(kSink, inner), bench.Create(kSink, inner)};
    CLink* a = Link(source, 0, sinks[0], 0);
    CLink* b = Link(source, 0, sinks[1], 0);
    Link(source, 0, sinks[2], 0);
    // Stored order c, a, b: start ordinals 2, 0, 1.
    for (CLink* moved : {a, b}) {
        inner->GetContents().RemoveLink(moved);
        inner->GetContents().AddLink(moved);
    }
    a->CreatePoints().Append(5, 6);
    a->CreatePoints().Append(7, 8);
    a->SetStraightEnd(true);
    Connect(typedIn, 0, out, 0);
    Connect(genericIn, 0, out, 0);
    // The panel grows to what the ports need, as the editor sizes it.
    outer->SetSize(float(outer->GetPanelWidth() + 2), float(outer->GetPanelHeight()));
    std::vector<int> ordinals;
    for (CLink* link : inner->GetContents().GetLinks())
        ordinals.push_back(link->GetStartOrdinal());
    ASSERT_EQ(ordinals, (std::vector<int>{2, 0, 1}));

    const Bytes saved = SaveToBytes(*bench.Top());
    ModuleBench fresh;
    Define(fresh);
    LoadFromBytes(*fresh.Top(), Bytes(saved.begin() + 2, saved.end()), kCurrentVersion);
    const Bytes again = SaveToBytes(*fresh.Top());
    EXPECT_EQ(again, saved);

    const CInstCustom* loadedOuter = static_cast<CInstCustom*>(fresh.Top()->GetContents().GetComponents()[0]);
    EXPECT_EQ(loadedOuter->GetInputCount(), 2);
    const auto* loadedInner = static_cast<CInstCustom*>(loadedOuter->GetContents().GetComponents()[3]);
    const CLink* first = loadedInner->GetContents().GetLinks()[1];
    ASSERT_NE(first->GetPoints(), nullptr);
    EXPECT_EQ(first->GetPoints()->GetCount(), 2);
    EXPECT_TRUE(first->HasStraightEnd());
    EXPECT_EQ(loadedInner->GetModuleNumber(), 3);
}

TEST_F(ModuleBodyTest, BodiesThatCannotBeReadFailClearly)
{
    const Bytes body = HandBody(kCurrentVersion);
    for (size_t cut : {size_t(3), size_t(20), body.size() - 1}) {
        SCOPED_TRACE(cut);
        CInstCustom* module = bench.MakeModule();
        EXPECT_THROW(LoadFromBytes(*module, Bytes(body.begin(), body.begin() + std::ptrdiff_t(cut)),
                                   kCurrentVersion),
                     CArchiveException);
        EXPECT_FALSE(CInstCustom::IsTypesLoading());
    }
    // A prefab flag whose block is missing reads past the end of the body.
    Bytes prefab = body;
    prefab[prefab.size() - 4] = 1; // front-panel prefab on
    EXPECT_THROW(LoadFromBytes(*bench.MakeModule(), prefab, kCurrentVersion), CArchiveException);
}

// A count that claims more entries than the bytes left could hold is refused before
// any entry is read, so not even the entries that are there get built.
TEST_F(ModuleBodyTest, LyingCountsAreRefusedBeforeAnyEntryIsRead)
{
    const auto head = [](CArchive& ar) {
        ar << 8.0f << 1.5f << 2.5f << CString("Inner") << SHORT(30) << SHORT(1030);
    };
    const auto component = [](CArchive& ar, int type) {
        ar << SHORT(type) << SHORT(4) << SHORT(5) << CString("c");
    };
    const auto link = [](CArchive& ar, BYTE points) {
        ar << points << SHORT(0) << BYTE(0) << SHORT(1) << BYTE(0) << BYTE(0) << BYTE(0);
    };
    struct Case {
        const char* what;
        Bytes body;
    };
    const Case cases[] = {
        {"components", ArchiveBytes([&](CArchive& ar) {
             head(ar);
             ar << BYTE(255) << SHORT(32767);
             component(ar, kSource);
         })},
        {"links", ArchiveBytes([&](CArchive& ar) {
             head(ar);
             ar << BYTE(2);
             component(ar, kSource);
             component(ar, kSink);
             ar << SHORT(32767);
             link(ar, 0);
         })},
        {"bend points", ArchiveBytes([&](CArchive& ar) {
             head(ar);
             ar << BYTE(2);
             component(ar, kSource);
             component(ar, kSink);
             ar << SHORT(1);
             link(ar, 255);
             ar << SHORT(1) << SHORT(1);
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CInstCustom* module = bench.MakeModule();
        EXPECT_THROW(LoadFromBytes(*module, c.body, kCurrentVersion), CArchiveException);
        const ModuleContents& contents = module->GetContents();
        EXPECT_EQ(contents.GetComponents().size(), std::string(c.what) == "components" ? 0u : 2u);
        EXPECT_TRUE(contents.GetLinks().empty());
    }
}

TEST_F(ModuleBodyTest, ProgressCountsModulesAndStopsOnCancel)
{
    CInstCustom* module = bench.MakeModule();
    for (int i = 0; i < 5; ++i)
        bench.Create(kSink, module);
    struct Bar : IProgressBar {
        void SetRange(int, int high) override { range = high; }
        void SetPosition(int position) override { positions.push_back(position); }
        int range = -1;
        std::vector<int> positions;
    } bar;
    {
        ExportProgress progress(&bench.Synth(), 0);
        EXPECT_EQ(progress.GetTotal(), 6);
        progress.AttachProgressBar(&bar);
        SaveToBytes(*module);
        EXPECT_EQ(progress.GetDone(), 6);
        EXPECT_EQ(bar.positions, (std::vector<int>{0, 1}));
        progress.Cancel();
        EXPECT_TRUE(SaveToBytes(*module->GetContents().GetComponents()[0]).empty());
        EXPECT_TRUE(SaveToBytes(*module).empty());
    }
    EXPECT_EQ(bench.Synth().GetProgress(), nullptr);
}

// A panel whose stored size is the most negative int: the connector offsets are
// worked out without overflow (the sanitizer builds abort on one).
TEST_F(ModuleBodyTest, ExtremePanelSizesArrangeConnectorsWithoutOverflow)
{
    const Bytes body = {0xFF, 0x02, 0x98, 0x01, 0x7B, 0x24, 0x73, 0x73, 0x24, 0x7D, 0x00, 0x00, 0x00,
                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00,
                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0xFB, 0xFF, 0xFF,
                        0x00};
    CInstCustom* module = bench.MakeModule();
    try {
        LoadFromBytes(*module, body, int16_t(0x4028));
        SaveToBytes(*module);
    } catch (const std::exception&) {
        // failing cleanly is as good as loading
    }
    module->SetPanelSizeFromRect(3.0e38f, -3.0e38f);
    EXPECT_GE(module->GetPanelWidth(), 2);
}

} // namespace
