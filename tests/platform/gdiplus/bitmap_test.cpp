/*
 * Checks the drawing layer's bitmaps: locks that convert between straight and premultiplied alpha,
 * palettes, clones, and pictures encoded to memory and decoded again. The conversion, clone and
 * PNG tests write known pixels, put them through one operation and compare the whole result. Their
 * pixels come from one table, read out in the same order in both forms, so equal positions hold
 * the same colour. Where Clone or FromMemory cannot make a picture, the tests still expect an
 * object, with a failing status and a null Native. The base fixture starts the library before any
 * of them runs.
 */
#include "tests/platform/gdiplus/GdiplusTestSupport.h"

#include <memory>

using namespace Gdiplus;

namespace {

class BitmapTest : public GdiplusTest {};

// Straight colours and their premultiplied forms (rounded to the nearest), chosen so
// that each converts exactly into the other.
struct AlphaPair {
    ARGB straight;
    ARGB premultiplied;
};

// Worked example: 0x40102030 has alpha 64, so 16, 32 and 48 become 16*64/255 = 4.02, 8.03 and
// 12.05, stored as 04, 08 and 0C. Back again, 4*255/64 = 15.9 rounds to 16. Opaque colours are the
// same in both forms. A new pair must survive both directions, or the round trips below fail.
constexpr AlphaPair kAlphaPairs[] = {
    {0x80FF0000, 0x80800000}, {0x40102030, 0x4004080C}, {0xFFFF8000, 0xFFFF8000},
    {0x01FFFFFF, 0x01010101}, {0x00000000, 0x00000000}, {0xC0326699, 0xC0264D73},
};

std::vector<ARGB> Straight()
{
    std::vector<ARGB> pixels;
    for (const AlphaPair& p : kAlphaPairs)
        pixels.push_back(p.straight);
    return pixels;
}

std::vector<ARGB> Premultiplied()
{
    std::vector<ARGB> pixels;
    for (const AlphaPair& p : kAlphaPairs)
        pixels.push_back(p.premultiplied);
    return pixels;
}

TEST_F(BitmapTest, LockConvertsBetweenStraightAndPremultipliedAlpha)
{
    struct Case {
        PixelFormat stored, written, read;
        // These follow from the lock formats alone: PARGB means premultiplied values, ARGB
        // straight ones. The stored format has no bearing on the expected values.
        bool writeStraight, expectStraight;
    };
    // Each stored format gets one row without conversion, one that converts on writing and one
    // that converts on reading.
    const Case cases[] = {
        {PixelFormat32bppPARGB, PixelFormat32bppPARGB, PixelFormat32bppPARGB, false, false},
        {PixelFormat32bppPARGB, PixelFormat32bppARGB, PixelFormat32bppPARGB, true, false},
        {PixelFormat32bppPARGB, PixelFormat32bppPARGB, PixelFormat32bppARGB, false, true},
        {PixelFormat32bppARGB, PixelFormat32bppARGB, PixelFormat32bppARGB, true, true},
        {PixelFormat32bppARGB, PixelFormat32bppPARGB, PixelFormat32bppARGB, false, true},
        {PixelFormat32bppARGB, PixelFormat32bppARGB, PixelFormat32bppPARGB, true, false},
    };
    const int n = int(std::size(kAlphaPairs));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.stored << " written " << c.written << " read " << c.read);
        Bitmap bitmap(n, 1, c.stored);
        WritePixels(bitmap, c.writeStraight ? Straight() : Premultiplied(), c.written);
        EXPECT_EQ(ReadPixels(bitmap, c.read), c.expectStraight ? Straight() : Premultiplied());
        // A lock in another format converts the pixels handed over, not the bitmap itself.
        EXPECT_EQ(bitmap.GetPixelFormat(), c.stored);
    }
}

