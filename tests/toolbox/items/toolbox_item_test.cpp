// The toolbox rows: their layout, and pictures of their parts, states and icons drawn
// off-screen.
#include "catalogue/types/InterpolateColour.h"
#include "components/gui/draw/DrawText.h"
#include "components/gui/draw/UiFonts.h"
#include "tests/components/gui/draw/ButtonPictures.h"
#include "tests/support/TestComponents.h"
#include "tests/toolbox/lists/ToolboxBench.h"
#include "toolbox/items/CGOToolboxIcons.h"

#include <set>

using namespace Gdiplus;

namespace {

constexpr int kPlainType = 30;    // no shortcut key
constexpr int kShortcutType = 29; // key 'D'
constexpr int kBetaType = 31;
constexpr int kMarkedType = 32;
constexpr float kRowWidth = 200;

// Tests build an item through a helper, lay it out, and then either read the rectangles of its
// parts or draw it into a picture of their own and probe single pixels. Items belong to the
// bench's toolbox, so the returned pointers hold as long as it keeps them.
class ToolboxItemTest : public GdiplusTest {
protected:
    ToolboxItemTest()
    {
        bench.DefineType(kPlainType, {"Plain", "Plain", {}, {}});
        bench.DefineType(kShortcutType, {"Keyed", "Keyed", {}, {}});
        // The beta type adds 0x20 to the default flag 0x01, and the marked type below adds 0x10.
        // The strip test relies on this difference.
        bench.DefineType(kBetaType, {"Beta", "Beta", {}, {}}, 0x21);
        bench.DefineType(kMarkedType, {"Marked", "Marked", {}, {}}, 0x11);
    }

    // A component item whose component is width x height grid units.
    CGOToolboxItem* SizedItem(int typeId, float width, float height)
    {
        // The size is set after construction but before any layout, because the row's picture is
        // scaled from it. The item takes the component over and runs its clean-up when it ends.
        auto* component = new CSizedInst(typeId, nullptr, nullptr, 0, 0);
        component->width = width;
        component->height = height;
        return bench.toolbox->AppendItem(std::make_unique<CGOToolboxItem>(bench.catalogue, component));
    }

    CGOToolboxItem* ModuleItem(const CString& name, const std::vector<CString>& tags = {})
    {
        // Tags go on the module entry behind the item, so add them here, before the row is laid
        // out and drawn.
        CGOToolboxItem* item = bench.AddModuleItem(name);
        for (const CString& tag : tags)
            item->GetEntry()->AddTag(tag);
        return item;
    }

    // The default scale of 0 gives a row without a picture, 21 pixels high, which most pixel
    // probes below count on.
    void Layout(CGOToolboxItem* item, float width = kRowWidth, float scale = 0)
    {
        item->LayoutRow(picture.Graphics(), PointF(0, 0), width, scale);
    }

