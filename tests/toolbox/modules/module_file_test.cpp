// Module files of the toolbox, written byte by byte: what every stored version gives the
// entry, what a save writes, and what damaged files do (and do not do) to the entry and
// to the file.
#include "tests/support/ModuleBench.h"
#include "tests/support/ScratchFolder.h"
#include "tests/toolbox/modules/ModuleFileBytes.h"
#include "toolbox/modules/CModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// Writes module files byte by byte, loads them through CModule and checks what the entry then
// holds. Each stored-version case pairs a function that builds a file with the fields the entry
// must report after a header-only load. The later tests start from SavedModule, whose entry wraps
// a real module: they save it, cut or spoil the bytes, load them into fresh entries and place
// copies on a canvas. Load gives its result in several ways at once, as a return value, a version
// and marks on the entry, so the tests check these together.
struct StoredHeaderCase {
    const char* what;
    std::function<ModuleFileBytes()> bytes;
    std::vector<int32_t> connectorTypes;
    CString helpText;
    std::vector<CString> tags;
    int16_t kind;
    bool hasFrontPanel;
};

// Fields 4 to 8 as versions 77 to 155 store them (two reserved bytes after the first).
ModuleFileBytes WithTypes(int16_t version, std::vector<int32_t> types, const char* help)
{
    ModuleFileBytes b;
    // Version, name, a three-byte block behind its length, then the number of types. The nines are
    // filler that the loader has to step over to reach the types.
    b.I16(version).Str("Name").I32(3).U8(9).U8(9).U8(9).I32(int32_t(types.size()));
    for (int32_t type : types)
        b.I32(type);
    b.U8(1);
    // From version 156 the help text follows the single reserved byte directly. With the pair
    // still written, its first zero would be read as the length of an empty help text.
    if (version < 156)
        b.U8(0).U8(0);
    b.Str(help);
    return b;
}

TEST(ModuleFile, EveryStoredVersionGivesItsFields)
{
    // The versions sit where the layout or the meaning changes. A stored type 7 reads as 6 at
    // version 145 and as 7 at 146, while 5 and 2 stay as they are. The kind takes one byte at 110
    // and two at 115. A single legacy tag counts at 129, and a counted list takes its place at
    // 130. Fields that an older file does not carry must come back empty, zero or false.
    const std::vector<StoredHeaderCase> cases = {
        {"76: a block, nothing else",
         [] { return ModuleFileBytes().I16(76).Str("Name").I32(2).U8(1).U8(2); }, {}, "", {}, 0, false},
        {"145: types after 5 one lower",
         [] { return WithTypes(145, {7, 5, 2}, "help").Str("legacy").I16(2).U8(1).F32(3).F32(4).I32(1).Str("t"); },
         {6, 5, 2}, "help", {"t"}, 2, true},
        {"146: types as stored",
         [] { return WithTypes(146, {7, 5}, "").Str("").I16(0).U8(0).F32(3).F32(4).I32(0); },
         {7, 5}, "", {}, 0, false},
        {"129: the legacy tag is the only tag",
         [] { return WithTypes(129, {}, "").Str("old").I16(1).U8(0).F32(1).F32(1); }, {}, "", {"old"}, 1, false},
        {"130: the legacy tag is ignored",
         [] { return WithTypes(130, {}, "").Str("old").I16(0).U8(0).F32(1).F32(1).I32(2).Str("a").Str("b"); },
         {}, "", {"a", "b"}, 0, false},
        {"110: a kind byte of 7 is kind 1",
         [] { return WithTypes(110, {}, "").Str("").U8(7); }, {}, "", {}, 1, false},
        {"115: the kind as stored",
         [] { return WithTypes(115, {}, "").Str("").I16(2); }, {}, "", {}, 2, false},
        {"156: no reserved pair",
         [] { return WithTypes(156, {1}, "h").Str("").I16(0).U8(1).F32(1).F32(1).I32(1).Str("t"); },
         {1}, "h", {"t"}, 0, true},
        {"a tag stored twice is kept once",
         [] { return WithTypes(157, {}, "").Str("").I16(0).U8(0).F32(1).F32(1).I32(2).Str("t").Str("t"); },
         {}, "", {"t"}, 0, false},
    };
    ScratchFolder folder;
    for (const StoredHeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder / "m.hom";
        c.bytes().WriteTo(path);
        // Every case needs a fresh entry: tags already held would keep the stored ones out.
        CModule entry;
        int16_t version = 0;
        EXPECT_TRUE(entry.Load(path.c_str(), true, version));
        EXPECT_TRUE(entry.HasReadHeader());
        EXPECT_EQ(entry.GetName(), "Name");
        EXPECT_EQ(entry.GetPath(), path.c_str());
        EXPECT_EQ(entry.GetConnectorTypes(), c.connectorTypes);
        EXPECT_EQ(entry.GetHelpText(), c.helpText);
        EXPECT_EQ(entry.GetTags(), c.tags);
        EXPECT_EQ(entry.GetKind(), c.kind);
        EXPECT_EQ(entry.HasFrontPanel(), c.hasFrontPanel);
        EXPECT_EQ(entry.GetLoadedModule(), nullptr); // header only
    }
}

