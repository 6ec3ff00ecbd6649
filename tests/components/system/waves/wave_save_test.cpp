/*
 * Runs the wave save component in a small graph and inspects the files it leaves on disk. SaveRig
 * links a block source and value inputs to the save, and probes count the pulses on its two
 * outputs. A test usually calls Source first, so that the load holds a block, then Save, which
 * sets the name and format, triggers the save and tells which output fired.
 */
#include "components/system/waves/CWaveFileReader.h"
#include "tests/components/system/waves/WaveBench.h"

#include <gtest/gtest.h>

namespace {

// The order is that of the save's input connectors, because the values are passed as connector
// indexes.
enum { inMem, inSave, inFile, inRate, inFormat };
enum { outSaved, outFailed };

constexpr int kMemSourceId = 9300;

// Answers its Mem output with the block the test gives it.
class MemSource : public CInst {
public:
    using CInst::CInst;
    // Answers the same pointer for any call and output. The block stays the property of the test
    // and must outlive the rig.
    CMemBlock* R2L_GetMem(CallId, int16_t) override { return given; }
    CMemBlock* given = nullptr;
};

// A wave load, or a plain block source, feeding the save's memory input.
struct SaveRig {
    // Must stay the first member: the initialisers below run in declaration order and build their
    // components on it.
    WaveBench bench;
    CInstWaveLoad* load = bench.Make<CInstWaveLoad>(kWaveLoadId);
    CValueInst* loadFile = bench.Feed(load, 0, ctString);
    CInstWaveSave* save = bench.Make<CInstWaveSave>(kWaveSaveId);
    CValueInst* file = bench.Feed(save, inFile, ctString);
    CValueInst* format = bench.Feed(save, inFormat, ctString);
    CProbeInst* saved = bench.Probe(save, outSaved);
    CProbeInst* failed = bench.Probe(save, outFailed);
    // Stays null when the rig is built without a rate, which leaves that input unlinked.
    CValueInst* rate = nullptr;

    // A given block replaces the load as the memory source. The load is still created then, but it
    // is not connected to the save.
    explicit SaveRig(bool withRate = true, CMemBlock* block = nullptr)
    {
        if (block) {
            bench.Bench().Catalogue().Define(kMemSourceId, {}, {ctMem});
            auto* source = bench.Make<MemSource>(kMemSourceId);
            source->given = block;
            bench.Connect(source, 0, save, inMem);
        } else {
            bench.Connect(load, 0, save, inMem);
        }
        if (withRate) {
            rate = bench.Feed(save, inRate, ctInt);
            rate->intValue = 8000;
        }
    }
    // Sets the file name before triggering, since the load takes the name when its input 1 fires.
    void Source(const std::string& path)
    {
        loadFile->stringValue = CString(path.c_str());
        bench.Trigger(load, 1);
    }
    // 1 saved, 2 failed, 0 neither.
    int Save(const std::string& name, const char* formatText = "")
    {
        file->stringValue = CString(name.c_str());
        format->stringValue = CString(formatText);
        // Probes keep their triggers from earlier saves, so the counts before and after are
        // compared instead of testing for an empty list.
        const size_t s = saved->triggers.size(), f = failed->triggers.size();
        bench.Trigger(save, inSave);
        return saved->triggers.size() > s ? 1 : failed->triggers.size() > f ? 2 : 0;
    }
};

// Joins two little-endian bytes: 0x40 followed by 0x1F gives 0x1F40, or 8000. An offset past the
// end throws, which fails the test instead of reading stray memory.
uint16_t Le16At(const std::vector<uint8_t>& b, size_t at)
{
    return uint16_t(b.at(at) | b.at(at + 1) << 8);
}

} // namespace

