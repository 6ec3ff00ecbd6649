// The example exported by the x86-64 export tool as the four products (VST 3 and VST 2,
// 64- and 32-bit), the 32-bit ones played in the i386 hosts: every product plays the same
// phrase sample for sample, and a state saved by either bitness restores in the other and
// is saved again as the same bytes.
#include "base/ProcessRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#ifdef CORVANE_I386_PRODUCTS
namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The products of one export, the hosts that play them, and the phrase they play.
class CrossBitness : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path i386 = CORVANE_I386_PRODUCTS;
        for (const char* name : {"plexa3_32.so", "plexa2_32.so", "corvane_vst3host", "corvane_vst2host"})
            ASSERT_TRUE(fs::is_regular_file(i386 / name))
                << (i386 / name).string() << " is missing: the 32-bit tree (release32) leaves its "
                << "deliverables and i386 hosts there and must be built before this one";
        std::string pattern = (fs::temp_directory_path() / "corvane-cross-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        m_folder = pattern;
        setenv("HOME", (m_folder / "home").c_str(), 1);
        for (const char* name : {"CONFIG", "DATA", "CACHE"})
            setenv(("XDG_" + std::string(name) + "_HOME").c_str(), (m_folder / "home" / name).c_str(), 1);
#ifdef CORVANE_LSAN_SUPPRESSIONS
        setenv("LSAN_OPTIONS", "suppressions=" CORVANE_LSAN_SUPPRESSIONS, 0);
#endif
        // The export tool takes the templates of both bitnesses from its own folder.
        const fs::path tool = m_folder / "tool";
        fs::create_directories(tool);
        for (const fs::path& from : {fs::path(CORVANE_EXPORT_EXAMPLES), fs::path(CORVANE_PLEXA3_LIBRARY),
                                    fs::path(CORVANE_PLEXA2_LIBRARY), i386 / "plexa3_32.so", i386 / "plexa2_32.so"})
            fs::copy_file(from, tool / from.filename());
        const ProcessResult run =
            RunProgram({(tool / fs::path(CORVANE_EXPORT_EXAMPLES).filename()).c_str(), m_folder.c_str()}, CString());
        ASSERT_EQ(run.exitCode, 0) << run.output.GetString();
        std::istringstream lines(run.output.GetString());
        for (std::string line; std::getline(lines, line);)
            m_products.push_back(line);
        ASSERT_EQ(m_products.size(), 4u) << run.output.GetString();
        std::ofstream(m_folder / "notes.txt") << "0 note-on 57 100\n0.2 note-off 57 0\n0.25 note-on 64 90\n";
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    struct Product {
        bool vst2;
        bool is64;
    };
    // The export prints the 64-bit pair, then the 32-bit one, each bundle before plug-in.
    std::string PathOf(Product p) const { return m_products[(p.is64 ? 0 : 2) + (p.vst2 ? 1 : 0)]; }
    std::string HostOf(Product p) const
    {
        if (p.is64)
            return p.vst2 ? CORVANE_VST2HOST : CORVANE_VST3HOST;
        return (fs::path(CORVANE_I386_PRODUCTS) / (p.vst2 ? "corvane_vst2host" : "corvane_vst3host")).string();
    }

    // Plays the phrase through the product's host and answers the WAV file's bytes; extra
    // options after.
    std::string Play(Product p, const std::string& name, const std::vector<std::string>& extra = {})
    {
        const std::string wav = (m_folder / name).string();
        const std::string notes = (m_folder / "notes.txt").string();
        std::vector<CString> argv = {HostOf(p).c_str(), PathOf(p).c_str()};
        if (p.vst2)
            argv.push_back("--out");
        argv.push_back(wav.c_str());
        for (const char* arg : {"--seconds", "0.5", "--rate", "44100", "--notes"})
            argv.push_back(arg);
        argv.push_back(notes.c_str());
        for (const std::string& arg : extra)
            argv.push_back(arg.c_str());
        const ProcessResult run = RunProgram(argv, CString());
        EXPECT_EQ(run.exitCode, 0) << HostOf(p) << " " << PathOf(p) << ":\n" << run.output.GetString();
        return FileText(wav);
    }
    std::string File(const std::string& name) const { return FileText(m_folder / name); }

    fs::path m_folder;
    std::vector<std::string> m_products;
};

