// The command-line host as a user runs it: a render with notes, input and state, the
// usage errors, and the real deliverable's clean failures while it offers no factory.
#include "HostTestSupport.h"

#include "tools/hostcommon/HostFiles.h"
#include "tools/vst3host/MisalignedStackCall.h"
#include "tools/vst3host/Vst3Module.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#ifdef CORVANE_PLEXA3_LIBRARY
#include "ProductBundle.h"
#include "shell/CEmbeddedArchiveWriter.h"
#include "stream/primitives/CInstStreamCode.h"
#include "shell/CPluginInfo.h"
#include "shell/CSchematicArchive.h"
#include "platform/mfc/CMemFile.h"
#include "catalogue/ComponentFactory.h"
#include "catalogue/all/AllComponentClasses.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"
#include "engine/modules/ModuleContents.h"
#include "base/COptions.h"
#include "toolbox/export/Vst3StreamWriter.h"
#include "ruby/component/CInstRubyEdit.h"
#endif

extern char** environ;

namespace {

using namespace host_test;
using ::testing::HasSubstr;
using ::testing::Not;

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Leak checks of the host's own run leave out what system libraries keep.
void SetLeakCheckerDefaults()
{
#ifdef CORVANE_LSAN_SUPPRESSIONS
    setenv("LSAN_OPTIONS", "suppressions=" CORVANE_LSAN_SUPPRESSIONS, 0);
#endif
}

// Runs the host program with its own home and XDG folders inside folder, so that a
// plug-in's start-up touches nothing of the user's; extraEnvironment is added as given,
// in place of an inherited variable of the same name.
RunResult RunHost(const TempFolder& folder, const std::vector<std::string>& args,
                  const std::vector<std::string>& extraEnvironment = {})
{
    SetLeakCheckerDefaults();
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
    const auto givenAnew = [&](const std::string& entry) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        return std::any_of(extraEnvironment.begin(), extraEnvironment.end(),
                           [&](const std::string& extra) { return extra.rfind(name, 0) == 0; });
    };
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("HOME=", 0) != 0 && entry.rfind("XDG_", 0) != 0 && !givenAnew(entry))
            envStrings.push_back(entry);
    }
    const std::string home = folder / "home";
    envStrings.push_back("HOME=" + home);
    for (const char* name : {"CONFIG", "DATA", "CACHE"})
        envStrings.push_back("XDG_" + std::string(name) + "_HOME=" + home + "/" + name);
    envStrings.insert(envStrings.end(), extraEnvironment.begin(), extraEnvironment.end());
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
        // A plug-in run in this process before may have left an interpreter whose timer
        // signals interrupt the wait: only the child's own end counts.
        int status = 0;
        pid_t waited = -1;
        do
            waited = waitpid(pid, &status, 0);
        while (waited < 0 && errno == EINTR);
        if (waited == pid)
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = ReadText(outPath);
    result.err = ReadText(errPath);
    return result;
}

// The test input signal, stereo at 44.1 kHz, written as a float WAV file.
WavAudio WriteTestInput(const std::string& path, int frames)
{
    WavAudio audio = TestInput(44100, size_t(frames));
    const float* channels[] = {audio.channels[0].data(), audio.channels[1].data()};
    WavWriter writer(path, 2, 44100, WavSampleFormat::Float32);
    writer.Write(channels, frames);
    return audio;
}

