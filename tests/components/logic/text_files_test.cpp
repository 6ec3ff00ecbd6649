// Text files read into and written from strings: bytes as they are, up to a zero byte;
// paths from the engine's base folder; a save that replaces the old file only when every
// byte was written, and a disk too full refusing it.
#include "SystemActionBench.h"

#include "components/logic/CInstTextFiles.h"
#include "engine/synth/CSynth.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Loads and saves real files in a scratch folder and checks both the bytes on disk and the
// triggers that report success. TextBench feeds text and path from string sources, and a trigger
// on the last input of a component starts the work: input 1 of a load, input 2 of a save. A probe
// that stays empty is how a failure shows, so the tests count triggers as well as compare
// contents. Each bench has its own folder, which also serves as the base for relative paths. Full
// disks and broken writes are brought about by a replaced free-space query and a lowered file-size
// limit.
enum : int {
    kTextLoad = 288,
    kTextSave = 287,
    kStringSource = 9001,
    kProbe = 9003,
};

// A file that does not open reads as the empty string, so compare with non-empty contents or check
// for existence separately.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces what the file held. The temporary stream is closed when the statement ends, so the
// bytes can be read on return, zero bytes included.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Sorted because a directory iterator promises no order. Names starting with a dot are listed too,
// so a leftover temporary file would show up; subfolders are not entered.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class TextBench : public EngineBench {
public:
    // The schematic file itself is never written, only its path is set, so the folder starts out
    // empty.
    TextBench()
    {
        Catalogue().Define(kTextLoad, {ctString, ctTrigger}, {ctString, ctTrigger});
        Catalogue().Define(kTextSave, {ctString, ctString, ctTrigger}, {ctTrigger});
        Catalogue().Define(kStringSource, {}, {ctString});
        Catalogue().Define(kProbe, {ctTrigger}, {});
        // Relative paths start from the folder of the schematic's file.
        Synth().SetSchematicPath((folder / "song.schematic").c_str());
    }
    // Passed on as a C string, so a text with a zero byte would be cut there; such contents go
    // through WriteBytes instead.
    CValueInst* TextInto(CInst* component, int input, const std::string& text)
    {
        auto* source = Make<CValueInst>(kStringSource);
        source->stringValue = text.c_str();
        Link(source, 0, component, input);
        return source;
    }
    CProbeInst* Probe(CInst* component, int output)
    {
        auto* probe = Make<CProbeInst>(kProbe);
        Link(component, output, probe, 0);
        return probe;
    }
    // A save component of text to path, its output probed.
    CInstTextSave* Saver(const std::string& text, const std::string& path)
    {
        auto* save = Make<CInstTextSave>(kTextSave);
        TextInto(save, 0, text);
        TextInto(save, 1, path);
        saved = Probe(save, 0);
        return save;
    }
    static void Trigger(CInst* component, int input)
    {
        component->L2R_TriggerId(component->NextTriggerId(), int16_t(input));
    }

    ScratchFolder folder{"corvane-text"};
    // Null until Saver is called, and then the probe of the latest save component.
    CProbeInst* saved = nullptr;
};

TEST(TextLoad, BytesUpToAZeroByteOfTheirBlockAndLongFilesWhole)
{
    // The explicit length 3 keeps the zero byte and the b behind it; without it the string would
    // end after the a and the case would test nothing. The empty file counts as loaded: both
    // outputs fire for it too.
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {std::string("a\0b", 3), "a"},
        {std::string(250, 'x'), std::string(250, 'x')},
        {"line\r\nnext\n", "line\r\nnext\n"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        TextBench bench;
        const std::string path = bench.folder / "in.txt";
        WriteBytes(path, c.bytes);
        CInst* load = bench.Make<CInstTextLoad>(kTextLoad);
        bench.TextInto(load, 0, path);
        CProbeInst* text = bench.Probe(load, 0);
        CProbeInst* loaded = bench.Probe(load, 1);
        TextBench::Trigger(load, 0); // only the load input acts
        EXPECT_TRUE(loaded->triggers.empty());
        TextBench::Trigger(load, 1);
        EXPECT_EQ(std::string(load->R2L_GetString(load->NextTriggerId(), 0).GetString()), c.text);
        ASSERT_EQ(text->triggers.size(), 1u);
        ASSERT_EQ(loaded->triggers.size(), 1u);
        // The text and the loaded signal go out as two separate triggers, each with its own id.
        EXPECT_NE(text->triggers[0].id, loaded->triggers[0].id);
    }
}

