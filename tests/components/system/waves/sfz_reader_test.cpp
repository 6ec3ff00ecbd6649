/*
 * Loads SFZ instrument texts through the reader component and compares its status and the arrays
 * on its instrument bus, which hold one value per region. A rig writes a text to a temporary
 * folder, feeds the path in and fires the load trigger; the results are then pulled from the
 * outputs. A table of texts runs in three whitespace layouts, while separate tests cover bus
 * names, failed loads and the stored body. The last test bypasses the component and gives
 * ReadSampleLoop wave bytes with damaged or misleading chunks. Across the tests status 0 means
 * loaded, 1 that the file did not open and 2 that its text was refused.
 */
#include "base/Files.h"
#include "components/system/waves/CInstSFZ.h"
#include "components/system/waves/SampleLoop.h"
#include "tests/components/system/waves/SfzFiles.h"
#include "tests/components/system/waves/WaveBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

namespace {

constexpr int kSfzId = 489;
enum { inFile, inLoad };
enum { outStatus, outInstrument };

// The reader's catalogue row, defined before the rig makes its components.
struct SfzRow {
    explicit SfzRow(WaveBench& bench) { bench.Bench().Catalogue().Define(kSfzId, {ctString, ctTrigger}, {ctInt, ctBus}); }
};

// Members are initialised in declaration order, and this order matters: the bench must exist
// before the row is defined in its catalogue, the row before Make builds the component, and the
// component before Feed can attach an input to it.
struct SfzRig {
    WaveBench bench;
    SfzRow row{bench};
    TempAudioFolder folder;
    CInstSFZ* sfz = bench.Make<CInstSFZ>(kSfzId);
    CValueInst* file = bench.Feed(sfz, inFile, ctString);

