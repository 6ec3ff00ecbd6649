// The example synth exported as a VST 3 bundle: what the stream holds, its module and
// front panel stored and loaded again, cancel, the editor's bitmap pool, and the bundle
// loaded and rendered by the test host.
#include "tools/examples/ExampleSchematics.h"

#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/ExportProgress.h"
#include "engine/modules/ModuleContents.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win/MessageBox.h"
#include "base/CBitmapPool.h"
#include "base/COptions.h"
#include "shell/CPluginInfo.h"
#include "shell/CSchematicArchive.h"
#include "base/ProcessRunner.h"
#include "toolbox/export/Vst2Export.h"
#include "toolbox/export/Vst3Export.h"
#include "tools/hostcommon/WavFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class ExampleExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "corvane-export-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        m_folder = pattern;
        // The plug-in's start-up and the export keep their files in the scratch folder.
        setenv("HOME", (m_folder / "home").c_str(), 1);
        for (const char* name : {"CONFIG", "DATA", "CACHE"})
            setenv(("XDG_" + std::string(name) + "_HOME").c_str(), (m_folder / "home" / name).c_str(), 1);
        m_previousHandler = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            m_messages.push_back(request.text);
            return IDOK;
        });
        m_compression = GetOptions().fileCompression;
#ifdef CORVANE_LSAN_SUPPRESSIONS
        // Leak checks of the host's own runs leave out what system libraries keep.
        setenv("LSAN_OPTIONS", "suppressions=" CORVANE_LSAN_SUPPRESSIONS, 0);
