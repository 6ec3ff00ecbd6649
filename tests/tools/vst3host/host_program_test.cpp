// The command-line host as a user runs it: a render with notes, input and state, the
// usage errors, and the real deliverable's clean failures while it offers no factory.
#include "HostTestSupport.h"

#include "tools/vst3host/Vst3Module.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#ifdef CORVANE_PLEXA3_LIBRARY
#include "shell/CEmbeddedArchiveWriter.h"
#include "shell/CPluginInfo.h"
#include "shell/CSchematicArchive.h"
#include "platform/mfc/CMemFile.h"
#include "catalogue/ComponentFactory.h"
#include "catalogue/all/AllComponentClasses.h"
#include "engine/CInstCustom.h"
#include "engine/CSynth.h"
#include "engine/ModuleContents.h"
#include "shell/COptions.h"
#include "toolbox/Vst3StreamWriter.h"
#endif

extern char** environ;

namespace {

using namespace host_test;
using ::testing::HasSubstr;

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the host program with its own home and XDG folders inside folder, so that a
// plug-in's start-up touches nothing of the user's.
RunResult RunHost(const TempFolder& folder, const std::vector<std::string>& args)
{
#ifdef CORVANE_LSAN_SUPPRESSIONS
    // Leak checks of the host's own run leave out what system libraries keep.
    setenv("LSAN_OPTIONS", "suppressions=" CORVANE_LSAN_SUPPRESSIONS, 0);
#endif
    const std::string outPath = folder / "stdout.txt";
    const std::string errPath = folder / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    constexpr int kCreate = O_WRONLY | O_CREAT | O_TRUNC;
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), kCreate, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), kCreate, 0644);

    std::vector<std::string> argStrings = {CORVANE_VST3HOST};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("HOME=", 0) != 0 && entry.rfind("XDG_", 0) != 0)
            envStrings.push_back(entry);
    }
    const std::string home = folder / "home";
    envStrings.push_back("HOME=" + home);
    for (const char* name : {"CONFIG", "DATA", "CACHE"})
        envStrings.push_back("XDG_" + std::string(name) + "_HOME=" + home + "/" + name);
    const auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> result;
        for (std::string& s : strings)
            result.push_back(s.data());
        result.push_back(nullptr);
        return result;
    };
    std::vector<char*> argv = pointers(argStrings);
    std::vector<char*> envp = pointers(envStrings);

    RunResult result;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = ReadText(outPath);
    result.err = ReadText(errPath);
    return result;
}

TEST(HostProgram, RendersNotesInputAndState)
{
    TempFolder folder;
    const std::string input = folder / "in.wav";
    {
        const WavAudio audio = TestInput(44100, 4410);
        const float* channels[] = {audio.channels[0].data(), audio.channels[1].data()};
        WavWriter writer(input, 2, 44100, WavSampleFormat::Float32);
        writer.Write(channels, 4410);
    }
    WriteText(folder / "notes.txt", "0.05 note-on 60 127\n0.02 param 100 0.5\n");
    const std::string output = folder / "out.wav";
    const std::string state = folder / "state.bin";

    RunResult run = RunHost(folder, {kFakeBundle, output, "--seconds", "0.1", "--block", "100",
                                     "--input", input, "--notes", folder / "notes.txt",
                                     "--save-state", state});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("factory: vendor \"Corvane Tests\""));
    EXPECT_THAT(run.out, HasSubstr("class 0: \"Fake Gain\", category \"Audio Module Class\""));
    EXPECT_THAT(run.out, HasSubstr("audio output bus 0: \"Stereo Out\", 2 channels"));
    EXPECT_THAT(run.out, HasSubstr("parameter 100: \"Gain\""));
    EXPECT_THAT(run.out, HasSubstr("event out at 2205: note-on channel 1 pitch 72"));

    const WavAudio rendered = ReadWav(output);
    const WavAudio expected = TestInput(44100, 4410);
    EXPECT_EQ(rendered.sampleRate, 44100);
    ASSERT_EQ(rendered.Frames(), 4410u);
    EXPECT_EQ(rendered.channels[1][881], expected.channels[1][881]);
    EXPECT_EQ(rendered.channels[1][882], float(expected.channels[1][882] * 0.5));
    EXPECT_EQ(rendered.channels[0][2205], float(expected.channels[0][2205] * 0.5) + 1.0f);
    EXPECT_EQ(ReadText(state).size(), 12u);

    // The saved gain comes back; a damaged state is refused.
    run = RunHost(folder, {kFakeBundle, output, "--load-state", state, "--rate", "44100",
                           "--seconds", "0.01", "--input", input, "--pcm16"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadWav(output).channels[1][10], AsPcm16(float(expected.channels[1][10] * 0.5)));
    WriteText(state, "damaged");
    run = RunHost(folder, {kFakeBundle, output, "--load-state", state});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("the plug-in refused the state"));
}

