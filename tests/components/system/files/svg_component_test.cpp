/*
 * Drives the SVG component from a file on disk to the pixels of the bitmap it gives out, and the
 * parser beneath it directly for texts that must be refused or kept within limits. SvgRig writes a
 * text to a temporary folder, puts its path on the file input and fires the load input; the probes
 * count what fires, and Pixel and BitmapSize pull the image output. Sizes and modes are plain
 * values on linked inputs, so they are set before the load or pull that should see them. Table
 * cases each build a new rig, so no drawing carries over from one to the next.
 */
#include "components/system/files/CInstSvg.h"
#include "components/system/files/SvgImage.h"
#include "components/system/files/SvgRenderer.h"
#include "platform/gdiplus/Gdiplus.h"
#include "tests/components/system/waves/WaveBench.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kSvgId = 1185;
// The order has to match the pin types in SvgRow's catalogue row: string, two floats, two strings,
// trigger.
enum { inFile, inWidth, inHeight, inHorizontal, inVertical, inLoad };
enum { outImage, outLoaded, outNotFound };

// A 200 x 100 drawing: a red 20 x 10 rectangle at its top left with a blue stroke of
// width 2 along the left side of a second rectangle (x 100, y 40 to 60).
const char* const kDrawing =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)"
    R"(<rect x="0" y="0" width="20" height="10" fill="#ff0000"/>)"
    R"(<path d="M100 40 L100 60" stroke="#0000ff" stroke-width="2" fill="none"/>)"
    R"(</svg>)";

// Prepares what the component needs before it can be made: a running GDI+ and the catalogue rows.
// It is a type of its own so that SvgRig can run it as a member, between the bench and the
// component.
struct SvgRow {
    explicit SvgRow(WaveBench& bench)
    {
        // Every rig calls this, so a repeated start in the same process has to answer Ok as well.
        EXPECT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
        bench.Bench().Catalogue().Define(kSvgId, {ctString, ctFloat, ctFloat, ctString, ctString, ctTrigger},
                                         {ctBitmap, ctTrigger, ctTrigger});
        bench.Bench().Catalogue().Define(9000 + ctFloat, {}, {ctFloat});
    }
};

// The members build the rig in the order they are declared: bench, catalogue rows, component, then
// its links. Moving one up would use a row or a pointer that does not exist yet. The sizes stay
// unlinked until Size is called, which is a case of its own.
struct SvgRig {
    WaveBench bench;
    SvgRow row{bench};
    TempAudioFolder folder;
    CInstSvg* svg = bench.Make<CInstSvg>(kSvgId);
    CValueInst* file = bench.Feed(svg, inFile, ctString);
    CValueInst* horizontal = bench.Feed(svg, inHorizontal, ctString);
    CValueInst* vertical = bench.Feed(svg, inVertical, ctString);
    CProbeInst* image = bench.Probe(svg, outImage);
    CProbeInst* loaded = bench.Probe(svg, outLoaded);
    CProbeInst* notFound = bench.Probe(svg, outNotFound);
    // The bool only gives the call a place in the order of initialisation: after the last probe is
    // linked and before a test body runs.
    bool linked = ForgetLinkTriggers();
    CValueInst* width = nullptr;
    CValueInst* height = nullptr;