#endif
    }
    void TearDown() override
    {
        GetOptions().fileCompression = m_compression;
        SetMessageBoxHandler(m_previousHandler);
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    std::string Bundle(const ExampleSchematic& example) const
    {
        return Vst3ProductPath(example.settings, true).GetString();
    }
    ProcessResult Host(const std::vector<CString>& args) const
    {
        std::vector<CString> argv = {CORVANE_VST3HOST};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv, CString());
    }
    // Half a second at 44.1 kHz with A4 held from the start; extra options after.
    std::string Render(const std::string& bundle, const std::string& name,
                       const std::vector<CString>& extra = {})
    {
        return RenderHeld(bundle, name, 69, 44100, extra);
    }
    // Half a second at the rate with the note held from the start at velocity 100.
    std::string RenderHeld(const std::string& bundle, const std::string& name, int note, int rate,
                           const std::vector<CString>& extra = {})
    {
        return RenderScript(bundle, name, "0 note-on " + std::to_string(note) + " 100\n", rate, extra);
    }
    // Half a second at the rate of what the note script plays.
    std::string RenderScript(const std::string& bundle, const std::string& name,
                             const std::string& script, int rate, const std::vector<CString>& extra = {})
    {
        const std::string notes = (m_folder / "notes.txt").string();
        std::ofstream(notes) << script;
        const std::string wav = (m_folder / name).string();
        const std::string hz = std::to_string(rate);
        std::vector<CString> args = {bundle.c_str(), wav.c_str(), "--seconds", "0.5", "--rate", hz.c_str(),
                                     "--notes", notes.c_str()};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProcessResult run = Host(args);
        EXPECT_EQ(run.exitCode, 0) << run.output.GetString();
        std::ifstream in(wav, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path m_folder;
    std::vector<std::string> m_messages;
    MessageBoxHandler m_previousHandler;
    bool m_compression = true;
};

// Cancels the export at its first step that moves the bar.
class CancellingBar : public IProgressBar {
public:
    explicit CancellingBar(CSynth* synth) : m_synth(synth) {}
    void SetRange(int, int) override {}
    void SetPosition(int position) override
    {
        if (position > 0 && m_synth->GetProgress())
            m_synth->GetProgress()->Cancel();
    }

private:
    CSynth* m_synth;
};

TEST_F(ExampleExport, TheStreamReadsBackAsWrittenPlainAndZipped)
{
    for (const bool zipped : {false, true}) {
        SCOPED_TRACE(zipped);
        GetOptions().fileCompression = zipped;
        ExampleSchematic example = MakeExampleSynth(m_folder.c_str());
        example.settings.version = 7;
        CMemFile file(1024);
        ASSERT_TRUE(WriteVst3ProductStream(file, *example.module, example.settings));

        file.SeekToBegin();
        BYTE head[2] = {};
        file.Read(head, 2);
        EXPECT_EQ(head[0] == 'P' && head[1] == 'K', zipped);
        file.SeekToBegin();
        // The zip holds the plain stream as its one entry.
        std::unique_ptr<CSchematicArchive> container;
        std::unique_ptr<CArchive> plain;
        if (zipped)
            container = std::make_unique<CSchematicArchive>(&file, true);
        else
            plain = std::make_unique<CArchive>(&file, CArchive::load);
        CArchive& ar = zipped ? container->GetArchive() : *plain;
        CPluginInfo info;
        info.Load(ar);
        EXPECT_STREQ(info.m_name.GetString(), "Corvane Example Synth");
        EXPECT_STREQ(info.m_vendor.GetString(), "Corvane Examples");
        EXPECT_EQ(info.m_version, 7);
        const GUID expected = ProductSettings(example.settings).classId;
        EXPECT_EQ(std::memcmp(info.m_classId, &expected, 16), 0);
        BYTE noCache = 0;
        INT codeSize = 0, rubyTimeout = 0, pool = -1;
        ar >> noCache >> codeSize >> rubyTimeout >> pool;
        EXPECT_EQ(noCache, 0);
        EXPECT_EQ(pool, 0);

        // The module comes back into another engine with its components and links.
        SHORT type = 0;
        ar >> type;
        EXPECT_EQ(type, 1);
        CSynth other;
        CInstCustom* loaded = new CInstCustom(0, &other, other.GetTopModule(), 10, 10);
        other.GetTopModule()->GetContents().AddComponent(loaded);
        loaded->Load(ar, 157);
        EXPECT_STREQ(loaded->GetName().GetString(), "Corvane Example Synth");
        EXPECT_EQ(loaded->GetContents().GetComponents().size(),
                  example.module->GetContents().GetComponents().size());
        EXPECT_EQ(loaded->GetContents().GetLinks().size(), example.module->GetContents().GetLinks().size());
        // The path to the preset manager: one level, its place in the module.
        INT levels = -1, index = -1, delayPath = -1;
        ar >> levels >> index >> delayPath;
        ASSERT_EQ(levels, 1);
        ASSERT_GE(index, 0);
        ASSERT_LT(size_t(index), loaded->GetContents().GetComponents().size());
        EXPECT_EQ(loaded->GetContents().GetComponents()[size_t(index)]->GetTypeId(), 190);
        EXPECT_EQ(delayPath, 0);
    }
}

// The module as a schematic stores it.
std::vector<BYTE> SavedModule(CInstCustom& module)
{
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store);
        module.Save(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(size_t(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

// The module's front panel painted at zoom 8 straight onto a bitmap, row by row.
std::vector<Gdiplus::ARGB> PanelPixels(CInstCustom& module)
{
    CInstModuleGui* panel = module.GetCurrentGui();
    if (!panel)
        return {};
    constexpr int kWidth = 240, kHeight = 96;
    Gdiplus::Bitmap bitmap(kWidth, kHeight, Gdiplus::PixelFormat32bppARGB);
    {
        Gdiplus::Graphics graphics(&bitmap);
        panel->PaintPanel(0, 0, &graphics, 8, nullptr, false);
        graphics.Flush(Gdiplus::FlushIntentionSync);
    }
    std::vector<Gdiplus::ARGB> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Gdiplus::Color c;
            bitmap.GetPixel(x, y, &c);
            pixels.push_back(c.GetValue());
        }
    return pixels;
}

// The module of a record in a module of its own in the engine.
CInstCustom* LoadModule(CSynth& synth, const std::vector<BYTE>& record)
{
    auto* module = new CInstCustom(0, &synth, synth.GetTopModule(), 10, 10);
    synth.GetTopModule()->GetContents().AddComponent(module);
    CMemFile file(const_cast<BYTE*>(record.data()), UINT(record.size()));
    CArchive ar(&file, CArchive::load);
    // The record starts with the module's type, which the loader reads.
    SHORT type = 0;
    ar >> type;
    EXPECT_EQ(type, 1);
    module->Load(ar, 157);
    return module;
}

// The first load settles what the schematic built in code left open (the MIDI input's
// type, the code's compiled connectors are not stored again); from there a load and a
// save give the same bytes. Its front panel paints the same pixels built and loaded.
TEST_F(ExampleExport, TheModuleLoadsAndSavesAlikeAndItsPanelPaintsAlike)
{
    ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
    ExampleSchematic example = MakeExampleSynth(m_folder.c_str());
    CSynth first, second;
    CInstCustom* loaded = LoadModule(first, SavedModule(*example.module));
    const std::vector<BYTE> saved = SavedModule(*loaded);
    CInstCustom* again = LoadModule(second, saved);
    const std::vector<BYTE> resaved = SavedModule(*again);
    const auto differ = std::mismatch(saved.begin(), saved.end(), resaved.begin(), resaved.end());
    EXPECT_TRUE(differ.first == saved.end() && differ.second == resaved.end())
        << "saved again, byte for byte: " << saved.size() << " and " << resaved.size() << " bytes, first apart at "
        << (differ.first - saved.begin());

    const std::vector<Gdiplus::ARGB> built = PanelPixels(*example.module);
    ASSERT_EQ(built.size(), size_t(240 * 96));
    EXPECT_GT(std::count(built.begin(), built.end(), built.front()), 240 * 96 / 2) << "mostly the panel colour";
    EXPECT_NE(std::count(built.begin(), built.end(), built.front()), 240 * 96) << "and the knobs";
    EXPECT_EQ(PanelPixels(*loaded), built);
    EXPECT_EQ(PanelPixels(*again), built);
}

TEST_F(ExampleExport, CancelWritesNoFileAndShowsNoMessage)
{
    ExampleSchematic example = MakeExampleSynth(m_folder.c_str());
    CancellingBar bar(example.synth.get());
    EXPECT_FALSE(BuildVst3Plugin(*example.module, Bundle(example).c_str(), example.settings, true, &bar));
    EXPECT_FALSE(fs::exists(Bundle(example)));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(example.synth->GetProgress(), nullptr) << "the counter left the engine";
}

TEST_F(ExampleExport, AFailedWriteShowsTheMessageAndLeavesNoBundle)
{
    ExampleSchematic example = MakeExampleSynth(m_folder.c_str());
    // The bundle's machine folder is taken by a file.
    const fs::path bundle = Bundle(example);
    fs::create_directories(bundle / "Contents");
    std::ofstream(bundle / "Contents" / "x86_64-linux") << "in the way";
    EXPECT_FALSE(BuildVst3Plugin(*example.module, bundle.c_str(), example.settings, true));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_THAT(m_messages[0], HasSubstr("VST 3"));
    EXPECT_TRUE(fs::exists(bundle / "Contents" / "x86_64-linux")) << "what was there stays";
}

TEST_F(ExampleExport, TheEditorsPoolKeepsItsUnusedBitmaps)
{
    ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
    auto pooled = [](Gdiplus::ARGB colour) {
        auto image = std::make_unique<Gdiplus::Bitmap>(2, 2, Gdiplus::PixelFormat32bppARGB);
        Gdiplus::Graphics(image.get()).Clear(Gdiplus::Color(colour));
        return CLMBitmap::FromStored(std::move(image)).release();
    };
    ExampleSchematic example = MakeExampleSynth(m_folder.c_str());
    CBitmapPool& pool = example.synth->GetBitmapPool();
    CLMBitmap* first = pool.Add(pooled(0xFFFF0000));
    CLMBitmap* unused = pool.Add(pooled(0xFF00FF00));
    CLMBitmap* last = pool.Add(pooled(0xFF0000FF));
    ASSERT_TRUE(pool.ReleaseBitmap(unused));

    GetOptions().fileCompression = false;
    CMemFile file(1024);
    ASSERT_TRUE(WriteVst3ProductStream(file, *example.module, example.settings));
    ASSERT_EQ(pool.GetCount(), 3);
    EXPECT_EQ(pool.IndexOf(first), 0);
    EXPECT_EQ(pool.IndexOf(unused), 1);
    EXPECT_EQ(pool.IndexOf(last), 2);

    // The product holds only the two in use.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CPluginInfo info;
    info.Load(ar);
    BYTE noCache = 0;
    INT codeSize = 0, rubyTimeout = 0;
    ar >> noCache >> codeSize >> rubyTimeout;
    CBitmapPool saved;
    saved.Load(ar);
    EXPECT_EQ(saved.GetCount(), 2);

    // A cancelled build puts the pool back too.
    CancellingBar bar(example.synth.get());
    EXPECT_FALSE(BuildVst3Plugin(*example.module, Bundle(example).c_str(), example.settings, true, &bar));
    EXPECT_EQ(pool.GetCount(), 3);
    EXPECT_EQ(pool.IndexOf(unused), 1);
}

TEST_F(ExampleExport, TheBundleLoadsInTheHostWithItsRecordAndRendersTheSameTwice)
{
    ExampleSchematic example = MakeExampleSynth(m_folder.c_str());
    const std::string bundle = Bundle(example);
    ASSERT_TRUE(BuildVst3Plugin(*example.module, bundle.c_str(), example.settings, true));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(fs::is_regular_file(Vst3BundleLibraryPath(bundle.c_str(), true).GetString()));

    const ProcessResult run = Host({bundle.c_str(), (m_folder / "once.wav").c_str(), "--seconds", "0.1"});
    ASSERT_EQ(run.exitCode, 0) << run.output.GetString();
    const std::string report = run.output.GetString();
    EXPECT_THAT(report, HasSubstr("factory: vendor \"Corvane Examples\""));
    EXPECT_THAT(report, HasSubstr("class 0: \"Corvane Example Synth\""));
    EXPECT_THAT(report, HasSubstr("sub-categories \"Instrument\""));
    EXPECT_THAT(report, HasSubstr("audio output bus 0: \"L+R\", 2 channels"));
    EXPECT_THAT(report, HasSubstr("event input bus 0: \"MIDI\""));
    EXPECT_THAT(report, HasSubstr("parameter 32768: \"Gain\", units \"\", steps 0, default 0.5"));
    EXPECT_THAT(report, HasSubstr("parameter 32769: \"Tone\", units \"\", steps 0, default 0.3"));

    // Exported again, the product keeps its class id and sounds the same, sample for sample.
    const std::string first = Render(bundle, "first.wav");
    ExampleSchematic again = MakeExampleSynth(m_folder.c_str());
    ASSERT_TRUE(BuildVst3Plugin(*again.module, bundle.c_str(), again.settings, true));
    const ProcessResult rerun = Host({bundle.c_str(), (m_folder / "again.wav").c_str(), "--seconds", "0.01"});
    const std::string idLine = report.substr(report.find(", id "), 38);
    EXPECT_THAT(std::string(rerun.output.GetString()), HasSubstr(idLine));
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(Render(bundle, "second.wav"), first);
}

// The first sample of a rendering at 44.1 kHz after the note's attack.
constexpr size_t kSettled = 4410;

double Peak(const std::vector<float>& samples, size_t from)
{
    double peak = 0;
    for (size_t i = from; i < samples.size(); ++i)
        peak = std::max(peak, std::fabs(double(samples[i])));
    return peak;
}

// A held A4 sounds at 440 Hz on both channels, and the gain parameter sets its level.
TEST_F(ExampleExport, AHeldNoteHasItsPitchAndTheGainSetsItsLevel)
{
    ExampleSchematic example = MakeExampleSynth(m_folder.c_str());
    const std::string bundle = Bundle(example);
    ASSERT_TRUE(BuildVst3Plugin(*example.module, bundle.c_str(), example.settings, true));
    Render(bundle, "tone.wav");
    const WavAudio audio = ReadWav((m_folder / "tone.wav").string());
    ASSERT_EQ(audio.channels.size(), 2u);
    EXPECT_EQ(audio.channels[0], audio.channels[1]);
    const std::vector<float>& left = audio.channels[0];
    // Upward zero crossings after the attack.
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t i = kSettled; i < left.size(); ++i) {
        if (left[i - 1] <= 0.0f && left[i] > 0.0f) {
            if (crossings++ == 0)
                first = i;
            last = i;
        }
    }
    ASSERT_GT(crossings, 2);
    const double hz = double(crossings - 1) * 44100.0 / double(last - first);
    EXPECT_NEAR(hz, 440.0, 440.0 * 0.01);

    struct Case {
        const char* gain;
        double ratio; // of the level at the stored gain of 0.5
    } const cases[] = {{"32768=1", 2.0}, {"32768=0.25", 0.5}, {"32768=0", 0.0}};
    const double stored = Peak(left, kSettled);
    ASSERT_GT(stored, 0.05);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gain);
        Render(bundle, "gain.wav", {"--set", c.gain});
        const double peak = Peak(ReadWav((m_folder / "gain.wav").string()).channels[0], kSettled);
        EXPECT_NEAR(peak, stored * c.ratio, stored * 0.01);
    }
}