TEST_F(CrossBitness, EveryProductOfTheExportPlaysThePhraseAlike)
{
    const std::string vst3 = Play({false, true}, "vst3-64.wav");
    ASSERT_GT(vst3.size(), 44u * 1000) << "half a second of audio";
    for (const Product p : {Product{true, true}, Product{false, false}, Product{true, false}}) {
        SCOPED_TRACE(PathOf(p));
        EXPECT_EQ(Play(p, "other.wav"), vst3);
    }
}

// Six notes held together, begun a few hundred samples apart, fill two voice blocks: the
// x86-64 products run them two blocks a call, the 32-bit ones one a call, and every
// product plays them sample for sample alike.
TEST_F(CrossBitness, SixHeldNotesPlayAlikeInEveryProduct)
{
    std::ofstream(m_folder / "notes.txt") << "0 note-on 57 100\n0.007 note-on 60 90\n0.013 note-on 64 80\n"
                                             "0.02 note-on 69 70\n0.029 note-on 72 60\n0.031 note-on 76 50\n"
                                             "0.3 note-off 60 0\n0.35 note-off 72 0\n";
    const std::string vst3 = Play({false, true}, "vst3-64.wav");
    ASSERT_GT(vst3.size(), 44u * 1000) << "half a second of audio";
    for (const Product p : {Product{true, true}, Product{false, false}, Product{true, false}}) {
        SCOPED_TRACE(PathOf(p));
        EXPECT_EQ(Play(p, "other.wav"), vst3);
    }
}

// Gain 0.8 and tone 0.6 set in each bitness and saved give the same bytes; given to the
// other bitness, the state sounds as the values set directly there, and is saved again as
// the same bytes.
TEST_F(CrossBitness, AStateOfEitherBitnessRestoresInTheOtherAndSavesTheSameBytes)
{
    struct Format {
        bool vst2;
        std::vector<std::string> set;  // the two values set through the host
        const char* load;
        const char* save;
    } const formats[] = {
        {false, {"--set", "32768=0.8", "--set", "32769=0.6"}, "--load-state", "--save-state"},
        {true, {"--set", "0=0.8", "--set", "1=0.6"}, "--load-chunk", "--save-chunk"},
    };
    const auto state = [this](bool is64) { return (m_folder / (is64 ? "set-64.state" : "set-32.state")).string(); };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.vst2 ? "VST 2" : "VST 3");
        std::string sound[2];  // by is64
        for (const bool is64 : {true, false}) {
            std::vector<std::string> setAndSave = f.set;
            setAndSave.insert(setAndSave.end(), {f.save, state(is64)});
            sound[is64] = Play({f.vst2, is64}, "set.wav", setAndSave);
        }
        EXPECT_EQ(sound[false], sound[true]);
        EXPECT_NE(sound[true], Play({f.vst2, true}, "plain.wav")) << "the values change the sound";
        ASSERT_FALSE(File("set-64.state").empty());
        EXPECT_EQ(File("set-32.state"), File("set-64.state"));
        for (const bool from64 : {true, false}) {
            SCOPED_TRACE(from64 ? "from 64-bit to 32-bit" : "from 32-bit to 64-bit");
            const std::string again = (m_folder / "again.state").string();
            EXPECT_EQ(Play({f.vst2, !from64}, "restored.wav", {f.load, state(from64), f.save, again}), sound[from64]);
            EXPECT_EQ(File("again.state"), File(from64 ? "set-64.state" : "set-32.state"));
        }
    }
}

}  // namespace
#endif