    // Empties the probes after linking, so that a test's counts start from zero.
    bool ForgetLinkTriggers()
    {
        for (CProbeInst* probe : {image, loaded, notFound})
            probe->triggers.clear();
        return true;
    }
    // Links both size inputs and then sets their values. Links made here come after
    // ForgetLinkTriggers, so a test that counts image triggers afterwards clears them itself.
    void Size(float w, float h)
    {
        width = bench.Feed(svg, inWidth, ctFloat);
        height = bench.Feed(svg, inHeight, ctFloat);
        width->floatValue = w;
        height->floatValue = h;
    }
    // Sets the values without a trigger; the component sees them when it next reads its inputs.
    void Modes(const char* h, const char* v)
    {
        horizontal->stringValue = h;
        vertical->stringValue = v;
    }
    // Always writes the same file name, so a second text replaces the first on disk.
    void LoadText(const std::string& text)
    {
        LoadPath(folder.Write("d.svg", std::vector<uint8_t>(text.begin(), text.end())));
    }
    void LoadPath(const std::string& path)
    {
        file->stringValue = CString(path.c_str());
        bench.Trigger(svg, inLoad);
    }
    // Pulls the image as a linked component would. The bitmap remains the component's, so callers
    // do not delete it.
    Gdiplus::Bitmap* Bitmap() { return svg->R2L_GetBitmap(0, outImage); }
    // A missing bitmap or a point outside it gives a value whose alpha, 0xDE, fits none of the
    // expected colours, so it cannot pass for a clear pixel.
    uint32_t Pixel(int x, int y)
    {
        Gdiplus::Color colour;
        Gdiplus::Bitmap* bitmap = Bitmap();
        if (!bitmap || bitmap->GetPixel(x, y, &colour) != Gdiplus::Ok)
            return 0xDEADBEEF;
        return colour.GetValue();
    }
    // 0 x 0 stands for no bitmap at all.
    std::pair<UINT, UINT> BitmapSize()
    {
        Gdiplus::Bitmap* bitmap = Bitmap();
        return bitmap ? std::pair(bitmap->GetWidth(), bitmap->GetHeight()) : std::pair(0u, 0u);
    }
};

// Colours are ARGB with alpha in the top byte: FF is opaque, and the clear value is 0 in all four
// bytes.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kClear = 0x00000000;

uint8_t Alpha(uint32_t argb)
{
    return uint8_t(argb >> 24);
}

} // namespace

TEST(SvgComponent, UnlinkedSizesDrawTheDrawingAsItIsWhateverTheModes)
{
    for (const char* mode : {"", "fit", "aspect"}) {
        SCOPED_TRACE(mode);
        SvgRig rig;
        rig.Modes(mode, mode);
        rig.LoadText(kDrawing);
        EXPECT_EQ(rig.BitmapSize(), std::pair(200u, 100u));
        // The rectangle covers x 0 to 20 and y 0 to 10, so (10, 5) lies inside it and (30, 5) to
        // its right.
        EXPECT_EQ(rig.Pixel(10, 5), kRed);
        EXPECT_EQ(rig.Pixel(30, 5), kClear);
        EXPECT_EQ(rig.loaded->triggers.size(), 1u);
        EXPECT_EQ(rig.image->triggers.size(), 1u);
    }
}

// A 200 x 100 drawing goes into 400 x 400. "fit" stretches its own direction (400/200 = 2, 400/100
// = 4), "aspect" takes the other direction's scale, and an empty mode leaves the scale at 1; what
// space is left is split evenly, (400 - 200) / 2 = 100. Modes ignore case. Strokes widen by the
// mean of both scales: (2 + 4) / 2 = 3.
TEST(SvgComponent, PlacesTheDrawingByItsModes)
{
    struct Case {
        const char* h;
        const char* v;
        int redX, redY;  // a pixel inside the scaled rectangle
        int edgeX, edgeY; // a pixel just outside it
        int strokeHalf;   // half the scaled stroke width, as drawn at x 100 scaled
        int strokeX, strokeY;
    } cases[] = {
        // scale 2 both ways, ty 100: the rectangle is 40 x 20 at (0, 100)
        {"fit", "aspect", 39, 119, 41, 119, 2, 200, 200},
        // scales 2 and 4: the rectangle is 40 x 40 at (0, 0), strokes 3 times as wide
        {"FIT", "Fit", 39, 39, 41, 39, 3, 200, 200},
        // unscaled, top left at (100, 150)
        {"", "", 119, 159, 121, 159, 1, 200, 195},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.h) + "/" + c.v);
        SvgRig rig;
        rig.Size(400, 400);
        rig.Modes(c.h, c.v);
        rig.LoadText(kDrawing);
        ASSERT_EQ(rig.BitmapSize(), std::pair(400u, 400u));
        EXPECT_EQ(rig.Pixel(c.redX, c.redY), kRed);
        EXPECT_EQ(rig.Pixel(c.edgeX, c.edgeY), kClear);
        // The stroke is centred on strokeX, and both checks keep a pixel away from its edge, where
        // smoothing could blend the colour. With a half width of 2 they read x 201 and x 203.
        EXPECT_EQ(rig.Pixel(c.strokeX + c.strokeHalf - 1, c.strokeY), kBlue) << "inside the stroke";
        EXPECT_EQ(Alpha(rig.Pixel(c.strokeX + c.strokeHalf + 1, c.strokeY)), 0) << "outside the stroke";
    }
}

