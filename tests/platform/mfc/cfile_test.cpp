/*
 * Checks file access on real files in a throwaway folder, on memory buffers, and through an
 * archive laid over a disk file. The fixture makes a new folder before each disk test and deletes
 * it afterwards, so those tests share no files. Within a test the reads, writes, seeks and resizes
 * share one file position, so their order decides the expected values.
 */
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CMemFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class CFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "cfile_XXXXXX").string();
        // mkdtemp overwrites the X's in place and so needs a writable buffer. If it fails, the
        // assertion leaves SetUp, dir stays empty and googletest skips the test body.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }

    fs::path dir;
};

TEST_F(CFileTest, WriteSeekReadAndResize)
{
    std::string path = Path("data.bin");
    CFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite));
    f.Write("hello world", 11);
    EXPECT_EQ(f.GetLength(), 11u);
    EXPECT_EQ(f.Seek(-5, CFile::end), 6u);
    char buf[16] = {};
    // Asking for more than is left gives a short count, not an error. The zeroed buffer supplies
    // the terminator that the string comparison needs.
    EXPECT_EQ(f.Read(buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "world");
    EXPECT_EQ(f.Read(buf, 1), 0u);
    f.SetLength(5);
    // The position stood at 11, past the new end, and comes back to 5.
    EXPECT_EQ(f.GetPosition(), 5u);
    f.SeekToBegin();
    EXPECT_EQ(f.Read(buf, sizeof buf), 5u);
    EXPECT_EQ(f.SeekToEnd(), 5u);
    EXPECT_THROW(f.Seek(-1, CFile::begin), CFileException);
    EXPECT_EQ(std::string(f.GetFileName()), "data.bin");
    f.Close();
    EXPECT_EQ(f.m_hFile, CFile::hFileNull);

    // modeNoTruncate keeps the contents; a backslash path names the same file.
    std::string back = dir.string() + "\\data.bin";
    CFile again(back.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    EXPECT_EQ(again.GetLength(), 5u);
    EXPECT_EQ(std::string(again.GetFileName()), "data.bin");
}

TEST_F(CFileTest, OpenFailuresGiveTheCause)
{
    struct Case {
        std::string path;
        UINT flags;
        int cause;
    };
    // The first two rows differ in what is missing: the file itself, or a folder on the way to it.
    const Case cases[] = {
        {Path("missing"), CFile::modeRead, CFileException::fileNotFound},
        {Path("no/such/folder/file"), CFile::modeCreate | CFile::modeWrite,
         CFileException::badPath},
        {dir.string(), CFile::modeRead, CFileException::accessDenied},
        {"", CFile::modeRead, CFileException::fileNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CFile f;
        CFileException e;
        EXPECT_FALSE(f.Open(c.path.c_str(), c.flags, &e));
        EXPECT_EQ(e.m_cause, c.cause);
        EXPECT_EQ(f.m_hFile, CFile::hFileNull);
    }
    try {
        // The constructor takes no exception object to fill, so the failure is thrown, where Open
        // returned false.
        CFile f(Path("missing").c_str(), CFile::modeRead);
        FAIL() << "opened a missing file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(std::string(e.m_strFileName), Path("missing"));
    }
}

TEST_F(CFileTest, ArchiveOverADiskFile)
{
    std::string path = Path("ar.bin");
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        // Declared after the file, the archive is destroyed first, while the file it writes to is
        // still open.
        CArchive ar(&f, CArchive::store);
        ar << CString("name") << LONG(-1) << 0.5f;
    } // the archive closes before the file
    CFile f(path.c_str(), CFile::modeRead);
    // One length byte, four characters, four bytes of LONG and four of float make 13.
    EXPECT_EQ(f.GetLength(), 13u);
    CArchive ar(&f, CArchive::load);
    CString s;
    LONG l = 0;
    float x = 0;
    ar >> s >> l >> x;
    EXPECT_TRUE(s == "name");
    EXPECT_EQ(l, -1);
    EXPECT_EQ(x, 0.5f);
    EXPECT_THROW(ar >> x, CArchiveException);
}

TEST(CMemFile, GrowsReadsSeeksAndDetaches)
{
    CMemFile f(2000000);
    f.Write("abc", 3);
    EXPECT_EQ(f.Seek(5, CFile::begin), 5u);
    f.Write("z", 1); // the gap reads as zeros
    EXPECT_EQ(f.GetLength(), 6u);
    f.SeekToBegin();
    // Filled with ones, so that zeros found after the read must have come from the file.
    char buf[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(f.Read(buf, 8), 6u);
    EXPECT_EQ(std::string(buf, 6), std::string("abc\0\0z", 6));
    EXPECT_EQ(f.Read(buf, 1), 0u);
    EXPECT_EQ(f.Seek(-2, CFile::current), 4u);
    EXPECT_THROW(f.Seek(-7, CFile::end), CFileException);
    f.SetLength(2);
    EXPECT_EQ(f.GetPosition(), 2u);
    f.SetLength(4);
    f.SeekToBegin();
    EXPECT_EQ(f.Read(buf, 8), 4u);
    // Index 2 held 'c' before the cut to two bytes; growing again must give zero there, not the
    // old byte.
    EXPECT_EQ(std::string(buf, 4), std::string("ab\0\0", 4));

    BYTE* data = f.Detach();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[1], 'b');
    // Detach hands the buffer over, and the caller has to release it with free.
    std::free(data);
    EXPECT_EQ(f.GetLength(), 0u);
    f.Write("again", 5); // a detached file starts over
    EXPECT_EQ(f.GetLength(), 5u);
}

TEST(CMemFile, AttachedBuffersStayTheCallers)
{
    BYTE bytes[4] = {'w', 'x', 'y', 'z'};
    CMemFile fixed(bytes, 4); // no growth: holds the bytes
    EXPECT_EQ(fixed.GetLength(), 4u);
    fixed.Seek(1, CFile::begin);
    fixed.Write("Q", 1);
    EXPECT_EQ(bytes[1], 'Q');
    // The position is 2, so five more bytes would end at 7, beyond the four that a fixed buffer
    // holds.
    EXPECT_THROW(fixed.Write("12345", 5), CMemoryException);
    EXPECT_EQ(fixed.Detach(), bytes);

    CMemFile growing;
    growing.Attach(bytes, 4, 16); // growable: starts empty over the buffer
    EXPECT_EQ(growing.GetLength(), 0u);
    growing.Write("12345678", 8);
    EXPECT_EQ(bytes[0], 'w'); // outgrowing moved the file into a buffer of its own
    BYTE* own = growing.Detach();
    EXPECT_NE(own, bytes);
    EXPECT_EQ(own[7], '8');
    // This buffer came from the file, not from the caller's array, so it must be freed here.
    std::free(own);

    CMemFile closed;
    closed.Write("a", 1);
    closed.Close();
    EXPECT_EQ(closed.GetLength(), 0u);
    EXPECT_THROW(closed.Write("a", 1), CMemoryException);
}

} // namespace