// Format names are matched by exact case, so "Float32" falls back to 16-bit integers just as an
// empty text does. Only the last extension is replaced: "d.x.y" becomes "d.x.wav", and a name
// without one gains ".wav".
TEST(WaveSave, WritesTheFormatNamedAndTheNameAsWav)
{
    TempAudioFolder folder;
    SaveRig rig;
    rig.Source(WriteWave16(folder, "src.wav", 2, {16384, -16384}));
    struct Case {
        const char* name;
        const char* format;
        const char* written;
        uint16_t tag;
        uint16_t bits;
    };
    const Case cases[] = {
        {"a.aiff", "", "a.wav", 1, 16},
        {"b.wav", "Float32", "b.wav", 1, 16},
        {"c", "float32", "c.wav", 3, 32},
        {"d.x.y", "int24", "d.x.wav", 1, 24},
        {"e.wav", "int32", "e.wav", 1, 32},
        {"f.wav", "int8", "f.wav", 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rig.Save(folder.Path(c.name), c.format), 1);
        const std::vector<uint8_t> bytes = TempAudioFolder::Read(folder.Path(c.written));
        // Guards the fixed offsets below. After 12 bytes of RIFF header and 8 of chunk header, the
        // tag is at 20, the channels at 22 and the bits at 34.
        ASSERT_GE(bytes.size(), 44u);
        EXPECT_EQ(Le16At(bytes, 20), c.tag);
        EXPECT_EQ(Le16At(bytes, 22), 2);
        EXPECT_EQ(Le16At(bytes, 34), c.bits);
        AudioFile::CWaveFileReader reader;
        ASSERT_TRUE(reader.Open(CString(folder.Path(c.written).c_str())));
        EXPECT_EQ(reader.GetSampleRate(), 8000);
    }
}

// A path needs both a folder part and a name before the extension. Folders that do not exist yet
// are created, even several levels deep.
TEST(WaveSave, MakesAMissingFolderAndFailsWithoutOne)
{
    TempAudioFolder folder;
    SaveRig rig;
    rig.Source(WriteWave16(folder, "src.wav", 1, {1}));
    EXPECT_EQ(rig.Save(folder.Path("new/deeper/take.wav")), 1);
    EXPECT_TRUE(std::filesystem::exists(folder.Path("new/deeper/take.wav")));
    EXPECT_EQ(rig.Save("take.wav"), 2) << "no separator, no folder";
    EXPECT_EQ(rig.Save(folder.Path(".wav")), 2) << "no name";
    EXPECT_EQ(rig.Save(folder.Root() + "\\win.wav"), 1) << "either separator";
    EXPECT_TRUE(std::filesystem::exists(folder.Path("win.wav")));
}

TEST(WaveSave, FailsWithoutABlockAndWritesAnUnlinkedRateAsZero)
{
    TempAudioFolder folder;
    SaveRig rig(false);
    // Nothing has been loaded yet, so the save gets no block and must fail before it creates a
    // file.
    EXPECT_EQ(rig.Save(folder.Path("none.wav")), 2) << "no block";
    EXPECT_FALSE(std::filesystem::exists(folder.Path("none.wav")));
    rig.Source(WriteWave16(folder, "src.wav", 1, {1, 2}));
    EXPECT_EQ(rig.Save(folder.Path("norate.wav")), 1);
    EXPECT_EQ(Le16At(TempAudioFolder::Read(folder.Path("norate.wav")), 24), 0);
}

// A block that exists but holds no data differs from a missing one: the 44-byte header is still
// written, yet the failed output fires.
TEST(WaveSave, AnEmptyBlockMakesAnEmptyDataChunkAndFails)
{
    TempAudioFolder folder;
    float none = 0.0f;
    // Declared before the rig, so it is destroyed after the source component that points at it.
    CMemBlock empty(reinterpret_cast<BYTE*>(&none), 0, 1);
    SaveRig rig(true, &empty);
    EXPECT_EQ(rig.Save(folder.Path("empty.wav")), 2);
    EXPECT_EQ(TempAudioFolder::Read(folder.Path("empty.wav")).size(), 44u);
}