    // Writes the text as inst/i.sfz and loads it.
    void LoadText(const std::string& text)
    {
        std::filesystem::create_directories(folder.Path("inst"));
        const std::string path = folder.Write("inst/i.sfz", std::vector<uint8_t>(text.begin(), text.end()));
        LoadPath(path);
    }
    // The path has to be in the input before the trigger fires, because the trigger starts the
    // load.
    void LoadPath(const std::string& path)
    {
        file->stringValue = CString(path.c_str());
        bench.Trigger(sfz, inLoad);
    }
    int Status() { return sfz->R2L_GetInt(0, outStatus); }
    // A null array, which the bus gives for a name it does not offer, becomes an empty vector
    // here. A test that must tell the two apart calls R2L_BusGetIntArray itself.
    std::vector<int> Ints(const char* name)
    {
        std::vector<int>* values = sfz->R2L_BusGetIntArray(name, 0, outInstrument);
        return values ? *values : std::vector<int>{};
    }
    std::vector<float> Floats(const char* name)
    {
        std::vector<float>* values = sfz->R2L_BusGetFloatArray(name, 0, outInstrument);
        return values ? *values : std::vector<float>{};
    }
    // The sample paths as the file system takes them, relative to the folder.
    std::vector<std::string> Samples()
    {
        std::vector<std::string> names;
        // The result is used without a null check, so the bus must offer "sample" even when no
        // region is loaded.
        for (const CString& path : *sfz->R2L_BusGetStringArray("sample", 0, outInstrument)) {
            const std::string native = NativePath(path);
            // lexically_relative does not resolve ".." or "." parts, so a result such as
            // samples/loop.wav also shows that they were gone already. A region without a sample
            // yields an empty string, as an empty path has no relation to an absolute root.
            names.push_back(std::filesystem::path(native).lexically_relative(folder.Root()).string());
        }
        return names;
    }
};

// The three layouts of one instrument: "|" separates opcodes on a line.
enum class Layout { CrLf, Lf, Tabs };

// With Tabs, "a|b\n" becomes "a", two tabs, "b", a line feed and a tab, so the next line starts
// indented. Ordinary spaces pass through in each layout, which keeps those inside sample names
// intact.
std::string Lay(std::string text, Layout layout)
{
    std::string out;
    for (char c : text) {
        if (c == '|')
            out += layout == Layout::Tabs ? "\t\t" : " ";
        else if (c == '\n')
            out += layout == Layout::CrLf ? "\r\n" : layout == Layout::Tabs ? "\n\t" : "\n";
        else
            out += c;
    }
    return out;
}

// Each vector has one entry per region in file order. An empty vector in ints therefore states
// that no region was kept, as for the refused file.
struct InstrumentCase {
    const char* what;
    const char* text; // "@" stands for the folder's absolute path, "\\@" for it with '\'
    int status;
    std::vector<std::string> samples;
    std::map<std::string, std::vector<int>> ints;
};

// Some values to trace: lokey=36 and hikey=48 in a group reach both regions, but the second
// region's own hikey=60 wins. Opcodes a region never sets show their defaults, such as hivel 127.
// Note names put c4 at 60, so db4 is 61 and c0 is 12, and key sets lokey, hikey and
// pitch_keycenter together. Loop mode 2 comes with a loop found in the sample, 3 is loop_sustain,
// 1 is loop_continuous, and the unknown word ping leaves 0. In the .aif case the good first region
// is lost too.
const InstrumentCase kInstrumentCases[] = {
    {"group defaults over two regions",
     "<group>|lokey=36|hikey=48\n<region>|sample=a.wav\n<region>|sample=b.wav|hikey=60\n", 0,
     {"inst/a.wav", "inst/b.wav"}, {{"lokey", {36, 36}}, {"hikey", {48, 60}}}},
    {"a second group changes only what it names",
     "<group>|lokey=36\n<region>|sample=a.wav\n<group>|hivel=100\n<region>|sample=b.wav\n", 0,
     {"inst/a.wav", "inst/b.wav"}, {{"lokey", {36, 36}}, {"hivel", {127, 100}}}},
    {"a name of three words", "<region>|sample=my grand piano.wav|lokey=5\n", 0,
     {"inst/my grand piano.wav"}, {{"lokey", {5}}}},
    {"a run of spaces stays in a name", "<region>|sample=two  spaces.WAV\n", 0,
     {"inst/two  spaces.WAV"}, {}},
    {"a relative folder part", "<region>|sample=../samples/./loop.wav\n", 0,
     {"samples/loop.wav"}, {{"loopstart", {1000}}, {"loopend", {2000}}, {"loopmode", {2}}}},
    {"an absolute folder part with /", "<region>|sample=@/samples/loop.wav\n", 0,
     {"samples/loop.wav"}, {{"loopstart", {1000}}, {"loopmode", {2}}}},
    {"an absolute folder part with \\", "<region>|sample=\\@\\samples\\loop.wav\n", 0,
     {"samples/loop.wav"}, {{"loopend", {2000}}, {"loopmode", {2}}}},
    {"a sample that is no wave fails the file", "<region>|sample=a.wav\n<region>|sample=b.aif|lokey=3\n", 2,
     {}, {{"lokey", {}}}},
    {"unknown opcodes alone add no region", "<region>|foo=1|bar=2\n<region>|sample=a.wav\n", 0,
     {"inst/a.wav"}, {{"lokey", {0}}}},
    {"note names and numbers",
     "<region>|key=db4\n<region>|lokey=c#4\n<region>|lokey=c4\n<region>|lokey=60\n<region>|lokey=0\n"
     "<region>|lokey=c0\n<region>|lokey=a0\n",
     0, {"", "", "", "", "", "", ""},
     {{"lokey", {61, 61, 60, 60, 0, 12, 21}}, {"hikey", {61, 127, 127, 127, 127, 127, 127}},
      {"pitch_keycenter", {61, 60, 60, 60, 60, 60, 60}}}},
    {"a comment ends at its line", "// lokey=1\n<region>|lokey=2|// hikey=3|lovel=4\n|hivel=5\n", 0,
     {""}, {{"lokey", {2}}, {"hikey", {127}}, {"lovel", {0}}, {"hivel", {5}}}},
    {"a sample's loop, unless the region set its own first",
     "<region>|sample=../samples/loop.wav\n<region>|loop_start=7|sample=../samples/loop.wav|loop_end=9\n", 0,
     {"samples/loop.wav", "samples/loop.wav"},
     {{"loopstart", {1000, 7}}, {"loopend", {2000, 9}}, {"loopmode", {2, 2}}}},
    {"loop settings", "<region>|loop_mode=loop_sustain|transpose=-3|tune=12\n<region>|loop_mode=loop_continuous|count=4\n"
                      "<region>|loop_mode=ping|pitch_keytrack=50|lochan=2|hichan=3\n", 0,
     {"", "", ""},
     {{"loopmode", {3, 1, 0}}, {"loopcount", {0, 4, 0}}, {"transpose", {-3, 0, 0}}, {"tune", {12, 0, 0}},
      {"pitch_keytrack", {100, 100, 50}}, {"lochan", {1, 1, 2}}, {"hichan", {16, 16, 3}}}},
};

// With the root /tmp/x, "@/samples" becomes /tmp/x/samples and "\@\samples" becomes
// \tmp\x\samples.
std::string Expand(const std::string& text, const std::string& root)
{
    std::string backslashed = root;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The pair has to be tested before the lone '@'; otherwise its backslash would be copied
        // and followed by the root with forward slashes.
        if (text.compare(i, 2, "\\@") == 0) {
            out += backslashed;
            // Skips the '@' of the pair, which the loop would otherwise expand a second time.
            ++i;
        } else if (text[i] == '@') {
            out += root;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

TEST(SfzReader, ReadsEveryLayoutOfTheEdgeCasesAlike)
{
    for (const InstrumentCase& c : kInstrumentCases) {
        for (Layout layout : {Layout::CrLf, Layout::Lf, Layout::Tabs}) {
            SCOPED_TRACE(std::string(c.what) + " / layout " + std::to_string(int(layout)));
            // A new rig for each run keeps regions and status of one case from reaching the next.
            SfzRig rig;
            std::filesystem::create_directories(rig.folder.Path("samples"));
            // The chunk stores the last frame of the loop, 1999, while the bus gives the frame
            // after it, so the table expects loopend 2000. This is the only sample written: names
            // such as a.wav point to no file, and the load still ends with status 0.
            rig.folder.Write("samples/loop.wav", LoopedWave(1000, 1999));
            // Expand runs first, so that Lay works on the complete text.
            rig.LoadText(Lay(Expand(c.text, rig.folder.Root()), layout));
            EXPECT_EQ(rig.Status(), c.status);
            EXPECT_EQ(rig.Samples(), c.samples);
            for (const auto& [name, values] : c.ints)
                EXPECT_EQ(rig.Ints(name.c_str()), values) << name;
        }
    }
}

TEST(SfzReader, OffersFloatSettingsWithTheirDefaultsAndOnlyTheBusNames)
{
    SfzRig rig;
    // Only the first region sets the float opcodes. The second value of each array below is thus
    // the default: 0 for these four and 100 for the two sustain levels.
    rig.LoadText("<region> volume=-6.5 ampeg_release=0.25 fileg_depth=1200 effect2=30\n<region> sample=x.wav\n");
    EXPECT_EQ(rig.Floats("volume"), (std::vector<float>{-6.5f, 0.0f}));
    EXPECT_EQ(rig.Floats("ampeg_release"), (std::vector<float>{0.25f, 0.0f}));
    EXPECT_EQ(rig.Floats("ampeg_sustain"), (std::vector<float>{100.0f, 100.0f}));
    EXPECT_EQ(rig.Floats("fileg_sustain"), (std::vector<float>{100.0f, 100.0f}));
    EXPECT_EQ(rig.Floats("fileg_depth"), (std::vector<float>{1200.0f, 0.0f}));
    EXPECT_EQ(rig.Floats("effect2"), (std::vector<float>{30.0f, 0.0f}));
    EXPECT_EQ(rig.Ints("loopstart").size(), 2u);
    // The spellings used in the text are not bus names: loop_start is offered as loopstart. Lokey
    // shows that case counts.
    for (const char* opcodeOnly : {"loop_start", "loop_end", "loop_mode", "count", "key", "Lokey"})
        EXPECT_EQ(rig.sfz->R2L_BusGetIntArray(opcodeOnly, 0, outInstrument), nullptr) << opcodeOnly;
    // A name asked for with the wrong element type gives null as well; lokey is an int array.
    EXPECT_EQ(rig.sfz->R2L_BusGetFloatArray("lokey", 0, outInstrument), nullptr);
    EXPECT_EQ(rig.sfz->R2L_BusGetStringArray("samples", 0, outInstrument), nullptr);
}

TEST(SfzReader, AFileThatDoesNotOpenEmptiesTheInstrumentAndFiresBothOutputs)
{
    SfzRig rig;
    CProbeInst* status = rig.bench.Probe(rig.sfz, outStatus);
    CProbeInst* instrument = rig.bench.Probe(rig.sfz, outInstrument);
    rig.LoadText("<region> sample=a.wav\n");
    ASSERT_EQ(rig.Ints("lokey").size(), 1u);
    // The successful load has fired the outputs already; clearing leaves only the firings of the
    // failed one to count.
    status->triggers.clear();
    instrument->triggers.clear();
    rig.LoadPath(rig.folder.Path("missing.sfz"));
    EXPECT_EQ(rig.Status(), 1);
    EXPECT_TRUE(rig.Ints("lokey").empty());
    EXPECT_TRUE(rig.Samples().empty());
    ASSERT_EQ(status->triggers.size(), 1u);
    ASSERT_EQ(instrument->triggers.size(), 1u);
    EXPECT_NE(status->triggers[0].id, instrument->triggers[0].id) << "each output gets a fresh call id";
    // A good file after the failure must load normally, so the error status does not stick.
    rig.LoadText("<region> sample=a.wav\n");
    EXPECT_EQ(rig.Status(), 0);
}

TEST(SfzReader, StoresOnlyItsMarkerAndComesBackEmpty)
{
    SfzRig rig;
    rig.LoadText("<region> sample=a.wav\n");
    const std::vector<BYTE> body = WaveBench::SaveBody(rig.sfz);
    EXPECT_EQ(body, (std::vector<BYTE>{0x69, 0x07, 0, 0})); // 1897
    CInstSFZ* reloaded = rig.bench.Make<CInstSFZ>(kSfzId);
    EXPECT_NO_THROW(WaveBench::LoadBody(reloaded, body, 111));
    EXPECT_NO_THROW(WaveBench::LoadBody(reloaded, {}, 110)) << "version 110 bodies hold nothing";
    EXPECT_ANY_THROW(WaveBench::LoadBody(reloaded, {}, 111)) << "from version 111 on the marker is read";
    // The refused body leaves status 0 and an empty array. The array pointer itself is not null,
    // since lokey remains a known name without regions.
    EXPECT_EQ(reloaded->R2L_GetInt(0, outStatus), 0);
    EXPECT_TRUE(reloaded->R2L_BusGetIntArray("lokey", 0, outInstrument)->empty());
}

TEST(SfzReader, ASampleNameRunningToTheEndFailsTheWholeFile)
{
    SfzRig rig;
    // The text deliberately ends without a line break or a further opcode, so nothing closes the
    // sample name. The complete first region is dropped with it.
    rig.LoadText("<region> lokey=1\n<region> sample=never ending name");
    EXPECT_EQ(rig.Status(), 2);
    EXPECT_TRUE(rig.Ints("lokey").empty());
}

// A loop is returned only if its record lies inside the chunk, the RIFF and the file together. The
// record's end is inclusive and the result's exclusive: SmplBody(1, 10, 19) gives 10 to 20.
TEST(SampleLoopChunk, ReadsOnlyWhatTheChunkAndTheFileHold)
{
    using namespace WaveBytes;
    const Bytes fmt = Chunk("fmt ", FormatBody(Format{}));
    Bytes hugeRiff = Riff({fmt, Chunk("smpl", SmplBody(1, 10, 19))});
    hugeRiff[4] = hugeRiff[5] = hugeRiff[6] = hugeRiff[7] = 0xFF; // 0xFFFFFFFF + 8 must not wrap
    Bytes cut = Riff({fmt, Chunk("smpl", SmplBody(1, 10, 19))});
    cut.resize(cut.size() - 4); // the loop record runs past the file's end
    Bytes pastRiff = Riff({fmt});
    // Riff has already written its size for the format chunk alone, so these appended bytes lie in
    // the file but outside the RIFF.
    Append(pastRiff, Chunk("smpl", SmplBody(1, 10, 19))); // after the RIFF's own end
    Bytes headerOnly = SmplBody(1, 10, 19);
    // The first 36 bytes come before the loop records, so the chunk still announces one loop but
    // holds none.
    headerOnly.resize(36);
    // The three-byte junk body needs a pad byte: its chunk starts at 12 and the next one at 12 + 8
    // + 3 + 1 = 24. A reader that ignored the pad would look for the header at 23.
    const Bytes oddFirst = Riff({Chunk("junk", {1, 2, 3}), Chunk("smpl", SmplBody(2, 5, 6))});
    Bytes wrongMagic = LoopedWave(1, 2);
    // Byte 8 is the W of WAVE, after the RIFF mark and the four size bytes.
    wrongMagic[8] = 'X';
    struct Case {
        const char* what;
        Bytes bytes;
        std::optional<SampleLoop> loop;
    } cases[] = {
        {"a plain loop", LoopedWave(1000, 1999), SampleLoop{1000, 2000}},
        {"2^32 - 1 loops claimed: the first only", Riff({fmt, Chunk("smpl", SmplBody(0xFFFFFFFF, 3, 4))}), SampleLoop{3, 5}},
        {"no loop records", Riff({fmt, Chunk("smpl", SmplBody(0, 3, 4))}), std::nullopt},
        {"a RIFF size of 0xFFFFFFFF", hugeRiff, SampleLoop{10, 20}},
        {"the record cut by the file's end", cut, std::nullopt},
        {"a chunk past the RIFF's end", pastRiff, std::nullopt},
        {"a chunk too small for a record", Riff({fmt, Chunk("smpl", headerOnly)}), std::nullopt},
        {"a chunk claiming more than the file", Riff({fmt, Chunk("smpl", headerOnly, 0x7FFFFFFF)}), std::nullopt},
        {"after an odd chunk and its pad", oddFirst, SampleLoop{5, 7}},
        {"not a wave", wrongMagic, std::nullopt},
        {"too short for a header", Bytes{'R', 'I', 'F', 'F'}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMemoryByteSource source(c.bytes);
        const std::optional<SampleLoop> loop = ReadSampleLoop(source);
        // This has to be an ASSERT, because the comparisons below dereference c.loop whenever a
        // loop was read.
        ASSERT_EQ(loop.has_value(), c.loop.has_value());
        if (loop) {
            EXPECT_EQ(loop->start, c.loop->start);
            EXPECT_EQ(loop->end, c.loop->end);
        }
    }
}