TEST(ModuleFile, StoredTagsAreTakenOnlyByAnEntryWithoutTags)
{
    ScratchFolder folder;
    const std::string path = folder / "m.hom";
    // One file for each way of storing tags: the legacy tag at version 129, the counted list at
    // 157.
    WithTypes(129, {}, "").Str("legacy").I16(0).U8(0).F32(1).F32(1).WriteTo(path);
    const std::string later = folder / "n.hom";
    WithTypes(157, {}, "").Str("").I16(0).U8(0).F32(1).F32(1).I32(1).Str("stored").WriteTo(later);
    for (const std::string& file : {path, later}) {
        CModule entry;
        // Added before Load, so the entry is no longer without tags when the file's own are read.
        entry.AddTag("mine");
        int16_t version = 0;
        EXPECT_TRUE(entry.Load(file.c_str(), true, version));
        EXPECT_EQ(entry.GetTags(), std::vector<CString>{"mine"});
    }
}

TEST(ModuleFile, AnEmptyNameReadsAsUnnamedModule)
{
    ScratchFolder folder;
    const std::string path = folder / "m.hom";
    // The file holds only a zero length byte for the name; the text expected below is supplied by
    // the loader.
    ModuleFileBytes().I16(20).Str("").I32(0).WriteTo(path);
    CModule entry;
    int16_t version = 0;
    EXPECT_TRUE(entry.Load(path.c_str(), true, version));
    EXPECT_EQ(version, 20);
    EXPECT_EQ(entry.GetName(), "Unnamed Module");
}

TEST(ModuleFile, ANewerFileKeepsItsNameAndIsNeverReadAgain)
{
    ScratchFolder folder;
    const std::string path = folder / "m.hom";
    // One above 157, the version a save writes.
    ModuleFileBytes().I16(158).Str("Future").I32(0).WriteTo(path);
    CModule entry;
    int16_t version = 0;
    // Load fails, yet the version, the name and the path are filled in, so the entry can still be
    // listed and the reason told.
    EXPECT_FALSE(entry.Load(path.c_str(), true, version));
    EXPECT_EQ(version, 158);
    EXPECT_TRUE(entry.IsBadFile());
    EXPECT_EQ(entry.GetName(), "Future");
    EXPECT_EQ(entry.GetPath(), path.c_str());
    // A readable file now lies at the same path. The entry is already marked as bad, so a second
    // Load refuses it and the name stays "Future" instead of becoming "Now".
    ModuleFileBytes().I16(157).Str("Now").I32(0).I32(0).U8(1).Str("").Str("").I16(0).U8(0).F32(1).F32(1).I32(0).WriteTo(path);
    EXPECT_FALSE(entry.Load(path.c_str(), true, version));
    EXPECT_EQ(entry.GetName(), "Future");
}

// Files before version 9 have no header block: the body is read even when only the
// header is asked for, so the same file without a body fails at version 8 only.
TEST(ModuleFile, HeaderOnlyLoadingOfAVersion8FileReadsTheBody)
{
    ScratchFolder folder;
    const std::string path = folder / "m.hom";
    for (int16_t version : {8, 9}) {
        SCOPED_TRACE(version);
        // Both rounds write the same bytes apart from the version, and no body follows them.
        ModuleFileBytes().I16(version).Str("Old").I32(0).WriteTo(path);
        CModule entry;
        int16_t read = 0;
        EXPECT_EQ(entry.Load(path.c_str(), true, read), version == 9);
        EXPECT_EQ(entry.HasBrokenBody(), version == 8);
        // The name is read ahead of the body, so it is kept even in the round where Load fails.
        EXPECT_EQ(entry.GetName(), "Old");
    }
}

