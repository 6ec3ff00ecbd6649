/*
 * Holds the overlay's and action bar's colours as one compile-time constant that its users read by
 * field name. Each value is 0xAARRGGBB, so the first byte sets how much of the schematic shows
 * through.
 */
#pragma once
// The colours of the schematic's selection overlay and its action bar (ARGB), kept as one
// table so that the drawing code and its tests read the same values.
#include "platform/gdiplus/GdiplusTypes.h"

struct SchematicPaintColours {
    Gdiplus::ARGB frameFill;
    Gdiplus::ARGB highlightFill;
    Gdiplus::ARGB frameOutline;
    Gdiplus::ARGB highlightOutline;
    Gdiplus::ARGB leftOutFill;
    Gdiplus::ARGB wholeOutline;
    Gdiplus::ARGB markerFill;
    Gdiplus::ARGB markerCaptionFill;
    Gdiplus::ARGB markerCaptionText;
    Gdiplus::ARGB frameCaptionText;
    Gdiplus::ARGB tagTop;
    Gdiplus::ARGB tagBottom;
    Gdiplus::ARGB tagOutline;
    Gdiplus::ARGB tagText;
    Gdiplus::ARGB barFill;
    Gdiplus::ARGB icon;
    Gdiplus::ARGB iconHighlightFill;
    Gdiplus::ARGB iconHighlightOutline;
    Gdiplus::ARGB iconDimmed;
    Gdiplus::ARGB iconBox;
    Gdiplus::ARGB iconStrike;
};

// The designated initialisers must follow the order of the fields in the struct. A field left out
// here would become 0, which is fully transparent and draws nothing visible. As an example of the
// layout, frameFill has alpha 0x96, or 150 of 255, over red 0x40, green 0x78 and blue 0xFF.
inline constexpr SchematicPaintColours kSchematicPaint{
    .frameFill = 0x964078FF,
    .highlightFill = 0x46FFFFFF,
    .frameOutline = 0xFFFFFFFF,
    .highlightOutline = 0xC84078FF,
    .leftOutFill = 0x4B808080,
    .wholeOutline = 0x64FFFFFF,
    .markerFill = 0x324078FF,
    .markerCaptionFill = 0xFFDCDCDC,
    .markerCaptionText = 0xFF404040,
    .frameCaptionText = 0xC0FFFFFF,
    .tagTop = 0xC8D2D2D2,
    .tagBottom = 0xC8E6E6E6,
    .tagOutline = 0xFFC0C0C0,
    .tagText = 0xFF404040,
    .barFill = 0xAAFFFFFF,
    .icon = 0xFF404040,
    .iconHighlightFill = 0x1E404040,
    .iconHighlightOutline = 0xA0808080,
    .iconDimmed = 0x80404040,
    .iconBox = 0xFFEBEBEB,
    .iconStrike = 0xB4404040,
};
