// The module-tree searches and the product stream the export writes.
#include "engine/protocol/services/HostTransport.h"
#include "shell/CPluginInfo.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"
#include "toolbox/ModuleTree.h"
#include "toolbox/export/Vst3StreamWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Builds small component trees and checks the search by type id, the byte order of the exported
// VST3 stream, and which types the toolbox creates in a given run mode. TreeBench defines its two
// type ids in the catalogue before a test makes components of them. The stream tests write into a
// byte vector with ArchiveBytes and take the same bytes apart in ReadArchive, so the order and
// width of the reads are the format under test. A read that takes too much or too little shifts
// what follows, and the closing check that no bytes are left shows that the whole stream was
// accounted for.
constexpr int kPlain = 950;

struct TreeBench : ModuleBench {
    TreeBench()
    {
        Catalogue().Define(kPlain, {}, {});
        Catalogue().Define(kDelayCompensationTypeId, {}, {});
    }
};

// A sub-module is searched where it stands, before the components behind it.
TEST(ModuleTree, FindsTheFirstComponentOfATypeDepthFirst)
{
    TreeBench bench;
    CInstCustom* root = bench.MakeModule();
    bench.Make(kPlain, root);
    // The tree is root { plain, inner { deeper { nested } }, direct }.
    CInstCustom* inner = bench.MakeModule(root);
    CInstCustom* deeper = bench.MakeModule(inner);
    CInst* nested = bench.Make(kDelayCompensationTypeId, deeper);
    CInst* direct = bench.Make(kDelayCompensationTypeId, root);
    // Although direct lies nearer to the root, it stands behind inner. A breadth-first search
    // would return direct; this one goes down through inner and deeper first.
    EXPECT_EQ(root->FindInstanceByType(kDelayCompensationTypeId), nested);
    EXPECT_EQ(inner->FindInstanceByType(kDelayCompensationTypeId), nested);
    // The result is inner and not deeper, so a module is tested before its own contents are
    // searched, and the starting module does not count as a match for itself.
    EXPECT_EQ(root->FindInstanceByType(1), inner); // modules are candidates too
    // The plain component sits in the root, above deeper. The null shows that a search looks below
    // its starting module and never climbs to the parents.
    EXPECT_EQ(deeper->FindInstanceByType(kPlain), nullptr);
    (void)direct;
}

TEST(ModuleTree, WithoutPresetManagerThereIsNoPresetStorage)
{
    TreeBench bench;
    CInstCustom* root = bench.MakeModule();
    bench.MakeModule(root);
    EXPECT_EQ(FindPresetStorage(root), nullptr);
    EXPECT_EQ(FindPresetStorageComponent(root), nullptr);
}

TEST(Vst3Stream, BeginsWithTheRecordFromTheSettingsThenTheProductFields)
{
    TreeBench bench;
    CInstCustom* root = bench.MakeModule();
    // The zoom is not among the settings filled in below: it is set on the top module and comes
    // back as m_zoom in the record.
    bench.Top()->SetZoom(1.5f);
    CInstCustom* inner = bench.MakeModule(root);
    bench.Make(kPlain, inner);
    bench.Make(kDelayCompensationTypeId, inner);
    // Set through a free function and not through the settings, so the writer has to fetch the
    // value itself; it is read back as codeSize.
    SetMaxCodeSize(123456);
    Vst3ExportSettings settings;
    settings.exportType = 19;
    settings.name = "Synth";
    settings.vendor = "Brackwater";
    settings.email = "a@b.invalid";
    settings.url = "https://b.invalid";
    settings.version = 3;
    // Data1 is stored with its low byte first, so the 16 id bytes begin with 0x04, and Data4[7] is
    // the last of them. Checking bytes 0 and 15 pins both ends of the id.
    settings.classId.Data1 = 0x01020304;
    settings.classId.Data4[7] = 0x5A;
    // The two flags get opposite values, so reading or writing them in swapped order fails the
    // checks.
    settings.hostEditorResizing = true;
    settings.wavetableFiles = false;
    const std::vector<BYTE> bytes =
        ArchiveBytes([&](CArchive& ar) { WriteVst3Stream(ar, *root, settings); });

    ReadArchive(bytes, [&](CArchive& ar) {
        CPluginInfo info;
        // Load must consume exactly the record, since the reads below carry on from where it
        // stops.
        info.Load(ar);
        EXPECT_EQ(info.m_typeIndex, 19);
        EXPECT_EQ(info.m_name, "Synth");
        EXPECT_EQ(info.m_vendor, "Brackwater");
        EXPECT_EQ(info.m_email, "a@b.invalid");
        EXPECT_EQ(info.m_url, "https://b.invalid");
        EXPECT_EQ(info.m_version, 3);
        EXPECT_EQ(info.m_classId[0], 0x04); // the id's bytes as stored
        EXPECT_EQ(info.m_classId[15], 0x5A);
        EXPECT_TRUE(info.m_resizable);
        EXPECT_FALSE(info.m_secondFlag);
        EXPECT_EQ(info.m_zoom, 1.5f);
        BYTE noCache = 0;
        // The widths matter as much as the order: one byte and three four-byte integers make 13
        // bytes. The pool count starts at -1 so that a read which stores nothing cannot pass for
        // the expected 0.
        INT codeSize = 0, rubyTimeout = 0, poolCount = -1;
        ar >> noCache >> codeSize >> rubyTimeout >> poolCount;
        EXPECT_EQ(noCache, 1);
        EXPECT_EQ(codeSize, 123456); // the code memory size, which instances read here
        EXPECT_EQ(rubyTimeout, GetOptions().rubyTimeout);
        EXPECT_EQ(poolCount, 0);
        SHORT typeId = 0;
        // The type id stands in front of the module's own data and has to be taken before Load is
        // called on the copy.
        ar >> typeId;
        EXPECT_EQ(typeId, 1);
        CInstCustom copy(1, &bench.Synth(), bench.Top(), 0, 0);
        copy.Load(ar, 157);
        INT presetPath = -1;
        // With no preset manager in the tree the preset path is a zero length with no indexes
        // behind it, so the next integer already belongs to the delay compensation path.
        ar >> presetPath;
        EXPECT_EQ(presetPath, 0);
        INT count = 0, bottom = -1, top = -1;
        // A path is its length followed by indexes from the component upwards. Here that is 1
        // within inner, then 0 for inner within the root, so a walk down from the root uses them
        // in reverse.
        ar >> count >> bottom >> top;
        EXPECT_EQ(count, 2);
        EXPECT_EQ(bottom, 1); // the second component of the inner module
        EXPECT_EQ(top, 0);    // the inner module, first in the root
        EXPECT_EQ(ar.GetBytesLeft(), 0u);
    });
    HostSync_ResetForTest();
}

