// The editor program's recovery saver over a schematic read as the program reads it: the
// copy lands in the user's recovery folder, named after the opened file, and is the
// container a save writes; a folder that cannot be made is a failed save, never a throw.
#include "EditorProgramSupport.h"

#include "catalogue/ComponentFactory.h"
#include "catalogue/all/AllComponentClasses.h"
#include "engine/synth/CSynth.h"
#include "platform/win/UiLock.h"
#include "tools/editor/EditorDocument.h"
#include "tools/editor/EditorRecoverySaver.h"
#include "tools/hostcommon/HostFiles.h"

#include <cstdlib>
#include <mutex>

namespace {

using namespace editor_test;

class RecoverySaverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static std::once_flag once;
        std::call_once(once, [] {
            RegisterAllComponentClasses();
            InstallComponentCatalogue();
        });
        container = folder / "Example Synth.cvx";
        const Outcome o = RunIn(folder, CORVANE_EDITOR, {ExampleProducts().vst3, "--headless", "--save", container});
        ASSERT_EQ(o.exit, 0) << o.err;
        document.Load(container, synth);
    }

    ScratchFolder folder{"corvane-editor-recovery"};
    std::string container;
    UiLockGuard ui;
    CSynth synth;
    EditorDocument document;
};

} // namespace

TEST_F(RecoverySaverTest, TheCopyIsTheContainerInTheUsersRecoveryFolder)
{
    ScopedEnvironment data("XDG_DATA_HOME", folder / "data");
    EditorRecoverySaver saver(document, container);
    const std::string copy = folder / "data/Corvane/Recovery/Example Synth.cvx";
    EXPECT_EQ(saver.CopyPath(), copy);
    ASSERT_TRUE(saver.SaveRecoveryCopy());
    EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(container));
    ASSERT_TRUE(saver.SaveRecoveryCopy()); // the next tick replaces it
    EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(container));

    // A bundle opened by its folder, with or without the trailing slash.
    EXPECT_EQ(EditorRecoverySaver(document, "/p/Synth.vst3/").CopyPath(),
              folder / "data/Corvane/Recovery/Synth.cvx");
}

TEST_F(RecoverySaverTest, ARecoveryFolderThatCannotBeMadeIsAFailedSave)
{
    WriteText(folder / "file", "a file where the data folder would be");
    ScopedEnvironment data("XDG_DATA_HOME", folder / "file/data");
    EditorRecoverySaver saver(document, container);
    EXPECT_FALSE(saver.SaveRecoveryCopy());
}