// Infinity counts as not finite and gives one pixel, unlike the finite but huge 1e9, which gives
// no bitmap. The height stays 400 throughout, so one bad side does not alter the other.
TEST(SvgComponent, SidesBelowOneOrNotFiniteAreOnePixelAndHugeOnesMakeNone)
{
    struct Case {
        float width;
        std::pair<UINT, UINT> size;
    } cases[] = {
        {0.5f, {1u, 400u}},
        {-3.0f, {1u, 400u}},
        {std::numeric_limits<float>::quiet_NaN(), {1u, 400u}},
        {std::numeric_limits<float>::infinity(), {1u, 400u}},
        {16384.0f, {16384u, 400u}},
        {1e9f, {0u, 0u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SvgRig rig;
        rig.Size(c.width, 400);
        rig.LoadText(kDrawing);
        EXPECT_EQ(rig.BitmapSize(), c.size);
    }
}

TEST(SvgComponent, MissingFoldersAndEmptyFilesKeepWhatWasLoaded)
{
    SvgRig rig;
    rig.LoadText(kDrawing);
    ASSERT_EQ(rig.Pixel(10, 5), kRed);
    // The path exists but names a folder, which fires the not-found output.
    rig.LoadPath(rig.folder.Root());
    EXPECT_EQ(rig.notFound->triggers.size(), 1u) << "a folder is not a file";
    // An empty file, a zero width and a malformed text are all found but yield no drawing. The
    // counts below are totals for the whole test, so still being 1 means these three added
    // nothing.
    rig.LoadText("");
    rig.LoadText("<svg xmlns='http://www.w3.org/2000/svg' width='0' height='5'/>");
    rig.LoadText("this is no drawing <");
    EXPECT_EQ(rig.notFound->triggers.size(), 1u);
    EXPECT_EQ(rig.loaded->triggers.size(), 1u) << "empty files and failed parses fire nothing";
    EXPECT_EQ(rig.Pixel(10, 5), kRed);
}

TEST(SvgComponent, ASizeChangeFiresTheImageAndRendersAtTheNextPull)
{
    SvgRig rig;
    rig.Size(200, 100);
    rig.LoadText(kDrawing);
    // Renders once at 200 x 100, so the later size shows that an existing bitmap gives way to a
    // new one.
    Gdiplus::Bitmap* first = rig.Bitmap();
    ASSERT_NE(first, nullptr);
    // Linking the sizes and loading have already fired this output; only the size change should
    // count.
    rig.image->triggers.clear();
    rig.width->floatValue = 300;
    rig.bench.Trigger(rig.svg, inWidth);
    EXPECT_EQ(rig.image->triggers.size(), 1u);
    EXPECT_EQ(rig.BitmapSize(), std::pair(300u, 100u));
}

TEST(SvgComponent, ASavedSchematicDrawsTheSamePixelsWithoutTheFile)
{
    SvgRig rig;
    rig.LoadText(kDrawing);
    const std::vector<BYTE> body = WaveBench::SaveBody(rig.svg);
    // With the file gone, the loaded component can only draw from the text stored in the body.
    std::filesystem::remove(rig.folder.Path("d.svg"));
    SvgRig other;
    WaveBench::LoadBody(other.svg, body, 157);
    // One point each on the rectangle, beside it, on the stroke (x 99 to 101) and beside the
    // stroke.
    for (auto [x, y] : {std::pair(10, 5), std::pair(30, 5), std::pair(100, 50), std::pair(103, 50)})
        EXPECT_EQ(other.Pixel(x, y), rig.Pixel(x, y)) << x << "," << y;
    EXPECT_EQ(WaveBench::SaveBody(other.svg), body);
}

// A stored text is a four-byte length, low byte first, followed by that many bytes, the ending
// zero included.
TEST(SvgComponent, StoredTextLengthsAreCheckedAgainstTheBytesLeft)
{
    SvgRig rig;
    // Claims 16 bytes where two are left.
    const std::vector<BYTE> claimsMore = {0x10, 0, 0, 0, '<', 's'};
    EXPECT_ANY_THROW(WaveBench::LoadBody(rig.svg, claimsMore, 157));
    // Reads as -1 when taken as a signed length.
    const std::vector<BYTE> negative = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_ANY_THROW(WaveBench::LoadBody(rig.svg, negative, 157));
    // All six bytes are consumed, but the text stops at the first zero, so it is saved again as
    // "ab" with its zero, length 3.
    std::vector<BYTE> zeroInside = {6, 0, 0, 0, 'a', 'b', 0, 'c', 'd', 0};
    EXPECT_NO_THROW(WaveBench::LoadBody(rig.svg, zeroInside, 157));
    EXPECT_EQ(WaveBench::SaveBody(rig.svg), (std::vector<BYTE>{3, 0, 0, 0, 'a', 'b', 0})) << "a zero ends the text";
    EXPECT_EQ(rig.Bitmap(), nullptr);
}

// The outer square spans 10 to 90 and the inner one 30 to 70. At (50, 50) both enclose the point:
// two crossings are even, so evenodd leaves a hole, while two turns the same way add up to 2 and
// nonzero fills it. (20, 50) lies in the outer square alone. Gradients are drawn flat, and an
// unreadable attribute leaves its default: x='oops' still starts at 0.
TEST(SvgDrawing, FillsByTheShapesRuleAndStrokesEachShapeOnce)
{
    // Two squares in one path: an outer one and an inner one drawn the same way round.
    const std::string ring = "M10 10 H90 V90 H10 Z M30 30 H70 V70 H30 Z";
    struct Case {
        const char* what;
        std::string svg;
        int x, y;
        uint32_t pixel;
    } cases[] = {
        {"evenodd keeps the hole",
         "<path fill-rule='evenodd' fill='#00ff00' d='" + ring + "'/>", 50, 50, kClear},
        {"evenodd fills the ring", "<path fill-rule='evenodd' fill='#00ff00' d='" + ring + "'/>", 20, 50,
         0xFF00FF00},
        {"nonzero of one direction fills the hole", "<path fill='#00ff00' d='" + ring + "'/>", 50, 50, 0xFF00FF00},
        {"inherited rule from a group", "<g fill-rule='evenodd'><path fill='#00ff00' d='" + ring + "'/></g>", 50,
         50, kClear},
        {"a gradient in its first stop's colour",
         "<defs><linearGradient id='g'><stop offset='0' stop-color='#123456'/><stop offset='1' "
         "stop-color='#ffffff'/></linearGradient></defs><rect width='50' height='50' fill='url(#g)'/>",
         20, 20, 0xFF123456},
        {"a gradient defined after use", "<rect width='50' height='50' fill='url(#h)'/><radialGradient id='h'>"
                                         "<stop stop-color='#ff00ff'/></radialGradient>",
         20, 20, 0xFFFF00FF},
        {"the style attribute", "<rect width='50' height='50' style='fill:#0000ff'/>", 20, 20, kBlue},
        {"a transform", "<g transform='translate(50 0)'><rect width='10' height='10' fill='red'/></g>", 55, 5,
         kRed},
        {"hidden shapes stay undrawn", "<rect width='50' height='50' fill='red' visibility='hidden'/>", 20, 20,
         kClear},
        {"a bad value is skipped", "<rect width='50' height='50' fill='red' stroke-width='wide' x='oops'/>", 20,
         20, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SvgRig rig;
        // A drawing of 100 x 100 with no viewBox makes the pixel positions equal to the
        // coordinates in the shapes.
        rig.LoadText("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>" + c.svg + "</svg>");
        EXPECT_EQ(rig.Pixel(c.x, c.y), c.pixel);
    }
}

// The two lines cross at (50, 50), while (20, 50) lies on the horizontal one alone. Half opacity
// gives an alpha near 128; stroking the lines one after the other would leave about 191 at the
// crossing.
TEST(SvgDrawing, ATranslucentStrokeOverTwoSubpathsHasOneStrokesAlpha)
{
    SvgRig rig;
    rig.LoadText("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                 "<path fill='none' stroke='#000000' stroke-opacity='0.5' stroke-width='10' "
                 "d='M0 50 H100 M50 0 V100'/></svg>");
    const uint8_t single = Alpha(rig.Pixel(20, 50));
    EXPECT_NEAR(single, 128, 2);
    EXPECT_EQ(Alpha(rig.Pixel(50, 50)), single) << "the crossing is not stroked twice";
}

// A viewBox 10 wide on a width of 100 scales by 10, so the rectangle from x 5 to 10 covers pixels
// 50 to 100. Without width and height the viewBox supplies the size.
TEST(SvgDrawing, AViewBoxScalesToTheSizeAndGivesTheSizeWhenThereIsNone)
{
    SvgRig rig;
    rig.LoadText("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50' viewBox='0 0 10 5'>"
                 "<rect x='5' width='5' height='5' fill='red'/></svg>");
    EXPECT_EQ(rig.BitmapSize(), std::pair(100u, 50u));
    EXPECT_EQ(rig.Pixel(75, 25), kRed);
    EXPECT_EQ(rig.Pixel(25, 25), kClear);
    SvgRig bare;
    bare.LoadText("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 30 20'><rect width='1' height='1'/></svg>");
    EXPECT_EQ(bare.BitmapSize(), std::pair(30u, 20u));
}

TEST(SvgDrawing, HostileTextsParseToNothingOrWithinTheirLimits)
{
    // Expanded, the id would grow tenfold at each level: 10, 100, then 1000 characters.
    const std::string entity = "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaa'>"
                               "<!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'><!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'>]>"
                               "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' id='&c;'/>";
    EXPECT_TRUE(ParseSvg(entity).has_value()) << "entities are not expanded, the drawing still reads";
    // The name under .invalid is reserved and cannot resolve, so the parse has to succeed without
    // the external definitions.
    const std::string external = "<?xml version='1.0'?><!DOCTYPE svg SYSTEM 'http://example.invalid/x.dtd'>"
                                 "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>";
    EXPECT_TRUE(ParseSvg(external).has_value());
    std::string deep = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>";
    for (int i = 0; i < 5000; ++i)
        deep += "<g>";
    EXPECT_FALSE(ParseSvg(deep).has_value()) << "nesting beyond the reader's depth limit";
    // 340,000 lines pass a million points when each counts as three, as in a cubic curve:
    // 1,020,000.
    std::string many = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><path d='M0 0";
    for (int i = 0; i < 340000; ++i)
        many += " L1 1";
    many += "'/></svg>";
    EXPECT_FALSE(ParseSvg(many).has_value()) << "more than a million path points";
    // No text and a root other than svg both give no image.
    EXPECT_FALSE(ParseSvg("").has_value());
    EXPECT_FALSE(ParseSvg("<html/>").has_value());
}

// The limit is 1,048,576 bytes, and a longer file is cut there and parsed as far as it goes, not
// refused.
TEST(SvgComponent, ReadsAtMostOneMebibyte)
{
    SvgRig rig;
    std::string text = "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'><!--";
    text.append(2 * 1024 * 1024, 'x');
    text += "--></svg>";
    rig.LoadText(text); // cut inside the comment: no drawing
    EXPECT_EQ(rig.loaded->triggers.size(), 0u);
    std::string padded = "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                         "<rect width='20' height='10' fill='red'/></svg><!--";
    // The 3 leaves room for the closing "-->", so the comment ends exactly on the last byte read.
    // Reading one byte less would cut it open, and one byte more would take in a stray "<".
    padded.append(1048576 - padded.size() - 3, 'x');
    padded += "-->";
    padded.append(1024 * 1024, '<'); // beyond the cut: would not parse
    rig.LoadText(padded);
    EXPECT_EQ(rig.loaded->triggers.size(), 1u);
    EXPECT_EQ(rig.Pixel(5, 5), kRed);
}
