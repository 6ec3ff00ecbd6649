#include "base/CDirectoryWatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

class WatchedFolder {
public:
    WatchedFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-watch-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
    }
    ~WatchedFolder() { std::filesystem::remove_all(m_root); }
    const std::string& Root() const { return m_root; }
    void Touch(const std::string& name, const std::string& text = "x") const
    {
        std::ofstream(m_root + "/" + name, std::ios::app) << text;
    }

private:
    std::string m_root;
};

// Only a hang reaches it.
constexpr std::chrono::milliseconds kBound{20000};

// Waits on the watcher's signal until it has listed want, collecting everything listed.
std::vector<std::string> CollectUntil(CDirectoryWatcher& watcher, const std::string& want)
{
    std::vector<std::string> all;
    while (watcher.WaitForChanges(kBound)) {
        for (const CString& path : watcher.TakeChangedPaths())
            all.push_back(path.GetString());
        if (std::find(all.begin(), all.end(), want) != all.end())
            break;
    }
    return all;
}

// What changes once the watches of the last Start stand is reported.
void SettleWatches(CDirectoryWatcher& watcher)
{
    ASSERT_TRUE(watcher.WaitUntilWatching(kBound));
}

} // namespace

TEST(DirectoryWatcher, ListsAFileChangedThreeTimesOnce)
{
    WatchedFolder folder;
    CDirectoryWatcher watcher;
    watcher.Folders().push_back(CString(folder.Root().c_str()));
    watcher.Start();
    SettleWatches(watcher);
    for (int i = 0; i < 3; ++i)
        folder.Touch("a.txt");
    folder.Touch("marker");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::vector<std::string> listed = CollectUntil(watcher, folder.Root() + "\\marker");
    EXPECT_EQ(std::count(listed.begin(), listed.end(), folder.Root() + "\\a.txt"), 1);
}

TEST(DirectoryWatcher, ListsFilesInSubfoldersMadeAfterStart)
{
    WatchedFolder folder;
    CDirectoryWatcher watcher;
    watcher.Folders().push_back(CString(folder.Root().c_str()));
    watcher.Start();
    SettleWatches(watcher);
    std::filesystem::create_directory(folder.Root() + "/sub");
    // The new folder is listed once its own watch stands.
    CollectUntil(watcher, folder.Root() + "\\sub");
    folder.Touch("sub/deep.wav");
    const std::string want = folder.Root() + "\\sub\\deep.wav";
    const std::vector<std::string> listed = CollectUntil(watcher, want);
    EXPECT_NE(std::find(listed.begin(), listed.end(), want), listed.end());
}

TEST(DirectoryWatcher, StartsOneThreadPerFolderAndStopsWithNoneRunning)
{
    CDirectoryWatcher idle;
    idle.Stop();
    EXPECT_FALSE(idle.IsRunning());
    WatchedFolder a, b;
    CDirectoryWatcher watcher;
    watcher.Folders() = {CString(a.Root().c_str()), CString(b.Root().c_str())};
    watcher.Start();
    watcher.Start();
    EXPECT_EQ(watcher.ThreadCount(), 2u);
    EXPECT_TRUE(watcher.IsRunning());
    watcher.Stop();
    EXPECT_EQ(watcher.ThreadCount(), 0u);
}

TEST(DirectoryWatcher, AFolderThatCannotBeWatchedListsNothing)
{
    WatchedFolder folder;
    CDirectoryWatcher watcher;
    watcher.Folders().push_back(CString((folder.Root() + "/missing").c_str()));
    watcher.Start();
    SettleWatches(watcher);
    folder.Touch("a.txt"); // the watch gave up before: nothing can list it
    EXPECT_TRUE(watcher.TakeChangedPaths().empty());
    watcher.Stop();
}

TEST(DirectoryWatcher, StopsWhileFilesKeepChanging)
{
    WatchedFolder folder;
    CDirectoryWatcher watcher;
    watcher.Folders().push_back(CString(folder.Root().c_str()));
    for (int round = 0; round < 5; ++round) {
        watcher.Start();
        std::thread writer([&] {
            for (int i = 0; i < 200; ++i)
                folder.Touch("f" + std::to_string(i % 7));
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        watcher.Stop();
        writer.join();
        (void)watcher.TakeChangedPaths();
    }
    EXPECT_EQ(watcher.ThreadCount(), 0u);
}