TEST(HostProgram, RendersNotesInputAndState)
{
    TempFolder folder;
    const std::string input = folder / "in.wav";
    WriteTestInput(input, 4410);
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
        {{"a.vst3", "b.wav", "--editor-shows", "30G8D0"}, "--editor-shows needs a colour of six hexadecimal"},
        {{"a.vst3", "b.wav", "--editor-shows", "3078D"}, "--editor-shows needs a colour of six hexadecimal"},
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

using Bytes = std::vector<uint8_t>;

Bytes FileBytes(CFile& file)
{
    Bytes bytes(size_t(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

// A bundle around a copy of the deliverable made a product by the archive appended as
// the export appends it.
std::string MakeProductBundle(const TempFolder& folder, const std::string& name,
                              const Bytes& schematic)
{
    const fs::path bundle = folder.Path() / (name + ".vst3");
    const fs::path library = bundle / "Contents" / Vst3Module::MachineFolder() / (name + ".so");
    fs::create_directories(library.parent_path());
    CMemFile file(1024);
    file.Write(schematic.data(), UINT(schematic.size()));
    file.SeekToBegin();
    CEmbeddedArchiveWriter writer(CORVANE_PLEXA3_LIBRARY, "");
    writer.AddFileObject(&file, "mod.cvx");
    EXPECT_EQ(writer.Write(library.c_str()), CEmbeddedArchiveWriter::kWritten);
    return bundle.string();
}

// The stream as the export stores it: zipped when that is shorter.
Bytes Stored(const Bytes& stream)
{
    CMemFile outer(1024);
    {
        CSchematicArchive container(&outer, false);
        container.GetArchive().Write(stream.data(), UINT(stream.size()));
    }
    return FileBytes(outer);
}

Vst3ExportSettings PassSettings()
{
    Vst3ExportSettings settings;
    settings.exportType = 0;
    settings.name = "Pass";
    settings.vendor = "Plexa Vendor";
    settings.url = "https://plexa.invalid";
    settings.email = "plexa@plexa.invalid";
    settings.version = 2;
    settings.classId.Data1 = 0x12345678;
    return settings;
}

// The product stream of a module whose two Mono inputs run straight to its two Mono
// outputs, as the export writes it; addMore puts more components into the module.
Bytes PassThroughStream(const Vst3ExportSettings& settings,
                        const std::function<void(CSynth&, CInstCustom*)>& addMore = {})
{
    static const bool registered = [] {
        RegisterAllComponentClasses();
        InstallComponentCatalogue();
        return true;
    }();
    EXPECT_TRUE(registered);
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
    if (addMore)
        addMore(synth, root);
    root->ArrangeConnectors();
    // Long enough for the export to store it zipped, as products of any size are.
    root->SetName(CString(std::string(2000, 'p').c_str()));
    CMemFile stream(1024);
    {
        CArchive ar(&stream, CArchive::store, 4096);
        WriteVst3Stream(ar, *root, settings);
        ar.Close();
    }
    return FileBytes(stream);
}

std::string MakePassThroughBundle(const TempFolder& folder)
{
    const Bytes stored = Stored(PassThroughStream(PassSettings()));
    return MakeProductBundle(folder, "Pass", stored);
}

// The plain stream of a description record and nothing after it.
Bytes RecordOnly()
{
    CMemFile stream(1024);
    {
        CArchive ar(&stream, CArchive::store, 4096);
        CPluginInfo info;
        info.m_name = "Plexa Test";
        info.Save(ar);
        ar.Close();
    }
    return FileBytes(stream);
}

int32_t Int32At(const Bytes& bytes, size_t at)
{
    return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 |
                   uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24);
}

void PutInt32At(Bytes& bytes, size_t at, int64_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(uint64_t(value) >> (8 * i));
}

// Ruby code in a product is the user's own program: whatever it does, the failure stays
// the component's and the host renders on.
TEST(HostProgram, FailingRubyCodeInAProductLeavesTheHostRunning)
{
    TempFolder folder;
    const char* codes[] = {
        "def x; end\nexit!",
        "def x; end\nProcess.exit!(3)",
        "def x; end\nabort",
        "def x; end\ndef deep(n) = deep(n + 1)\ndeep(0)",
        "def x; end\nr, w = IO.pipe\nr.close\nw.write('x')",
        "def x; end\nraise 'boom'",
        "def (",
    };
    const Bytes stream = PassThroughStream(PassSettings(), [&](CSynth& synth, CInstCustom* root) {
        int y = 10;
        for (const char* code : codes) {
            CInst* ruby = CreateInstByTypeId(1110, &synth, root, 20, y += 4);
            ASSERT_NE(ruby, nullptr);
            static_cast<CInstRubyEdit*>(ruby)->SetCode(CString(code));
            root->GetContents().AddComponent(ruby);
        }
    });
    const std::string bundle = MakeProductBundle(folder, "Scripted", Stored(stream));
    const std::string input = folder / "in.wav";
    const WavAudio audio = WriteTestInput(input, 441);
    const std::string output = folder / "out.wav";
    const RunResult run = RunHost(folder, {bundle, output, "--seconds", "0.01", "--input", input});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadWav(output).channels[1][100], audio.channels[1][100]);
}

// Products of the deliverable damaged as a copy, a download or a tool damages one: the
// library refuses each at its entry with one line that says why, so the host lists no
// class that could never be made, and exits with its own clear message.
TEST(HostProgram, TheDeliverableRefusesADamagedProductAtItsEntry)
{
    TempFolder folder;
    const Bytes stream = PassThroughStream(PassSettings());
    const Bytes stored = Stored(stream);
    ASSERT_EQ(stored[0], 'P'); // the zipped form, as products are exported
    const std::string healthyBundle = MakeProductBundle(folder, "Healthy", stored);
    const Bytes healthy = ReadFileBytes(Vst3Module::LibraryPath(healthyBundle));
    // The directory's one record ("mod.cvx") and the trailer end the file.
    const size_t length = healthy.size();
    const size_t offsetAt = length - 27, sizeAt = length - 23, countAt = length - 8;
    const auto offset = size_t(Int32At(healthy, offsetAt));
    const auto size = size_t(Int32At(healthy, sizeAt));
    ASSERT_EQ(offset + size, length - 27);

    using Damage = std::function<void(Bytes&)>;
    const auto cut = [](size_t to) -> Damage { return [to](Bytes& b) { b.resize(to); }; };
    const auto field = [](size_t at, int64_t value) -> Damage {
        return [=](Bytes& b) { PutInt32At(b, at, value); };
    };
    Vst3ExportSettings garbageName = PassSettings();
    garbageName.name = "P\x01\x9D\x1B[2J";
    const Bytes garbageStream = Stored(PassThroughStream(garbageName));
    const Bytes recordOnly = RecordOnly();

    const char* noArchive = "the file carries no archive";
    const char* misplaced = "the archive's entries are not where its directory says";
    const char* outside = "an archive entry lies outside the file";
    const char* unpack = "the schematic's container cannot be unpacked";
    struct Case {
        const char* what;
        Damage damage;          // done to the healthy product's library file, or
        const Bytes* schematic; // a product made of this schematic
        const char* why;
    };
    const Case cases[] = {
        {"cut inside the trailer", cut(length - 2), nullptr, noArchive},
        {"cut inside the schematic", cut(offset + size / 2), nullptr, noArchive},
        {"cut to the bare library", cut(offset), nullptr, noArchive},
        {"wrong magic", [&](Bytes& b) { b[length - 1] = 'X'; }, nullptr, noArchive},
        {"entry offset 0", field(offsetAt, 0), nullptr, misplaced},
        {"entry offset beyond the file", field(offsetAt, int64_t(length)), nullptr, outside},
        {"entry size beyond the file", field(sizeAt, 0x7FFFFFFF), nullptr, outside},
        {"entry size short", field(sizeAt, int64_t(size) - 1), nullptr, misplaced},
        {"entry count 2", field(countAt, 2), nullptr, "the archive"},
        {"zip damaged inside its data", [&](Bytes& b) { b[offset + size / 2] ^= 0x5A; }, nullptr,
         unpack},
        {"record with a name that is not text", {}, &garbageStream,
         "the description record's name is not text"},
        {"body cut right after the record", {}, &recordOnly,
         "the schematic ends right after its description record"},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = "Damaged" + std::to_string(index++);
        std::string bundle;
        if (c.schematic) {
            bundle = MakeProductBundle(folder, name, *c.schematic);
        } else {
            bundle = (folder.Path() / (name + ".vst3")).string();
            const fs::path library = fs::path(bundle) / "Contents" / Vst3Module::MachineFolder();
            fs::create_directories(library);
            Bytes bytes = healthy;
            c.damage(bytes);
            WriteFileBytes((library / (name + ".so")).string(), bytes);
        }
        const std::string output = folder / "out.wav";
        const RunResult run = RunHost(folder, {bundle, output}, {"CORVANE_DEBUG_LOG=1"});
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.err;
        EXPECT_THAT(run.err, HasSubstr("Plug-in start-up failed: File corrupted! (" +
                                       std::string(c.why)))
            << c.what;
        EXPECT_THAT(run.err, HasSubstr(name + ".so: ModuleEntry failed\n")) << c.what;
        // The library's one line and the host's.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << c.what << "\n" << run.err;
        EXPECT_THAT(run.out, Not(HasSubstr("class 0"))) << c.what;
        EXPECT_FALSE(fs::exists(output)) << c.what;
        fs::remove_all(bundle); // each copy of the library is large
    }

    // The product they were made from lists its class and runs.
    const std::string output = folder / "out.wav";
    const RunResult run = RunHost(folder, {healthyBundle, output, "--seconds", "0.01"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("class 0: \"Pass\""));

}

// Renders of one product that must be the same bit for bit, and not silent.
void ExpectSameSamples(const std::vector<WavAudio>& renders)
{
    ASSERT_EQ(renders.size(), 2u);
    ASSERT_EQ(renders[0].channels.size(), 2u);
    ASSERT_EQ(renders[0].Frames(), renders[1].Frames());
    const std::vector<float>& left = renders[0].channels[0];
    ASSERT_TRUE(std::any_of(left.begin(), left.end(), [](float x) { return x != 0.0f; })) << "silent";
    for (size_t c = 0; c < 2; ++c) {
        ASSERT_EQ(std::memcmp(renders[0].channels[c].data(), renders[1].channels[c].data(),
                              renders[0].Frames() * sizeof(float)),
                  0)
            << "channel " << c;
    }
}

// Keeping values in registers changes the machine code, never the sound: the example
// product renders the same notes bit for bit with register reuse switched off.
TEST(HostProgram, TheExampleRendersTheSameWithAndWithoutRegisterReuse)
{
    TempFolder folder;
    const std::string bundle = WriteExampleBundle(folder);
    WriteText(folder / "notes.txt", "0 note-on 60 127\n0.03 note-on 67 100\n0.12 note-off 60 0\n");
    std::vector<WavAudio> renders;
    for (const char* reuse : {"1", "0"}) {
        const std::string output = folder / (std::string("out") + reuse + ".wav");
        const RunResult run =
            RunHost(folder, {bundle, output, "--seconds", "0.2", "--block", "128", "--notes", folder / "notes.txt"},
                    {std::string("CORVANE_ASM_REGISTER_REUSE=") + reuse});
        ASSERT_EQ(run.status, 0) << run.err;
        renders.push_back(ReadWav(output));
    }
    ExpectSameSamples(renders);
}

// A 32-bit host may enter process with the stack aligned to 4 only: the plug-in realigns
// wherever it keeps 16-byte slots, so the example renders the same samples entered on a
// stack 4 bytes off. The x86-64 host has no such option.
TEST(HostProgram, TheExampleRendersTheSameOnAStackMisalignedBy4)
{
    TempFolder folder;
    const std::string bundle = WriteExampleBundle(folder);
    WriteText(folder / "notes.txt", "0 note-on 60 127\n0.03 note-on 67 100\n0.12 note-off 60 0\n");
    const std::vector<std::string> render = {"--seconds", "0.2", "--block", "128", "--notes", folder / "notes.txt"};
    if (!kHostCanMisalignTheStack) {
        std::vector<std::string> args = {bundle, folder / "out.wav", "--misaligned-stack"};
        const RunResult run = RunHost(folder, args);
        EXPECT_NE(run.status, 0);
        EXPECT_THAT(run.err, HasSubstr("--misaligned-stack is an option of the 32-bit host"));
        return;
    }
    std::vector<WavAudio> renders;
    for (const bool misaligned : {false, true}) {
        const std::string output = folder / (misaligned ? "misaligned.wav" : "aligned.wav");
        std::vector<std::string> args = {bundle, output};
        args.insert(args.end(), render.begin(), render.end());
        if (misaligned)
            args.push_back("--misaligned-stack");
        const RunResult run = RunHost(folder, args);
        ASSERT_EQ(run.status, 0) << run.err;
        renders.push_back(ReadWav(output));
    }
    ExpectSameSamples(renders);
}

// Assembler code of a product that reads address 0: the plug-in catches the fault where
// the signal's instruction pointer lies in the code, its output falls silent for the
// block (the pass-through beside the code too) and stays so, and the host renders on to
// the end and exits cleanly. The same code without the read plays.
TEST(HostProgram, CodeReadingAddressZeroSilencesTheProductAndTheHostRendersOn)
{
    const std::string writeHalf = "streamout o; float a = 0.5;\r\nmovaps xmm0,a;\r\nmovaps o,xmm0;\r\n";
    const struct {
        std::string text;
        bool faults;
    } cases[] = {
        {writeHalf, false},
        {writeHalf + "mov eax,0;\r\nmov eax,[eax];\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempFolder folder;
        StereoProduct product;
        CInstCustom* root = product.root;
        root->AddLink(product.in[0], 0, product.out[0], 0);
        auto* code = static_cast<CInstStreamCode*>(product.Make(root, CInstStreamCode::kAsmTypeId, 20, 3));
        CMultiLineStateData state;
        state.text = c.text.c_str();
        code->ApplyEditState(state);
        root->AddLink(code, 1, product.out[1], 0);
        const std::string bundle = WriteNamedBundle(folder, "NullRead", 0x2468ace9, *root);
        const std::string input = folder / "in.wav";
        const WavAudio audio = WriteTestInput(input, 441);
        const std::string output = folder / "out.wav";
        const RunResult run = RunHost(folder, {bundle, output, "--input", input, "--block", "100"});
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_THAT(run.out, HasSubstr("wrote 44100 frames")) << run.err;
        const WavAudio rendered = ReadWav(output);
        ASSERT_EQ(rendered.channels.size(), 2u);
        ASSERT_EQ(rendered.Frames(), 44100u);
        for (size_t i = 0; i < rendered.Frames(); ++i) {
            const float left = i < 441 ? audio.channels[0][i] : 0.0f;
            ASSERT_EQ(rendered.channels[0][i], c.faults ? 0.0f : left) << i;
            ASSERT_EQ(rendered.channels[1][i], c.faults ? 0.0f : 0.5f) << i;
        }
    }
}

// The example takes its notes from the host alone: loading and playing it opens no MIDI
// port system and writes nothing into the host's error stream, also where no ALSA
// sequencer can be had (an ALSA configuration that is not there makes every machine one).
TEST(HostProgram, TheExamplePlaysWithoutAWordInTheHostsErrorStream)
{
    TempFolder folder;
    const std::string bundle = WriteExampleBundle(folder);
    WriteText(folder / "notes.txt", "0 note-on 60 127\n0.05 note-off 60 0\n");
    // A sanitized build's leak checker lists the suppressions it used at exit: its own
    // words, not the plug-in's.
    SetLeakCheckerDefaults();
    const char* leakOptions = std::getenv("LSAN_OPTIONS");
    const std::string quietLeakChecker =
        "LSAN_OPTIONS=" + (leakOptions ? std::string(leakOptions) + ":" : std::string()) + "print_suppressions=0";
    const RunResult run = RunHost(
        folder, {bundle, folder / "out.wav", "--seconds", "0.1", "--notes", folder / "notes.txt"},
        {"ALSA_CONFIG_PATH=" + (folder / "no-alsa.conf"), quietLeakChecker});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<float> left = ReadWav(folder / "out.wav").channels.at(0);
    EXPECT_TRUE(std::any_of(left.begin(), left.end(), [](float x) { return x != 0.0f; })) << "silent";
}

TEST(HostProgram, TheDeliverableRunsAProductBuiltFromASchematic)
{
    TempFolder folder;
    const std::string bundle = MakePassThroughBundle(folder);
    const std::string input = folder / "in.wav";
    const WavAudio audio = WriteTestInput(input, 2205);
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