// A module with typed ports on both sides in a toolbox entry, and a folder to save it in.
struct SavedModule : ModuleBench {
    SavedModule()
    {
        CInstCustom* module = MakeModule();
        module->SetName("Inner");
        // The saved connector types are expected in the order the ports are made here: the two
        // inputs, then the output.
        In(module, 3);   // float
        In(module, 91);  // int
        Out(module, 4);  // string
        entry = std::make_unique<CModule>("Filter Bank", module);
        entry->AddTag("filters");
        // The tags differ only in case and both must survive, so tags are compared exactly.
        entry->AddTag("Filters");
    }
    // The path of the saved file; its bytes in saved.
    std::string Save(const std::string& name)
    {
        const std::string path = folder / name;
        EXPECT_TRUE(entry->Save(path.c_str()));
        // Read back from the disk, so the tests compare what the file really holds.
        saved = ModuleFileBytes::ReadFrom(path).bytes;
        return path;
    }
    ScratchFolder folder;
    // As a member of the derived struct the entry is destroyed before the ModuleBench base that
    // made its module.
    std::unique_ptr<CModule> entry;
    std::vector<uint8_t> saved;
};

TEST(ModuleFile, SavingAndLoadingReproducesEveryFieldAndTheSameBytes)
{
    SavedModule bench;
    CModule& entry = *bench.entry;
    // The test never makes the folder "sub", so Save has to create it.
    const std::string first = bench.Save("sub/first.hom");
    EXPECT_EQ(entry.GetPath(), first.c_str());

    // Read without CModule, so that an error shared by its saving and loading cannot cancel itself
    // out.
    ModuleFileReader reader(bench.saved);
    EXPECT_EQ(reader.I16(), 157);
    EXPECT_EQ(reader.Str(), "Filter Bank");
    EXPECT_EQ(reader.I32(), 0); // no block
    // The next three reads are types only if the count is 3, so a wrong count ends the test.
    ASSERT_EQ(reader.I32(), 3);
    EXPECT_EQ(reader.I32(), ctFloat);
    EXPECT_EQ(reader.I32(), ctInt);
    EXPECT_EQ(reader.I32(), ctString);
    EXPECT_EQ(reader.U8(), 1); // reserved
    EXPECT_EQ(reader.Str(), "");
    EXPECT_EQ(reader.Str(), ""); // the legacy tag
    EXPECT_EQ(reader.I16(), 0);

    CModule loaded;
    int16_t version = 0;
    // With false the body is read too, which is what gives the entry a loaded module.
    ASSERT_TRUE(loaded.Load(first.c_str(), false, version));
    EXPECT_EQ(loaded.GetName(), "Filter Bank");
    EXPECT_EQ(loaded.GetConnectorTypes(), entry.GetConnectorTypes());
    EXPECT_EQ(loaded.GetConnectorTypes(), (std::vector<int32_t>{ctFloat, ctInt, ctString}));
    EXPECT_EQ(loaded.GetTags(), (std::vector<CString>{"filters", "Filters"}));
    EXPECT_EQ(loaded.GetKind(), entry.GetKind());
    EXPECT_EQ(loaded.HasFrontPanel(), entry.HasFrontPanel());
    EXPECT_EQ(loaded.GetScaledWidth(1.0f), entry.GetScaledWidth(1.0f));
    EXPECT_EQ(loaded.GetScaledHeight(2.0f), entry.GetScaledHeight(2.0f));
    ASSERT_NE(loaded.GetLoadedModule(), nullptr);
    EXPECT_EQ(loaded.GetLoadedModule()->GetName(), "Inner");

    const std::string second = bench.folder / "second.hom";
    ASSERT_TRUE(loaded.Save(second.c_str()));
    // Equal bytes also catch a field that is lost or altered on the way and has no check of its
    // own above.
    EXPECT_EQ(ModuleFileBytes::ReadFrom(second).bytes, bench.saved);
}

