// The front-panel edit: the typing window it opens over its area (style, place, colours),
// the text it sends at each keystroke or once at the end, its editing output, clicks in
// and outside its area, drawing, the text input, its stored text, and an edit that ends
// with its component.
#include "components/gui/controls/CInstGuiEdit.h"
#include "tests/components/gui/controls/GuiEditBench.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// GdiplusTest is the first base, so it is constructed before the bench and destroyed after it,
// which keeps its setup around the bench's whole life.
class GuiEditTest : public GdiplusTest, protected GuiEditBench {};

// The window is the area drawn in by one pixel on each side: left 108 + 1 = 109, right 108 + 80 -
// 1 = 187, top 216 + 1 = 217, bottom 216 + 16 - 1 = 231.
TEST_F(GuiEditTest, TheWindowOpensOverTheAreaWithTheInputsStyleAndColours)
{
    // The area (1, 2, 10, 2) appears at (108, 216, 80, 16) window pixels.
    const struct {
        // Password wins over multi-line: with both set, the style has ES_PASSWORD and
        // ES_AUTOHSCROLL and no ES_MULTILINE.
        bool multiLine, password;
        DWORD style;
    } cases[] = {
        {false, false, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL},
        {true, false, WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL},
        {true, true, WS_CHILD | WS_VISIBLE | ES_PASSWORD | ES_AUTOHSCROLL},
    };
    sources[3]->colour = 0xFF102030;
    for (const auto& c : cases) {
        Set(8, c.multiLine);
        Set(9, c.password);
        // A fresh log for each case keeps the count at one and makes requests[0] this case's
        // opening.
        parent.log = {};
        edit->L2R_TriggerId(edit->NextTriggerId(), 7);
        ASSERT_EQ(parent.log.requests.size(), 1u);
        const InPanelEditRequest& request = parent.log.requests[0];
        EXPECT_EQ(request.style, c.style);
        EXPECT_EQ(request.rect.left, 109);
        EXPECT_EQ(request.rect.top, 217);
        EXPECT_EQ(request.rect.right, 187);
        EXPECT_EQ(request.rect.bottom, 231);
        EXPECT_EQ(request.controlId, 4);
        // The input is ARGB and the window takes a COLORREF, which stores blue above green above
        // red: 0xFF102030 loses its alpha and becomes 0x302010.
        EXPECT_EQ(request.textColour, COLORREF(0x302010));
        EXPECT_EQ(request.backColour, COLORREF(0xFFFFFF));
        EXPECT_TRUE(edit->IsEditing());
        edit->L2R_TriggerId(edit->NextTriggerId(), 7); // open already: nothing
        EXPECT_EQ(parent.log.requests.size(), 1u);
        // Without this end the next case would find the edit still open, and its trigger would
        // open nothing.
        parent.last->End(false, false);
    }
}

TEST_F(GuiEditTest, TheTextGoesOutAtEachKeystrokeOrOnceAtTheEnd)
{
    for (bool sendOnEnd : {false, true}) {
        SCOPED_TRACE(sendOnEnd);
        Set(6, sendOnEnd);
        // Both rounds share one bench and its logs keep growing, so each round compares with the
        // counts it started from.
        const size_t texts = textOut->triggers.size();
        const size_t editing = editingOut->triggers.size();
        edit->L2R_TriggerId(edit->NextTriggerId(), 7);
        EXPECT_TRUE(edit->R2L_GetBoolean(edit->NextTriggerId(), 2));
        EXPECT_EQ(editingOut->triggers.size(), editing + 1);
        // Type is given the whole text after each keystroke, not the added letter. Three calls
        // send three triggers, or none until the end when input 6 is on.
        for (const char* typed : {"a", "ab", "abc"})
            parent.last->Type(typed);
        EXPECT_EQ(textOut->triggers.size(), texts + (sendOnEnd ? 0 : 3));
        parent.last->End(false, false);
        EXPECT_EQ(textOut->triggers.size(), texts + (sendOnEnd ? 1 : 3));
        EXPECT_EQ(edit->R2L_GetString(edit->NextTriggerId(), 1), CString("abc"));
        EXPECT_FALSE(edit->R2L_GetBoolean(edit->NextTriggerId(), 2));
        // The editing output fires twice in a round, once on opening and once on ending, in both
        // modes.
        EXPECT_EQ(editingOut->triggers.size(), editing + 2);
    }
}

