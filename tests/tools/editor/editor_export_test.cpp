// The export commands run from corvane_editor as a user runs them: the one selected
// module, the dialog answered page by page, the driver notices of its hardware, the
// products built from the templates beside the editor and played in the test host.
#include "EditContainers.h"
#include "EditorProgramSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

using namespace editor_test;

class EditorExport : public ::testing::Test {
protected:
    // The editor on the example synth's container, its module exported through the
    // VST 3 page with the given answers after the name; the run's outcome.
    Outcome ExportVst3(const std::string& pageAnswers)
    {
        const std::string container = WriteExampleSynthContainer(folder, "synth.cvx");
        const std::string answers = File("answers.txt", "dialog 8800\ntab 9000\nset 9009 \"Synth\"\n" + pageAnswers);
        const std::string script = File("script.txt", "export vst 80,185\n");
        return Run({container, "--headless", "--script", script, "--answers", answers, "--log", folder / "log.txt"});
    }
    std::string Log() { return ReadText(folder / "log.txt"); }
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
    const std::string products = folder / "products";
    // Only the 64-bit template lies beside this tree's editor.
    const Outcome o = ExportVst3("check 9007 off\ncheck 9008 on\nset 9015 \"" + products + "/\"\nclick 9025\n");
    ASSERT_EQ(o.exit, 0) << o.err << Log();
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

#ifdef CORVANE_I386_PRODUCTS
// The editor installed with the templates of both bitnesses: its program linked into a
// folder of its own beside the 64-bit templates it was built with and the 32-bit ones of
// the 32-bit tree. Each page answered for both bitnesses gives both products, each of
// which plays the phrase in the host of its bitness as the example's product does.
TEST_F(EditorExport, BothBitnessesOfEachKindPlayThePhraseInTheirHostsAsTheExampleProductDoes)
{
    const fs::path i386 = CORVANE_I386_PRODUCTS;
    const fs::path tool = folder / "tool", built = fs::path(CORVANE_EDITOR).parent_path();
    fs::create_directories(tool);
    for (const fs::path& from : {fs::path(CORVANE_EDITOR), built / "plexa3_64.so", built / "plexa2_64.so",
                                 i386 / "plexa3_32.so", i386 / "plexa2_32.so"}) {
        ASSERT_TRUE(fs::is_regular_file(from)) << from << " is missing: the 32-bit tree (release32) leaves the "
                                               << "32-bit templates there and must be built before this one";
        std::error_code linked;
        fs::create_hard_link(from, tool / from.filename(), linked);
        if (linked)
            fs::copy_file(from, tool / from.filename());
    }
    const std::string editor = (tool / fs::path(CORVANE_EDITOR).filename()).string();
    const std::string container = WriteExampleSynthContainer(folder, "synth.cvx");
    const std::string script = File("script.txt", "export vst 80,185\n");
    const std::string products = folder / "products";
    const struct {
        const char* page; // the page, both boxes ticked, then the folders' ids and the create button
        int folder32, folder64, create;
    } pages[] = {{"tab 9000\nset 9009 \"Synth\"\ncheck 9007 on\ncheck 9008 on\n", 9014, 9015, 9025},
                 {"tab 8900\nset 8909 \"Synth\"\ncheck 8907 on\ncheck 8908 on\n", 8914, 8915, 8922}};
    for (const auto& p : pages) {
        const std::string answers =
            File("answers.txt", "dialog 8800\n" + std::string(p.page) + "set " + std::to_string(p.folder32) + " \"" +
                                    products + "\"\nset " + std::to_string(p.folder64) + " \"" + products +
                                    "\"\nclick " + std::to_string(p.create) + "\n");
        const Outcome o = RunIn(folder, editor, {container, "--headless", "--script", script, "--answers", answers,
                                                 "--log", folder / "log.txt"});
        ASSERT_EQ(o.exit, 0) << o.err << Log();
    }

    const std::string notes = File("notes.txt", kPhrase);
    // Each product against the example's own product of its kind, played in the 64-bit host.
    const std::string vst3Example = folder / "example3.wav", vst2Example = folder / "example2.wav";
    ASSERT_EQ(RunIn(folder, CORVANE_VST3HOST,
                    {ExampleProducts().vst3, vst3Example, "--seconds", "2.5", "--rate", "44100", "--notes", notes})
                  .exit,
              0);
    ASSERT_EQ(RunIn(folder, CORVANE_VST2HOST,
                    {ExampleProducts().vst2, "--out", vst2Example, "--seconds", "2.5", "--rate", "44100", "--notes", notes})
                  .exit,
              0);
    const struct {
        std::string product, host;
        bool vst2;
    } plays[] = {
        {products + "/Synth.vst3", (i386 / "corvane_vst3host").string(), false},
        {products + "/Synth (64).vst3", CORVANE_VST3HOST, false},
        {products + "/Synth.so", (i386 / "corvane_vst2host").string(), true},
        {products + "/Synth (64).so", CORVANE_VST2HOST, true},
    };
    ASSERT_TRUE(fs::exists(products + "/Synth.vst3/Contents/i386-linux/Synth.so"));
    ASSERT_TRUE(fs::exists(products + "/Synth (64).vst3/Contents/x86_64-linux/Synth (64).so"));
    for (const auto& play : plays) {
        SCOPED_TRACE(play.product);
        const std::string wav = folder / "played.wav";
        std::vector<std::string> words{play.product};
        if (play.vst2)
            words.push_back("--out");
        for (const std::string& w : {wav, std::string("--seconds"), std::string("2.5"), std::string("--rate"),
                                     std::string("44100"), std::string("--notes"), notes})
            words.push_back(w);
        ASSERT_EQ(RunIn(folder, play.host, words).exit, 0) << ReadText(folder / "err.txt");
        EXPECT_TRUE(ReadText(wav) == ReadText(play.vst2 ? vst2Example : vst3Example))
            << "the product plays the example's samples";
    }
}
#endif

TEST_F(EditorExport, TheSelectedSynthExportedAsVst2PlaysThePhraseAsTheExampleProductDoes)
{
    const std::string container = WriteExampleSynthContainer(folder, "synth.cvx");
    const std::string products = folder / "products";
    const std::string answers = File("answers.txt", "dialog 8800\nset 8909 \"Synth\"\ncheck 8907 off\ncheck 8908 on\n"
                                                    "set 8915 \"" + products + "\"\nclick 8922\n");
    const std::string script = File("script.txt", "export vst 80,185\n");
    const Outcome o = Run({container, "--headless", "--script", script, "--answers", answers, "--log", folder / "log.txt"});
    ASSERT_EQ(o.exit, 0) << o.err << Log();
    const std::string plugin = products + "/Synth (64).so";
    ASSERT_TRUE(fs::exists(plugin)) << Log();

    const std::string notes = File("notes.txt", kPhrase);
    const std::string played = folder / "played.wav", example = folder / "example.wav";
    for (const auto& [product, wav] : {std::pair{plugin, played}, std::pair{ExampleProducts().vst2, example}})
        ASSERT_EQ(RunIn(folder, CORVANE_VST2HOST,
                        {product, "--out", wav, "--seconds", "2.5", "--rate", "44100", "--notes", notes})
                      .exit,
                  0)
            << product;
    const std::string sound = ReadText(played);
    EXPECT_GT(sound.size(), 44u + 2 * 2 * 44100u);
    EXPECT_TRUE(sound == ReadText(example)) << "the product plays the example's samples";
}

// The bar moves at every module saved; the example's only module is the exported one, so
// its bar reaches step 1 while the 32-bit stream is being written.
TEST_F(EditorExport, CancelInTheProgressOfThe32BitBuildLeavesItOutAndBuildsThe64BitOne)
{
    const std::string products = folder / "products";
    const Outcome o = ExportVst3("check 9007 on\ncheck 9008 on\nset 9014 \"" + products + "\"\nset 9015 \"" +
                                 products + "\"\nclick 9025\nprogress cancel 1\n");
    ASSERT_EQ(o.exit, 0) << o.err << Log();
    EXPECT_NE(Log().find("dialog 8800 -> ok\ndialog progress \"VST 3 Export\" 1 of "), std::string::npos) << Log();
    EXPECT_FALSE(fs::exists(products + "/Synth.vst3")) << "the cancelled build wrote nothing";
    EXPECT_TRUE(fs::exists(products + "/Synth (64).vst3/Contents/x86_64-linux/Synth (64).so"));
    EXPECT_EQ(Log().find("dialog message"), std::string::npos) << "a cancel shows no failure";
}

TEST_F(EditorExport, ATargetHeldByAnotherProcessIsNamedAndNothingIsBuilt)
{
    const std::string products = folder / "products";
    const std::string library = products + "/Synth (64).vst3/Contents/x86_64-linux/Synth (64).so";
    fs::create_directories(fs::path(library).parent_path());
    WriteText(library, "old");
    const std::string locker = "exec 9<" + Quoted(library) + "; flock -x 9; echo locked; read -r _";
    FILE* child = popen(("bash -c " + Quoted(locker) + " >" + Quoted(folder / "locked.txt")).c_str(), "w");
    ASSERT_NE(child, nullptr);
    // The lock is held once the child says so (a generous bound only a hang reaches).
    for (int i = 0; i < 6000 && ReadText(folder / "locked.txt").empty(); ++i)
        usleep(10000);
    ASSERT_EQ(ReadText(folder / "locked.txt"), "locked\n");
    const Outcome o = ExportVst3("check 9007 off\ncheck 9008 on\nset 9015 \"" + products + "\"\nclick 9025\nmessage ok\n");
    fputs("\n", child);
    pclose(child);
    ASSERT_EQ(o.exit, 0) << o.err << Log();
    EXPECT_NE(Log().find("dialog message \"The file " + products + "/Synth (64).vst3 is in use"), std::string::npos)
        << Log();
    EXPECT_EQ(ReadText(library), "old") << "no build";
}

// A DMX output inside the synth needs the FTDI library: its notice comes after the
// dialog and before the build, and its box ticked keeps it away from later exports.
TEST_F(EditorExport, TheNoticeOfAModulesHardwareIsAnsweredBeforeTheBuildAndItsBoxIsKept)
{
    ExampleSchematic example = MakeExampleSynth(folder.Path().c_str());
    CInst* dmx = CreateInstByTypeId(1064, example.synth.get(), example.module, 40, 40);
    ASSERT_NE(dmx, nullptr);
    example.module->GetContents().AddComponent(dmx);
    const std::string container = WriteContainerOf(folder, "synth.cvx", *example.synth->GetTopModule(), example.settings);
    const std::string script = File("script.txt", "export vst 80,185\n");
    // The second export goes to another folder: no overwrite question between.
    for (const auto& [notice, products] : {std::pair{"dll ok hide\n", folder / "first"}, std::pair{"", folder / "second"}}) {
        const std::string answers =
            File("answers.txt", "dialog 8800\ntab 9000\nset 9009 \"Synth\"\ncheck 9007 off\ncheck 9008 on\nset 9015 \"" +
                                    products + "\"\nclick 9025\n" + notice);
        const Outcome o = Run({container, "--headless", "--script", script, "--answers", answers, "--log",
                               folder / "log.txt"});
        ASSERT_EQ(o.exit, 0) << o.err << Log();
        const bool shown = *notice != '\0';
        EXPECT_EQ(Log().find("dialog 8800 -> ok\ndialog dll 7500 \"This module uses DMX output") != std::string::npos,
                  shown)
            << Log();
        EXPECT_TRUE(fs::exists(products + "/Synth (64).vst3/Contents/x86_64-linux/Synth (64).so"));
    }
}

TEST_F(EditorExport, AFolderThatCannotBeMadeFailsWithTheExportsMessageAndLeavesNothing)
{
    WriteText(folder / "plain", "a file, not a folder");
    const std::string products = folder / "plain/products";
    const struct {
        const char* page; // the page's answers before its folder (the last page shown opens first)
        const char* folderAndCreate;
        const char* message;
    } pages[] = {
        {"tab 9000\nset 9009 \"Synth\"\ncheck 9007 off\ncheck 9008 on\n", "set 9015 \"%\"\nclick 9025\n",
         "Couldn't create VST 3 plug-in!"},
        {"tab 8900\nset 8909 \"Synth\"\ncheck 8907 off\ncheck 8908 on\n", "set 8915 \"%\"\nclick 8922\n",
         "Couldn't create VST plug-in!"},
    };
    const std::string container = WriteExampleSynthContainer(folder, "synth.cvx");
    const std::string script = File("script.txt", "export vst 80,185\n");
    for (const auto& p : pages) {
        std::string tail = p.folderAndCreate;
        tail.replace(tail.find('%'), 1, products);
        const std::string answers = File("answers.txt", "dialog 8800\n" + std::string(p.page) + tail + "message ok\n");
        const Outcome o = Run({container, "--headless", "--script", script, "--answers", answers, "--log",
                               folder / "log.txt"});
        ASSERT_EQ(o.exit, 0) << o.err << Log();
        EXPECT_NE(Log().find("dialog message \"" + std::string(p.message) + "\" -> ok"), std::string::npos) << Log();
        EXPECT_EQ(ReadText(folder / "plain"), "a file, not a folder");
        EXPECT_FALSE(fs::exists(products));
    }
}
