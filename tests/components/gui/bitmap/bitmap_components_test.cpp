// The bitmap components other than the pooled file image: format names, the arrays and
// their stored form, taking an entry, images drawn by a view chain, scaling, sample and
// hold, saving to a file, sizes and pixels.
#include "components/gui/bitmap/CInstBitmapArray.h"
#include "components/gui/bitmap/CInstBitmapCreate.h"
#include "components/gui/bitmap/CInstBitmapGetAt.h"
#include "components/gui/bitmap/CInstBitmapResize.h"
#include "components/gui/bitmap/CInstBitmapSH.h"
#include "components/gui/bitmap/CInstBitmapSave.h"
#include "components/gui/bitmap/CInstBitmapSize.h"
#include "components/gui/bitmap/CInstGetPixel.h"
#include "tests/components/gui/bitmap/BitmapBench.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

// The suites are empty classes over one fixture, so they differ only in name. Their cases share a
// pattern: link value sources to a component's inputs, fire one of its triggers, then read the
// output directly and count what reached the log.
class BitmapFormats : public GdiplusTest {};
class BitmapSampleAndHold : public GdiplusTest {};
class BitmapArrays : public GdiplusTest {};
class BitmapGetAt : public GdiplusTest {};
class BitmapCreate : public GdiplusTest {};
class BitmapToView : public GdiplusTest {};
class BitmapResize : public GdiplusTest {};
class BitmapSizeAndPixel : public GdiplusTest {};
class BitmapSave : public GdiplusTest {};

using Gdiplus::ARGB;
using Gdiplus::Bitmap;

// All three have alpha 0xFF, so none can be mistaken for the 0 that PixelOf gives for a
// transparent pixel, for no image and for a failed read.
constexpr ARGB kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// The size is compared before any iterator is formed, so a record that is too short gives an empty
// string and a plain mismatch. With from 6 and count 3, the record needs at least 9 bytes.
std::string MagicOf(const std::vector<BYTE>& bytes, size_t from, size_t count)
{
    return bytes.size() < from + count ? std::string() : std::string(bytes.begin() + long(from), bytes.begin() + long(from + count));
}

