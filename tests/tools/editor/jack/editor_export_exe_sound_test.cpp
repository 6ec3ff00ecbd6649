// The executable product's sound, as a user hears it: a module whose sine plays into a
// DirectSound or an ASIO output, exported through corvane_editor and started under a
// private Xvfb against a JACK server of the test's own. Its window opens at the header's
// title and size with the panel inside, a JACK client records the sine at its frequency,
// and the window's close ends the program with 0.
#include "tests/tools/editor/EditContainers.h"
#include "tests/tools/editor/EditorProgramSupport.h"
#include "tests/tools/editor/ExeProductRun.h"
#include "devices/audio/CInstStreamAsioOut.h"
#include "devices/audio/CInstStreamDirectSoundOut.h"
#include "engine/protocol/CMultiLineStateData.h"
#include "stream/primitives/CInstStreamCode.h"
#include "tests/platform/window/x11/XvfbServer.h"
#include "tests/support/EngineBench.h"
#include "tests/support/JackAudioClient.h"
#include "tests/support/JackPortWatch.h"
#include "tests/support/JackServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace {

using namespace editor_test;

// The product's engine runs at its default rate, at which its stream opens: the test's
// JACK server runs at it too, as JACK does not resample.
constexpr int kServerRate = 44100;
constexpr double kToneHz = 1000.0;

// A sine by the coupled-form recursion, exact in frequency at the server's rate.
std::string SineCode(double hz)
{
    const double step = 2.0 * std::sin(std::numbers::pi * hz / kServerRate);
    char text[256];
    std::snprintf(text, sizeof text,
                  "streamout out;\r\nfloat s; float c = 1;\r\ns = s + %.9f * c;\r\nc = c - %.9f * s;\r\n"
                  "out = s * 0.5;\r\n",
                  step, step);
    return text;
}

// The device output a product plays through, and the JACK client its stream opens.
struct OutputKind {
    int typeId;
    const char* streamClient;
};
constexpr OutputKind kDirectSound{CInstStreamDirectSoundOut::kTypeId, "Corvane DirectSound"};
constexpr OutputKind kAsio{CInstStreamAsioOut::kTypeId, "Corvane ASIO"};

// The output's first device selected as a stored schematic holds it. The ASIO output,
// made where no driver is known, takes its two channel inputs from the stored count as a
// schematic saved with a two-channel driver gives them.
void SelectFirstDevice(CInst& out)
{
    if (auto* asio = dynamic_cast<CInstStreamAsioOut*>(&out))
        ReadArchive(ArchiveBytes([](CArchive& ar) { ar << 40.0f << 0.0f << INT(0) << INT(2); }),
                    [&](CArchive& ar) { asio->LoadBin(ar, 200); });
    else if (auto* directSound = dynamic_cast<CInstStreamDirectSoundOut*>(&out))
        directSound->SetOptionSelected(0);
}

// The example synth's module, its panel kept, with a sine into both channels of an
// output of the kind whose first device is selected.
std::string WriteSineContainer(const ScratchFolder& folder, const std::string& name, const OutputKind& kind)
{
    ExampleSchematic example = MakeExampleSynth(folder.Path().c_str());
    auto* sine = dynamic_cast<CInstStreamCode*>(CreateInExample(example, CInstStreamCode::kDspTypeId, 40, 30));
    EXPECT_NE(sine, nullptr);
    CMultiLineStateData state;
    state.text = SineCode(kToneHz).c_str();
    sine->ApplyEditState(state);
    CInst* out = CreateInExample(example, kind.typeId, 50, 30);
    EXPECT_NE(out, nullptr);
    if (out)
        SelectFirstDevice(*out);
    // The code's stream outputs follow its String output.
    example.module->AddLink(sine, 1, out, 0);
    example.module->AddLink(sine, 1, out, 1);
    return WriteContainerOf(folder, name, *example.synth->GetTopModule(), example.settings);
}

// The frequency of a recording by its rising zero crossings: the median of the periods
// between neighbouring ones, so that a cycle the server missed on a loaded machine counts
// for nothing; 0 without two crossings.
double FrequencyOf(const std::vector<float>& samples, double rate)
{
    std::vector<double> crossings;
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
            crossings.push_back(double(i - 1) + double(samples[i - 1]) / double(samples[i - 1] - samples[i]));
    if (crossings.size() < 2)
        return 0.0;
    std::vector<double> periods;
    for (size_t i = 1; i < crossings.size(); ++i)
        periods.push_back(crossings[i] - crossings[i - 1]);
    std::nth_element(periods.begin(), periods.begin() + std::ptrdiff_t(periods.size() / 2), periods.end());
    return rate / periods[periods.size() / 2];
}

class EditorExportExeSound : public ::testing::Test {
protected:
    // Exports the module through the editor (at editor) with the executable dialog
    // answered for one bitness; the product's path, empty when the export failed.
    std::string Export(const std::string& editor, bool bits32, const OutputKind& kind = kDirectSound)
    {
        const std::string products = folder / "products";
        const std::string product = products + (bits32 ? "/Synth" : "/Synth (64)");
        const std::string container = WriteSineContainer(folder, "sine.cvx", kind);
        const std::string answersFile = folder / "answers.txt";
        WriteText(answersFile, std::string("dialog 8700\nset 8719 \"Synth\"\n") +
                                   (bits32 ? "check 8707 on\ncheck 8708 off\nset 8715 \""
                                           : "check 8707 off\ncheck 8708 on\nset 8716 \"") +
                                   products + "\"\ncheck 8723 off\ncheck 8724 off\nclick ok\n");
        const std::string script = folder / "script.txt";
        WriteText(script, "export exe 80,185\n");
        const Outcome o = RunIn(folder, editor, {container, "--headless", "--script", script, "--answers",
                                                 answersFile, "--log", folder / "log.txt"});
        EXPECT_EQ(o.exit, 0) << o.err << ReadText(folder / "log.txt");
        EXPECT_TRUE(fs::exists(product)) << ReadText(folder / "log.txt");
        return o.exit == 0 && fs::exists(product) ? product : std::string();
    }