TEST(HostProgram, ACommandLineThatMakesNoRunShowsTheUsage)
{
    TempFolder folder;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "a bundle and an output file are needed"},
        {{"a.vst3", "b.wav", "--loud"}, "unknown option --loud"},
        {{"a.vst3", "b.wav", "--block", "0"}, "invalid value \"0\" for --block"},
        {{"a.vst3", "b.wav", "--seconds"}, "--seconds needs a value"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunHost(folder, c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_THAT(run.err, HasSubstr("usage: corvane_vst3host"));
    }
    const RunResult run = RunHost(folder, {folder / "none.vst3", folder / "out.wav"});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("no such bundle"));
}

#ifdef CORVANE_PLEXA3_LIBRARY

// A bundle around a copy of the deliverable: bare, or made a product by an appended
// schematic that holds only its description record.
std::string MakePlexaBundle(const TempFolder& folder, const std::string& name, bool product)
{
    const fs::path bundle = folder.Path() / (name + ".vst3");
    const fs::path library = bundle / "Contents" / Vst3Module::MachineFolder() / (name + ".so");
    fs::create_directories(library.parent_path());
    if (!product) {
        fs::copy_file(CORVANE_PLEXA3_LIBRARY, library);
        return bundle.string();
    }
    CMemFile schematic(1024);
    {
        CSchematicArchive container(&schematic, false);
        CPluginInfo info;
        info.m_name = "Plexa Test";
        info.m_vendor = "Plexa Vendor";
        info.m_url = "https://plexa.invalid";
        info.m_email = "plexa@plexa.invalid";
        info.m_version = 4;
        info.m_typeIndex = 19;
        info.Save(container.GetArchive());
    }
    schematic.SeekToBegin();
    CEmbeddedArchiveWriter writer(CORVANE_PLEXA3_LIBRARY, "");
    writer.AddFileObject(&schematic, "mod.cvx");
    EXPECT_EQ(writer.Write(library.c_str()), CEmbeddedArchiveWriter::kWritten);
    return bundle.string();
}

// A product whose schematic holds only its description record: the factory describes
// it, and the damaged schematic gives no instance.
TEST(HostProgram, TheDeliverableDescribesItsProductAndRefusesADamagedSchematic)
{
    TempFolder folder;
    struct Case {
        bool product;
        const char* message;
    } cases[] = {
        {true, "the factory made no instance of \"Plexa Test\""},
        // Without a schematic the start-up itself refuses.
        {false, "ModuleEntry failed"},
    };
    for (const Case& c : cases) {
        const std::string name = c.product ? "Product" : "Bare";
        const std::string bundle = MakePlexaBundle(folder, name, c.product);
        const std::string output = folder / "out.wav";
        const RunResult run = RunHost(folder, {bundle, output});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_FALSE(fs::exists(output));
        if (!c.product)
            continue;
        EXPECT_THAT(run.out, HasSubstr("factory: vendor \"Plexa Vendor\", url "
                                       "\"https://plexa.invalid\", e-mail "
                                       "\"plexa@plexa.invalid\", flags 16"));
        EXPECT_THAT(run.out, HasSubstr("class 0: \"Plexa Test\", category \"Audio Module "
                                       "Class\", sub-categories \"Instrument\", vendor \"\", "
                                       "version \"1.4.0.0\", SDK version \"VST 3.6.13\", "
                                       "flags 0, cardinality 2147483647"));
    }
}