TEST(ModuleFile, AFailedSaveLeavesTheOldFileAndThePath)
{
    SavedModule bench;
    CModule& entry = *bench.entry;
    const ScratchFolder& folder = bench.folder;
    const std::string old = bench.Save("old.hom");
    // The target's folder is a regular file: no folder can be made there.
    ModuleFileBytes().U8(1).WriteTo(folder / "blocker");
    EXPECT_FALSE(entry.Save((folder / "blocker/new.hom").c_str()));
    // The path moves to the new file only after a save that worked.
    EXPECT_EQ(entry.GetPath(), old.c_str());
    EXPECT_EQ(ModuleFileBytes::ReadFrom(old).bytes, bench.saved);
    // Replacing the file itself goes through a temporary file: nothing is left beside it.
    ASSERT_TRUE(entry.Save(old.c_str()));
    int files = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder.Path()))
        files += item.is_regular_file() ? 1 : 0;
    // The two are old.hom and blocker; a temporary file left behind would make three.
    EXPECT_EQ(files, 2);
}

// A good file cut at every length, and counts that claim more than the file holds: the
// header reads only when whole, the body never loads from a cut file, and the file is
// left as it was.
TEST(ModuleFile, DamagedFilesLoadNoFurtherThanTheyRead)
{
    SavedModule bench;
    const std::string good = bench.Save("good.hom");
    const ScratchFolder& folder = bench.folder;
    const std::vector<uint8_t> whole = bench.saved;
    const size_t headerLength = ModuleFileReader::HeaderLength(whole);
    const std::string path = folder / "cut.hom";
    // The loop stops one byte short of the whole file, so each length lacks at least the end of
    // the body. From headerLength on a header-only load succeeds, while the full load fails at
    // every length.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        ModuleFileBytes cut;
        cut.bytes.assign(whole.begin(), whole.begin() + std::ptrdiff_t(length));
        cut.WriteTo(path);
        CModule headerOnly;
        int16_t version = 0;
        EXPECT_EQ(headerOnly.Load(path.c_str(), true, version), length >= headerLength);
        EXPECT_EQ(headerOnly.HasReadHeader(), length >= headerLength);
        // A second entry, so that the full load starts with no state from the header-only one.
        CModule full;
        EXPECT_FALSE(full.Load(path.c_str(), false, version));
        EXPECT_EQ(full.GetLoadedModule(), nullptr);
        // A failed load must not repair, shorten or remove the file.
        EXPECT_EQ(ModuleFileBytes::ReadFrom(path).bytes, cut.bytes);
    }

    // Each count is far larger than the file or negative. 0x3FFFFFFF types of four bytes need
    // 0xFFFFFFFC bytes, which is -4 in signed 32-bit arithmetic, so a limit checked that way would
    // let the count through. The tag list does hold one good tag before it runs out.
    const std::vector<std::pair<const char*, ModuleFileBytes>> overlong = {
        {"block", ModuleFileBytes().I16(157).Str("N").I32(0x7FFFFFF0)},
        {"negative block", ModuleFileBytes().I16(157).Str("N").I32(-5)},
        {"connector types", ModuleFileBytes().I16(157).Str("N").I32(0).I32(0x3FFFFFFF).I32(1)},
        {"negative connector types", ModuleFileBytes().I16(157).Str("N").I32(0).I32(-1)},
        {"tags", WithTypes(157, {}, "").Str("").I16(0).U8(0).F32(1).F32(1).I32(0x7FFFFFFF).Str("t")},
    };
    for (const auto& [what, bytes] : overlong) {
        SCOPED_TRACE(what);
        bytes.WriteTo(path);
        CModule damaged;
        int16_t version = 0;
        EXPECT_FALSE(damaged.Load(path.c_str(), true, version));
        EXPECT_FALSE(damaged.HasReadHeader());
        EXPECT_TRUE(damaged.GetConnectorTypes().empty());
        EXPECT_EQ(ModuleFileBytes::ReadFrom(path).bytes, bytes.bytes);
    }
}

