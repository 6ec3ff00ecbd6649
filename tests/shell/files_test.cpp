#include "base/Files.h"
#include "base/Folders.h"

#include "platform/mfc/CMemFile.h"
#include "base/CRegistryKey.h"
#include "base/ModulePath.h"
#include "ShellTestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>

namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    CString Path(const char* relative) const { return (m_home.Root() / relative).c_str(); }
    void Touch(const char* relative) const
    {
        fs::create_directories((m_home.Root() / relative).parent_path());
        shell_test::WriteBytes(m_home.Root() / relative, shell_test::ToBytes("x"));
    }
    // Run mode 4 takes the install folder from the machine-wide product key.
    void InstallAt(const char* relative) const
    {
        SetRunMode(4);
        CRegistryKey key;
        key.SetRoot(HKEY_LOCAL_MACHINE);
        key.Open(GetProductKeyPath(), true, false);
        key.WriteString("Install Folder", Path(relative));
    }

    shell_test::TempHome m_home;
};

TEST_F(FilesTest, PathSplitting)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* file;
    };
    const Case cases[] = {
        {"/a/b/c.txt", "/a/b", "c.txt"}, {"C:\\x\\y.hom", "C:\\x", "y.hom"},
        {"a\\b/c", "a\\b", "c"},         {"name.txt", "", "name.txt"},
        {"dir/", "dir", ""},             {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetPathFolder(c.path), c.folder) << c.path;
        EXPECT_EQ(GetPathFileName(c.path), c.file) << c.path;
    }
    CString path = "/a.d/file";
    EXPECT_EQ(CutFileExtension(path), ".d/file");
    EXPECT_EQ(path, "/a");
    path = "noext";
    EXPECT_TRUE(CutFileExtension(path).IsEmpty());
    EXPECT_EQ(path, "noext");
}

TEST_F(FilesTest, FoldersAndFiles)
{
    EXPECT_TRUE(CreateFolderTree(m_home.Root().c_str()));
    EXPECT_FALSE(CreateFolderTree(Path("x/y/z")));
    EXPECT_TRUE(FolderExists(Path("x/y/z")));
    EXPECT_FALSE(FileExists(Path("x/y/z")));
    Touch("x/y/file.txt");
    EXPECT_TRUE(FileExists(Path("x\\y\\file.txt")));

    std::vector<CString> paths;
    std::vector<int> depths;
    int depth = 0;
    CollectSubfolders(Path("x"), paths, depths, depth);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[1], Path("x/y/z"));
    EXPECT_EQ(depths, (std::vector<int>{1, 2}));
    EXPECT_EQ(depth, -1);

    // A link back up the tree lists its folder once instead of recursing without end.
    fs::create_directory_symlink(m_home.Root() / "x", m_home.Root() / "x/y/up");
    paths.clear();
    depths.clear();
    depth = 0;
    CollectSubfolders(Path("x"), paths, depths, depth);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[1], Path("x/y/z"));
    EXPECT_EQ(depth, -1);

    Touch("src/a.txt");
    Touch("src/sub/b.txt");
    fs::create_directories(m_home.Root() / "dst");
    shell_test::WriteBytes(m_home.Root() / "dst/a.txt", shell_test::ToBytes("keep"));
    CopyFolderContents(Path("src"), Path("dst"), false);
    EXPECT_EQ(shell_test::ReadBytes(m_home.Root() / "dst/a.txt"), shell_test::ToBytes("keep"));
    EXPECT_TRUE(FileExists(Path("dst/sub/b.txt")));
    CopyFolderContents(Path("src"), Path("dst"), true);
    EXPECT_EQ(shell_test::ReadBytes(m_home.Root() / "dst/a.txt"), shell_test::ToBytes("x"));
}