// A module without a catalogue entry (the engine's top module, a root read back from a stream)
// writes its type id once, as one with an entry does, so that it reads back.
TEST(Vst3Stream, AModuleWithoutCatalogueEntryWritesItsTypeIdOnce)
{
    TreeBench bench;
    CInstCustom& bare = *bench.Top();
    // The case means something only while the top module has no type record, so the test stops
    // here if that ever changes.
    ASSERT_EQ(bare.GetTypeRecord(), nullptr);
    bare.SetZoom(6.0f);
    // The common body starts at the pool count; the record, the cache byte, the code size and the
    // timeout of the full stream are not part of it.
    const std::vector<BYTE> bytes = ArchiveBytes([&](CArchive& ar) { WriteCommonBody(ar, bare); });
    ReadArchive(bytes, [&](CArchive& ar) {
        INT poolCount = -1;
        SHORT typeId = 0;
        // Were the id written twice, Load would start on the second copy and the checks below
        // would fail.
        ar >> poolCount >> typeId;
        EXPECT_EQ(typeId, 1);
        CInstCustom copy(1, &bench.Synth(), bench.Top(), 0, 0);
        copy.Load(ar, 157);
        EXPECT_EQ(copy.GetZoom(), 6.0f);
        INT presetPath = -1, delayPath = -1;
        ar >> presetPath >> delayPath;
        EXPECT_EQ(presetPath, 0);
        EXPECT_EQ(delayPath, 0);
        EXPECT_EQ(ar.GetBytesLeft(), 0u);
    });
}

// The toolbox offers a type by its flags, some only in the host-specific run modes.
TEST(ModuleTree, TheToolboxOffersATypeByItsFlagsAndTheRunMode)
{
    // Bit 0 or bit 5 offers a type in the editor, while bit 6 alone offers it only in the two host
    // modes. Bit 7 beside bit 0, as in 0x81, keeps the type in the editor but withdraws it in
    // kRunModeFLStudio.
    struct Case {
        DWORD flags;
        int32_t runMode;
        bool offered;
    } const cases[] = {
        {0x01, kRunModeEditor, true},
        {0x20, kRunModeEditor, true},
        {0x40, kRunModeEditor, false},
        {0x40, kRunModeFLStudio, true},
        {0x40, kRunModeFLStudioAlt, true},
        {0x81, kRunModeEditor, true},
        {0x81, kRunModeFLStudio, false},
        {0x1E, kRunModeEditor, false}, // none of bits 0, 5 and 6
        {0x00, kRunModeFLStudio, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " in mode " << c.runMode);
        TreeBench bench;
        bench.Catalogue().Define(kPlain, {}, {}).SetFlags(c.flags);
        // The mode has to be in force before the component is asked for and lasts until the end of
        // this round.
        ScopedRunMode mode(c.runMode);
        std::unique_ptr<CInst> component(CreateToolboxComponent(kPlain));
        EXPECT_EQ(component != nullptr, c.offered);
        if (component) {
            EXPECT_EQ(component->GetTypeId(), kPlain);
            // A component made for the toolbox stands alone, without a synth or a parent.
            EXPECT_EQ(component->GetSynth(), nullptr);
            EXPECT_EQ(component->GetParent(), nullptr);
        }
    }
    TreeBench bench;
    EXPECT_EQ(CreateToolboxComponent(951), nullptr) << "no catalogue entry";
}

} // namespace
