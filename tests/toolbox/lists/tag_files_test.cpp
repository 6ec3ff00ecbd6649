// The toolbox's tag files: one per tag in the product data folder's Tags folder, their
// bytes, the names that get no file, the files of tags no longer carried, and reading
// them back onto the module entries.
#include "tests/toolbox/lists/ToolboxBench.h"
#include "toolbox/lists/ToolboxListFiles.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Every file below the folder, relative to it.
std::set<std::string> FilesBelow(const std::string& folder)
{
    std::set<std::string> files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
        if (item.is_regular_file())
            files.insert(std::filesystem::relative(item.path(), folder).string());
    return files;
}

std::vector<uint8_t> TagFileBytes(const ToolboxBench& bench, const std::string& tag)
{
    std::vector<uint8_t> bytes;
    ReadFileBytes(CString((bench.DataFolder() + "/Tags/" + tag + ".tag").c_str()), bytes);
    return bytes;
}

TEST(TagFiles, ATagFileListsItsModulesInItemOrderThenItsTypes)
{
    ToolboxBench bench;
    bench.DefineType(700, {"Adder", "Add", {"warm"}, ""});
    bench.DefineType(650, {"Mixer", "Mix", {"cold"}, ""});
    const std::string user = bench.UserFolder();
    ToolboxBench::WriteModuleFile(user + "/b.hom", "B", {{"warm"}});
    ToolboxBench::WriteModuleFile(user + "/a.hom", "A", {{"warm", "Warm"}});
    ToolboxBench::WriteModuleFile(user + "/c.hom", "C");
    bench.toolbox->ScanModuleFolders();
    std::vector<CGOToolboxItem*> items = bench.toolbox->GetAllItems();
    std::reverse(items.begin(), items.end()); // c, b, a: the order handed in counts
    bench.toolbox->SaveTagFiles(items);

    const std::vector<uint8_t> warm = TagFileBytes(bench, "warm");
    const size_t pathLength = (user + "/b.hom").size();
    EXPECT_EQ(warm.size(), 2 + (1 + 1 + pathLength) * 2 + 3 + 1);
    const ListFileContents<TagRecord> contents = ReadTagFile(warm);
    EXPECT_TRUE(contents.complete);
    ASSERT_EQ(contents.records.size(), 3u);
    EXPECT_EQ(contents.records[0].path, CString((user + "/b.hom").c_str()));
    EXPECT_EQ(contents.records[1].path, CString((user + "/a.hom").c_str()));
    EXPECT_FALSE(contents.records[2].isModule);
    EXPECT_EQ(contents.records[2].typeId, 700);
    EXPECT_EQ(warm[0] | (warm[1] << 8), 157);

    // Letter case makes another tag; a tag only a type carries still gets its file.
    EXPECT_EQ(ReadTagFile(TagFileBytes(bench, "Warm")).records.size(), 1u);
    const ListFileContents<TagRecord> cold = ReadTagFile(TagFileBytes(bench, "cold"));
    ASSERT_EQ(cold.records.size(), 1u);
    EXPECT_EQ(cold.records[0].typeId, 650);
    EXPECT_EQ(FilesBelow(bench.DataFolder() + "/Tags"), (std::set<std::string>{"Warm.tag", "cold.tag", "warm.tag"}));
}

TEST(TagFiles, NamesThatWouldLeaveTheTagFolderGetNoFile)
{
    ToolboxBench bench;
    ToolboxBench::WriteModuleFile(bench.UserFolder() + "/a.hom", "A", {{"a/b", "a\\b", "c:d", ".", "..", "ok"}});
    bench.toolbox->ScanModuleFolders();
    bench.toolbox->SaveTagFiles(bench.toolbox->GetAllItems());
    std::set<std::string> files = FilesBelow(bench.DataFolder());
    EXPECT_EQ(files, (std::set<std::string>{"Modules/User/a.hom", "Tags/ok.tag"}));
    for (const char* tag : {"a/b", "a\\b", "c:d", ".", ".."})
        EXPECT_FALSE(IsTagFileName(tag)) << tag;
    EXPECT_TRUE(IsTagFileName("with space"));
}