// A header that reads before a body of noise: the entry stays, makes nothing, and does not
// try the body again until told the file changed.
TEST(ModuleFile, ABrokenBodyIsNotTriedAgainUntilTheFileChanges)
{
    SavedModule bench;
    const std::string good = bench.Save("good.hom");
    const ScratchFolder& folder = bench.folder;
    const std::vector<uint8_t> whole = bench.saved;
    ModuleFileBytes noisy;
    // The header is copied whole, so the listing succeeds and only the body is at fault.
    noisy.bytes.assign(whole.begin(), whole.begin() + std::ptrdiff_t(ModuleFileReader::HeaderLength(whole)));
    // A fixed pattern gives the same noise on every run: 11, 48, 85 and so on, wrapping at 256, so
    // that i = 7 gives 270, stored as 14.
    for (int i = 0; i < 64; ++i)
        noisy.U8(uint8_t(i * 37 + 11));
    const std::string path = folder / "noisy.hom";
    noisy.WriteTo(path);

    CModule listed;
    int16_t version = 0;
    EXPECT_TRUE(listed.Load(path.c_str(), true, version));
    // The entry was listed by its header only, so this call is the first to try the body. The
    // failure marks the entry but keeps its name.
    EXPECT_EQ(listed.Instantiate(bench.Top(), 10, 10, 1.0f), nullptr);
    EXPECT_TRUE(listed.HasBrokenBody());
    EXPECT_EQ(listed.GetName(), "Filter Bank");

    std::filesystem::copy_file(good, path, std::filesystem::copy_options::overwrite_existing);
    // The file at the path is good by now, but the entry goes by its mark and does not look again.
    EXPECT_EQ(listed.Instantiate(bench.Top(), 10, 10, 1.0f), nullptr);
    // Clearing the mark is the caller's part; the next Instantiate then reads the body afresh and
    // succeeds.
    listed.ForgetBrokenBody();
    CInst* placed = listed.Instantiate(bench.Top(), 10, 10, 1.0f);
    ASSERT_NE(placed, nullptr);
    EXPECT_FALSE(listed.HasBrokenBody());
    EXPECT_EQ(ModuleFileBytes::ReadFrom(good).bytes, whole);
}

TEST(ModuleFile, InstantiatePlacesTheCopyOnTheCanvasGrid)
{
    struct PlaceCase {
        float x, y, zoom;
        int16_t gridX, gridY;
    };
    // The grid position is the point divided by the zoom, plus a half, cut to a whole number and
    // held within 0 to 1024. So 64 / 10 + 0.5 = 6.9 gives 6, and 66 / 10 + 0.5 = 7.1 gives 7.
    const std::vector<PlaceCase> cases = {
        {60, 61, 10, 6, 6},      // 6.5 and 6.6 truncated
        {64, 66, 10, 6, 7},      // 6.9 and 7.1
        {0, 0, 4, 0, 0},
        {-500, 3, 1, 0, 3},      // left of the canvas
        {1e9f, 1e9f, 1, 1024, 1024},
    };
    SavedModule bench;
    CModule& entry = *bench.entry;
    // The one entry is placed five times, so placing a copy must not use up the module it holds.
    for (const PlaceCase& c : cases) {
        CInst* placed = entry.Instantiate(bench.Top(), c.x, c.y, c.zoom);
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->GetX(), c.gridX) << c.x;
        EXPECT_EQ(placed->GetY(), c.gridY) << c.y;
        EXPECT_EQ(placed->GetParent(), bench.Top());
    }
    // Without a parent, or without a module or file behind the entry, nothing is placed and the
    // result is null.
    EXPECT_EQ(entry.Instantiate(nullptr, 1, 1, 1), nullptr);
    CModule empty;
    EXPECT_EQ(empty.Instantiate(bench.Top(), 1, 1, 1), nullptr);
}

TEST(ModuleFile, SystemModulesAreFoundWithEitherSeparator)
{
    ScratchFolder folder;
    const CString modules = (folder / "Modules").c_str();
    // The file name is the same in both folders, so only the folder can tell the two apart.
    for (const char* group : {"System", "User"}) {
        const std::string file = folder / (std::string("Modules/") + group + "/Mono Readout.hom");
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        ModuleFileBytes().I16(20).Str("Mono Readout").I32(0).WriteTo(file);
    }
    // The path with backslashes names the same file as the first: Load must open it, and GetPath
    // must return it with its separators unchanged.
    const std::vector<std::pair<CString, bool>> cases = {
        {modules + "/System/Mono Readout.hom", true},
        {modules + "\\System\\Mono Readout.hom", true},
        {modules + "/User/Mono Readout.hom", false},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored.GetString());
        CModule entry;
        int16_t version = 0;
        ASSERT_TRUE(entry.Load(stored, true, version));
        EXPECT_EQ(entry.GetPath(), stored);
        EXPECT_EQ(entry.IsInSystemFolder(modules), expected);
        // The System folder has to lie directly under the folder passed in, so this is false even
        // for the file stored in User.
        EXPECT_EQ(entry.IsInSystemFolder(modules + "/User"), false);
    }
    // An entry that was never loaded or saved has no path and belongs to no folder.
    EXPECT_FALSE(CModule().IsInSystemFolder(modules));
}

} // namespace