TEST_F(FilesTest, ReadsAndLocks)
{
    shell_test::WriteBytes(m_home.Root() / "t.bin",
                           shell_test::ToBytes(std::string(150, 'a') + '\0' + "hidden" + std::string(60, 'b')));
    CString text = ">";
    EXPECT_TRUE(ReadTextFile(Path("t.bin"), text));
    EXPECT_EQ(text, CString(">") + CString(char('a'), 100) + CString(char('a'), 50) + CString(char('b'), 17));
    EXPECT_FALSE(ReadTextFile(Path("missing"), text));

    char buffer[8];
    uint32_t count = 8;
    ReadFileToBuffer(Path("t.bin"), buffer, count);
    EXPECT_EQ(count, 8u);
    count = 0;
    ReadFileToBuffer(Path("t.bin"), buffer, count);
    EXPECT_EQ(count, 0xFFFFFFFFu);
    count = 8;
    ReadFileToBuffer(Path("missing"), buffer, count);
    EXPECT_EQ(count, 0xFFFFFFFFu);

    EXPECT_THROW(IsFileNotLocked(Path("missing")), std::runtime_error);
    EXPECT_THROW(IsFileNotLocked(m_home.Root().c_str()), std::runtime_error);
    EXPECT_TRUE(IsFileNotLocked(Path("t.bin")));
    const int writer = open((m_home.Root() / "t.bin").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(flock(writer, LOCK_EX), 0);
    EXPECT_FALSE(IsFileNotLocked(Path("t.bin")));
    count = 8;
    ReadFileToBuffer(Path("t.bin"), buffer, count);
    EXPECT_EQ(count, 0xFFFFFFFFu);
    close(writer);

    shell_test::WriteBytes(m_home.Root() / "z.zip", shell_test::ToBytes("PK\x03\x04"));
    EXPECT_TRUE(IsZipFile(Path("z.zip")));
    EXPECT_FALSE(IsZipFile(Path("t.bin")));
    CMemFile memory(1024);
    memory.Write("PKxx", 4);
    EXPECT_TRUE(IsZipStream(&memory));
    EXPECT_EQ(memory.GetPosition(), 0u);
    EXPECT_FALSE(IsZipStream(nullptr));

    int32_t kb = -1, mb = -1;
    float gb = -1;
    EXPECT_TRUE(GetFreeDiskSpace(m_home.Root().c_str(), kb, mb, gb));
    EXPECT_GE(kb, 0);
    EXPECT_EQ(mb, kb / 1024);
    EXPECT_FALSE(GetFreeDiskSpace(Path("missing/x"), kb, mb, gb));
}

TEST_F(FilesTest, FoldersFollowTheXdgLayoutAndTheRunMode)
{
    EXPECT_EQ(GetAppDataFolder(), Path("data"));
    EXPECT_EQ(GetProductDataFolder(), Path("data/Corvane"));
    EXPECT_TRUE(FolderExists(Path("data/Corvane")));
    EXPECT_EQ(GetUserModulesFolder(), Path("data/Corvane/Modules"));
    EXPECT_EQ(GetProductCacheFolder(), Path("cache/Corvane"));
    EXPECT_EQ(GetDocumentsFolder(), m_home.Root().c_str()); // no documents folder configured
    fs::create_directories(m_home.Root() / "config");
    shell_test::WriteBytes(m_home.Root() / "config/user-dirs.dirs",
                           shell_test::ToBytes("# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"));
    EXPECT_EQ(GetDocumentsFolder(), Path("Docs"));
    EXPECT_EQ(GetVst3PluginFolder(), Path(".vst3"));
    EXPECT_EQ(GetShellFolder(38), "");

    SetModulePath("/opt/corvane/lib/plexa3_64.so");
    EXPECT_EQ(GetModuleFolder(), "/opt/corvane/lib");
    EXPECT_FALSE(GetInstallFolder().IsEmpty()); // run mode 0: the program's folder
    SetRunMode(3);
    EXPECT_TRUE(GetInstallFolder().IsEmpty());
    EXPECT_EQ(GetModulesFolder(), "/Modules");
    EXPECT_EQ(GetDefaultIconPath(), "/icon.ico");
    EXPECT_EQ(GetVst3RuntimePath(true), "/plexa3_64.so");
    EXPECT_EQ(GetVst2RuntimePath(false), "/plexa2_32.so");
    EXPECT_EQ(GetExeRuntimePath(true), "/plexr_64");
    InstallAt("install");
    EXPECT_EQ(GetInstallFolder(), Path("install"));
}

TEST_F(FilesTest, ModuleGroupsAndUniqueNames)
{
    InstallAt("install");
    for (const char* folder : {"Modules/(10) Effects/(2) Delay", "Modules/(10) Effects/Chorus",
                               "Modules/(x)Tools/Delay", "Modules/Misc/Effects",
                               "Modules/Deleted Modules/Old"})
        fs::create_directories(m_home.Root() / "install" / folder);
    const std::vector<ModuleGroupFolder> groups = ListModuleGroups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].displayName, "Tools");
    EXPECT_EQ(groups[0].order, 0);
    EXPECT_EQ(groups[1].displayName, "Effects");
    EXPECT_EQ(groups[1].order, 10);
    EXPECT_EQ(groups[2].displayName, "Misc");
    EXPECT_EQ(groups[2].order, 9999);
    ASSERT_EQ(groups[1].subfolders.size(), 2u);
    EXPECT_EQ(groups[1].subfolders[0].displayName, "Delay");
    // The first second-level match in sorted order; group folders are never matched.
    EXPECT_EQ(FindModuleGroupFolder("Delay"), Path("install/Modules/(x)Tools/Delay"));
    EXPECT_EQ(FindModuleGroupFolder("Misc"), "");
    EXPECT_EQ(FindModuleGroupFolder("Effects"), Path("install/Modules/Misc/Effects"));

    const CString user = Path("data/Corvane/Modules/User");
    EXPECT_EQ(MakeModuleFilePath("", "User"), user + "/noname.hom");
    Touch("data/Corvane/Modules/User/noname.hom");
    fs::create_directories(m_home.Root() / "data/Corvane/Modules/User/noname-1.hom");
    EXPECT_EQ(MakeModuleFilePath("", "User"), user + "/noname-2.hom");
    EXPECT_EQ(MakeModuleFilePath("a:b", "Chorus"), Path("install/Modules/(10) Effects/Chorus/ab.hom"));
    EXPECT_EQ(MakeModuleFilePath("m", "System"), Path("install/Modules/System/m.hom"));
    EXPECT_EQ(MakeModuleFilePath("m", "Nowhere"), Path("install/Modules/m.hom"));
}

} // namespace
