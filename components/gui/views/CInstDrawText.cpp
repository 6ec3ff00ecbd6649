/*
 * Draws a string inside an area's pixel rectangle, pulling every input anew for each draw and
 * putting defaults in place of a missing font or format.
 */
#include "components/gui/views/CInstDrawText.h"

#include "engine/protocol/CConnectorIn.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/FontFamily.h"
#include "platform/gdiplus/StringFormat.h"

#include <memory>

using namespace Gdiplus;

namespace {

constexpr int kAreaInput = 1;
constexpr int kColourInput = 2;
constexpr int kStringInput = 3;
constexpr int kFontInput = 4;
constexpr int kFormatInput = 5;

// The pulled font at zoom x its size, or the default one grid square high.
std::unique_ptr<Font> ZoomedFont(const Font* font, float zoom)
{
    // A grid square spans zoom pixels, so at zoom 16 this font is 16 pixels high.
    if (!font)
        return std::make_unique<Font>(u"Arial Black", zoom, FontStyleRegular, UnitPixel);
    // A font's size is fixed when it is built, so zooming means building another one from the same
    // family, style and unit.
    FontFamily family;
    font->GetFamily(&family);
    return std::make_unique<Font>(&family, font->GetSize() * zoom, font->GetStyle(), font->GetUnit());
}

}  // namespace

void CInstDrawText::DrawSelf(const DrawCall& call)
{
    const RectF* area = PullArea(call.id, kAreaInput);
    const ARGB* colour = PullColour(call.id, kColourInput);
    // Tested before text, font and format are pulled, so those inputs are not asked when nothing
    // can be drawn.
    if (!area || !colour)
        return;
    const RectF layout = ToPixels(*area, call);
    SolidBrush brush{Color(*colour)};
    CConnectorIn* in = GetInputConnector(kStringInput);
    const CString text = in ? in->R2L_GetString(call.id) : CString();
    in = GetInputConnector(kFontInput);
    // Font and format are each asked with a fresh call id, while area, colour and string share the
    // draw's own.
    std::unique_ptr<Font> font = ZoomedFont(in ? in->R2L_GetFont(NextTriggerId(), 1.0f) : nullptr,
                                            call.zoom);
    in = GetInputConnector(kFormatInput);
    const StringFormat* format = in ? in->R2L_GetStringFormat(NextTriggerId()) : nullptr;
    // Declared outside the branch because format may point to it until DrawString returns.
    StringFormat centred;
    if (!format) {
        centred.SetAlignment(StringAlignmentCenter);
        centred.SetLineAlignment(StringAlignmentCenter);
        format = &centred;
    }
    call.graphics->DrawString(text, font.get(), layout, format, &brush);
}
