/*
 * Checks the container that wraps a schematic stream: on storing it keeps a zip when that is
 * shorter and the plain bytes otherwise, and on loading it unpacks a zip's first entry. Store and
 * Load run a stream through memory files in the two directions, and ZipOf builds a zip without the
 * container, so that loading is also checked against a foreign one. Damage shows at the first read
 * and not at construction.
 */
#include "shell/CSchematicArchive.h"

#include "platform/win/DebugLog.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>
#include <random>
#include <zip.h>

namespace {

using shell_test::Bytes;

Bytes FileBytes(CFile& file)
{
    Bytes bytes(size_t(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    file.SeekToBegin();
    return bytes;
}

Bytes Store(const Bytes& stream)
{
    // The container lives in an inner block because it may hold data until it is destroyed; outer
    // is read only after that.
    CMemFile outer(1024);
    {
        CSchematicArchive container(&outer, false);
        if (!stream.empty())
            container.GetArchive().Write(stream.data(), UINT(stream.size()));
    }
    return FileBytes(outer);
}

// Everything the loading container's stream yields.
Bytes Load(const Bytes& stored)
{
    // Writing leaves the position at the end, so the file is rewound before the container looks at
    // it. The loop then reads until a read yields nothing.
    CMemFile outer(1024);
    outer.Write(stored.data(), UINT(stored.size()));
    outer.SeekToBegin();
    CSchematicArchive container(&outer, true);
    Bytes out;
    uint8_t chunk[65536];
    while (const UINT n = container.GetArchive().Read(chunk, sizeof chunk))
        out.insert(out.end(), chunk, chunk + n);
    return out;
}

bool StartsWithPK(const Bytes& b)
{
    return b.size() >= 2 && b[0] == 'P' && b[1] == 'K';
}

// The text has 15 characters, so the index never reaches its terminating zero. The constant
// repetition makes the result shrink well.
Bytes Repeating(size_t size)
{
    Bytes b(size);
    for (size_t i = 0; i < size; ++i)
        b[i] = uint8_t("schematic body "[i % 15]);
    return b;
}

Bytes Random(size_t size)
{
    // The fixed seed gives the same bytes on every run, and such bytes do not get shorter when
    // deflated.
    std::mt19937 random(7);
    Bytes b(size);
    for (uint8_t& v : b)
        v = uint8_t(random());
    return b;
}

// A zip made by the zip library alone, with one entry of that name.
Bytes ZipOf(const char* entryName, const Bytes& contents, const std::filesystem::path& path)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    zip_fileinfo info{};
    zipOpenNewFileInZip64(zip, entryName, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 0);
    zipWriteInFileInZip(zip, contents.data(), unsigned(contents.size()));
    zipCloseFileInZip(zip);
    zipClose(zip, nullptr);
    return shell_test::ReadBytes(path);
}

TEST(SchematicArchive, StoredFormsRoundTrip)
{
    struct Case {
        const char* what;
        Bytes stream;
        bool zipped;
    };
    // The two letters stay plain because the headers of a zip alone are longer than they are.
    const Case cases[] = {
        {"compressible", Repeating(100000), true},
        {"exact multiple of the unpack chunk", Repeating(2000000), true},
        {"incompressible", Random(300000), false},
        {"empty", {}, false},
        {"tiny", shell_test::ToBytes("ab"), false},
    };
    for (const Case& c : cases) {
        const Bytes stored = Store(c.stream);
        EXPECT_EQ(StartsWithPK(stored), c.zipped) << c.what;
        if (c.zipped) {
            EXPECT_LT(stored.size(), c.stream.size()) << c.what;
            EXPECT_EQ(Load(stored), c.stream) << c.what;
        } else { // a plain stream is read without the container
            EXPECT_EQ(stored, c.stream) << c.what;
        }
    }
}

TEST(SchematicArchive, ReadsTheFirstEntryWhateverItsNameAndFromAPath)
{
    shell_test::TempHome home;
    const Bytes body = Repeating(1500000);
    const auto path = home.Root() / "other.zip";
    const Bytes zip = ZipOf("other-name.bin", body, path);
    EXPECT_EQ(Load(zip), body);

    auto container = CSchematicArchive::CSchematicArchiveFromPath(path.c_str());
    // The buffer is ten bytes larger than the body, so a count equal to the body's size shows that
    // the stream ends there.
    Bytes read(body.size() + 10);
    EXPECT_EQ(container->GetArchive().Read(read.data(), UINT(read.size())), body.size());
    read.resize(body.size());
    EXPECT_EQ(read, body);
}

TEST(SchematicArchive, ABrokenZipIsLoggedAndFailsTheFirstRead)
{
    std::vector<std::string> log;
    const DebugLogHook old = SetDebugLogHook([&](const char* text) { log.emplace_back(text); });
    Bytes damaged = Store(Repeating(200000));
    ASSERT_TRUE(StartsWithPK(damaged));
    // Only one byte in the middle changes. The leading PK stays, so the bytes are still taken for
    // a zip and fail in unpacking.
    damaged[damaged.size() / 2] ^= 0x5A;
    const Bytes corrupt = damaged; // inside the deflated data
    const Bytes notZip = shell_test::ToBytes("PK but nothing more");
    for (const Bytes* stored : {&corrupt, &notZip}) {
        log.clear();
        CMemFile outer(1024);
        outer.Write(stored->data(), UINT(stored->size()));
        outer.SeekToBegin();
        CSchematicArchive container(&outer, true);
        int value = 0;
        EXPECT_THROW(container.GetArchive() >> value, CArchiveException);
        // One failure gives one log line, already written by the container although the exception
        // only comes with the read.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], "Schematic container: " + container.UnpackFailure() + "\n");

        // A caller that reports the failure itself has it kept, not logged.
        log.clear();
        // The first container has read from the same file, so it is rewound for the second.
        outer.SeekToBegin();
        CSchematicArchive quiet(&outer, true, CSchematicArchive::Failures::Kept);
        EXPECT_EQ(quiet.UnpackFailure(), container.UnpackFailure());
        EXPECT_THROW(quiet.GetArchive() >> value, CArchiveException);
        EXPECT_TRUE(log.empty());
    }
    // The hook writes to the local log and must not outlive it.
    SetDebugLogHook(old);
}

} // namespace