TEST(TagFiles, TheFilesOfTagsNoLongerCarriedGoAndTheOthersAreRewritten)
{
    ToolboxBench bench;
    const std::string user = bench.UserFolder();
    ToolboxBench::WriteModuleFile(user + "/a.hom", "A", {{"kept", "dropped"}});
    ToolboxBench::WriteModuleFile(user + "/b.hom", "B", {{"kept"}});
    bench.toolbox->ScanModuleFolders();
    bench.toolbox->SaveTagFiles(bench.toolbox->GetAllItems());
    const std::string tags = bench.DataFolder() + "/Tags";
    ModuleFileBytes().U8(0).WriteTo(tags + "/notes.txt");
    ASSERT_EQ(ReadTagFile(TagFileBytes(bench, "kept")).records.size(), 2u);

    // A run that finds "a" without its tags.
    ToolboxBench::WriteModuleFile(user + "/a.hom", "A");
    CToolbox next(&bench.catalogue, CString(bench.ModulesFolder().c_str()));
    next.ScanModuleFolders();
    next.SaveTagFiles(next.GetAllItems());
    EXPECT_EQ(FilesBelow(tags), (std::set<std::string>{"kept.tag", "notes.txt"}));
    const ListFileContents<TagRecord> kept = ReadTagFile(TagFileBytes(bench, "kept"));
    ASSERT_EQ(kept.records.size(), 1u);
    EXPECT_EQ(kept.records[0].path, CString((user + "/b.hom").c_str()));
}

// Tags read back onto the entries their files name (by path, ignoring case); a damaged
// file counts up to its first record that does not read.
TEST(TagFiles, ReadingGivesTheNamedEntriesTheirTags)
{
    ToolboxBench bench;
    bench.DefineType(700, {"Adder", "Add", {}, ""});
    const std::string user = bench.UserFolder();
    ToolboxBench::WriteModuleFile(user + "/a.hom", "A");
    ToolboxBench::WriteModuleFile(user + "/b.hom", "B");
    bench.toolbox->ScanModuleFolders();
    const std::string tags = bench.DataFolder() + "/Tags";
    std::filesystem::create_directories(tags);
    ModuleFileBytes().I16(157).U8(2).Str(user + "/A.HOM").U8(1).I16(700).U8(2).Str("/nowhere.hom").U8(0).WriteTo(tags + "/first.tag");
    ModuleFileBytes().I16(157).U8(2).Str(user + "/b.hom").U8(9).U8(2).Str(user + "/a.hom").WriteTo(tags + "/second.tag");
    ModuleFileBytes().I16(157).U8(2).U8(200).Raw("ab", 2).WriteTo(tags + "/short.tag");
    DebugLines log;
    bench.toolbox->LoadTagFiles();
    const std::vector<CGOToolboxItem*>& items = bench.toolbox->GetAllItems();
    EXPECT_EQ(items[0]->GetTags(), std::vector<CString>{"first"});
    EXPECT_EQ(items[1]->GetTags(), std::vector<CString>{"second"});
    EXPECT_EQ(log.lines.size(), 3u); // one a file
}

} // namespace

namespace {

// A folder where a file should be replaced cannot be written over: the write fails, the
// folder stays, and the other files are still written.
TEST(TagFiles, AFileThatCannotBeReplacedLeavesTheOthersWritten)
{
    ToolboxBench bench;
    ToolboxBench::WriteModuleFile(bench.UserFolder() + "/a.hom", "A", {{"blocked", "free"}});
    bench.toolbox->ScanModuleFolders();
    const std::string tags = bench.DataFolder() + "/Tags";
    std::filesystem::create_directories(tags + "/blocked.tag/inside");
    bench.toolbox->SaveTagFiles(bench.toolbox->GetAllItems());
    EXPECT_TRUE(std::filesystem::is_directory(tags + "/blocked.tag/inside"));
    EXPECT_EQ(ReadTagFile(TagFileBytes(bench, "free")).records.size(), 1u);

    std::filesystem::create_directories(bench.DataFolder() + "/recent.dat/inside");
    bench.toolbox->InsertItem(bench.toolbox->GetAllItems()[0], 1);
    EXPECT_EQ(bench.target.inserted.size(), 1u); // inserted all the same
    EXPECT_FALSE(bench.toolbox->SaveRecentList());
    EXPECT_TRUE(std::filesystem::is_directory(bench.DataFolder() + "/recent.dat/inside"));
}

} // namespace
