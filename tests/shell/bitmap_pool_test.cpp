// The bitmap pool: sharing equal images, what is deleted in which run mode, and the
// saved list of PNG images with every position kept.
#include "base/BitmapEquality.h"
#include "base/CBitmapPool.h"
#include "base/RunMode.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"

#include "platform/mfc/CMemFile.h"

#include <functional>
#include <memory>

using namespace Gdiplus;

namespace {

// Tests the pool through its counts, positions and saved bytes. Pooled makes one-colour bitmaps
// for the pool to take over, while Stored and Loaded run a save or a load against an archive in
// memory, so lists can be passed from one pool to another, cut short or written by hand.
// ScopedMode sets the process-wide run mode for one scope and puts the old one back, because what
// happens to an unused bitmap depends on it. Positions matter throughout, as a bitmap is found
// again by its index in the saved list.
class ScopedMode {
public:
    explicit ScopedMode(int32_t mode) : m_previous(GetRunMode()) { SetRunMode(mode); }
    ~ScopedMode() { SetRunMode(m_previous); }

private:
    int32_t m_previous;
};

std::vector<BYTE> Stored(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        // The archive buffers what it is given, so it is closed and gone before the file's length
        // is read.
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(size_t(file.GetLength()));
    file.SeekToBegin();
    // An empty vector may have a null data pointer, so nothing is read into it.
    if (!bytes.empty())
        file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

// Takes the bytes by value because the memory file works on a writable buffer it does not own; the
// copy lives until the load is over and the caller's bytes stay as they were. What read throws
// passes through to the test.
void Loaded(std::vector<BYTE> bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// A pooled bitmap of one colour, as the pool makes them from a decoded image.
CLMBitmap* Pooled(ARGB colour, int width = 4, int height = 3)
{
    auto image = std::make_unique<Bitmap>(width, height, PixelFormat32bppARGB);
    {
        // The Graphics must be gone before the image it draws on is handed over.
        Graphics graphics(image.get());
        graphics.Clear(Color(colour));
    }
    // The raw pointer belongs to the caller until the pool's Add takes it; a bitmap that is never
    // added has to be deleted by its test.
    return CLMBitmap::FromStored(std::move(image)).release();
}

// One pixel is enough, since the test bitmaps have a single colour. The bitmap must not be null.
ARGB PixelOf(Bitmap* bitmap)
{
    Color c;
    bitmap->GetPixel(0, 0, &c);
    return c.GetValue();
}

class BitmapPoolTest : public GdiplusTest {};

TEST_F(BitmapPoolTest, TranslucentPremultipliedPixelsSurvivePng)
{
    Bitmap original(3, 2, PixelFormat32bppPARGB);
    // From opaque through nearly and fully transparent, laid out row by row: entry 4 goes to x =
    // 1, y = 1.
    const ARGB straight[] = {0x80FF0000, 0x4000FF80, 0xFF123456, 0x01FFFFFF, 0x00000000, 0xC0808080};
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(original.SetPixel(i % 3, i / 3, Color(straight[i])), Ok);

    const std::vector<BYTE> png = EncodePng(original);
    ASSERT_FALSE(png.empty());
    std::unique_ptr<Bitmap> decoded(Bitmap::FromMemory(png.data(), png.size()));
    ASSERT_EQ(decoded->GetLastStatus(), Ok);
    // PNG holds straight alpha, so the decoded image is turned back into the premultiplied format
    // before comparing. The comparison is with the original's pixels and not with the list above,
    // because premultiplying rounds: blue 0x80 at alpha 0x40 is held as 32, and 32 * 255 / 64 is
    // 127.5.
    std::unique_ptr<Bitmap> drawing(decoded->Clone(0, 0, 3, 2, PixelFormat32bppPARGB));
    EXPECT_EQ(ReadPixels(*drawing), ReadPixels(original));
}

TEST_F(BitmapPoolTest, EqualImagesAreSharedAndComparedOverWhite)
{
    CBitmapPool pool;
    CLMBitmap* red = pool.Add(Pooled(0xFFFF0000));
    EXPECT_EQ(pool.Add(Pooled(0xFFFF0000)), red) << "the new copy is deleted";
    // One use for each Add, even where the bitmap handed in was a copy or the pooled one itself.
    EXPECT_EQ(red->GetUseCount(), 2);
    EXPECT_EQ(pool.Add(red), red) << "a pooled bitmap added again is not deleted";
    EXPECT_EQ(red->GetUseCount(), 3);
    EXPECT_EQ(pool.GetCount(), 1);
    EXPECT_NE(pool.Add(Pooled(0xFFFF0001)), red) << "one byte differs";
    EXPECT_NE(pool.Add(Pooled(0xFFFF0000, 3, 4)), red) << "other size";
    // Fully transparent pixels show white whatever colour they hold.
    CLMBitmap* clear = pool.Add(Pooled(0x00FF0000));
    EXPECT_EQ(pool.Add(Pooled(0x000000FF)), clear);
    // The search returns a position, 0 for the first entry, and -1 when no image is equal.
    EXPECT_EQ(pool.FindEqualBitmap(red->GetDrawingImage()), 0);
    EXPECT_EQ(pool.IndexOf(nullptr), CBitmapPool::kNone);
    // Never added to the pool, so the test owns it and deletes it.
    std::unique_ptr<CLMBitmap> stranger(Pooled(0xFF00FF00));
    EXPECT_EQ(pool.IndexOf(stranger.get()), CBitmapPool::kNone) << "unknown bitmaps are saved as none";
    EXPECT_EQ(pool.FindEqualBitmap(stranger->GetDrawingImage()), -1);
}

TEST_F(BitmapPoolTest, LastReleaseDeletesOnlyInPluginRunModes)
{
    struct Case {
        int32_t mode;
        bool kept;
    } const cases[] = {{kRunModeEditor, true}, {kRunModeVst3, false}, {kRunModeVst2, false},
                       {kRunModeFLStudio, true}};
    for (const Case& c : cases) {
        ScopedMode mode(c.mode);
        CBitmapPool pool;
        CLMBitmap* first = pool.Add(Pooled(0xFFFF0000));
        CLMBitmap* second = pool.Add(Pooled(0xFF0000FF));
        // Taking a bitmap by index counts as a use, so the first one now has two and needs two
        // releases.
        pool.GetAt(0);
        EXPECT_FALSE(pool.ReleaseBitmap(first)) << "still used";
        // True means that the last use has ended, not that the bitmap was deleted: it is returned
        // in the modes that keep the entry as well.
        EXPECT_TRUE(pool.ReleaseBitmap(first));
        EXPECT_EQ(pool.GetCount(), c.kept ? 2 : 1) << c.mode;
        // A kept entry holds its place and the second bitmap stays at 1; a deleted one closes the
        // gap and the second moves to 0.
        EXPECT_EQ(pool.IndexOf(second), c.kept ? 1 : 0) << c.mode;
        // In the other modes the first bitmap has been deleted and its pointer must not be used.
        if (c.kept) {
            EXPECT_EQ(pool.GetAt(0), first) << "taken back by a component put back";
        }
        EXPECT_FALSE(pool.ReleaseBitmap(nullptr));
    }
}

TEST_F(BitmapPoolTest, EmptyMiddleEntryKeepsEveryPosition)
{
    ScopedMode mode(kRunModeEditor);
    CBitmapPool pool;
    pool.Add(Pooled(0xFFFF0000));
    CLMBitmap* middle = pool.Add(Pooled(0xFF00FF00));
    pool.Add(Pooled(0x800000FF));
    pool.ReleaseBitmap(middle); // unused: saved without image
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { pool.Save(ar); });

    CBitmapPool loaded;
    Loaded(bytes, [&](CArchive& ar) { loaded.Load(ar); });
    ASSERT_EQ(loaded.GetCount(), 3);
    EXPECT_EQ(PixelOf(loaded.GetGdiBitmapAt(0)), 0xFFFF0000u);
    // The slot has to survive without an image: if it were dropped, the third bitmap would move
    // from 2 to 1 and indexes saved elsewhere would point to the wrong picture.
    EXPECT_EQ(loaded.GetGdiBitmapAt(1), nullptr);
    EXPECT_EQ(loaded.GetAt(1), nullptr);
    EXPECT_EQ(PixelOf(loaded.GetGdiBitmapAt(2)), 0x800000FFu);
    // Components take their bitmaps; the slot stays saved as empty.
    loaded.GetAt(0);
    // Loaded bitmaps have no users yet, and unused ones are saved without their image. Both must
    // be taken first for the second save to match the first byte for byte.
    loaded.GetAt(2);
    EXPECT_EQ(Stored([&](CArchive& ar) { loaded.Save(ar); }), bytes);
}

TEST_F(BitmapPoolTest, ExportSaveHoldsOnlyUsedBitmaps)
{
    ScopedMode mode(kRunModeEditor);
    CBitmapPool pool;
    pool.Add(Pooled(0xFFFF0000));
    CLMBitmap* middle = pool.Add(Pooled(0xFF00FF00));
    CLMBitmap* last = pool.Add(Pooled(0xFF0000FF));
    pool.ReleaseBitmap(middle);
    // The save has to come between this call and RestoreFromBackup. While the unused entry is out,
    // the last bitmap has index 1, as in the exported list; afterwards all three are back and it
    // has index 2 again.
    pool.DropUnused();
    EXPECT_EQ(pool.IndexOf(last), 1) << "indexes match the saved list";
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { pool.Save(ar); });
    pool.RestoreFromBackup();
    EXPECT_EQ(pool.GetCount(), 3);
    EXPECT_EQ(pool.IndexOf(last), 2);
    CBitmapPool exported;
    Loaded(bytes, [&](CArchive& ar) { exported.Load(ar); });
    EXPECT_EQ(exported.GetCount(), 2);
}

TEST_F(BitmapPoolTest, PluginLoadPurgesWhatNoComponentTook)
{
    CBitmapPool source;
    source.Add(Pooled(0xFFFF0000));
    source.Add(Pooled(0xFF00FF00));
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { source.Save(ar); });
    CBitmapPool pool;
    Loaded(bytes, [&](CArchive& ar) { pool.Load(ar); });
    // Only the second bitmap gets a user, so the purge removes the first and the taken one moves
    // from 1 to 0.
    CLMBitmap* taken = pool.GetAt(1);
    pool.PurgeUnused(true);
    EXPECT_EQ(pool.GetCount(), 1);
    EXPECT_EQ(pool.IndexOf(taken), 0);
}

