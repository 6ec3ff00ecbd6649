// Program and bank files against hand-made bytes: the exact layout both ways, the
// version window, the plug-in id, refused files that change nothing, and a save that
// fails part way and leaves the old file as it was.
#include "shell/presets/PresetFileHeader.h"
#include "tests/shell/presets/PresetTextBench.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

namespace {

using namespace preset_test;
namespace fs = std::filesystem;

// Big-endian header fields in front of a little-endian chunk.
struct FileBytes : Bytes {
    // Writes the most significant byte first: 0x01020304 becomes 01 02 03 04. The inherited Int
    // writes the opposite order, which the chunk uses, so the two must not be swapped.
    FileBytes& Big(uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            data.push_back(BYTE(value >> shift));
        return *this;
    }
    // Takes exactly four characters and no terminator, so shorter ids have to be passed already
    // padded, as in "ab  ".
    FileBytes& Code(const char* code)
    {
        Raw(code, 4);
        return *this;
    }
    // Fills the rest of a fixed-width field with zeros. The name must not be longer than the
    // field, because the unsigned subtraction would wrap to a huge count.
    FileBytes& Name(const char* name, size_t field)
    {
        Raw(name, std::strlen(name));
        return Zeros(field - std::strlen(name));
    }
    FileBytes& Zeros(size_t count)
    {
        data.insert(data.end(), count, 0);
        return *this;
    }
    FileBytes& Append(const std::vector<BYTE>& bytes)
    {
        data.insert(data.end(), bytes.begin(), bytes.end());
        return *this;
    }
};

// The version header and the current-program chunk of the fixture's two components.
std::vector<BYTE> ProgramChunk(int32_t version, const char* name, float cutoff,
                               bool withHeader = true)
{
    Bytes b;
    if (withHeader)
        b.Raw("/C/", 3).Int(version);
    // After the tag come format version 2, one program, current program 0, the name and two
    // component records.
    b.Raw("WqCc", 4).Int(2).Int(1).Int(0).Text(name).Int(2);
    // With a single program the float record has no entry count: the kind is followed directly by
    // the value. The array record likewise holds just an element count and its floats.
    b.Int(0).Float(cutoff);
    b.Int(1).Int(2).Float(0.1f).Float(0.2f);
    return b.data;
}

// Builds a 60-byte header and appends the chunk. The version is at offset 20, the 28-byte name at
// 28 and the chunk length at 56.
std::vector<BYTE> ProgramFile(const char* id, uint32_t version, const char* headerName,
                              const std::vector<BYTE>& chunk)
{
    FileBytes f;
    // The size field leaves out the first 8 bytes, the magic and the size itself: 60 - 8 = 52 plus
    // the chunk.
    f.Code("CcnK").Big(uint32_t(chunk.size()) + 52).Code("FPCh").Big(1).Code(id);
    f.Big(version).Big(1).Name(headerName, 28).Big(uint32_t(chunk.size())).Append(chunk);
    return f.data;
}

// Unlike the single-program chunk, each record here gives a program count of 3 before its values.
// With the one-letter names the whole chunk is 97 bytes.
std::vector<BYTE> BankChunk(int32_t version, int32_t current)
{
    Bytes b;
    b.Raw("/C/", 3).Int(version).Raw("WqCa", 4).Int(2).Int(3).Int(current);
    b.Text("A").Text("B").Text("C").Int(2);
    b.Int(0).Int(3).Float(0.5f).Float(0.25f).Float(1.0f);
    b.Int(1).Int(3).Int(2).Float(0.1f).Float(0.2f).Int(2).Float(0.3f).Float(0.4f);
    b.Int(2).Float(0.5f).Float(0.6f);
    return b.data;
}

std::vector<BYTE> BankFile(const char* id, uint32_t version, const std::vector<BYTE>& chunk)
{
    FileBytes f;
    // A bank header is 160 bytes, because 128 zero bytes stand where a program file has its name.
    // Without the first 8 bytes that leaves 152.
    f.Code("CcnK").Big(uint32_t(chunk.size()) + 152).Code("FBCh").Big(1).Code(id);
    f.Big(version).Big(3).Zeros(128).Big(uint32_t(chunk.size())).Append(chunk);
    return f.data;
}

struct FileRig : PresetRig {
    FileRig()
    {
        std::string pattern = (fs::temp_directory_path() / "corvane-presetfile-XXXXXX").string();
        // mkdtemp replaces the X characters in the string it is given, so it needs the writable
        // buffer, and pattern holds the real folder name afterwards.
        folder = mkdtemp(pattern.data()) ? pattern : std::string();
        // The sub folder is not created here, so a first save has to make it.
        path = (folder / "sub" / "presets.fxb").string();
        savePath = Input(save, 0, kText);
        loadPath = Input(load, 0, kText);
        savePath->stringValue = path.c_str();
        loadPath->stringValue = path.c_str();
        saveNames = Input(save, 1, kText);
        saveProgram = Input(save, 2, kFlag);
        saveId = Input(save, 3, kText);
        saveVersion = Input(save, 4, kNumber);
        loadProgram = Input(load, 2, kFlag);
        loadId = Input(load, 3, kText);
        low = Input(load, 4, kNumber);
        // Two letters are enough: the files carry the id padded with spaces to four characters.
        saveId->stringValue = "ab";
        loadId->stringValue = "ab";
    }
    ~FileRig()
    {
        std::error_code ignored;
        // The error_code form reports failure without throwing, which matters inside a destructor.
        fs::remove_all(folder, ignored);
    }
    void WriteFile(const std::vector<BYTE>& bytes)
    {
        fs::create_directories(fs::path(path).parent_path());
        // The stream closes at the end of the function, so the bytes are on disk before a load is
        // triggered.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<BYTE> FileContent()
    {
        std::ifstream in(path, std::ios::binary);
        // Stream buffer iterators copy each byte, including those that count as white space. A
        // file that cannot be opened gives an empty vector.
        return std::vector<BYTE>((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    }
    // Writes the bytes, triggers input 6 and returns whether the success output fired. Differences
    // are used because the counters run on through a test.
    bool Load(const std::vector<BYTE>& bytes, bool programFile)
    {
        WriteFile(bytes);
        loadProgram->boolValue = programFile;
        const int before = succeeded[1]->triggers;
        const int failedBefore = refused[1]->triggers;
        Trigger(load, 6);
        // A load must answer exactly once, with success or with refusal, never both and never
        // neither.
        EXPECT_EQ(succeeded[1]->triggers - before + refused[1]->triggers - failedBefore, 1);
        return succeeded[1]->triggers > before;
    }
    // Returns what is on disk afterwards, whatever the outcome, so after a failed save it is the
    // old content. Callers check the counters for the result.
    std::vector<BYTE> Save(bool programFile, const char* names, int version)
    {
        saveProgram->boolValue = programFile;
        saveNames->stringValue = names;
        saveVersion->intValue = version;
        Trigger(save, 5);
        return FileContent();
    }
    void Disturb()
    {
        // 9.0 appears in none of the files built here, so a value that was not loaded stands out.
        // A label component is not touched.
        cutoff->AdoptValues({9.0f, {9.0f, 9.0f, 9.0f}});
        curve->AdoptValues({{9.0f, 9.0f}, {{9.0f, 9.0f}, {9.0f, 9.0f}, {9.0f, 9.0f}}});
    }

    fs::path folder;
    std::string path;
    CValueInst *savePath, *loadPath, *saveNames, *saveProgram, *saveId, *saveVersion;
    CValueInst *loadProgram, *loadId, *low;
};

// Each test gets its own components and temporary folder. FileRig is kept apart from the test
// class so that a test can create a second one as another engine.
class PresetFile : public ::testing::Test, public FileRig {};

TEST_F(PresetFile, AProgramFileHasTheExactBytesAndLoadsIntoTheCurrentProgram)
{
    // The version 7 stands twice in the file, in the file header and in the chunk's own header.
    const std::vector<BYTE> file = ProgramFile("ab  ", 7, "Prog", ProgramChunk(7, "Prog", 0.5f));
    EXPECT_EQ(Save(true, "Prog", 7), file);
    EXPECT_EQ(succeeded[2]->triggers, 1);
    EXPECT_TRUE(fs::exists(path)); // the folder was made

    // Moves away from program 0, which is the index written in the chunk, to show that the values
    // go to the program current in the component.
    cutoff->L2R_SetCurrentProg(1, 0, 1);
    Disturb();
    ASSERT_TRUE(Load(ProgramFile("ab  ", 7, "Prog", ProgramChunk(7, "Prog", 0.75f)), true));
    // Only slot 1 is filled; the other two keep the 9.0 from Disturb.
    EXPECT_EQ(cutoff->GetValues().stored, (std::vector<float>{9.0f, 0.75f, 9.0f}));
    EXPECT_EQ(cutoff->GetValues().live, 0.75f); // the re-selection kept program 1
    EXPECT_EQ(load->R2L_GetInt(0, 4), 7);
    EXPECT_EQ(load->R2L_GetString(0, 1), "Prog");
}

TEST_F(PresetFile, ABankFileHasTheExactBytesAndSelectsItsCurrentProgram)
{
    // The comma-separated names are split into one name per program.
    EXPECT_EQ(Save(false, "A,B,C", 3), BankFile("ab  ", 3, BankChunk(3, 0)));
    Disturb();
    // The file names program 2 as current while the component stands on 0, so the selection must
    // come from the file: its third entries, 1.0 and {0.5, 0.6}, become live.
    ASSERT_TRUE(Load(BankFile("ab  ", 3, BankChunk(3, 2)), false));
    EXPECT_EQ(cutoff->GetValues().stored, (std::vector<float>{0.5f, 0.25f, 1.0f}));
    EXPECT_EQ(cutoff->GetCurrentProgram(), 2);
    EXPECT_EQ(cutoff->GetValues().live, 1.0f);
    EXPECT_EQ(curve->GetValues().live, (std::vector<float>{0.5f, 0.6f}));
    EXPECT_EQ(load->R2L_GetString(0, 1), "A\r\nB\r\nC");
}

TEST_F(PresetFile, LongNamesNegativeVersionsAndChunksWithoutTheirHeader)
{
    const char* longName = "abcdefghijklmnopqrstuvwxyz1234";
    // The header field holds 27 of the 30 characters and a closing zero, while the chunk keeps the
    // full name. Version -1 is written as 0 in both places.
    EXPECT_EQ(Save(true, longName, -1),
              ProgramFile("ab  ", 0, "abcdefghijklmnopqrstuvwxyz1", ProgramChunk(0, longName, 0.5f)));
    Disturb();
    // With no version in front of the chunk, the header's 5 is the one reported.
    ASSERT_TRUE(Load(ProgramFile("ab  ", 5, "P", ProgramChunk(0, "P", 0.125f, false)), true));
    EXPECT_EQ(cutoff->GetValues().stored[0], 0.125f);
    EXPECT_EQ(load->R2L_GetInt(0, 4), 5);
}

TEST_F(PresetFile, RefusedFilesFireTheFailureAndChangeNothing)
{
    const std::vector<BYTE> good = BankFile("ab  ", 3, BankChunk(3, 1));
    // Overwrites bytes in a copy of the good file without changing its length, so the position and
    // the new bytes must lie inside the file.
    const auto patched = [&](size_t at, std::initializer_list<BYTE> bytes) {
        std::vector<BYTE> file = good;
        std::copy(bytes.begin(), bytes.end(), file.begin() + long(at));
        return file;
    };
    struct Case {
        const char* what;
        std::vector<BYTE> file;
    };
    // Header fields are patched in big-endian order and chunk fields in little-endian order, which
    // is why 0x80 comes first at offset 20 and last at 163. The file is 257 bytes long, so a
    // length of 0x1000 points far past its end. The damaged chunk gets 99 in place of its program
    // count, at offset 175.
    const std::vector<Case> cases = {
        {"a short header", std::vector<BYTE>(good.begin(), good.begin() + 159)},
        {"a wrong magic", patched(0, {'C', 'c', 'n', 'k'})},
        {"a program-file code", patched(8, {'F', 'P', 'C', 'h'})},
        {"an opaque-less bank code", patched(8, {'F', 'x', 'B', 'k'})},
        {"another format version", patched(12, {0, 0, 0, 2})},
        {"an id in another case", patched(16, {'A', 'B', ' ', ' '})},
        {"a header version from 2^31", patched(20, {0x80, 0, 0, 0})},
        {"a chunk version from 2^31", patched(163, {0, 0, 0, 0x80})},
        {"a chunk length beyond the file", patched(156, {0, 0, 0x10, 0})},
        {"a chunk length beyond 2^31 - 1", patched(156, {0xff, 0xff, 0xff, 0xff})},
        {"a damaged chunk", patched(160 + 7 + 8, {99, 0, 0, 0})},
        {"a cut chunk", std::vector<BYTE>(good.begin(), good.end() - 3)},
    };
    // Proves that the unpatched file loads, so each refusal below is due to its patch, and leaves
    // version 3 as the last good one.
    ASSERT_TRUE(Load(good, false));
    cutoff->L2R_SetCurrentProg(0, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Disturb();
        // Taken anew after each Disturb and before the load, so it covers just the load under
        // test.
        const PresetSnapshot before = Snapshot();
        EXPECT_FALSE(Load(c.file, false));
        EXPECT_TRUE(Snapshot() == before);
        EXPECT_EQ(load->R2L_GetInt(0, 4), 3); // the version of the last good load
        // The names output is emptied by a refusal, while the version output keeps its value.
        EXPECT_EQ(load->R2L_GetString(0, 1), "");
    }
    // A missing file.
    fs::remove(path);
    const int refusedBefore = refused[1]->triggers;
    // Triggered directly, because the Load helper would write the file again.
    Trigger(load, 6);
    EXPECT_EQ(refused[1]->triggers, refusedBefore + 1);
}

TEST_F(PresetFile, ProgramFilesIdsWithCaseAndTheVersionWindow)
{
    const std::vector<BYTE> file = ProgramFile("ab  ", 7, "P", ProgramChunk(7, "P", 0.75f));
    EXPECT_TRUE(Load(file, true));
    loadId->stringValue = "AB";
    EXPECT_FALSE(Load(file, true));
    loadId->stringValue = "ab";
    // The file's 7 is below the lower limit of 8.
    low->intValue = 8;
    EXPECT_FALSE(Load(file, true));
    low->intValue = 2;
    // The upper limit is linked only now; the loads before it ran without one.
    CValueInst* high = Input(load, 5, kNumber);
    high->intValue = 6;
    EXPECT_FALSE(Load(file, true));
    // The limit itself is allowed: 7 loads with 7 as the highest version.
    high->intValue = 7;
    EXPECT_TRUE(Load(file, true));
    // The chunk's own version must lie in the window too.
    EXPECT_FALSE(Load(ProgramFile("ab  ", 7, "P", ProgramChunk(9, "P", 0.75f)), true));
}

TEST_F(PresetFile, ASaveFailingPartWayKeepsTheOldFile)
{
    const std::vector<BYTE> old = {'o', 'l', 'd'};
    WriteFile(old);
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignoring
    // it turns the event into an ordinary write error that the save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lowered = saved;
    // The bank file needs 257 bytes, so writing stops part way at 64. Only the soft limit is
    // lowered, so it can be raised again afterwards.
    lowered.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
    Save(false, "A,B,C", 3);
    // Limit and handler are process-wide, so they are put back before the checks and before other
    // tests write files.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(refused[2]->triggers, 1);
    EXPECT_EQ(succeeded[2]->triggers, 0);
    EXPECT_EQ(FileContent(), old);
    // Counts the files beside the target: the old one must be alone there.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u); // no temporary file left
}

TEST_F(PresetFile, AFileSavedByOneEngineLoadsIntoAnother)
{
    AddLabel();
    // All three components go to program 2, since a new rig starts on 0 and would match without
    // loading anything.
    cutoff->L2R_SetCurrentProg(2, 0, 1);
    curve->L2R_SetCurrentProg(2, 0, 1);
    label->L2R_SetCurrentProg(2, 0, 1);
    Save(false, "A,B,C", 4);
    ASSERT_EQ(succeeded[2]->triggers, 1);
    const PresetSnapshot saved = Snapshot();

    FileRig other; // a second engine with its own components
    // The other rig needs the same three components. Its label gets its own different text here
    // because Disturb leaves labels alone.
    other.AddLabel()->AdoptValues({"q", {"q", "q", "q"}});
    other.Disturb();
    // The second rig has its own folder, so its load path is pointed at the file the first one
    // saved.
    other.loadPath->stringValue = path.c_str();
    other.loadProgram->boolValue = false;
    other.Trigger(other.load, 6);
    ASSERT_EQ(other.succeeded[1]->triggers, 1);
    EXPECT_TRUE(other.Snapshot() == saved);
    EXPECT_EQ(other.cutoff->GetCurrentProgram(), 2);
}

} // namespace