    // Starts the product against a JACK server of the test's own under the display: its
    // window of the header's title and size with the panel shown inside, and the sine
    // recorded from its stream; then the window's close ends it with 0.
    void PlayAndRecord(const std::string& product, const OutputKind& kind = kDirectSound)
    {
        const ExecutableHeader header = HeaderOf(product);
        const int width = int(std::trunc(header.width)), height = int(std::trunc(header.height));
        JackServer server(kServerRate);
        ASSERT_TRUE(server.IsReady());
        JackAudioClient recorder("recorder", 2, 0, 1 << 15);
        ASSERT_TRUE(recorder.IsOpen());
        JackPortWatch watch("watch");
        ASSERT_TRUE(watch.IsOpen());

        fs::create_directories(folder / "home");
        const StartedProduct started = StartProduct(product, folder / "home", "Synth");
        ASSERT_NE(started.display(), nullptr);
        ASSERT_TRUE(started.frame) << "the product ended without a window";
        Display* display = started.display();
        ProductProcess& run = started.run();
        const Window frame = *started.frame;
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, frame, &attributes);
        EXPECT_EQ(attributes.width, width);
        EXPECT_EQ(attributes.height, height);
        const std::optional<Window> panel = ShownPanel(display, run, frame);
        ASSERT_TRUE(panel) << "the product ended without its panel";
        XGetWindowAttributes(display, *panel, &attributes);
        EXPECT_EQ(attributes.width, width) << "the panel fills the window";
        EXPECT_EQ(attributes.height, height);

        // The product's stream, once its two ports are there, into the recorder.
        const std::vector<std::string> ports =
            watch.WaitForOutputs(kind.streamClient + ("-" + std::to_string(run.Pid())), 2);
        ASSERT_EQ(ports.size(), 2u) << "the product's stream never registered its ports";
        for (size_t c = 0; c < 2; ++c)
            ASSERT_TRUE(watch.Connect(ports[c], "recorder:in_" + std::to_string(c + 1)));
        recorder.StartRecording();
        ASSERT_TRUE(recorder.WaitForRecorded(1 << 15, std::chrono::seconds(60)));
        for (int c = 0; c < 2; ++c) {
            SCOPED_TRACE(c);
            const std::vector<float> take = recorder.Recorded(c);
            const float peak = *std::max_element(take.begin(), take.end());
            EXPECT_NEAR(peak, 0.5f, 0.01f) << "the sine's level";
            EXPECT_NEAR(FrequencyOf(take, kServerRate), kToneHz, 0.5);
        }

        SendClose(display, frame);
        EXPECT_EQ(run.Wait(), 0);
    }

    ScratchFolder folder{"corvane-editor-export-exe-sound"};
};

TEST_F(EditorExportExeSound, TheProductOfASineIntoADirectSoundOutputPlaysItThroughJackWhileItsWindowShowsThePanel)
{
    REQUIRE_XVFB(SharedXvfbServer());
    // Exported before the server starts: the editor opens no stream of its own then.
    const std::string product = Export(CORVANE_EDITOR, false);
    ASSERT_FALSE(product.empty());
    PlayAndRecord(product);
}

// The ASIO output's driver starts when the product's panel takes the focus, as the
// DirectSound stream does; it plays the code compiled for it.
TEST_F(EditorExportExeSound, TheProductOfASineIntoAnAsioOutputPlaysItThroughJackWhileItsWindowShowsThePanel)
{
    REQUIRE_XVFB(SharedXvfbServer());
    const std::string product = Export(CORVANE_EDITOR, false, kAsio);
    ASSERT_FALSE(product.empty());
    PlayAndRecord(product, kAsio);
}

#ifdef CORVANE_I386_PRODUCTS
// The editor installed with the 32-bit runtime of the 32-bit tree beside it: the export
// with the 32-bit box ticked gives a product that runs as the 64-bit one does.
TEST_F(EditorExportExeSound, TheThirtyTwoBitProductOpensItsWindowShowingThePanelAndPlaysThroughJack)
{
    REQUIRE_XVFB(SharedXvfbServer());
    const fs::path runtime = fs::path(CORVANE_I386_PRODUCTS) / "plexr_32";
    if (!fs::is_regular_file(runtime))
        GTEST_SKIP() << runtime << " is missing: the 32-bit tree (release32) leaves the 32-bit runtime there";
    const fs::path tool = folder / "tool";
    fs::create_directories(tool);
    for (const fs::path& from : {fs::path(CORVANE_EDITOR), runtime}) {
        std::error_code linked;
        fs::create_hard_link(from, tool / from.filename(), linked);
        if (linked)
            fs::copy_file(from, tool / from.filename());
    }
    const std::string product = Export((tool / fs::path(CORVANE_EDITOR).filename()).string(), true);
    ASSERT_FALSE(product.empty());
    char elf[20] = {};
    ASSERT_TRUE(std::ifstream(product, std::ios::binary).read(elf, sizeof elf));
    EXPECT_EQ(elf[4], 1) << "a 32-bit program";
    EXPECT_EQ(elf[18], 3) << "for i386";
    PlayAndRecord(product);
}
#endif

} // namespace