TEST_F(BitmapPoolTest, DamagedArchivesStopWithEndOfFile)
{
    CBitmapPool source;
    source.Add(Pooled(0xFFFF0000));
    source.Add(Pooled(0xFF00FF00));
    std::vector<BYTE> bytes = Stored([&](CArchive& ar) { source.Save(ar); });
    // The cut falls in the second image, so the first still loads and remains in the pool after
    // the exception.
    bytes.resize(bytes.size() - 10);
    CBitmapPool pool;
    // Caught by hand because the cause is checked too, which EXPECT_THROW alone does not do.
    try {
        Loaded(bytes, [&](CArchive& ar) { pool.Load(ar); });
        ADD_FAILURE() << "a short archive loaded";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    EXPECT_EQ(pool.GetCount(), 1);

    // The list is a count, then a size and that many bytes for each image. Here one image claims
    // nearly 2 GiB and no bytes follow; it must end in an archive exception, as any other type,
    // such as a failed allocation, fails the check.
    const std::vector<BYTE> huge = Stored([](CArchive& ar) { ar << INT(1) << UINT(0x7FFFFFF0); });
    EXPECT_THROW(Loaded(huge, [&](CArchive& ar) { pool.Load(ar); }), CArchiveException);
    // A negative count must be refused as well, not taken for an empty list.
    const std::vector<BYTE> negative = Stored([](CArchive& ar) { ar << INT(-1) << UINT(0); });
    EXPECT_THROW(Loaded(negative, [&](CArchive& ar) { pool.Load(ar); }), CArchiveException);

    // Bytes that hold no picture still take their position.
    const std::vector<BYTE> garbage = Stored([](CArchive& ar) {
        // Two entries: three bytes that are no image, then a size of 0, the form of an empty slot.
        // Both count, so any later entry would keep its index.
        ar << INT(2) << UINT(3);
        ar.Write("abc", 3);
        ar << UINT(0);
    });
    CBitmapPool odd;
    Loaded(garbage, [&](CArchive& ar) { odd.Load(ar); });
    EXPECT_EQ(odd.GetCount(), 2);
    EXPECT_EQ(odd.GetGdiBitmapAt(0), nullptr);
}

} // namespace