// The area is half-open: 1 <= x < 11 and 2 <= y < 4. So (1, 2) and (10.9, 3.9) open the edit,
// while x = 11 or y = 4 falls outside.
TEST_F(GuiEditTest, AClickInsideOpensAndStopsThereOutsideItPassesOn)
{
    const struct {
        float x, y;
        bool opens;
    } cases[] = {{1, 2, true}, {10.9f, 3.9f, true}, {11, 3, false}, {5, 4, false}, {0.9f, 3, false}};
    for (const auto& c : cases) {
        parent.log = {};
        Click(c.x, c.y);
        EXPECT_EQ(handled, c.opens) << c.x << "," << c.y;
        EXPECT_EQ(parent.log.requests.size(), c.opens ? 1u : 0u) << c.x << "," << c.y;
        // The hit test must agree with the click, including while the edit just opened is still
        // running.
        Gdiplus::PointF point(c.x, c.y);
        PanelHitInfo* hit = edit->L2R_GetMousePositionInfo(edit->NextTriggerId(), &point, 0);
        EXPECT_EQ(hit != nullptr, c.opens);
        if (edit->IsEditing())
            parent.last->End(false, false);
    }
}

TEST_F(GuiEditTest, TheTextInputReplacesTheTextOncePerCallId)
{
    sources[5]->text = "first";
    // The id is kept so that it can be sent twice: the second trigger with it is ignored although
    // the source has changed, and only a new id brings in "second".
    const CallId id = edit->NextTriggerId();
    edit->L2R_TriggerId(id, 5);
    EXPECT_EQ(edit->GetText(), CString("first"));
    sources[5]->text = "second";
    edit->L2R_TriggerId(id, 5);
    EXPECT_EQ(edit->GetText(), CString("first"));
    edit->L2R_TriggerId(edit->NextTriggerId(), 5);
    EXPECT_EQ(edit->GetText(), CString("second"));
    EXPECT_TRUE(textOut->triggers.empty()); // nothing is sent
}

TEST_F(GuiEditTest, AComponentRemovedOrDestroyedWhileEditedEndsTheEditWithoutSending)
{
    Set(6, true); // send on end: an end with a commit would send the text
    edit->L2R_TriggerId(edit->NextTriggerId(), 7);
    parent.last->Type("half");
    edit->OnRemove();
    EXPECT_EQ(parent.log.ends, 1);
    EXPECT_FALSE(edit->IsEditing());
    EXPECT_TRUE(textOut->triggers.empty());

    // OnRemove ends the edit but leaves the component usable, so a new trigger opens it again for
    // the second half.
    edit->L2R_TriggerId(edit->NextTriggerId(), 7);
    parent.last->Type("again");
    // The component leaves the contents before it is deleted, and edit must not be used
    // afterwards. The log was not reset, so 2 means removal and deletion together ended this edit
    // just once.
    bench.Top()->GetContents().RemoveComponent(edit);
    delete edit;
    EXPECT_EQ(parent.log.ends, 2);
    EXPECT_TRUE(textOut->triggers.empty());
}

TEST_F(GuiEditTest, WhileEditedNothingIsDrawnAndAPasswordShowsCircles)
{
    Gdiplus::Bitmap bitmap(200, 60, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(&bitmap);
    // Counts the pixels that differ from white after one draw. Clearing first keeps the previous
    // drawing out of the count, so 0 means that nothing was painted.
    const auto inked = [&] {
        graphics.Clear(Gdiplus::Color(0xFFFFFFFF));
        edit->L2R_Draw(edit->NextTriggerId(), &graphics, 8, 0, 0, 0, nullptr);
        int count = 0;
        for (Gdiplus::ARGB pixel : ReadPixels(bitmap))
            count += pixel != 0xFFFFFFFF;
        return count;
    };
    sources[5]->text = "iiii";
    edit->L2R_TriggerId(edit->NextTriggerId(), 5);
    const int plain = inked();
    EXPECT_GT(plain, 0);
    Set(9, true);
    const int circles = inked();
    EXPECT_GT(circles, plain); // four filled circles cover more than four thin letters
    edit->L2R_TriggerId(edit->NextTriggerId(), 7);
    EXPECT_EQ(inked(), 0);
    parent.last->End(false, false);
    // Nothing was typed, so the same text returns as the same circles once the edit has ended.
    EXPECT_EQ(inked(), circles);
}

TEST_F(GuiEditTest, TheStoredTextComesBackAndLoadingSendsNothing)
{
    // The comma and the quotes check that such characters in the text survive saving and loading.
    sources[5]->text = "kept, \"quoted\"";
    edit->L2R_TriggerId(edit->NextTriggerId(), 5);
    const std::vector<BYTE> saved = SaveToBytes(*edit);
    auto* loaded = bench.Make<CInstGuiEdit>(kGuiEdit);
    // Linked before the load, so that a text sent while loading would show up in textOut.
    Link(loaded, 1, textOut, 0);
    // The loader is given the record without its first two bytes, while the comparison below
    // covers the full saved bytes.
    LoadFromBytes(*loaded, std::vector<BYTE>(saved.begin() + 2, saved.end()), 157);
    EXPECT_EQ(loaded->GetText(), edit->GetText());
    EXPECT_EQ(SaveToBytes(*loaded), saved);
    EXPECT_TRUE(textOut->triggers.empty());
}

} // namespace
