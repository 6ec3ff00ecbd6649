#include "shell/CEmbeddedArchiveReader.h"
#include "shell/CEmbeddedArchiveWriter.h"
#include "shell/EmbeddedArchiveFormat.h"

#include "platform/mfc/CMemFile.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

using shell_test::Bytes;
namespace fs = std::filesystem;
using AddFunction = int (*)(int, int);

Bytes MemoryFileBytes(CMemFile& file)
{
    Bytes bytes(size_t(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

// An archive put together field by field, so that any field can be made wrong.
struct RawEntry {
    std::string name;
    Bytes payload;
    bool transform = true;
    int64_t offsetDelta = 0;       // added to the true offset
    std::optional<int32_t> size;   // instead of the payload's size
    std::optional<int32_t> nameLength;
};

void PutInt32(Bytes& out, int64_t value)
{
    const auto v = uint32_t(value);
    out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

Bytes BuildArchive(const Bytes& head, const std::vector<RawEntry>& entries,
                   std::optional<int32_t> count = std::nullopt)
{
    Bytes out = head;
    std::vector<size_t> offsets;
    for (const RawEntry& e : entries) {
        offsets.push_back(out.size());
        Bytes payload = e.payload;
        if (e.transform)
            embedded_archive::TransformPayload(payload.data(), payload.size(), 0);
        out.insert(out.end(), payload.begin(), payload.end());
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const RawEntry& e = entries[i];
        PutInt32(out, int64_t(offsets[i]) + e.offsetDelta);
        PutInt32(out, e.size.value_or(int32_t(e.payload.size())));
        out.insert(out.end(), e.name.begin(), e.name.end());
        PutInt32(out, e.nameLength.value_or(int32_t(e.name.size())));
    }
    PutInt32(out, count.value_or(int32_t(entries.size())));
    out.insert(out.end(), {'Q', 'X', 'L', 'R'});
    return out;
}

class EmbeddedArchiveTest : public ::testing::Test {
protected:
    fs::path Write(const Bytes& bytes, const char* name = "product.so")
    {
        const fs::path path = m_home.Root() / name;
        shell_test::WriteBytes(path, bytes);
        return path;
    }
    std::vector<Bytes> Schematics(CEmbeddedArchiveReader& reader)
    {
        std::vector<Bytes> out;
        for (auto& file : reader.MemoryFiles())
            out.push_back(MemoryFileBytes(*file));
        return out;
    }
    // Files in the test folder other than those named.
    std::vector<std::string> Leftovers(std::initializer_list<std::string> expected)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_home.Root())) {
            const std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                names.push_back(name);
        }
        return names;
    }

    shell_test::TempHome m_home;
    const Bytes m_head = shell_test::ToBytes("template bytes of a library");
    const Bytes m_schematic = shell_test::ToBytes("schematic stream \x01\x02 with bytes");
};

TEST_F(EmbeddedArchiveTest, WriterAndReaderAgree)
{
    const fs::path templ = Write(m_head, "template.so");
    chmod(templ.c_str(), 0751);
    CMemFile older(1024), newer(1024);
    const Bytes first = shell_test::ToBytes("first schematic"), second = m_schematic;
    older.Write(first.data(), UINT(first.size()));
    newer.Write(second.data(), UINT(second.size()));
    older.SeekToBegin();
    newer.SeekToBegin();
    const fs::path info = Write(shell_test::ToBytes("info"), "notes.inf");

    CEmbeddedArchiveWriter writer(templ.c_str(), "/nonexistent/work");
    EXPECT_FALSE(writer.AddFileObject(nullptr, "null.cvx"));
    EXPECT_FALSE(writer.AddFilePath((m_home.Root() / "missing.so").c_str()));
    ASSERT_TRUE(writer.AddFileObject(&older, embedded_archive::kSchematicEntryName));
    ASSERT_TRUE(writer.AddFilePath(CORVANE_PROBE_LIBRARY));
    ASSERT_TRUE(writer.AddFilePath(info.c_str()));
    ASSERT_TRUE(writer.AddFileObject(&newer, "second.cvx"));
    const fs::path product = m_home.Root() / "product.so";
    ASSERT_EQ(writer.Write(product.c_str()), CEmbeddedArchiveWriter::kWritten);

    const Bytes written = shell_test::ReadBytes(product);
    EXPECT_TRUE(std::equal(m_head.begin(), m_head.end(), written.begin()));
    // Schematic payloads are stored transformed, libraries as they are.
    EXPECT_EQ(std::search(written.begin(), written.end(), first.begin(), first.end()), written.end());
    const Bytes library = shell_test::ReadBytes(CORVANE_PROBE_LIBRARY);
    EXPECT_NE(std::search(written.begin(), written.end(), library.begin(), library.end()),
              written.end());
    EXPECT_EQ(fs::status(product).permissions(), fs::status(templ).permissions());
    EXPECT_EQ(Leftovers({"template.so", "notes.inf", "product.so"}), std::vector<std::string>{});

    CEmbeddedArchiveReader reader(product.c_str());
    EXPECT_FALSE(reader.IsDamaged());
    EXPECT_EQ(reader.Fault(), nullptr);
    EXPECT_EQ(Schematics(reader), (std::vector<Bytes>{second, first})); // last written first
    const auto& libraries = reader.Libraries().byName;
    ASSERT_EQ(libraries.size(), 1u);
    MemoryDllModule* module = libraries.at(CORVANE_PROBE_LIBRARY);
    ASSERT_NE(module, nullptr);
    auto add = reinterpret_cast<AddFunction>(GetMemoryDllProc(module, "CorvaneProbeAdd"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(1, 1), 42);
}

TEST_F(EmbeddedArchiveTest, TheTransformDependsOnlyOnPositionInThePayload)
{
    Bytes zeros(300, 0);
    Bytes whole = zeros, pieces = zeros;
    embedded_archive::TransformPayload(whole.data(), whole.size(), 0);
    embedded_archive::TransformPayload(pieces.data(), 100, 0);
    embedded_archive::TransformPayload(pieces.data() + 100, 200, 100);
    EXPECT_EQ(whole, pieces);
    EXPECT_NE(whole, zeros);
    EXPECT_NE(Bytes(whole.begin(), whole.begin() + 8), Bytes(whole.begin() + 8, whole.begin() + 16));
    for (uint32_t position : {0u, 1u, 255u, 65536u, 0x7FFFFFFFu})
        for (int b = 0; b < 256; ++b)
            ASSERT_EQ(embedded_archive::InverseTransformByte(
                          embedded_archive::TransformByte(uint8_t(b), position), position),
                      b);
}

TEST_F(EmbeddedArchiveTest, LibrariesByNameKeepTheFirstWrittenAndNullForFailures)
{
    const Bytes probeA = shell_test::ReadBytes(CORVANE_PROBE_LIBRARY);
    const Bytes probeB = shell_test::ReadBytes(CORVANE_PROBE_LIBRARY_B);
    const fs::path path = Write(BuildArchive(m_head, {
        {"mod.cvx", m_schematic},
        {"/x/same.so", probeA, false},
        {"/x/same.so", probeB, false},
        {"/x/broken.dll", shell_test::ToBytes("not a library"), false},
        {"/x/empty.so", {}, false},
    }));
    CEmbeddedArchiveReader reader(path.c_str());
    const auto& byName = reader.Libraries().byName;
    ASSERT_EQ(byName.size(), 3u);
    EXPECT_EQ(byName.at("/x/broken.dll"), nullptr);
    EXPECT_EQ(byName.at("/x/empty.so"), nullptr);
    auto add = reinterpret_cast<AddFunction>(GetMemoryDllProc(byName.at("/x/same.so"), "CorvaneProbeAdd"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(0, 0), 40);                        // the one written first
    EXPECT_EQ(reader.Libraries().loaded.size(), 2u); // the other stays loaded, and owned
}

TEST_F(EmbeddedArchiveTest, DamagedArchivesFailCleanly)
{
    const Bytes good = BuildArchive(m_head, {{"mod.cvx", m_schematic}, {"x.inf", {1, 2}}});
    struct Case {
        const char* what;
        Bytes file;
        size_t schematics;
        bool damaged;
        const char* fault;
    };
    const int64_t huge = int64_t(1) << 30;
    const int64_t atStart = -int64_t(m_head.size());
    const char* noArchive = "the file carries no archive";
    const char* walk = "the archive's directory is damaged";
    const char* outside = "an archive entry lies outside the file";
    const char* misplaced = "the archive's entries are not where its directory says";
    const Case cases[] = {
        {"intact", good, 1, false, nullptr},
        {"no magic", Bytes(good.begin(), good.end() - 1), 0, false, noArchive},
        {"shorter than the trailer", shell_test::ToBytes("QXLR"), 0, false, noArchive},
        {"count 0", BuildArchive(m_head, {}), 0, false, nullptr},
        {"count negative", BuildArchive(m_head, {{"mod.cvx", m_schematic}}, -1), 0, true, walk},
        {"count too large", BuildArchive(m_head, {{"mod.cvx", m_schematic}}, 1000000), 0, true, walk},
        {"count beyond the records",
         BuildArchive(m_head, {{"mod.cvx", m_schematic}, {"a.inf", {0xFF, 0xFF, 0xFF, 0xFF}, false}}, 3),
         0, true, walk},
        // The record left out holds the schematic: the rest of the directory does not end
        // where the payloads do.
        {"count short of the records",
         BuildArchive(m_head, {{"mod.cvx", m_schematic}, {"x.inf", {1, 2}}}, 1), 0, false, misplaced},
        {"name length negative", BuildArchive(m_head, {{"mod.cvx", m_schematic, true, 0, {}, -5}}), 0, true, walk},
        {"name length too large",
         BuildArchive(m_head, {{"mod.cvx", m_schematic, true, 0, {}, 0x7FFFFFF0}}), 0, true, walk},
        {"offset negative",
         BuildArchive(m_head, {{"a.cvx", m_schematic, true, -huge}, {"mod.cvx", m_schematic}}), 1, false,
         outside},
        {"offset beyond the file",
         BuildArchive(m_head, {{"a.cvx", m_schematic, true, huge}, {"mod.cvx", m_schematic}}), 1, false,
         outside},
        // Offset 0 is inside the file, but the bytes there are the template's.
        {"offset 0", BuildArchive(m_head, {{"mod.cvx", m_schematic, true, atStart}}), 1, false, misplaced},
        {"offset off by one", BuildArchive(m_head, {{"mod.cvx", m_schematic, true, 1}}), 1, false, misplaced},
        {"second offset lying",
         BuildArchive(m_head, {{"x.inf", {1, 2}}, {"mod.cvx", m_schematic, true, -1}}), 1, false, misplaced},
        {"size into the directory",
         BuildArchive(m_head, {{"mod.cvx", m_schematic, true, 0, int32_t(m_schematic.size() + 4)}}), 1,
         false, misplaced},
        {"size negative", BuildArchive(m_head, {{"mod.cvx", m_schematic, true, 0, -1}}), 0, false, outside},
        {"size beyond the file",
         BuildArchive(m_head, {{"mod.cvx", m_schematic, true, 0, 0x7FFFFFFF}}), 0, false, outside},
        {"zero-byte schematic", BuildArchive(m_head, {{"mod.cvx", {}}}), 0, false, nullptr},
        {"no schematic entry", BuildArchive(m_head, {{"x.inf", m_schematic}, {"y.txt", {1}}}), 0, false,
         nullptr},
        {"truncated inside the directory", Bytes(good.begin(), good.begin() + long(good.size()) - 12), 0,
         false, noArchive},
        {"empty file", {}, 0, false, noArchive},
    };
    for (const Case& c : cases) {
        const fs::path path = Write(c.file);
        CEmbeddedArchiveReader reader(path.c_str());
        EXPECT_EQ(reader.MemoryFiles().size(), c.schematics) << c.what;
        EXPECT_EQ(reader.IsDamaged(), c.damaged) << c.what;
        EXPECT_STREQ(reader.Fault(), c.fault) << c.what;
        EXPECT_TRUE(reader.Libraries().byName.empty()) << c.what;
        if (c.schematics == 1 && c.fault != misplaced) {
            EXPECT_EQ(MemoryFileBytes(*reader.MemoryFiles()[0]), m_schematic) << c.what;
        }
    }
    CEmbeddedArchiveReader missing((m_home.Root() / "no-such-file").c_str());
    EXPECT_TRUE(missing.MemoryFiles().empty());
    EXPECT_STREQ(missing.Fault(), "the file cannot be read");
}

class WriterFailureTest : public EmbeddedArchiveTest {
protected:
    void SetUp() override
    {
        m_template = Write(Bytes(4096, 0xAB), "template.so");
        m_entryFile = Write(Bytes(100000, 0x11), "big.so");
        m_object.Write(m_schematic.data(), UINT(m_schematic.size()));
        m_object.SeekToBegin();
    }
    // The destination keeps what it held, and nothing else is left in the folder.
    void ExpectNothingLeftBehind(const char* what)
    {
        EXPECT_EQ(shell_test::ReadBytes(m_destination), shell_test::ToBytes("old product")) << what;
        EXPECT_EQ(Leftovers({"template.so", "big.so", "product.so"}), std::vector<std::string>{})
            << what;
    }

    fs::path m_template, m_entryFile;
    const fs::path m_destination = Write(shell_test::ToBytes("old product"), "product.so");
    CMemFile m_object{1024};
};

TEST_F(WriterFailureTest, NoEntries)
{
    CEmbeddedArchiveWriter writer(m_template.c_str(), "");
    EXPECT_EQ(writer.Write(m_destination.c_str()), CEmbeddedArchiveWriter::kNoEntries);
    ExpectNothingLeftBehind("no entries");
}

TEST_F(WriterFailureTest, TemplateOrDestinationFolderMissing)
{
    CEmbeddedArchiveWriter writer((m_home.Root() / "missing.so").c_str(), "");
    ASSERT_TRUE(writer.AddFileObject(&m_object, "mod.cvx"));
    EXPECT_EQ(writer.Write(m_destination.c_str()), CEmbeddedArchiveWriter::kCopyFailed);
    ExpectNothingLeftBehind("template missing");
    CEmbeddedArchiveWriter elsewhere(m_template.c_str(), "");
    ASSERT_TRUE(elsewhere.AddFileObject(&m_object, "mod.cvx"));
    EXPECT_EQ(elsewhere.Write((m_home.Root() / "no-folder" / "p.so").c_str()),
              CEmbeddedArchiveWriter::kCopyFailed);
    ExpectNothingLeftBehind("destination folder missing");
}

TEST_F(WriterFailureTest, WriteErrorInTheMiddle)
{
    // A file-size limit that the template copy fits under but the entry does not: the
    // write fails with EFBIG (the signal is ignored) in a child process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{20000, 20000};
        setrlimit(RLIMIT_FSIZE, &limit);
        CEmbeddedArchiveWriter writer(m_template.c_str(), "");
        writer.AddFileObject(&m_object, "mod.cvx");
        writer.AddFilePath(m_entryFile.c_str());
        _exit(writer.Write(m_destination.c_str()));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), CEmbeddedArchiveWriter::kWriteFailed);
    ExpectNothingLeftBehind("write error");
}

TEST_F(WriterFailureTest, EntryFileGoneOrObjectShorter)
{
    const fs::path vanishing = Write(Bytes(10, 1), "vanishing.so");
    CEmbeddedArchiveWriter writer(m_template.c_str(), "");
    ASSERT_TRUE(writer.AddFileObject(&m_object, "mod.cvx"));
    ASSERT_TRUE(writer.AddFilePath(vanishing.c_str()));
    fs::remove(vanishing);
    EXPECT_EQ(writer.Write(m_destination.c_str()), CEmbeddedArchiveWriter::kEntryFileMissing);
    ExpectNothingLeftBehind("entry file gone");

    // An object that lost bytes after it was added would give a lying directory.
    CEmbeddedArchiveWriter shrinking(m_template.c_str(), "");
    ASSERT_TRUE(shrinking.AddFileObject(&m_object, "mod.cvx"));
    m_object.SetLength(3);
    EXPECT_EQ(shrinking.Write(m_destination.c_str()), CEmbeddedArchiveWriter::kWriteFailed);
    ExpectNothingLeftBehind("object shorter");
}

} // namespace
