// The export commands run from corvane_editor as a user runs them: the one selected
// module, the dialog answered page by page, the products built from the templates beside
// the editor and played in the test host.
#include "EditContainers.h"
#include "EditorProgramSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace editor_test;

class EditorExport : public ::testing::Test {
protected:
    Outcome Run(const std::vector<std::string>& words) { return RunIn(folder, CORVANE_EDITOR, words); }
    std::string File(const std::string& name, const std::string& text)
    {
        const std::string path = folder / name;
        WriteText(path, text);
        return path;
    }

    ScratchFolder folder{"corvane-editor-export"};
};

} // namespace

// The main job's phrase: four notes one after the other, then the four as a chord.
constexpr const char* kPhrase = "0.0 note-on 57 100\n0.45 note-off 57 0\n0.5 note-on 60 100\n0.95 note-off 60 0\n"
                                "1.0 note-on 64 100\n1.45 note-off 64 0\n1.5 note-on 69 100\n1.95 note-off 69 0\n"
                                "2.0 note-on 57 90\n2.0 note-on 60 90\n2.0 note-on 64 90\n2.0 note-on 69 90\n"
                                "2.45 note-off 57 0\n2.45 note-off 60 0\n2.45 note-off 64 0\n2.45 note-off 69 0\n";

TEST_F(EditorExport, TheSelectedSynthExportedAsVst3PlaysThePhraseAsTheExampleProductDoes)
{
    const std::string container = WriteExampleSynthContainer(folder, "synth.cvx");
    const std::string products = folder / "products";
    // Only the 64-bit template lies beside this tree's editor.
    const std::string answers = File("answers.txt", "dialog 8800\ntab 9000\nset 9009 \"Synth\"\ncheck 9007 off\n"
                                                    "check 9008 on\nset 9015 \"" + products + "/\"\nclick 9025\n");
    const std::string script = File("script.txt", "export vst 80,185\n");
    const Outcome o = Run({container, "--headless", "--script", script, "--answers", answers, "--log",
                           folder / "log.txt"});
    ASSERT_EQ(o.exit, 0) << o.err << ReadText(folder / "log.txt");
    const std::string bundle = products + "/Synth (64).vst3";
    ASSERT_TRUE(fs::exists(bundle + "/Contents/x86_64-linux/Synth (64).so")) << ReadText(folder / "log.txt");
    EXPECT_FALSE(fs::exists(products + "/Synth.vst3")) << "the 32-bit box was cleared";
    const std::string log = ReadText(folder / "log.txt");
    EXPECT_NE(log.find("dialog 8800 click 9025\ndialog 8800 -> ok\n"), std::string::npos) << log;

    const std::string notes = File("notes.txt", kPhrase);
    const std::string played = folder / "played.wav", example = folder / "example.wav";
    ASSERT_EQ(RunIn(folder, CORVANE_VST3HOST, {bundle, played, "--seconds", "2.5", "--rate", "44100", "--notes", notes})
                  .exit,
              0);
    ASSERT_EQ(RunIn(folder, CORVANE_VST3HOST,
                    {ExampleProducts().vst3, example, "--seconds", "2.5", "--rate", "44100", "--notes", notes})
                  .exit,
              0);
    const std::string sound = ReadText(played);
    EXPECT_GT(sound.size(), 44u + 2 * 2 * 44100u) << "two and a half seconds of stereo";
    EXPECT_TRUE(sound == ReadText(example)) << "the product plays the example's samples";
}