TEST_F(BitmapTest, LockOfPartAndPixelAccess)
{
    Bitmap bitmap(4, 3, PixelFormat32bppPARGB);
    // The temporary Graphics is gone at the end of this statement, so it no longer holds the
    // bitmap when the pixels are accessed and locked.
    Graphics(&bitmap).Clear(Color(0xFF0000FF));
    ASSERT_EQ(bitmap.SetPixel(2, 1, Color(0x80FF0000)), Ok);
    Color pixel;
    ASSERT_EQ(bitmap.GetPixel(2, 1, &pixel), Ok);
    EXPECT_EQ(pixel.GetA(), 0x80);
    // The colour is stored premultiplied and divided by its alpha again on reading, so a rounding
    // step of one is allowed.
    EXPECT_NEAR(pixel.GetR(), 0xFF, 1) << "read back straight";

    Rect part(1, 1, 2, 2);
    BitmapData data;
    ASSERT_EQ(bitmap.LockBits(&part, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
    EXPECT_EQ(data.Width, 2u);
    EXPECT_EQ(data.Height, 2u);
    EXPECT_EQ(data.PixelFormat, PixelFormat32bppARGB);
    // The locked part starts at (1, 1), so first[0] is the blue background and first[1] is the
    // pixel set at (2, 1). Both are in the first row, so Stride is not needed.
    auto* first = static_cast<const ARGB*>(data.Scan0);
    EXPECT_EQ(first[0], 0xFF0000FFu);
    EXPECT_EQ(first[1] >> 24, 0x80u);
    EXPECT_EQ(bitmap.UnlockBits(&data), Ok);

    // Columns run from 0 to 3, so 4 is the first one outside.
    EXPECT_NE(bitmap.GetPixel(4, 0, &pixel), Ok) << "outside the bitmap";
}

TEST_F(BitmapTest, AnIndexedBitmapShowsItsPixelsThroughThePaletteSet)
{
    // Over pixels of ours, an odd width with its rows padded to four bytes.
    std::vector<BYTE> indexes = {0, 7, 255, 0, 128, 1, 2, 0};
    // Rows are 4 bytes apart but 3 pixels wide, so the fourth and eighth bytes are padding and
    // must not appear among the pixels. The bitmap uses this memory in place, so indexes has to
    // outlive it.
    Bitmap bitmap(3, 2, 4, PixelFormat8bppIndexed, indexes.data());
    ASSERT_EQ(bitmap.GetLastStatus(), Ok);
    std::vector<ARGB> grey(256);
    // Entry i is the opaque grey of level i: 7 gives 0xFF070707 and 255 gives 0xFFFFFFFF.
    for (UINT i = 0; i < 256; ++i)
        grey[i] = 0xFF000000u + i * 0x010101u;
    ASSERT_EQ(bitmap.SetPalette(PaletteFlagsGrayScale, grey), Ok);
    UINT flags = 0;
    EXPECT_EQ(bitmap.GetPalette(&flags), grey);
    EXPECT_EQ(flags, UINT(PaletteFlagsGrayScale));
    EXPECT_EQ(ReadPixels(bitmap, PixelFormat32bppARGB),
              (std::vector<ARGB>{0xFF000000, 0xFF070707, 0xFFFFFFFF, 0xFF808080, 0xFF010101, 0xFF020202}));

    // Counts the record cannot hold are refused; the palette stays as it was.
    for (const size_t count : {size_t(0), size_t(257)}) {
        const std::vector<ARGB> entries(count, 0xFFFF0000);
        EXPECT_EQ(bitmap.SetPalette(0, entries), InvalidParameter) << count;
        EXPECT_EQ(bitmap.GetLastStatus(), InvalidParameter);
    }
    EXPECT_EQ(bitmap.GetPalette(), grey);
}

TEST_F(BitmapTest, CloneConvertsToTheAskedFormat)
{
    const int n = int(std::size(kAlphaPairs));
    Bitmap premultiplied(n, 1, PixelFormat32bppPARGB);
    WritePixels(premultiplied, Premultiplied(), PixelFormat32bppPARGB);

    std::unique_ptr<Bitmap> straight(premultiplied.Clone(Rect(0, 0, n, 1), PixelFormat32bppARGB));
    ASSERT_EQ(straight->GetLastStatus(), Ok);
    EXPECT_EQ(straight->GetPixelFormat(), PixelFormat32bppARGB);
    EXPECT_EQ(ReadPixels(*straight, PixelFormat32bppARGB), Straight());

    // Converts the already converted copy, so an error in either direction would show here.
    std::unique_ptr<Bitmap> back(straight->Clone(0, 0, n, 1, PixelFormat32bppPARGB));
    EXPECT_EQ(back->GetPixelFormat(), PixelFormat32bppPARGB);
    EXPECT_EQ(ReadPixels(*back), Premultiplied());

    std::unique_ptr<Bitmap> part(premultiplied.Clone(Rect(1, 0, 2, 1), PixelFormatDontCare));
    EXPECT_EQ(part->GetWidth(), 2u);
    std::vector<ARGB> all = Premultiplied();
    // The rectangle starts at column 1 and is 2 wide, which is entries 1 and 2 of the table.
    EXPECT_EQ(ReadPixels(*part), std::vector<ARGB>(all.begin() + 1, all.begin() + 3));

    // One column too wide. The request is refused, not clipped to the bitmap, so callers have to
    // check the status of the clone they get.
    std::unique_ptr<Bitmap> outside(premultiplied.Clone(Rect(0, 0, n + 1, 1), PixelFormat32bppARGB));
    EXPECT_NE(outside->GetLastStatus(), Ok);
    EXPECT_EQ(outside->Native(), nullptr);
}

TEST_F(BitmapTest, TranslucentPremultipliedBitmapSurvivesPng)
{
    const int n = int(std::size(kAlphaPairs));
    Bitmap original(n, 2, PixelFormat32bppPARGB);
    std::vector<ARGB> pixels = Premultiplied();
    // The second row is the first one reversed, so swapped or repeated rows would not compare
    // equal.
    pixels.insert(pixels.end(), pixels.rbegin(), pixels.rend());
    WritePixels(original, pixels, PixelFormat32bppPARGB);

    std::vector<BYTE> png;
    ASSERT_EQ(original.Save(png, PngCodecId), Ok);
    // A PNG signature is 8 bytes long, with the letters at positions 1 to 3; the check also keeps
    // those reads in range.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(png[2], 'N');
    EXPECT_EQ(png[3], 'G');
    EXPECT_EQ(ReadPixels(original), pixels) << "saving leaves the bitmap as it was";

    std::unique_ptr<Bitmap> decoded(Bitmap::FromMemory(png.data(), png.size()));
    png.assign(png.size(), 0); // the decoded bitmap owns its pixels
    ASSERT_EQ(decoded->GetLastStatus(), Ok);
    EXPECT_EQ(decoded->GetWidth(), UINT(n));
    EXPECT_EQ(decoded->GetHeight(), 2u);
    EXPECT_EQ(ReadPixels(*decoded), pixels);

    // PNG stores straight alpha. If the premultiplied 0x80800000 were written as it stands, it
    // would decode as a straight colour and read back premultiplied as 0x80400000, half as bright.
    std::vector<ARGB> straight = Straight();
    straight.insert(straight.end(), straight.rbegin(), straight.rend());
    EXPECT_EQ(ReadPixels(*decoded, PixelFormat32bppARGB), straight) << "the file holds straight alpha";
}

TEST_F(BitmapTest, OtherFormatsEncodeAndDecode)
{
    // Opaque, so the colour comes back whole even from a format that drops alpha.
    Bitmap opaque(5, 3, PixelFormat32bppARGB);
    Graphics(&opaque).Clear(Color(0xFF336699));
    for (const Guid& codec : {BmpCodecId, PngCodecId, TiffCodecId}) {
        std::vector<BYTE> bytes;
        ASSERT_EQ(opaque.Save(bytes, codec), Ok);
        std::unique_ptr<Bitmap> decoded(Bitmap::FromMemory(bytes.data(), bytes.size()));
        ASSERT_EQ(decoded->GetLastStatus(), Ok);
        Color pixel;
        // The far corner pixel is also the one that a wrong row length or a truncated picture
        // would disturb.
        decoded->GetPixel(4, 2, &pixel);
        EXPECT_EQ(pixel.GetValue(), 0xFF336699u);
    }
}

TEST_F(BitmapTest, BytesThatHoldNoPictureGiveABitmapWithoutImage)
{
    Bitmap source(3, 3, PixelFormat32bppARGB);
    Graphics(&source).Clear(Color(0xFF00FF00));
    std::vector<BYTE> png;
    ASSERT_EQ(source.Save(png, PngCodecId), Ok);

    const std::vector<BYTE> garbage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    // The first half still begins with a valid PNG signature, so the bytes are recognised as a PNG
    // and fail for want of data, unlike the garbage.
    const std::vector<BYTE> cut(png.begin(), png.begin() + ptrdiff_t(png.size() / 2));
    for (const std::vector<BYTE>* bytes : {&garbage, &cut}) {
        std::unique_ptr<Bitmap> decoded(Bitmap::FromMemory(bytes->data(), bytes->size()));
        EXPECT_NE(decoded->GetLastStatus(), Ok);
        EXPECT_EQ(decoded->Native(), nullptr);
        EXPECT_EQ(decoded->GetWidth(), 0u);
    }
    std::unique_ptr<Bitmap> none(Bitmap::FromMemory(nullptr, 0));
    EXPECT_EQ(none->GetLastStatus(), InvalidParameter);

    std::vector<BYTE> out = {1, 2, 3};
    EXPECT_NE(none->Save(out, PngCodecId), Ok);
    // A failed save empties the vector, so the old bytes cannot be taken for a picture.
    EXPECT_TRUE(out.empty());
}

TEST_F(BitmapTest, EncodersListed)
{
    UINT count = 0, size = 0;
    ASSERT_EQ(GetImageEncodersSize(&count, &size), Ok);
    ASSERT_GT(count, 0u);
    // The size is in bytes and covers the strings that the records point to as well as the
    // records, so it is not count * sizeof(ImageCodecInfo). The MimeType pointers lead into this
    // block, which must stay alive while they are read.
    std::vector<BYTE> memory(size);
    auto* encoders = reinterpret_cast<ImageCodecInfo*>(memory.data());
    ASSERT_EQ(GetImageEncoders(count, size, encoders), Ok);
    bool png = false;
    for (UINT i = 0; i < count; ++i)
        if (std::u16string_view(encoders[i].MimeType) == u"image/png")
            png = encoders[i].Clsid == PngCodecId;
    EXPECT_TRUE(png);
}

} // namespace