#endif

#ifdef CORVANE_PLEXA3_LIBRARY

// A product made as the export makes one: a module whose two Mono inputs run straight to
// its two Mono outputs, in the product stream, appended to the deliverable.
std::string MakePassThroughBundle(const TempFolder& folder)
{
    RegisterAllComponentClasses();
    InstallComponentCatalogue();
    CSynth synth;
    auto* root = static_cast<CInstCustom*>(CreateInstByTypeId(1, &synth, synth.GetTopModule(), 10, 10));
    synth.GetTopModule()->GetContents().AddComponent(root);
    for (int c = 0; c < 2; ++c) {
        CInst* in = CreateInstByTypeId(75, &synth, root, 1, 1 + 2 * c);
        CInst* out = CreateInstByTypeId(9, &synth, root, 8, 1 + 2 * c);
        in->SetName(c ? "R" : "L");
        out->SetName(c ? "R" : "L");
        root->GetContents().AddComponent(in);
        root->GetContents().AddComponent(out);
        root->AddLink(in, 0, out, 0);
    }
    root->ArrangeConnectors();
    Vst3ExportSettings settings;
    settings.exportType = 0;
    settings.name = "Pass";
    settings.vendor = "Plexa Vendor";
    settings.url = "https://plexa.invalid";
    settings.email = "plexa@plexa.invalid";
    settings.version = 2;
    settings.classId.Data1 = 0x12345678;
    CMemFile schematic(1024);
    {
        CSchematicArchive container(&schematic, false);
        WriteVst3Stream(container.GetArchive(), *root, settings);
    }
    schematic.SeekToBegin();
    const fs::path bundle = folder.Path() / "Pass.vst3";
    const fs::path library = bundle / "Contents" / Vst3Module::MachineFolder() / "Pass.so";
    fs::create_directories(library.parent_path());
    CEmbeddedArchiveWriter writer(CORVANE_PLEXA3_LIBRARY, "");
    writer.AddFileObject(&schematic, "mod.cvx");
    EXPECT_EQ(writer.Write(library.c_str()), CEmbeddedArchiveWriter::kWritten);
    return bundle.string();
}

TEST(HostProgram, TheDeliverableRunsAProductBuiltFromASchematic)
{
    TempFolder folder;
    const std::string bundle = MakePassThroughBundle(folder);
    const std::string input = folder / "in.wav";
    const WavAudio audio = TestInput(44100, 2205);
    {
        const float* channels[] = {audio.channels[0].data(), audio.channels[1].data()};
        WavWriter writer(input, 2, 44100, WavSampleFormat::Float32);
        writer.Write(channels, 2205);
    }
    const std::string output = folder / "out.wav";
    const RunResult run =
        RunHost(folder, {bundle, output, "--seconds", "0.05", "--input", input, "--block", "100"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("factory: vendor \"Plexa Vendor\", url "
                                   "\"https://plexa.invalid\", e-mail \"plexa@plexa.invalid\", "
                                   "flags 16"));
    EXPECT_THAT(run.out, HasSubstr("class 0: \"Pass\", category \"Audio Module Class\", "
                                   "sub-categories \"Fx\", vendor \"\", version \"1.2.0.0\", "
                                   "SDK version \"VST 3.6.13\""));
    EXPECT_THAT(run.out, HasSubstr("audio input bus 0: \"L+R\", 2 channels, main"));
    EXPECT_THAT(run.out, HasSubstr("audio output bus 0: \"L+R\", 2 channels, main"));
    const WavAudio rendered = ReadWav(output);
    ASSERT_EQ(rendered.Frames(), 2205u);
    ASSERT_EQ(rendered.channels.size(), 2u);
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < 2205; ++i)
            ASSERT_EQ(rendered.channels[c][i], audio.channels[c][i]) << "channel " << c << " sample " << i << run.err;
}

#endif

} // namespace