// The highest notes at a low rate step the voice's phase by more than a cycle a sample; the
// phase still wraps, so they sound at the level of a normal note instead of running away.
TEST_F(ExampleExport, NotesAboveTheSampleRateStayAtTheLevelOfANormalNote)
{
    ExampleSchematic example = MakeExampleSynth(m_folder.c_str());
    const std::string bundle = Bundle(example);
    ASSERT_TRUE(BuildVst3Plugin(*example.module, bundle.c_str(), example.settings, true));
    Render(bundle, "normal.wav");
    const double normal = Peak(ReadWav((m_folder / "normal.wav").string()).channels[0], kSettled);
    ASSERT_GT(normal, 0.05);

    for (const int note : {120, 127}) { // 8.4 and 12.5 kHz
        SCOPED_TRACE(note);
        RenderHeld(bundle, "high.wav", note, 8000);
        const std::vector<float> left = ReadWav((m_folder / "high.wav").string()).channels[0];
        ASSERT_FALSE(left.empty());
        EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](float s) { return std::isfinite(s); }));
        const double peak = Peak(left, 0);
        EXPECT_LE(peak, normal * 1.01);
        EXPECT_GT(peak, normal * 0.5) << "the note still sounds";
    }
}

// Host automation inside a block, with no controller call: the gain halved at a sample in
// the middle of a block halves the level from that very sample on.
TEST_F(ExampleExport, AutomationInsideABlockIsHeardFromItsSample)
{
    ExampleSchematic example = MakeExampleSynth(m_folder.c_str());
    const std::string bundle = Bundle(example);
    ASSERT_TRUE(BuildVst3Plugin(*example.module, bundle.c_str(), example.settings, true));
    const std::string held = "0 note-on 69 100\n";
    RenderScript(bundle, "held.wav", held, 44100);
    // Sample 8960, half way through the host's 18th block of 512.
    constexpr size_t kChange = 8960;
    RenderScript(bundle, "halved.wav", held + "0.2031746031746 param 32768 0.25\n", 44100);
    const std::vector<float> whole = ReadWav((m_folder / "held.wav").string()).channels[0];
    const std::vector<float> halved = ReadWav((m_folder / "halved.wav").string()).channels[0];
    ASSERT_EQ(whole.size(), halved.size());
    ASSERT_GT(whole.size(), kChange + 2000);
    ASSERT_GT(Peak(whole, kSettled), 0.05);
    EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + std::ptrdiff_t(kChange), halved.begin()));
    size_t wrong = 0;
    for (size_t i = kChange; i < whole.size(); ++i)
        wrong += std::fabs(halved[i] - 0.5f * whole[i]) > 1e-6f ? 1 : 0;
    EXPECT_EQ(wrong, 0u) << "of " << whole.size() - kChange << " samples after the change";
}

} // namespace