    ToolboxBench bench;
    // Serves for measuring and layout. Tests that probe pixels use a fresh picture instead, so
    // earlier drawing can't disturb them.
    OffscreenPicture picture{220, 80};
};

TEST_F(ToolboxItemTest, RowHeightFollowsThePictureScaledToFit)
{
    struct Case {
        const char* name;
        float width, scale;
        bool picture;
        // A row with a picture is the picture's height plus 30, so 24 gives 54 and 10 gives 40.
        // Without a picture it is 21. In the third case 10 x 4.75 = 47.5 is wider than 44 - 24 =
        // 20, so the picture shrinks to 20 x 10. In the last, 5 x 0.1 = 0.5 is less than a pixel
        // and the picture is dropped.
        float pictureHeight, rowHeight;
    } const cases[] = {
        {"5 x 4.75 = 23.75 rounds to 24", 200, 4.75f, true, 24, 54},
        {"no scale, no picture", 200, 0, false, 0, 21},
        {"scaled down to the width less 24", 44, 4.75f, true, 10, 40},
        {"under a pixel high", 200, 0.1f, false, 0, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGOToolboxItem* item = SizedItem(kPlainType, 10, 5);
        // The row starts at y = 30 rather than 0, so a part placed without the row's origin is
        // caught. The picture's top at 37 is 7 below it, and its left edge at 12 is half of the 24
        // pixels kept free.
        item->LayoutRow(picture.Graphics(), PointF(0, 30), c.width, c.scale);
        EXPECT_EQ(item->GetRect().Height, c.rowHeight);
        EXPECT_EQ(item->GetRect().Y, 30);
        EXPECT_EQ(item->HasImage(), c.picture);
        EXPECT_EQ(item->GetImage().IsVisible(), c.picture);
        if (c.picture) {
            const RectF image = item->GetImage().GetRect();
            EXPECT_EQ(image.X, 12);
            EXPECT_EQ(image.Y, 37);
            EXPECT_EQ(image.Height, c.pictureHeight);
            EXPECT_EQ(image.Width, 2 * c.pictureHeight) << "the component's aspect";
            EXPECT_NEAR(item->GetLabel().GetRect().Y + item->GetLabel().GetRect().Height / 2,
                        30 + c.pictureHeight + 10 + 10.5f, 1)
                << "the label centred in the 21 pixels below the picture";
        }
    }
}

TEST_F(ToolboxItemTest, LongNamesAreCutWithDotsAndShortOnesShownWhole)
{
    // This must be the label's own font, or the width measured for the longer text below says
    // nothing about where the label had to cut.
    std::unique_ptr<Font> font(CreateUiFont(15, 10));
    const CString longName = "A module whose name is far too long for its row";
    struct Case {
        CString name;
        float width;
        bool cut;
    } const cases[] = {{"Short", kRowWidth, false}, {longName, kRowWidth, true}, {longName, 120, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        CGOToolboxItem* item = ModuleItem(c.name);
        Layout(item, c.width);
        const CString shown = item->GetLabel().GetShownText();
        // A row of 200 leaves 153 pixels for the label, and one of 120 leaves 73.
        const float room = c.width - 34 - 13; // less the favourite button
        EXPECT_LE(item->GetLabel().GetMeasuredSize().Width, room);
        if (!c.cut) {
            EXPECT_STREQ(shown.GetString(), c.name.GetString());
            continue;
        }
        // More than the three dots must remain. Otherwise the prefix would be empty and the check
        // that it starts the name would prove nothing.
        ASSERT_GT(shown.GetLength(), 3);
        EXPECT_STREQ(shown.Right(3).GetString(), "...");
        const CString prefix = shown.Left(shown.GetLength() - 3);
        EXPECT_EQ(c.name.Find(prefix), 0) << "a prefix of the name";
        // The cut text fits, as checked above. One more letter with its dots must not, which
        // together pins the exact place of the cut.
        const CString longer = c.name.Left(prefix.GetLength() + 1) + "...";
        EXPECT_GT(MeasureTextF(picture.Graphics(), longer, font.get(), 1000).Width, room) << "the longest that fits";

        OffscreenPicture row(220, 30);
        // Without the background, pixels that nothing draws on stay 0, so any other value past the
        // label is stray text. The scan ends at the add-tag button, which draws pixels of its own.
        item->SetShowBackground(false);
        item->Draw(row.Graphics(), 1, PointF(0, 0));
        const RectF label = item->GetLabel().GetRect();
        const float addTag = item->GetTagArea().GetAddButton().GetRect().X;
        for (int x = int(label.X + label.Width) + 2; x < int(addTag); ++x)
            for (int y = 0; y < 21; ++y)
                ASSERT_EQ(row.At(x, y), 0u) << "no text past the label at " << x << ", " << y;
    }
}

TEST_F(ToolboxItemTest, ShortcutKeyTakesRoomOnlyForTypesThatHaveOne)
{
    CGOToolboxItem* keyed = SizedItem(kShortcutType, 4, 3);
    CGOToolboxItem* plain = SizedItem(kPlainType, 4, 3);
    Layout(keyed);
    Layout(plain);
    EXPECT_TRUE(keyed->GetShortcut().IsVisible());
    EXPECT_FALSE(plain->GetShortcut().IsVisible());
    const RectF label = plain->GetLabel().GetRect();
    EXPECT_EQ(plain->GetTagArea().GetRect().X, label.X + label.Width + 5) << "the tags start after the label";
    const RectF key = keyed->GetShortcut().GetRect();
    const RectF keyedLabel = keyed->GetLabel().GetRect();
    // The key starts 5 - 4 = 1 pixel after the label, and the tags start 5 pixels after the key's
    // right edge moved by the same 4. With a label ending at 100 and a key 10 wide, the key is at
    // 101 and the tags at 101 + 4 + 10 + 5 = 120. Without a key they would start at 105.
    EXPECT_EQ(key.X, keyedLabel.X + keyedLabel.Width + 5 - 4);
    EXPECT_EQ(keyed->GetTagArea().GetRect().X, key.X + 4 + key.Width + 5);

    OffscreenPicture row(220, 30);
    keyed->SetShowBackground(false);
    keyed->Draw(row.Graphics(), 1, PointF(0, 0));
    // The probe is 2 pixels inside the left edge at half height. Only the alpha byte is compared,
    // so the pill's colour is left open.
    const ARGB pill = row.At(int(key.X + 2), int(key.Y + key.Height / 2));
    EXPECT_EQ(pill >> 24, 0x28u) << std::hex << pill << ": the key's translucent pill";
}

TEST_F(ToolboxItemTest, TagsThatDoNotFitAreLeftOutFromTheFirstThatDoesNot)
{
    std::unique_ptr<Font> font(CreateUiFont(14, 9));
    // A tag's box is its text plus 2 pixels. The probes below are computed from this, so the font
    // has to be the one the tags are drawn with.
    auto boxWidth = [&](const CString& tag) { return MeasureTextF(picture.Graphics(), tag, font.get(), 1000).Width + 2; };
    const std::vector<CString> tags = {"filter", "a very long tag indeed", "x"};
    struct Case {
        float width;
        int shown;
    } const cases[] = {{400, 3}, {150, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        CGOToolboxItem* item = ModuleItem("M", tags);
        Layout(item, c.width);
        // Wider than the fixture's picture, because the first case's row is 400 pixels wide.
        OffscreenPicture row(420, 30);
        item->SetShowBackground(false);
        item->Draw(row.Graphics(), 1, PointF(0, 0));
        EXPECT_EQ(item->GetTagArea().GetShownTagCount(), c.shown);
        // The first tag sits just left of the add-tag button; the short third one is not
        // drawn when the second did not fit.
        const RectF area = item->GetTagArea().GetRect();
        const float room = item->GetTagArea().GetAddButton().GetRect().X - area.X - 3;
        // Tags are placed from right to left, the first ending 3 pixels before the add-tag button
        // and each next one 2 pixels further left. With the button at 380 and a first box of 30,
        // that box spans 347 to 377 and the second ends at 345.
        const float firstLeft = area.X + room - boxWidth(tags[0]);
        EXPECT_NE(row.At(int(firstLeft) + 2, 10), 0u) << "inside the first tag";
        const float secondLeft = firstLeft - 2 - boxWidth(tags[1]);
        const float thirdRight = secondLeft - 2;
        // The place is worked out as if the second tag had been drawn, also in the narrow row
        // where it was not. There the pixel must be empty, since the tags stop at the first that
        // does not fit.
        EXPECT_EQ(row.At(int(thirdRight) - 2, 10) != 0u, c.shown == 3) << "the third tag";
    }
}

TEST_F(ToolboxItemTest, ItemThatCannotBeInsertedIsHatched)
{
    CGOToolboxItem* item = ModuleItem("M");
    Layout(item);
    item->SetShowBackground(false);
    const RectF tags = item->GetTagArea().GetRect();
    // Collects the distinct colours of a block of 38 x 16 pixels in the tag area. The module has
    // no tags, so the hatch is all that can colour it.
    auto coloursIn = [&](OffscreenPicture& row) {
        std::set<ARGB> colours;
        for (int x = int(tags.X) + 2; x < int(tags.X) + 40; ++x)
            for (int y = 2; y < 18; ++y)
                colours.insert(row.At(x, y));
        return colours;
    };
    // A target that accepts 0 copies disables the item. The default of -1 does not.
    bench.target.insertCount = 0;
    EXPECT_TRUE(item->IsDisabled());
    OffscreenPicture hatched(220, 30);
    item->Draw(hatched.Graphics(), 1, PointF(0, 0));
    // The drawing library lays the hatch's lines over its gaps: a line pixel is
    // 0x78DCDCDC composited on 0x96DCDCDC, so alpha 150 + 120 x 105 / 255.
    const ARGB gap = 0x96DCDCDC, line = 0xC7DCDCDC;
    // Both colours have to turn up, because a plain fill in either one would pass the check inside
    // the loop.
    bool gaps = false, lines = false;
    for (ARGB colour : coloursIn(hatched)) {
        const bool isGap = SameColour(colour, gap), isLine = SameColour(colour, line);
        EXPECT_TRUE(isGap || isLine) << std::hex << colour;
        gaps = gaps || isGap;
        lines = lines || isLine;
    }
    EXPECT_TRUE(gaps && lines);

    // No new layout is needed. The item asks for its state again, so the same row draws without
    // the hatch.
    bench.target.insertCount = -1;
    EXPECT_FALSE(item->IsDisabled());
    OffscreenPicture plain(220, 30);
    item->Draw(plain.Graphics(), 1, PointF(0, 0));
    EXPECT_EQ(coloursIn(plain), (std::set<ARGB>{0}));
}

TEST_F(ToolboxItemTest, CheckedAndDisabledAreTheToolboxsAndTheirSettersChangeNothing)
{
    CGOToolboxItem* item = ModuleItem("M");
    bench.target.insertCount = -1;
    // The setters return false and leave the state alone. Checked comes from the toolbox's
    // selection and disabled from the insert count of its target, so a test changes those two
    // instead.
    EXPECT_FALSE(item->SetChecked(true));
    EXPECT_FALSE(item->IsChecked());
    EXPECT_FALSE(item->SetDisabled(true));
    EXPECT_FALSE(item->IsDisabled());
    bench.toolbox->SetSelectedItem(item);
    EXPECT_TRUE(item->IsChecked());
    EXPECT_EQ(item->GetInsertCount(), 1);
    // Unchecking is refused as well, even while the item is the selected one.
    EXPECT_FALSE(item->SetChecked(false));
    EXPECT_TRUE(item->IsChecked());
    bench.target.insertCount = 0;
    EXPECT_FALSE(item->SetDisabled(false));
    EXPECT_TRUE(item->IsDisabled());

    // Never appended to a toolbox, so it has neither a selection nor a target to ask. It is still
    // given the catalogue, as other items are.
    CGOToolboxItem loose(bench.catalogue, std::make_unique<CModule>());
    EXPECT_FALSE(loose.IsChecked());
    EXPECT_TRUE(loose.IsDisabled()) << "without a toolbox nothing can be inserted";
}

TEST_F(ToolboxItemTest, BackgroundIsAGreyOrBlueGradientOverAGreyBottomLine)
{
    struct Case {
        bool selected;
        ARGB base;
        float top;
    } const cases[] = {{false, 0xFF000000, 0.98f}, {true, 0xFF0064FA, 0.93f}};
    for (const Case& c : cases) {
        CGOToolboxItem* item = ModuleItem("M");
        // Passing null clears the selection, which the grey case needs.
        bench.toolbox->SetSelectedItem(c.selected ? item : nullptr);
        // The button is hidden before the layout, leaving the row's background as the thing to
        // compare.
        item->GetFavouriteButton().SetVisible(false);
        Layout(item);
        OffscreenPicture row(220, 30);
        item->Draw(row.Graphics(), 1, PointF(0, 0));
        // The row covers y = 0 to 20, so these probes take its first line, its last line and the
        // first one below it.
        EXPECT_TRUE(SameColour(row.At(150, 0), InterpolateColour(c.base, 0xFFFFFFFF, c.top))) << c.selected;
        EXPECT_TRUE(SameColour(row.At(150, 20), 0xFFE6E6E6)) << "the bottom line";
        EXPECT_EQ(row.At(150, 21), 0u) << "nothing below the row";
    }
}

TEST_F(ToolboxItemTest, InsertCounterShowsForMoreThanOneCopy)
{
    for (int count : {1, 3}) {
        CGOToolboxItem* item = ModuleItem("M");
        // Each pass selects its new item before setting the count, because the item reads the
        // count through the toolbox. The target's default of -1 lets 3 through unreduced.
        bench.toolbox->SetSelectedItem(item);
        bench.toolbox->SetInsertCount(count);
        Layout(item);
        OffscreenPicture row(220, 30);
        item->Draw(row.Graphics(), 1, PointF(0, 0));
        // This pixel is pure white only inside the counter's bubble. With a count of 1 the row's
        // tinted background shows there.
        const ARGB inBubble = row.At(20, 1);
        EXPECT_EQ(inBubble == 0xFFFFFFFF, count > 1) << std::hex << inBubble;
        EXPECT_EQ(item->GetInsertCount(), count);
    }
}

TEST_F(ToolboxItemTest, ExperimentalAndMarkedTypesGetTheirStrip)
{
    struct Case {
        int type;
        int style; // -1: no strip
    } const cases[] = {{kBetaType, 0}, {kMarkedType, 1}, {kPlainType, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CGOToolboxItem* item = SizedItem(c.type, 4, 3);
        EXPECT_EQ(item->IsBeta(), c.type == kBetaType);
        Layout(item);
        // Has to be an assertion that ends the test, since the flag is dereferenced below for the
        // types that should have one.
        ASSERT_EQ(item->GetFlag() != nullptr, c.style >= 0);
        OffscreenPicture row(220, 30);
        item->SetShowBackground(false);
        item->Draw(row.Graphics(), 1, PointF(0, 0));
        if (c.style < 0) {
            EXPECT_EQ(row.At(1, 10), 0u);
            continue;
        }
        EXPECT_EQ(item->GetFlag()->GetStyle(), c.style);
        const RectF strip = item->GetFlag()->GetRect();
        EXPECT_EQ(strip.Width, 3.5f);
        EXPECT_EQ(strip.Height, 21);
        EXPECT_EQ(row.At(1, 10) >> 24, 0xFFu) << "the strip is opaque";
        // The strip covers x = 0 to 3.5, so x = 1 lies inside it and x = 5 is clear of its
        // half-covered edge.
        EXPECT_EQ(row.At(5, 10), 0u) << "and 3.5 pixels wide";
    }
}

TEST_F(ToolboxItemTest, FavouriteStarIsYellowForFavouritesAndTheButtonsAreHitFirst)
{
    CGOToolboxItem* item = ModuleItem("M");
    Layout(item);
    const RectF star = item->GetFavouriteButton().GetRect();
    EXPECT_EQ(star.X, 7);
    // (21 - 12) / 2 = 4.5 rounds up to 5, and less 1 that is 4.
    EXPECT_EQ(star.Y, 4) << "round((21 - 12) / 2) - 1";
    for (bool favourite : {false, true}) {
        item->SetFavourite(favourite);
        OffscreenPicture row(220, 30);
        item->SetShowBackground(false);
        item->Draw(row.Graphics(), 1, PointF(0, 0));
        EXPECT_TRUE(SameColour(row.At(int(star.X + 6), int(star.Y + 7)), favourite ? 0xFFFAF500 : 0xFFFFFFFF));
    }
    // A hit returns the innermost part, so the buttons win over the tag area and the tag area over
    // the row. A point outside the row, such as y = 21, gives null.
    EXPECT_EQ(item->HitTest(PointF(star.X + 6, star.Y + 6)), &item->GetFavouriteButton());
    const RectF add = item->GetTagArea().GetAddButton().GetRect();
    EXPECT_EQ(add.Width, 10);
    EXPECT_EQ(item->HitTest(PointF(add.X + 5, add.Y + 5)), &item->GetTagArea().GetAddButton());
    EXPECT_EQ(item->HitTest(PointF(add.X - 20, add.Y + 5)), &item->GetTagArea());
    EXPECT_EQ(item->HitTest(PointF(2, 2)), item);
    EXPECT_EQ(item->HitTest(PointF(2, 21)), nullptr);
    // Hidden parts no longer take hits, so the point that found the add-tag button now finds the
    // row.
    item->SetFavouriteAndTagsVisible(false);
    EXPECT_EQ(item->HitTest(PointF(add.X + 5, add.Y + 5)), item);
}

TEST_F(ToolboxItemTest, TagIconLeavesItsHoleUnfilled)
{
    OffscreenPicture icon(40, 40);
    CGOTagIcon tag(RectF(0, 0, 40, 40));
    tag.SetFill(0xFFFF0000);
    // Zero alpha keeps whatever is drawn in this colour invisible, so the probes see the fill
    // alone.
    tag.SetColour(0x00000000);
    tag.Draw(icon.Graphics(), 1, PointF(0, 0));
    // The hole is probed at (10, 29), from 10.8 and 29.2 cut to whole pixels.
    EXPECT_EQ(icon.At(int(0.27f * 40), int(0.73f * 40)), 0u) << "the hole";
    EXPECT_TRUE(SameColour(icon.At(12, 20), 0xFFFF0000)) << "the label";
    EXPECT_EQ(icon.At(38, 38), 0u) << "outside the label";
}

TEST_F(ToolboxItemTest, ModulePreviewIsDrawnOncePerSize)
{
    CInstCustom* module = bench.Create<CInstCustom>(1);
    ASSERT_NE(module, nullptr);
    CModule entry("Preview", module);
    EXPECT_TRUE(entry.UpdatePreview(40, 19.6f));
    const Bitmap* first = entry.GetPreview();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), 50u);
    EXPECT_EQ(first->GetHeight(), 30u) << "19.6 rounds to 20, with 5 pixels each side";
    // The sizes are compared after rounding. 40.4 x 20 becomes the same 40 x 20 as before, so the
    // bitmap is kept and false is returned, while 41 further down forces a new one.
    EXPECT_FALSE(entry.UpdatePreview(40.4f, 20));
    entry.DrawPreview(picture.Graphics(), RectF(10, 10, 40, 20));
    EXPECT_EQ(entry.GetPreview(), first);
    EXPECT_TRUE(entry.UpdatePreview(41, 20));

    // An entry with no module has nothing to draw, so the update reports false and the preview
    // stays null.
    CModule unreadable;
    EXPECT_FALSE(unreadable.UpdatePreview(40, 20));
    EXPECT_EQ(unreadable.GetPreview(), nullptr);
}

} // namespace

namespace {

// A component whose clean-up deletes it, as the Ruby component's does, counting both.
class CCleanedUpInst : public CInst {
public:
    // The counters are references because the object is gone when the test reads them. They must
    // outlive it.
    CCleanedUpInst(int typeId, int& cleanups, int& deletions)
        : CInst(typeId, nullptr, nullptr, 0, 0), m_cleanups(cleanups), m_deletions(deletions)
    {
    }
    ~CCleanedUpInst() override { ++m_deletions; }
    void ClearConnectorsAndCleanup() override
    {
        // Counted first, as no member may be touched once the object has deleted itself.
        ++m_cleanups;
        delete this;
    }

private:
    int& m_cleanups;
    int& m_deletions;
};

TEST(ToolboxItemLifetime, AnItemsComponentGoesThroughItsCleanUpOnce)
{
    ToolboxBench bench;
    for (int type : {1110, kPlainType}) {
        SCOPED_TRACE(type);
        int cleanups = 0, deletions = 0;
        {
            // The inner scope ends the item before the counters are checked.
            CGOToolboxItem item(bench.catalogue, new CCleanedUpInst(type, cleanups, deletions));
        }
        EXPECT_EQ(cleanups, 1);
        EXPECT_EQ(deletions, 1) << "the clean-up deleted it; nothing deletes it again";
    }
}

} // namespace
