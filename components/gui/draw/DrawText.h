#pragma once
// Text drawing and measuring. Texts are CStrings of Windows-1252 bytes, widened for the
// drawing library; each call makes its own brush and format and deletes them. Alignment
// codes: 0 near (left or top), 1 centre, 2 far.
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/FontFamily.h"
#include "platform/mfc/CString.h"

// A layout rectangle of zero size at point: 0 starts (or tops) at it, 1 centres on it,
// 2 ends at it.
void DrawTextAtPoint(Gdiplus::Graphics* graphics, const Gdiplus::PointF& point,
                     const CString& text, const Gdiplus::Font* font, Gdiplus::ARGB colour,
                     int hAlign, int vAlign);
// No fall-back: a family that is not installed draws nothing.
void DrawTextWithFontFamily(Gdiplus::Graphics* graphics, const Gdiplus::PointF& point,
                            const CString& text, const CString& familyName, float size,
                            int style, Gdiplus::ARGB colour, int hAlign, int vAlign);
// Inside rect; without wrap the text stays on one line. A width or height of 0 leaves
// that direction unbounded.
void DrawTextInRectNoWrap(Gdiplus::Graphics* graphics, const Gdiplus::RectF& rect,
                          const CString& text, const Gdiplus::Font* font, Gdiplus::ARGB colour,
                          int hAlign, int vAlign, bool wrap);
void DrawTextInRectWithFamily(Gdiplus::Graphics* graphics, const Gdiplus::RectF& rect,
                              const CString& text, const WCHAR* familyName, float size,
                              int style, Gdiplus::ARGB colour, int hAlign, int vAlign, bool wrap);

// The bounding box the library reports for text laid out in (0, 0, maxWidth, 1000).
Gdiplus::RectF MeasureTextF(const Gdiplus::Graphics* graphics, const CString& text,
                            const Gdiplus::Font* font, float maxWidth);
Gdiplus::RectF MeasureTextWithFamily(const Gdiplus::Graphics* graphics, const CString& text,
                                     const Gdiplus::FontFamily* family, float size, int style,
                                     float maxWidth);
Gdiplus::RectF MeasureTextWithFamilyName(const Gdiplus::Graphics* graphics, const CString& text,
                                         const WCHAR* familyName, float size, int style,
                                         float maxWidth);