// The VST 2 product of the example, named as the settings say, plays the same phrase
// through the VST 2 host sample for sample as the VST 3 bundle does through its host.
TEST_F(ExampleExport, TheVst2ProductSoundsAsTheVst3BundleDoes)
{
    ExampleSchematic example = MakeExampleSynth(m_folder.c_str());
    const std::string bundle = Bundle(example);
    ASSERT_TRUE(BuildVst3Plugin(*example.module, bundle.c_str(), example.settings, true));
    Vst2ExportSettings settings;
    settings.exportType = 1;
    settings.name = "Synth";
    settings.vendor = example.settings.vendor;
    settings.folder = m_folder.c_str();
    settings.pluginId = "CvEx";
    const CString plugin = Vst2ProductPath(settings, true);
    EXPECT_STREQ(plugin.GetString(), (m_folder / "Synth (64).so").c_str());
    ASSERT_TRUE(BuildVst2Plugin(*example.module, plugin, settings, true));
    EXPECT_TRUE(m_messages.empty());

    const std::string script = "0 note-on 57 100\n0.2 note-off 57 0\n0.25 note-on 64 90\n";
    const std::string vst3 = RenderScript(bundle, "vst3.wav", script, 44100);
    const std::string notes = (m_folder / "notes.txt").string();
    const std::string wav = (m_folder / "vst2.wav").string();
    const ProcessResult run = RunProgram({CORVANE_VST2HOST, plugin, "--out", wav.c_str(), "--seconds", "0.5",
                                          "--rate", "44100", "--notes", notes.c_str()},
                                         CString());
    ASSERT_EQ(run.exitCode, 0) << run.output.GetString();
    EXPECT_THAT(std::string(run.output.GetString()), HasSubstr("flags: editor replacing chunks synth\n"));
    std::ifstream in(wav, std::ios::binary);
    const std::string vst2((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(vst3.empty());
    EXPECT_EQ(vst2, vst3);
}
