/*
 * Lays out and draws the status texts of a Ruby component from top to bottom. StatusHeadline picks
 * a single text by priority, DrawRubyStatusContent draws it centred or as a wrapped block, and
 * DrawWatches adds the watch rows. They share a Layout whose y is the next free position, so the
 * order of the calls is the order on screen, and the distance y has moved is the height answered.
 */
#include "ruby/component/RubyStatusArea.h"

#include "components/gui/draw/CClipScope.h"
#include "components/gui/draw/DrawText.h"
#include "components/gui/draw/UiFonts.h"
#include "platform/gdiplus/Pen.h"

#include <algorithm>
#include <memory>

namespace {

constexpr float kTextSize = 1.3f;       // grid units
constexpr float kLeftMargin = 0.625f;   // grid units from the area's left
constexpr float kWideWatchName = 10.0f; // a wider name puts its text on the next line
constexpr int kArial = 9;
constexpr int kArialBold = 25;

// Left and width are pixels inside the margins; zoom is pixels a grid unit.
struct Layout {
    Gdiplus::Graphics* graphics;
    float zoom;
    float left;
    float width;
    float y; // pixels
};

// Draws text wrapped at the area's width from the layout's left at y; answers its height.
float DrawLeft(Layout& layout, float x, const CString& text, const Gdiplus::Font* font, Gdiplus::ARGB colour)
{
    // What remains from x to the right edge. It is measured as at least one pixel, since a long
    // watch name can leave nothing.
    const float width = layout.left + layout.width - x;
    const Gdiplus::RectF box = MeasureTextF(layout.graphics, text, font, width > 1 ? width : 1);
    DrawTextInRectNoWrap(layout.graphics, Gdiplus::RectF(x, layout.y, width, box.Height), text, font, colour, 0, 0,
                         true);
    // y is left alone here; the callers add the height, which lets a watch name and its value
    // share one y.
    return box.Height;
}

void DrawWatches(Layout& layout, const std::map<CString, CString>& watches, const Gdiplus::Font* font,
                 const Gdiplus::Font* bold)
{
    for (const auto& [name, text] : watches) {
        const Gdiplus::RectF nameBox = MeasureTextF(layout.graphics, name, bold, layout.width);
        DrawTextInRectNoWrap(layout.graphics, Gdiplus::RectF(layout.left, layout.y, layout.width, nameBox.Height), name,
                             bold, kRubyResultColour, 0, 0, false);
        const CString value = CString("= ") + text;
        // At zoom 16 the limit is 160 pixels: a name 120 wide has its value beside it, and the row
        // is as high as the taller of the two.
        if (nameBox.Width <= kWideWatchName * layout.zoom)
            layout.y += std::max(nameBox.Height, DrawLeft(layout, layout.left + nameBox.Width, value, font,
                                                          kRubyResultColour));
        else {
            // y has to pass the name first, because the value then starts at the left margin.
            layout.y += nameBox.Height;
            layout.y += DrawLeft(layout, layout.left, value, font, kRubyResultColour);
        }
    }
}

} // namespace

RubyStatusHeadline StatusHeadline(const RubyStatusContent& content)
{
    // A centred notice is placed in the middle of the whole area, where watch rows can lie, so it
    // gives way to them.
    const bool centredShown = content.watches.empty();
    // The order of these tests is the priority: an error hides the switch-off notice, and that
    // notice hides a result that is still set.
    if (!content.status.IsEmpty())
        return {content.status, kRubyErrorColour, false};
    if (content.off)
        return {centredShown ? CString("Ruby Interpreter OFF") : CString(), kRubyNoticeColour, true};
    if (content.hasResult)
        return {content.result, kRubyResultColour, false};
    return {centredShown ? CString("No Errors Found") : CString(), kRubyNoticeColour, true};
}

float DrawRubyStatusContent(Gdiplus::Graphics* graphics, const Gdiplus::RectF& area, float top, float zoom,
                            const RubyStatusContent& content)
{
    // Also keeps the division by zoom at the end valid.
    if (zoom <= 0 || area.Width <= 0 || area.Height <= 0)
        return 0;
    CClipScope clip(graphics, area);
    const std::unique_ptr<Gdiplus::Font> font(CreateUiFont(kArial, kTextSize * zoom));
    const std::unique_ptr<Gdiplus::Font> bold(CreateUiFont(kArialBold, kTextSize * zoom));
    const RubyStatusHeadline headline = StatusHeadline(content);
    // The margin comes off both sides: an area 200 wide at zoom 16 loses 10 pixels left and right,
    // leaving 180.
    Layout layout{graphics, zoom, area.X + kLeftMargin * zoom, area.Width - 2 * kLeftMargin * zoom, area.Y + top};
    if (headline.centred) {
        // y does not move for a centred text, so a notice alone answers height 0.
        if (!headline.text.IsEmpty())
            DrawTextInRectNoWrap(graphics, area, headline.text, font.get(), headline.colour, 1, 1, true);
    } else if (!headline.text.IsEmpty()) {
        layout.y += DrawLeft(layout, layout.left, headline.text, font.get(), headline.colour);
        // The separator needs a text above it and watches below; its gaps add half a grid unit to
        // the height.
        if (!content.watches.empty()) {
            const Gdiplus::Pen line(Gdiplus::Color(kRubyWatchSeparatorColour), 1.0f);
            layout.y += 0.25f * zoom;
            graphics->DrawLine(&line, area.X, layout.y, area.X + area.Width, layout.y);
            layout.y += 0.25f * zoom;
        }
    }
    DrawWatches(layout, content.watches, font.get(), bold.get());
    // The start position is taken off, so scrolling does not change the answer: from 20 to 84 at
    // zoom 16 is 4 grid units.
    return (layout.y - (area.Y + top)) / zoom;
}