// A name that differs in case, spelling or a leading space falls through to PNG. So does "none":
// this function gives it no meaning of its own, and it is the components that store nothing for
// it.
TEST_F(BitmapFormats, OnlyTheFiveExactNamesChooseAnEncoderAndTheRestWritePng)
{
    struct Case {
        const char* format;
        std::u16string mime;
    };
    const std::vector<Case> cases = {
        {"png", u"image/png"},   {"bmp", u"image/bmp"},  {"jpeg", u"image/jpeg"}, {"gif", u"image/gif"},
        {"tiff", u"image/tiff"}, {"JPEG", u"image/png"}, {"jpg", u"image/png"},   {"", u"image/png"},
        {"none", u"image/png"},  {" png", u"image/png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(ImageMimeType(CString(c.format)), c.mime);
    }
    Gdiplus::Guid png{};
    EXPECT_GE(GetEncoderClsid(u"image/png", &png), 0);
    // Zeroed first, so the check of Data1 below shows that a failed lookup leaves the caller's id
    // as it was.
    Gdiplus::Guid untouched{};
    EXPECT_EQ(GetEncoderClsid(u"image/PNG", &untouched), -1) << "MIME types compare case and all";
    EXPECT_EQ(untouched.Data1, 0u);
}

// What a sample and hold stores of a held image in each format.
std::vector<BYTE> HeldImageStored(const char* format)
{
    BitmapBench b;
    auto* sh = b.Make<CInstBitmapSH>(281);
    b.BitmapInto(sh, 0, kGreen);
    b.TextInto(sh, 2, format);
    // The sample is taken when input 1 fires, so the bitmap on input 0 has to be linked before
    // this.
    BitmapBench::Fire(sh, 1);
    return FieldsOf(*sh);
}

// The image is stored from one bench and loaded in another that has no bitmap or format source, so
// whatever the second component holds can only come from the bytes.
TEST_F(BitmapSampleAndHold, StoresTheHeldImageInItsFormatAndLoadsItBack)
{
    struct Case {
        const char* format;
        // Where the readable part of the signature starts within the image data: a PNG has one
        // byte before the letters, a BMP begins with them.
        size_t magicAt;
        std::string magic;
    };
    const std::vector<Case> cases = {
        {"png", 1, "PNG"}, {"JPEG", 1, "PNG"}, {"jpg", 1, "PNG"}, {"", 1, "PNG"}, {"bmp", 0, "BM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::vector<BYTE> stored = HeldImageStored(c.format);
        // The image data starts at offset 5, after the flag byte and four more, so the PNG letters
        // are looked for at 5 + 1 = 6. Asserted, because the next line indexes the record.
        ASSERT_GT(stored.size(), 5u);
        EXPECT_EQ(stored[0], 1);
        EXPECT_EQ(MagicOf(stored, 5 + c.magicAt, c.magic.size()), c.magic);

        BitmapBench b;
        auto* sh = b.Make<CInstBitmapSH>(281);
        // The log is linked before the load, so anything sent while loading would show up in it.
        auto* log = b.LogOutputs(sh, 2);
        LoadFields(*sh, stored);
        EXPECT_TRUE(log->seen.empty()) << "loading sends nothing";
        Bitmap* held = sh->R2L_GetBitmap(1, 0);
        ASSERT_TRUE(HasImage(held));
        // The last pixel of the default 4 x 3 image. PNG and BMP are both lossless, so the colour
        // can be compared exactly.
        EXPECT_EQ(PixelOf(held, 3, 2), kGreen);
    }
    EXPECT_EQ(HeldImageStored("none"), std::vector<BYTE>{0}) << "none stores nothing";
}

TEST_F(BitmapSampleAndHold, ASampleWithoutABitmapHoldsNothingAndStillFires)
{
    BitmapBench b;
    auto* sh = b.Make<CInstBitmapSH>(281);
    auto* source = b.BitmapInto(sh, 0, kGreen);
    auto* log = b.LogOutputs(sh, 2);
    BitmapBench::Fire(sh, 1);
    ASSERT_NE(sh->R2L_GetBitmap(1, 0), nullptr);
    EXPECT_EQ(sh->R2L_GetBitmap(1, 0)->GetPixelFormat(), Gdiplus::PixelFormat32bppPARGB) << "a working copy";
    // An image is already held at this point, so the second sample shows that an empty input
    // replaces it with nothing instead of leaving the old one in place.
    source->bitmap.reset();
    BitmapBench::Fire(sh, 1);
    EXPECT_EQ(sh->R2L_GetBitmap(1, 0), nullptr);
    EXPECT_EQ(log->Count(0), 2);
    EXPECT_EQ(log->Count(1), 2);
    // An empty hold is stored as the same single 0 byte as a held image whose format is "none".
    EXPECT_EQ(FieldsOf(*sh), std::vector<BYTE>{0});
}

// An array component with a source on each of its value inputs and a log on both outputs. Inputs 2
// (store) and 4 (clear) stay unlinked, because the cases fire them directly.
struct ArrayBench {
    ArrayBench()
    {
        array = b.Make<CInstBitmapArray2>(280);
        source = b.BitmapInto(array, 0, kRed);
        index = b.NumberInto(array, 1, 0);
        format = b.TextInto(array, 3, "png");
        log = b.LogOutputs(array, 2);
    }
    void StoreAt(int at, ARGB colour)
    {
        index->number = float(at);
        // Assigning here destroys the bitmap of the previous call, so entries stored earlier can
        // be read later only if the array has images of its own.
        source->bitmap = SolidBitmap(4, 3, colour);
        BitmapBench::Fire(array, 2);
    }
    // Dereferenced without a check: the component answers an array even when it has no entries, as
    // the case that clears it relies on.
    BitmapArray& Images() { return *array->R2L_GetBitmapArray(1, 0); }

    BitmapBench b;
    CInstBitmapArray2* array = nullptr;
    CTestValueSource *source = nullptr, *index = nullptr, *format = nullptr;
    COutputLog* log = nullptr;
};

TEST_F(BitmapArrays, AStoreGrowsTheArrayToTheIndexAndARefusedIndexChangesNothing)
{
    ArrayBench a;
    // A store at 5 in an empty array makes it 5 + 1 = 6 entries long. Entries 0 to 4 are null
    // pointers, which is not the same as a failed image.
    a.StoreAt(5, kRed);
    ASSERT_EQ(a.Images().size(), 6u);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(a.Images()[size_t(k)], nullptr) << k;
    EXPECT_EQ(PixelOf(a.Images()[5], 0, 0), kRed);
    EXPECT_EQ(a.log->Count(0), 1);
    EXPECT_EQ(a.log->Count(1), 1);

    for (int refused : {-1, CInstBitmapArrayBase::kLargestIndex + 1, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(refused);
        // A good bitmap is on the input each time, so the index alone is the reason for the
        // refusal. The size stays at 6 and the count at 1, both from the first store.
        a.StoreAt(refused, kBlue);
        EXPECT_EQ(a.Images().size(), 6u);
        EXPECT_EQ(a.log->Count(0), 1) << "nothing sent";
    }
    a.source->bitmap.reset();
    // Index 1 lies inside the array, so this store goes through without a bitmap and still sends,
    // taking the count from 1 to 2.
    a.index->number = 1;
    BitmapBench::Fire(a.array, 2);
    EXPECT_EQ(a.Images()[1], nullptr) << "no bitmap: an empty entry";
    EXPECT_EQ(a.log->Count(0), 2);

    BitmapBench::Fire(a.array, 4);
    EXPECT_TRUE(a.Images().empty());
    EXPECT_EQ(a.log->Count(0), 2) << "a clear sends nothing";
}

TEST_F(BitmapArrays, StoredArraysLoadWithoutGapsAndNoneStoresNothing)
{
    ArrayBench a;
    a.StoreAt(0, kRed);
    // Entry 1 is left null between the two, so the array has three entries in memory but only two
    // after a round trip. An index is therefore not stable across saving.
    a.StoreAt(2, kBlue);
    const std::vector<BYTE> stored = FieldsOf(*a.array);

    ArrayBench loaded;
    LoadFields(*loaded.array, stored);
    ASSERT_EQ(loaded.Images().size(), 2u);
    EXPECT_EQ(PixelOf(loaded.Images()[0], 1, 1), kRed);
    EXPECT_EQ(PixelOf(loaded.Images()[1], 1, 1), kBlue) << "the old entry 2 at index 1";
    EXPECT_TRUE(loaded.log->seen.empty());

    // No store follows the change of the text, so the format is read when the fields are saved,
    // not when an image goes in.
    a.format->text = "none";
    ArrayBench none;
    LoadFields(*none.array, FieldsOf(*a.array));
    EXPECT_TRUE(none.Images().empty());
}

TEST_F(BitmapArrays, FilesAreDecodedAndKeptAsPngAndAMissingFileStillFires)
{
    ScratchFolder folder;
    const std::string good = folder.Path().string() + "/good.png", bad = folder.Path().string() + "/bad.png";
    const std::vector<BYTE> png = SolidPng(5, 2, kBlue);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the component opens it.
    std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    std::ofstream(bad, std::ios::binary) << "not an image";

    BitmapBench b;
    auto* array = b.Make<CInstBitmapArray>(269);
    auto* path = b.TextInto(array, 0, good.c_str());
    auto* index = b.NumberInto(array, 1, 1);
    auto* log = b.LogOutputs(array, 2);
    BitmapBench::Fire(array, 2);
    // This reference is kept across the later triggers. It names the vector itself and not its
    // elements, so growth of the array would not invalidate it.
    BitmapArray& images = *array->R2L_GetBitmapArray(1, 0);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[1]->GetWidth(), 5u);
    EXPECT_EQ(PixelOf(images[1], 4, 1), kBlue);

    index->number = 0;
    path->text = bad.c_str();
    BitmapBench::Fire(array, 2);
    // An entry can be null (nothing stored) or a failed image (something stored that did not
    // decode). The second has an object to ask, whose width is 0.
    ASSERT_NE(images[0], nullptr) << "an undecodable file stores a failed image";
    EXPECT_FALSE(HasImage(images[0]));
    EXPECT_EQ(images[0]->GetWidth(), 0u);

    path->text = (folder.Path().string() + "/missing.png").c_str();
    // Had anything been stored at 7, the array would have grown to 8 entries. The index stays at 7
    // for the folder below as well.
    index->number = 7;
    BitmapBench::Fire(array, 2);
    EXPECT_EQ(images.size(), 2u) << "unchanged";
    path->text = folder.Path().string().c_str();
    BitmapBench::Fire(array, 2);
    EXPECT_EQ(images.size(), 2u) << "a folder is no file";
    // Four triggers: the good file, the undecodable one, the missing one and the folder. Each
    // sends on both outputs, even the two that stored nothing.
    EXPECT_EQ(log->Count(0), 4);
    EXPECT_EQ(log->Count(1), 4);

    const std::vector<BYTE> stored = FieldsOf(*array);
    // count 2; entry 0: flag 1, length 0 (the failed image); entry 1: flag 1 and a PNG
    ASSERT_GT(stored.size(), 14u);
    EXPECT_EQ(std::vector<BYTE>(stored.begin(), stored.begin() + 9), (std::vector<BYTE>{2, 0, 0, 0, 1, 0, 0, 0, 0}));
    // The count takes 4 bytes, entry 0 takes 1 + 4, and entry 1 has 1 + 4 before its data, which
    // puts the data at 14 and the letters of the PNG signature at 15.
    EXPECT_EQ(MagicOf(stored, 15, 3), "PNG");
}

TEST_F(BitmapArrays, StoredCountsAndLengthsBeyondTheRecordAreRefusedBeforeAllocating)
{
    // The numbers are little-endian, so the first count reads as 2147483647. In the last record
    // the length says 9 while a single byte follows.
    const std::vector<std::vector<BYTE>> damaged = {
        {0xFF, 0xFF, 0xFF, 0x7F},                   // a count the record cannot hold
        {0xFF, 0xFF, 0xFF, 0xFF},                   // a negative count
        {1, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF},    // a length the record cannot hold
        {1, 0, 0, 0, 1, 9, 0, 0, 0, 'x'},           // a length past the end
    };
    for (const auto& bytes : damaged) {
        ArrayBench a;
        EXPECT_ANY_THROW(LoadFields(*a.array, bytes));
        // A load that throws leaves no partly filled array behind.
        EXPECT_TRUE(a.Images().empty());
    }
    ArrayBench a;
    // This length of 3 matches the three bytes that follow, so the record itself is sound and only
    // its contents are no image. That is kept as an entry, not refused.
    LoadFields(*a.array, {1, 0, 0, 0, 1, 3, 0, 0, 0, 'x', 'y', 'z'});
    ASSERT_EQ(a.Images().size(), 1u) << "bytes that hold no image: a failed image, kept";
    EXPECT_FALSE(HasImage(a.Images()[0]));
}

TEST_F(BitmapGetAt, TakesACopyOfAnEntryThatIsThereAndKeepsItOtherwise)
{
    BitmapBench b;
    auto* getAt = b.Make<CInstBitmapGetAt>(270);
    auto* array = b.bench.Make<CArraySource>(kArraySource);
    // release() hands the images to the array source, which deletes them in its destructor. The
    // null in the middle is an empty entry, and deleting it does nothing.
    array->images = {SolidBitmap(2, 2, kRed).release(), nullptr, SolidBitmap(3, 3, kBlue).release()};
    Link(array, 0, getAt, 0);
    auto* index = b.NumberInto(getAt, 1, 2);
    auto* log = b.LogOutputs(getAt, 2);

    // Attach takes the entry and sends by itself, with no trigger, so the array, index and log
    // have to be linked before it.
    getAt->Attach();
    EXPECT_EQ(log->Count(0), 1) << "attached after loading";
    BitmapBench::Fire(getAt, 2);
    EXPECT_EQ(log->Count(0), 2);
    ASSERT_NE(getAt->R2L_GetBitmap(1, 0), nullptr);
    EXPECT_NE(getAt->R2L_GetBitmap(1, 0), array->images[2]) << "a copy";
    // Pixel (2, 2) exists only in the 3 x 3 blue entry; entry 0 is 2 x 2. The checks in the loop
    // below use the same pixel to show that the copy was kept.
    EXPECT_EQ(PixelOf(getAt->R2L_GetBitmap(1, 0), 2, 2), kBlue);

    for (int kept : {3, 1, -1}) { // the size, an empty entry, below 0
        SCOPED_TRACE(kept);
        index->number = float(kept);
        BitmapBench::Fire(getAt, 2);
        EXPECT_EQ(log->Count(0), 2) << "nothing sent";
        EXPECT_EQ(PixelOf(getAt->R2L_GetBitmap(1, 0), 2, 2), kBlue) << "the copy stays";
    }
}

// Input 3 creates the image and draws the view into it; input 4 draws the view again on the image
// that is there.
TEST_F(BitmapCreate, MakesAnImageOfItsSizeAndRedrawingKeepsEarlierDrawings)
{
    BitmapBench b;
    auto* create = b.Make<CInstBitmapCreate>(282);
    auto* width = b.NumberInto(create, 0, 8);
    auto* height = b.NumberInto(create, 1, 4);
    b.NumberInto(create, 2, 2);
    auto* painter = b.bench.Make<CPainter>(kPainter);
    Link(create, 1, painter, 0);
    auto* log = b.LogOutputs(create, 1);

    BitmapBench::Fire(create, 4);
    EXPECT_EQ(create->R2L_GetBitmap(1, 0), nullptr) << "no redraw before a create";
    BitmapBench::Fire(create, 3);
    Bitmap* image = create->R2L_GetBitmap(1, 0);
    ASSERT_TRUE(HasImage(image));
    EXPECT_EQ(image->GetWidth(), 8u);
    EXPECT_EQ(PixelOf(image, 7, 3), 0u) << "transparent";
    BitmapBench::Fire(create, 4);
    EXPECT_EQ(create->R2L_GetBitmap(1, 0), image) << "drawn on the same image";
    EXPECT_EQ(PixelOf(image, 0, 0), kRed) << "the first drawing stays";
    // The painter moves 2 pixels to the right with each draw. The create painted x 0 to 1 and the
    // redraw x 2 to 3, so red at both places means the image was not cleared in between.
    EXPECT_EQ(PixelOf(image, 2, 0), kRed);
    EXPECT_EQ(painter->zooms, (std::vector<float>{2, 2}));
    EXPECT_EQ(log->Count(0), 2);
    // The view area is the image size divided by the zoom on input 2: 8 / 2 = 4 wide and 4 / 2 = 2
    // high.
    const Gdiplus::RectF* area = create->R2L_GetViewArea(1, 1);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Width, 4);
    EXPECT_EQ(area->Height, 2);

    struct Case {
        int w, h;
    };
    // One side is out of range in each case and the other is valid, so a bad width or a bad height
    // is enough on its own. The earlier good image is replaced, not kept.
    for (const Case c : {Case{0, 4}, Case{8, -1}, Case{32768, 4}, Case{8, 40000}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        width->number = float(c.w);
        height->number = float(c.h);
        BitmapBench::Fire(create, 3);
        ASSERT_NE(create->R2L_GetBitmap(1, 0), nullptr);
        EXPECT_FALSE(HasImage(create->R2L_GetBitmap(1, 0))) << "a failed image";
        EXPECT_EQ(create->R2L_GetBitmap(1, 0)->GetWidth(), 0u);
    }
    EXPECT_EQ(painter->zooms.size(), 2u) << "nothing to draw into";
    width->number = 0;
    EXPECT_EQ(create->R2L_GetViewArea(1, 1), nullptr) << "no area while a side is 0 or less";
}

TEST_F(BitmapToView, DrawsOverACopyAtZoom8UnlinkedAndAtTheLinkedZoom)
{
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked);
        BitmapBench b;
        auto* toView = b.Make<CInstBitmapToView>(278);
        auto* source = b.BitmapInto(toView, 0, kBlue, 6, 2);
        // The linked value is 0 on purpose: a linked 0 is passed on as it is and must not be taken
        // for an unlinked input, which gives 8.
        if (linked)
            b.NumberInto(toView, 1, 0);
        auto* painter = b.bench.Make<CPainter>(kPainter);
        Link(toView, 1, painter, 0);
        // Fired at input 0, the bitmap input, so a trigger that arrives with the bitmap is enough
        // to draw.
        BitmapBench::Fire(toView, 0);
        EXPECT_EQ(painter->zooms, std::vector<float>{linked ? 0.0f : 8.0f});
        Bitmap* image = toView->R2L_GetBitmap(1, 0);
        ASSERT_TRUE(HasImage(image));
        EXPECT_EQ(PixelOf(image, 0, 0), kRed);
        // The painted square covers x and y from 0 to 1, so (5, 1) lies outside it and still shows
        // the copied source.
        EXPECT_EQ(PixelOf(image, 5, 1), kBlue);
        EXPECT_EQ(PixelOf(source->bitmap.get(), 0, 0), kBlue) << "the source is not drawn on";
    }
}