TEST(TextLoad, AFileThatDoesNotOpenOrIsTooLongFiresNothingAndEmptiesTheText)
{
    TextBench bench;
    const std::string path = bench.folder / "in.txt";
    WriteBytes(path, "earlier");
    CInst* load = bench.Make<CInstTextLoad>(kTextLoad);
    CValueInst* pathSource = bench.TextInto(load, 0, path);
    CProbeInst* loaded = bench.Probe(load, 1);
    TextBench::Trigger(load, 1);
    ASSERT_EQ(loaded->triggers.size(), 1u);

    // Longer than a text can hold: a sparse file of 2^31 bytes.
    const std::string huge = bench.folder / "huge.txt";
    {
        const int fd = open(huge.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        // Sets the length without writing data, so the file takes up almost no disk space. 2^31 is
        // one more than the largest signed 32-bit number.
        ASSERT_EQ(ftruncate(fd, off_t(1) << 31), 0);
        close(fd);
    }
    // Each round loads the good file first. Otherwise the text would already be empty from the
    // round before, and the second bad path would prove nothing.
    for (const std::string& bad : {bench.folder / "missing.txt", huge}) {
        SCOPED_TRACE(bad);
        pathSource->stringValue = path.c_str();
        TextBench::Trigger(load, 1);
        ASSERT_FALSE(load->R2L_GetString(load->NextTriggerId(), 0).IsEmpty());
        const size_t before = loaded->triggers.size();
        pathSource->stringValue = bad.c_str();
        TextBench::Trigger(load, 1);
        EXPECT_EQ(loaded->triggers.size(), before);
        EXPECT_TRUE(load->R2L_GetString(load->NextTriggerId(), 0).IsEmpty());
    }
}

TEST(TextSave, RelativePathsAndBareNamesLandUnderTheBaseFolderWithMissingFoldersMade)
{
    for (const std::string& relative : {std::string("made/twice/out.txt"), std::string("plain.txt"),
                                        std::string("./made/../up.txt")}) {
        SCOPED_TRACE(relative);
        TextBench bench;
        CInstTextSave* save = bench.Saver("abc", relative);
        TextBench::Trigger(save, 1); // only the save input acts
        EXPECT_TRUE(bench.saved->triggers.empty());
        TextBench::Trigger(save, 2);
        // Worked out from the names alone, without looking at the disk: "./made/../up.txt" becomes
        // up.txt directly in the base folder.
        const std::string target = (bench.folder.Path() / relative).lexically_normal().string();
        EXPECT_EQ(FileBytes(target), "abc");
        EXPECT_EQ(bench.saved->triggers.size(), 1u);

        // And back through a load of the same relative path.
        CInst* load = bench.Make<CInstTextLoad>(kTextLoad);
        bench.TextInto(load, 0, relative);
        TextBench::Trigger(load, 1);
        EXPECT_EQ(std::string(load->R2L_GetString(load->NextTriggerId(), 0).GetString()), "abc");
    }
}

TEST(TextSave, ADiskTooFullForTheTextRefusesTheSave)
{
    // The save keeps a margin beyond the bare size: 5000 bytes would fit into 6 kilobytes, yet are
    // refused there and saved with 7. Even an empty text is refused with 1 kilobyte free. When the
    // query fails the amount is unknown, and the save goes ahead.
    const struct {
        std::optional<int32_t> freeKilobytes; // none: the query fails
        size_t bytes;
        bool saves;
    } cases[] = {
        {1, 0, false},    {1, 3, false},     {6, 5000, false},
        {7, 5000, true},  {2, 999, true},    {std::nullopt, 5000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        TextBench bench;
        const std::string path = bench.folder / "out.txt";
        CInstTextSave* save = bench.Saver(std::string(c.bytes, 'z'), path);
        std::string asked;
        // Stands in for the real disk. On failure it leaves kilobytes untouched and returns false,
        // so the number must not be used then.
        save->SetFreeSpaceQuery([&](const CString& folder, int32_t& kilobytes) {
            asked = folder.GetString();
            if (c.freeKilobytes)
                kilobytes = *c.freeKilobytes;
            return c.freeKilobytes.has_value();
        });
        TextBench::Trigger(save, 2);
        // The question is about the folder that will hold the file, not the file, which does not
        // exist yet.
        EXPECT_EQ(asked, bench.folder.Path().string());
        EXPECT_EQ(std::filesystem::exists(path), c.saves);
        EXPECT_EQ(bench.saved->triggers.size(), c.saves ? 1u : 0u);
    }
}

// Lowers the file-size limit of the process for a scope; SIGXFSZ ignored, so a write
// beyond it fails (as it does for root too) instead of ending the process.
class ScopedFileSizeLimit {
public:
    // The signal is ignored before the limit drops, so no write can meet the limit while the
    // signal would still end the process. Only the soft limit is lowered, because a process
    // without privileges could not raise the hard one again. The limit holds for all files the
    // process writes, so keep the scope short.
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_before;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Undone in reverse: the limit goes up first, while the signal is still ignored.
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit m_before{};
    void (*m_handler)(int) = SIG_DFL;
};

TEST(TextSave, ASaveFailingMidWriteKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    TextBench bench;
    const std::string path = bench.folder / "out.txt";
    WriteBytes(path, "the old contents");
    // Differs from the usual mode of a new file, so the check at the end can tell whether the
    // permissions were carried over.
    chmod(path.c_str(), 0640);
    CInstTextSave* save = bench.Saver(std::string(64 * 1024, 'n'), path);
    {
        // A quarter of the text fits, so the write starts well and breaks off after 16384 of 65536
        // bytes.
        ScopedFileSizeLimit limit(16 * 1024);
        TextBench::Trigger(save, 2);
    }
    EXPECT_TRUE(bench.saved->triggers.empty());
    EXPECT_EQ(FileBytes(path), "the old contents");
    EXPECT_EQ(FolderEntries(bench.folder.Path()), std::vector<std::string>{"out.txt"});

    // Without the limit the same save replaces it and keeps its permissions.
    TextBench::Trigger(save, 2);
    // One in total: the failed save added none.
    EXPECT_EQ(bench.saved->triggers.size(), 1u);
    EXPECT_EQ(FileBytes(path), std::string(64 * 1024, 'n'));
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0640));
    EXPECT_EQ(FolderEntries(bench.folder.Path()), std::vector<std::string>{"out.txt"});
}

TEST(TextSave, AnEmptyPathDoesNothing)
{
    TextBench bench;
    CInstTextSave* save = bench.Saver("abc", "");
    TextBench::Trigger(save, 2);
    EXPECT_TRUE(bench.saved->triggers.empty());
    // Nothing else puts files here, so a single entry would mean that the save had written
    // something, if only a temporary file.
    EXPECT_TRUE(FolderEntries(bench.folder.Path()).empty());
}

} // namespace
