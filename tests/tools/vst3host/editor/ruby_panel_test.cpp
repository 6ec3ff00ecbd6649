// A Ruby component drawing on the front panel of a product of the real deliverable: the
// test host's editor picture under a private Xvfb shows what its draw method drew.
#include "EditorPicture.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include "base/COptions.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "ruby/component/CInstRubyEdit.h"

#include <algorithm>
#include <utility>

namespace {

using namespace host_test;

constexpr Gdiplus::ARGB kFill = 0xFF2468ACu, kOutline = 0xFFC08040u;

// A rectangle of 10 x 4 grid squares filled, and a square outlined with a pen of one
// grid square, both in grid units of the panel.
constexpr const char* kDrawing = R"RUBY(
def draw(c, v)
  v.setSmoothingMode('off')
  v.drawRectangle(Brush.new(Color.new(0x24, 0x68, 0xAC)), [2, 2, 10, 4])
  v.drawRectangle(Pen.new(Color.new(0xC0, 0x80, 0x40), 1), [16, 2, 6, 6])
end
)RUBY";

// A click on the panel asks for an edit control 12 x 3 grid squares at (4, 8), red text
// on green.
constexpr const char* kEditOnClick = R"RUBY(
def isInMousePoint(x, y)
  true
end
def mouseLDown(c, x, y)
  createEdit(0, 7, [4, 8, 12, 3], 'abc', nil, Color.new(255, 0, 0), Color.new(0, 255, 0))
end
def draw(c, v)
  v.setSmoothingMode('off')
  v.drawRectangle(Brush.new(Color.new(0x24, 0x68, 0xAC)), [2, 2, 10, 4])
end
)RUBY";

std::string WriteRubyPanelBundle(const TempFolder& folder, const char* code = kDrawing)
{
    // The host's process starts its own interpreter; ours stays off while the product is
    // built, so nothing of this process runs the code.
    const bool interpreterOn = std::exchange(GetOptions().rubyInterpreterOn, false);
    StereoProduct product;
    CInstCustom* root = product.root;
    CInstModuleGui* panel = AddPassingPanel(product);
    auto* ruby = static_cast<CInstRubyEdit*>(product.Make(root, CInstRubyEdit::kTypeId, 20, 10));
    ruby->GetInputConnector(0)->SetType(ctView);
    root->AddLink(panel, 0, ruby, 0);
    ruby->SetCode(::CString(code));
    const std::string bundle = WriteNamedBundle(folder, "RubyPanel", 0x345678a2, *root);
    GetOptions().rubyInterpreterOn = interpreterOn;
    return bundle;
}

// The smallest rectangle holding every pixel of that colour.
Gdiplus::Rect BoundsOf(Gdiplus::Bitmap& picture, Gdiplus::ARGB rgb)
{
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    for (int y = 0; y < int(picture.GetHeight()); ++y)
        for (int x = 0; x < int(picture.GetWidth()); ++x) {
            Gdiplus::Color c;
            picture.GetPixel(x, y, &c);
            if ((c.GetValue() | 0xFF000000u) != rgb)
                continue;
            left = std::min(left, x), top = std::min(top, y);
            right = std::max(right, x), bottom = std::max(bottom, y);
        }
    return right < 0 ? Gdiplus::Rect() : Gdiplus::Rect(left, top, right - left + 1, bottom - top + 1);
}

TEST(RubyPanel, WhatTheDrawMethodDrawsIsInTheEditorsPicture)
{
    REQUIRE_XVFB(SharedXvfbServer());
    TempFolder folder;
    const auto picture = HostEditorPicture(folder, WriteRubyPanelBundle(folder));
    ASSERT_NE(picture, nullptr);
    // At the editor's zoom of 8 pixels a grid square.
    const Gdiplus::Rect fill = BoundsOf(*picture, kFill);
    EXPECT_EQ(fill.Width, 80);
    EXPECT_EQ(fill.Height, 32);
    EXPECT_EQ(CountPixels(picture.get(), kFill), 80 * 32);
    // The outline's band, 8 pixels wide, centred on the square's edge.
    const Gdiplus::Rect outline = BoundsOf(*picture, kOutline);
    EXPECT_EQ(outline.Width, 56);
    EXPECT_EQ(outline.Height, 56);
    EXPECT_EQ(outline.X - fill.X, 14 * 8 - 4);
    EXPECT_EQ(outline.Y - fill.Y, -4);
    EXPECT_EQ(CountPixels(picture.get(), kOutline), 56 * 56 - 40 * 40);
    // The component's own box, framed in dark red, belongs to the schematic editor: the
    // plug-in's panel never shows it.
    EXPECT_EQ(CountPixels(picture.get(), 0xFF600000u), 0);
}

// The edit control a click asks for shows on the plug-in's panel at the asked place, in
// the asked colours, the text all selected.
TEST(RubyPanel, AClickOpensTheEditControlTheCodeAsksFor)
{
    REQUIRE_XVFB(SharedXvfbServer());
    TempFolder folder;
    // The editor closes with the control still open: the edit ends with the text it has.
    // The picture waits until the selected text shows.
    const std::string finished = (folder.Path() / "finished.txt").string();
    const std::string code = std::string(kEditOnClick) + "def editFinished(id, t)\n  File.write('" + finished +
                             "', \"#{id} #{t}\")\nend\n";
    const auto picture = HostEditorPicture(folder, WriteRubyPanelBundle(folder, code.c_str()),
                                           "--editor-drag 100,30,0,0 --editor-shows 3078D0");
    ASSERT_NE(picture, nullptr);
    const Gdiplus::Rect fill = BoundsOf(*picture, kFill);
    ASSERT_EQ(fill.Width, 80) << "the panel is drawn";
    const Gdiplus::Rect back = BoundsOf(*picture, 0xFF00FF00u);
    // [4, 8, 12, 3] at 8 pixels a square, inside by a pixel and a half: (x + 1.5, y + 1.5)
    // to (x + width - 0.5, y + height - 0.5), the panel's corner 2 squares before the fill's.
    EXPECT_EQ(back.X - fill.X, (4 - 2) * 8 + 1);
    EXPECT_EQ(back.Y - fill.Y, (8 - 2) * 8 + 1);
    EXPECT_EQ(back.Width, 12 * 8 - 2);
    EXPECT_EQ(back.Height, 3 * 8 - 2);
    EXPECT_GT(CountPixels(picture.get(), 0xFF3078D0u), 0) << "the text starts selected";
    EXPECT_EQ(ReadText(finished), "7 abc") << "editFinished with the request's id";
}

} // namespace