TEST_F(BitmapResize, ScalesTheSourceAndGivesAFailedImageForSizesOutOfRange)
{
    struct Case {
        float scale;
        unsigned width, height; // 0: a failed image
    };
    // The source is 10 x 5 and the sides are cut to whole numbers: 0.5 gives 5 x 2 from 2.5, and
    // 0.19 gives 1 x 0 from 1.9 and 0.95, which fails for its height. 4000 would give 40000 x
    // 20000.
    const std::vector<Case> cases = {
        {0.5f, 5, 2}, {2.0f, 20, 10}, {0.19f, 1, 0}, {0.0f, 0, 0}, {-1.0f, 0, 0},
        {std::numeric_limits<float>::infinity(), 0, 0}, {std::nanf(""), 0, 0}, {4000.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        BitmapBench b;
        auto* resize = b.Make<CInstBitmapResize>(275);
        b.BitmapInto(resize, 0, kGreen, 10, 5);
        b.NumberInto(resize, 1, c.scale);
        auto* log = b.LogOutputs(resize, 2);
        BitmapBench::Fire(resize, 2);
        Bitmap* image = resize->R2L_GetBitmap(1, 0);
        ASSERT_NE(image, nullptr);
        // The height decides whether a failed image is expected. For 0.19 the computed width is 1,
        // yet the failed image answers 0.
        EXPECT_EQ(image->GetWidth(), c.height ? c.width : 0u);
        if (c.height) {
            EXPECT_EQ(PixelOf(image, int(c.width) / 2, int(c.height) / 2), kGreen);
        }
        EXPECT_EQ(log->Count(1), 1);
    }
}

TEST_F(BitmapSizeAndPixel, AnswerTheBitmapsSizeAndPixelsAndOpaqueBlackOutside)
{
    BitmapBench b;
    auto* size = b.Make<CInstBitmapSize>(226);
    EXPECT_EQ(size->R2L_GetInt(1, 0), 0);
    EXPECT_EQ(size->R2L_GetInt(1, 1), 0);
    auto* source = b.BitmapInto(size, 0, kGreen, 7, 3);
    EXPECT_EQ(size->R2L_GetInt(1, 0), 7);
    EXPECT_EQ(size->R2L_GetInt(1, 1), 3);
    auto* sizeLog = b.LogOutputs(size, 2);
    // The id is taken by hand because Fire draws its own and does not return it, and the log has
    // to be compared with this one.
    const CallId id = size->NextTriggerId();
    size->L2R_TriggerId(id, 0);
    EXPECT_EQ(sizeLog->seen, (std::vector<std::pair<int, CallId>>{{0, id}, {1, id}})) << "passed on with its id";

    auto* pixel = b.Make<CInstGetPixel>(375);
    EXPECT_EQ(*pixel->R2L_GetColor(1, 0), 0xFF000000u) << "at creation";
    // The same source now feeds both components, so the pixel is read from the 7 x 3 image.
    Link(source, 0, pixel, 0);
    auto* x = b.NumberInto(pixel, 1, 6);
    auto* y = b.NumberInto(pixel, 2, 2);
    auto* log = b.LogOutputs(pixel, 1);
    struct Case {
        int x, y;
        ARGB colour;
    };
    // In a 7 x 3 image (6, 2) is the last pixel, while (7, 0) and (0, 3) are the first ones
    // outside on each axis. The final (0, 0) shows that the black answer does not stick.
    for (const Case c : {Case{6, 2, kGreen}, Case{7, 0, 0xFF000000}, Case{0, 3, 0xFF000000}, Case{-1, 0, 0xFF000000},
                         Case{0, 0, kGreen}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        x->number = float(c.x);
        y->number = float(c.y);
        BitmapBench::Fire(pixel, 3);
        EXPECT_EQ(*pixel->R2L_GetColor(1, 0), c.colour);
    }
    EXPECT_EQ(log->Count(0), 5);
}

TEST_F(BitmapSave, WritesTheImageInItsFormatIntoNewFoldersAndFiresAlsoWhenTheWriteFails)
{
    ScratchFolder folder;
    BitmapBench b;
    auto* save = b.Make<CInstBitmapSave>(274);
    b.BitmapInto(save, 0, kRed, 3, 3);
    // Neither a nor b exists in the scratch folder yet, so the save has to make both.
    const std::string target = folder.Path().string() + "/a/b/out.bmp";
    auto* path = b.TextInto(save, 1, target.c_str());
    b.TextInto(save, 3, "bmp");
    auto* log = b.LogOutputs(save, 1);
    BitmapBench::Fire(save, 2);
    std::ifstream file(target, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.substr(0, 2), "BM");

    // This needs the first save to have worked: out.bmp is now a file, so no folder of that name
    // can be made for inside.bmp.
    path->text = (folder.Path().string() + "/a/b/out.bmp/inside.bmp").c_str(); // under a file: cannot be written
    BitmapBench::Fire(save, 2);
    EXPECT_EQ(log->Count(0), 2);
}

} // namespace
