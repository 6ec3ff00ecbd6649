// The colour constant: its stored forms of every version, the colour it hands on, its
// swatch on the body and the swatch's hit area.
#include "components/gui/colour/CInstColour.h"
#include "components/gui/colour/CInstColourConverters.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tests/components/gui/GuiTestSupport.h"
#include "tests/components/gui/MouseTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Stored bodies are put together byte by byte, loaded into a colour constant under a given file
// version, and compared with what it then holds and saves. Put appends a value as it lies in
// memory and Join strings finished pieces together, so a case reads in the order of the file.
// Other tests pull the colour through a linked converter, probe the edges of the hit area and read
// pixels of a drawn swatch. Each test makes its own bench, so no colour or relink record carries
// over.
template <class T> void Put(std::vector<BYTE>& bytes, T value)
{
    const auto* p = reinterpret_cast<const BYTE*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
}

std::vector<BYTE> Join(std::vector<BYTE> a, const std::vector<BYTE>& b)
{
    // The first argument is a copy, so shared pieces such as kArgb stay unchanged and can be used
    // in many cases.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The bench is initialised before the constructor body runs, which needs it to make the component.
struct ColourBench {
    ColourBench() { colour = b.Make<CInstColour>(403, {}, {ctColour}); }
    MouseBench b;
    CInstColour* colour = nullptr;
};

// The colour is stored highest byte first, unlike the numbers Put writes, so these bytes read as
// 0x80123456.
const std::vector<BYTE> kArgb = {0x80, 0x12, 0x34, 0x56}; // alpha, red, green, blue
constexpr Gdiplus::ARGB kStored = 0x80123456;

// A layout entry as files between versions 55 and 58 keep it: place, size, area size.
void PutOldEntry(std::vector<BYTE>& bytes, float x)
{
    // One entry takes 24 bytes: two floats for the place, two INTs for the size, two floats for
    // the area size.
    Put(bytes, x), Put(bytes, 2.0f), Put(bytes, INT(20)), Put(bytes, INT(8)), Put(bytes, 20.0f), Put(bytes, 8.0f);
}
// The same entry in the current form, then its edge flags and no explicit area.
void PutCurrentEntry(std::vector<BYTE>& bytes, float x)
{
    PutOldEntry(bytes, x);
    // Five more bytes bring an entry to 29.
    bytes.insert(bytes.end(), {0, 0, 0, 0, 0});
}

TEST(ColourConstant, StoredFormsLoadByVersionAndSaveTheCurrentForm)
{
    // A version-56 record keeps the two panels a colour control's properties module has,
    // without counts and without a target order.
    std::vector<BYTE> v56Record;
    PutOldEntry(v56Record, 1.5f), PutOldEntry(v56Record, 3.5f);
    std::vector<BYTE> currentRecord;
    // The count 2 announces the two entries, and the closing 0 is an empty target order. A record
    // with neither is therefore two zero INTs, the eight zero bytes in emptyRelink.
    Put(currentRecord, INT(2));
    PutCurrentEntry(currentRecord, 1.5f), PutCurrentEntry(currentRecord, 3.5f);
    Put(currentRecord, INT(0));
    // In the current form the flag and the has-relink byte come first, then the record if there is
    // one, and the colour last.
    const std::vector<BYTE> noRelink = Join({0, 0}, kArgb);
    const std::vector<BYTE> withRelink = Join(Join({1, 1}, currentRecord), kArgb);
    const std::vector<BYTE> emptyRelink = Join(Join({1, 1}, {0, 0, 0, 0, 0, 0, 0, 0}), kArgb);

    struct Case {
        const char* what;
        std::vector<BYTE> stored;
        int16_t version;
        bool relink;
        std::vector<BYTE> saved;
    };
    // Version 53 has only the flag before the colour, and the flag alone decides whether there is
    // a relink, here an empty one. Version 56 puts a has-relink byte and the record after the
    // colour. From the version-59 case on, both bytes precede it. A flag of 1 with has-relink 0
    // survives as {1, 0}.
    const Case cases[] = {
        {"flag 1 before the relink record", Join({1}, kArgb), 53, true, emptyRelink},
        {"flag 0 before the relink record", Join({0}, kArgb), 53, false, noRelink},
        {"has-relink 0 after the colour", Join(Join({1}, kArgb), {0}), 56, false, Join({1, 0}, kArgb)},
        {"has-relink 1 and its record", Join(Join(Join({1}, kArgb), {1}), v56Record), 56, true, withRelink},
        {"the properties part first", Join({0, 0}, kArgb), 59, false, noRelink},
        {"the current form", withRelink, 157, true, withRelink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColourBench t;
        LoadBody(*t.colour, c.stored, c.version);
        EXPECT_EQ(t.colour->GetColour(), kStored);
        EXPECT_EQ(t.colour->GetRelink() != nullptr, c.relink);
        EXPECT_EQ(SaveBody(*t.colour), c.saved);
    }
}

TEST(ColourConstant, AShortBodyFailsTheLoadAndChangesNothing)
{
    // In order, these lack the last colour byte, the has-relink byte, nearly all of the record,
    // both entries a count of 2 promises, and again the last colour byte.
    const struct {
        std::vector<BYTE> stored;
        int16_t version;
    } cases[] = {
        {{1, 0x80, 0x12, 0x34}, 53},           {Join({1}, kArgb), 56},
        {Join(Join({1}, kArgb), {1, 0}), 56},  {Join({1, 1}, {2, 0, 0, 0}), 157},
        {Join({1, 0}, {0x80, 0x12, 0x34}), 157},
    };
    for (const auto& c : cases) {
        ColourBench t;
        EXPECT_ANY_THROW(LoadBody(*t.colour, c.stored, c.version)) << "version " << c.version;
        // Two of the version-56 bodies hold a complete colour before they break off, so a load may
        // not apply the colour until the rest has been read.
        EXPECT_EQ(t.colour->GetColour(), 0xFF000000u) << "black as made";
        EXPECT_EQ(t.colour->GetRelink(), nullptr);
        EXPECT_EQ(SaveBody(*t.colour), Join({0, 0}, {0xFF, 0, 0, 0}));
    }
}

TEST(ColourConstant, HandsItsColourDownstream)
{
    ColourBench t;
    auto* split = t.b.Make<CInstColourToInt>(223, {ctColour}, {ctInt, ctInt, ctInt, ctInt});
    Link(t.colour, 0, split, 0);
    EXPECT_EQ(split->GetOutputConnector(0)->R2L_GetInt(1), 255) << "opaque black as made";
    EXPECT_EQ(split->GetOutputConnector(1)->R2L_GetInt(2), 0);
    // No trigger follows the load: the converter's next pull has to fetch the new colour by
    // itself.
    LoadBody(*t.colour, Join({0, 0}, kArgb), 157);
    const int expected[] = {0x80, 0x12, 0x34, 0x56};
    for (int16_t output = 0; output < 4; ++output)
        EXPECT_EQ(split->GetOutputConnector(output)->R2L_GetInt(3), expected[output]) << "output " << output;
}

TEST(ColourConstant, TheSwatchIsItsHitArea)
{
    ColourBench t;
    t.colour->MoveBy(10, 5);
    // Relative to the component the area runs from 1.25 up to but not including 3.75 across, and
    // from 2 up to but not including 4 down. The x of -8 becomes 2 on the schematic, which would
    // hit if the component's own x were left out.
    const struct {
        float x, y;
        bool hits;
    } cases[] = {{1.25f, 2, true},  {3.74f, 3.99f, true}, {3.75f, 3, false}, {1.24f, 3, false},
                 {2, 1.99f, false}, {2, 4, false},        {-8, 2, false}};
    for (const auto& c : cases) {
        Gdiplus::PointF point(10 + c.x, 5 + c.y);
        PanelHitInfo* hit = t.colour->SchematicHitTest(&point);
        EXPECT_EQ(hit != nullptr, c.hits) << c.x << ", " << c.y;
        if (hit) {
            EXPECT_EQ(hit->item, -1);
        }
    }
    EXPECT_EQ(t.colour->SchematicHitTest(nullptr), nullptr);
}

TEST(ColourConstant, TheSwatchShowsTheColourOnTheBody)
{
    ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
    ColourBench t;
    LoadBody(*t.colour, Join({0, 0}, {0xFF, 0x20, 0xC0, 0x40}), 157);
    auto bitmap = SolidBitmap(80, 80, 0xFFFFFFFF);
    {
        Gdiplus::Graphics graphics(bitmap.get());
        // Moved by (2, 1), the area starts at (3.25, 3). Times zoom 8 that gives pixels 26 to 46
        // across and 24 to 40 down.
        t.colour->Draw(&graphics, 2, 1, 8, 0);
    }
    // The swatch spans (3.25, 3) to (5.75, 5) grid squares at zoom 8, its corners rounded.
    const struct {
        int x, y;
        // Pixel (26, 24) lies in the swatch's rectangle yet stays white, because the rounding cuts
        // the corner off.
        bool swatch;
    } probes[] = {{36, 32, true}, {44, 36, true}, {36, 20, false}, {36, 42, false}, {48, 32, false}, {26, 24, false}};
    for (const auto& p : probes) {
        Gdiplus::Color pixel;
        bitmap->GetPixel(p.x, p.y, &pixel);
        EXPECT_EQ(pixel.GetValue(), p.swatch ? 0xFF20C040u : 0xFFFFFFFFu) << p.x << ", " << p.y;
    }
}

} // namespace
