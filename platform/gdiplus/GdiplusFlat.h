/*
 * Declares the boundary between the wrapper classes and the drawing library. A wrapper obtains a
 * handle from a create or clone function through an out pointer, passes it to the other calls, and
 * gives it back to the matching delete or dispose function. Except for GdiplusShutdown, the
 * functions return a Status, and results come back through pointers, so a caller has to look at
 * both. GdiplusStartup has to succeed before the rest is used. With C linkage only the names are
 * matched at link time, so a wrong parameter type here compiles and links but corrupts the call.
 */
#pragma once
// The flat C functions of the drawing library that our classes call. The library ships
// no headers, so the handles are opaque types of our own (subtypes where the library
// takes a brush or an image of any kind) and the signatures are those of its public
// flat interface. Only the classes of this folder call these.
#include "platform/gdiplus/GdiplusEnums.h"
#include "platform/gdiplus/GdiplusTypes.h"

#include <cstddef>
#include <cstdint>

namespace Gdiplus {

// Declared only, which is enough for pointers in the signatures; code that fills or reads one
// needs the full definition.
struct GdiplusStartupInput;
struct GdiplusStartupOutput;
struct ImageCodecInfo;

namespace Flat {

// The handle classes are empty and only keep pointer types apart, so that passing a pen where a
// font is expected does not compile. Do not create, copy or delete one in C++: the real object has
// the library's layout and comes from its allocator.
class GpGraphics {};
class GpPen {};
// Base of the brush handles. A GpHatch* converts by itself to GpBrush* for calls such as
// GdipDeleteBrush; the way back needs a static_cast, justified only once GdipGetBrushType has
// confirmed the kind.
class GpBrush {};
class GpSolidFill : public GpBrush {};
class GpLineGradient : public GpBrush {};
class GpPathGradient : public GpBrush {};
class GpHatch : public GpBrush {};
class GpTexture : public GpBrush {};
// Works like GpBrush: bitmap handles go to the image functions unchanged, and GdipGetImageType
// tells whether a cast back to GpBitmap* is right.
class GpImage {};
class GpBitmap : public GpImage {};
class GpFontFamily {};
class GpFontCollection {};
class GpFont {};
class GpStringFormat {};
class GpPath {};
class GpCustomLineCap {};
class GpMatrix {};
class GpRegion {};
class GpImageAttributes {};
// Belongs to the Flat namespace, unlike ImageCodecInfo above; a definition placed in Gdiplus would
// be a different type.
struct EncoderParameters;

// The stream the library reads an image from or writes one to, as callbacks; they carry
// no context, so the caller keeps the stream for the duration of one call.
using GetHeaderDelegate = int (*)(BYTE* buffer, int size);
using GetBytesDelegate = int (*)(BYTE* buffer, int size, BOOL peek);
using PutBytesDelegate = int (*)(BYTE* buffer, int size);
using SeekDelegate = int64_t (*)(int offset, int whence);
using CloseDelegate = void (*)();
using SizeDelegate = int64_t (*)();
using DrawImageAbort = BOOL (*)(void* data);

extern "C" {

// start-up and memory
Status GdiplusStartup(uintptr_t* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
// Takes the token that GdiplusStartup wrote. Handles have to be released before this call, which
// means wrapper objects with static lifetime must not outlive it.
void GdiplusShutdown(uintptr_t token);

// graphics
Status GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);
// The graphics draws into the image it was obtained from, so delete it before disposing of that
// image.
Status GdipDeleteGraphics(GpGraphics* graphics);
Status GdipFlush(GpGraphics* graphics, FlushIntention intention);
Status GdipGraphicsClear(GpGraphics* graphics, ARGB color);
Status GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode);
// The getters in this file follow one pattern: the value goes through the pointer and the return
// value is only the status. Preset the variable, as FontFamily does, so that a failure leaves
// something defined.
Status GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode);
Status GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint hint);
Status GdipGetTextRenderingHint(GpGraphics* graphics, TextRenderingHint* hint);
Status GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode);
Status GdipGetInterpolationMode(GpGraphics* graphics, InterpolationMode* mode);
Status GdipSetCompositingMode(GpGraphics* graphics, CompositingMode mode);
Status GdipGetCompositingMode(GpGraphics* graphics, CompositingMode* mode);
Status GdipSetCompositingQuality(GpGraphics* graphics, CompositingQuality quality);
Status GdipGetCompositingQuality(GpGraphics* graphics, CompositingQuality* quality);
Status GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode mode);
Status GdipGetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode* mode);
Status GdipGetDpiX(GpGraphics* graphics, REAL* dpi);
Status GdipGetDpiY(GpGraphics* graphics, REAL* dpi);
// The state is a token for GdipRestoreGraphics. Calls nest: going back to an outer state also
// drops the states saved after it, so their tokens are spent.
Status GdipSaveGraphics(GpGraphics* graphics, GraphicsState* state);
Status GdipRestoreGraphics(GpGraphics* graphics, GraphicsState state);
Status GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
// Fills a matrix that the caller has already created; the single pointer shows that no new handle
// is returned. GdipGetClip treats its region the same way.
Status GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
Status GdipResetWorldTransform(GpGraphics* graphics);
Status GdipMultiplyWorldTransform(GpGraphics* graphics, const GpMatrix* matrix, MatrixOrder order);
// The order matters here. With a scale of 2 in place, translating by 10 with Prepend maps x = 1 to
// (1 + 10) * 2 = 22; with Append it maps to 1 * 2 + 10 = 12.
Status GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, MatrixOrder order);
Status GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, MatrixOrder order);
Status GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, MatrixOrder order);
// Takes a width and a height, not a right and a bottom edge. The mode combines the rectangle with
// the current clip, so only CombineModeReplace ignores what was set before.
Status GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, CombineMode mode);
Status GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode mode);
Status GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode);
Status GdipResetClip(GpGraphics* graphics);
Status GdipTranslateClip(GpGraphics* graphics, REAL dx, REAL dy);
Status GdipGetClip(GpGraphics* graphics, GpRegion* region);
Status GdipGetClipBounds(GpGraphics* graphics, RectF* rect);
Status GdipIsClipEmpty(GpGraphics* graphics, BOOL* result);
Status GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
// The count is in points, not in segments: four points give three joined lines.
Status GdipDrawLines(GpGraphics* graphics, GpPen* pen, const PointF* points, INT count);
// The rectangle bounds the whole ellipse of which the arc is a part. Angles are in degrees,
// clockwise on screen from the positive x axis, and the second one is an extent: a start of 90
// with a sweep of 90 ends at 180.
Status GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height,
                   REAL startAngle, REAL sweepAngle);
Status GdipDrawBezier(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3,
                      REAL y3, REAL x4, REAL y4);
// Each curve after the first shares its starting point with the end of the one before, so the
// count must be 3n + 1: two curves take 7 points.
Status GdipDrawBeziers(GpGraphics* graphics, GpPen* pen, const PointF* points, INT count);
Status GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
Status GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
Status GdipDrawPie(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height,
                   REAL startAngle, REAL sweepAngle);
// The last point is joined to the first by the library, so the first need not be repeated.
Status GdipDrawPolygon(GpGraphics* graphics, GpPen* pen, const PointF* points, INT count);
Status GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);
Status GdipDrawCurve(GpGraphics* graphics, GpPen* pen, const PointF* points, INT count);
Status GdipDrawCurve2(GpGraphics* graphics, GpPen* pen, const PointF* points, INT count, REAL tension);
// Draws part of a curve whose shape is still worked out from all the points. Five points have four
// segments; offset 1 with 2 segments draws from points[1] to points[3], and offset plus segments
// must stay below the count.
Status GdipDrawCurve3(GpGraphics* graphics, GpPen* pen, const PointF* points, INT count, INT offset,
                      INT numberOfSegments, REAL tension);
Status GdipDrawClosedCurve(GpGraphics* graphics, GpPen* pen, const PointF* points, INT count);
Status GdipDrawClosedCurve2(GpGraphics* graphics, GpPen* pen, const PointF* points, INT count,
                            REAL tension);
// The fill functions take a brush in the place where the draw functions take a pen; a brush handle
// of any kind fits.
Status GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
Status GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
Status GdipFillPie(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height,
                   REAL startAngle, REAL sweepAngle);
// The fill mode is given per call here, whereas GdipFillPath has no such argument and goes by the
// mode stored in the path.
Status GdipFillPolygon(GpGraphics* graphics, GpBrush* brush, const PointF* points, INT count,
                       FillMode fillMode);
Status GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);
Status GdipFillClosedCurve(GpGraphics* graphics, GpBrush* brush, const PointF* points, INT count);
Status GdipFillClosedCurve2(GpGraphics* graphics, GpBrush* brush, const PointF* points, INT count,
                            REAL tension, FillMode fillMode);
Status GdipFillRegion(GpGraphics* graphics, GpBrush* brush, GpRegion* region);
// Without a target size the image keeps its physical size, so its own resolution counts: 96 pixels
// at 96 dpi cover 192 pixels on a 192 dpi surface. Use the Rect forms when the size in pixels must
// be exact.
Status GdipDrawImage(GpGraphics* graphics, GpImage* image, REAL x, REAL y);
Status GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y);
Status GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height);
Status GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height);
// Copies a part of the image and scales it to fit: a source of 10 by 10 into a target of 20 by 20
// doubles it. The source rectangle is measured in srcUnit, the target in the units of the
// graphics. A null attributes pointer means no colour adjustment, and a null callback means the
// drawing cannot be interrupted.
Status GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstX, REAL dstY, REAL dstWidth,
                             REAL dstHeight, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight,
                             Unit srcUnit, const GpImageAttributes* attributes,
                             DrawImageAbort callback, void* callbackData);
Status GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dstX, INT dstY, INT dstWidth,
                              INT dstHeight, INT srcX, INT srcY, INT srcWidth, INT srcHeight,
                              Unit srcUnit, const GpImageAttributes* attributes,
                              DrawImageAbort callback, void* callbackData);
// The length counts UTF-16 units, not characters or bytes; -1 means the text runs up to its
// terminator.
Status GdipDrawString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                      const RectF* layoutRect, const GpStringFormat* format, const GpBrush* brush);
// The layout rectangle is the space on offer and the bounding box the space used. When the text
// does not fit, codepointsFitted falls short of the length.
Status GdipMeasureString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                         const RectF* layoutRect, const GpStringFormat* format, RectF* boundingBox,
                         INT* codepointsFitted, INT* linesFilled);

// pens
Status GdipCreatePen1(ARGB color, REAL width, Unit unit, GpPen** pen);
// The brush version of pen creation; any brush kind is accepted because the parameter is the base
// handle.
Status GdipCreatePen2(GpBrush* brush, REAL width, Unit unit, GpPen** pen);
// The copy is a separate object with its own GdipDeletePen; deleting one does not end the other.
Status GdipClonePen(GpPen* pen, GpPen** clone);
Status GdipDeletePen(GpPen* pen);
Status GdipSetPenWidth(GpPen* pen, REAL width);
Status GdipGetPenWidth(GpPen* pen, REAL* width);
Status GdipSetPenColor(GpPen* pen, ARGB color);
Status GdipGetPenColor(GpPen* pen, ARGB* color);
Status GdipSetPenBrushFill(GpPen* pen, GpBrush* brush);
Status GdipGetPenBrushFill(GpPen* pen, GpBrush** brush);
Status GdipSetPenCustomStartCap(GpPen* pen, GpCustomLineCap* cap);
Status GdipGetPenCustomStartCap(GpPen* pen, GpCustomLineCap** cap);
Status GdipSetPenCustomEndCap(GpPen* pen, GpCustomLineCap* cap);
Status GdipGetPenCustomEndCap(GpPen* pen, GpCustomLineCap** cap);
Status GdipSetPenStartCap(GpPen* pen, LineCap cap);
Status GdipGetPenStartCap(GpPen* pen, LineCap* cap);
Status GdipSetPenEndCap(GpPen* pen, LineCap cap);
Status GdipGetPenEndCap(GpPen* pen, LineCap* cap);
// The digits belong to the exported name. With C linkage the symbol has to match exactly, so
// tidying the name would break linking. One cap serves both ends of each dash, unlike the separate
// start and end caps of the line.
Status GdipSetPenDashCap197819(GpPen* pen, DashCap cap);
Status GdipGetPenDashCap197819(GpPen* pen, DashCap* cap);
Status GdipSetPenLineJoin(GpPen* pen, LineJoin join);
Status GdipGetPenLineJoin(GpPen* pen, LineJoin* join);
Status GdipGetPenFillType(GpPen* pen, PenType* type);
// The limit is a ratio to the pen width, not a length: a limit of 10 on a pen 2 wide allows a
// mitre of 20.
Status GdipSetPenMiterLimit(GpPen* pen, REAL limit);
Status GdipGetPenMiterLimit(GpPen* pen, REAL* limit);
// Despite the word Mode in the name, this sets where the stroke lies relative to the line, as a
// PenAlignment.
Status GdipSetPenMode(GpPen* pen, PenAlignment alignment);
Status GdipGetPenMode(GpPen* pen, PenAlignment* alignment);
Status GdipSetPenDashStyle(GpPen* pen, DashStyle style);
Status GdipGetPenDashStyle(GpPen* pen, DashStyle* style);
Status GdipSetPenDashOffset(GpPen* pen, REAL offset);
// Alternating lengths of dash and gap, in multiples of the pen width: {3, 1} on a pen 2 wide draws
// 6 and skips 2.
Status GdipSetPenDashArray(GpPen* pen, const REAL* dashes, INT count);
Status GdipResetPenTransform(GpPen* pen);
Status GdipScalePenTransform(GpPen* pen, REAL sx, REAL sy, MatrixOrder order);
Status GdipRotatePenTransform(GpPen* pen, REAL angle, MatrixOrder order);

// brushes
Status GdipCloneBrush(GpBrush* brush, GpBrush** clone);
// Serves every brush kind; no kind has a delete function of its own here.
Status GdipDeleteBrush(GpBrush* brush);
Status GdipGetBrushType(GpBrush* brush, BrushType* type);
// The out parameter has the exact derived type. A GpBrush** does not convert to GpSolidFill**, so
// create into a local of the derived type and store that as the base handle afterwards.
Status GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
Status GdipSetSolidFillColor(GpSolidFill* brush, ARGB color);
Status GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color);
Status GdipCreateHatchBrush(HatchStyle style, ARGB foreColor, ARGB backColor, GpHatch** brush);
Status GdipGetHatchStyle(GpHatch* brush, HatchStyle* style);
Status GdipGetHatchForegroundColor(GpHatch* brush, ARGB* color);
Status GdipGetHatchBackgroundColor(GpHatch* brush, ARGB* color);
Status GdipCreateTexture(GpImage* image, WrapMode wrapMode, GpTexture** brush);
// Uses only the given rectangle of the image as the repeating tile, where GdipCreateTexture takes
// the whole of it.
Status GdipCreateTexture2(GpImage* image, WrapMode wrapMode, REAL x, REAL y, REAL width, REAL height,
                          GpTexture** brush);
Status GdipSetTextureWrapMode(GpTexture* brush, WrapMode wrapMode);
Status GdipGetTextureWrapMode(GpTexture* brush, WrapMode* wrapMode);
Status GdipResetTextureTransform(GpTexture* brush);
Status GdipMultiplyTextureTransform(GpTexture* brush, const GpMatrix* matrix, MatrixOrder order);
Status GdipTranslateTextureTransform(GpTexture* brush, REAL dx, REAL dy, MatrixOrder order);
Status GdipScaleTextureTransform(GpTexture* brush, REAL sx, REAL sy, MatrixOrder order);
Status GdipRotateTextureTransform(GpTexture* brush, REAL angle, MatrixOrder order);
Status GdipCreateLineBrush(const PointF* point1, const PointF* point2, ARGB color1, ARGB color2,
                           WrapMode wrapMode, GpLineGradient** brush);
Status GdipCreateLineBrushFromRect(const RectF* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                   WrapMode wrapMode, GpLineGradient** brush);
// The angle is in degrees. isAngleScalable says whether it is adapted to the proportions of the
// rectangle, which matters only when the rectangle is not square.
Status GdipCreateLineBrushFromRectWithAngle(const RectF* rect, ARGB color1, ARGB color2, REAL angle,
                                            BOOL isAngleScalable, WrapMode wrapMode,
                                            GpLineGradient** brush);
Status GdipGetLineRect(GpLineGradient* brush, RectF* rect);
// Two parallel arrays of count entries, with positions rising from 0 to 1. A factor is the share
// of the end colour: factors {0, 1, 0} at {0, 0.5, 1} reach it in the middle and return to the
// start colour.
Status GdipSetLineBlend(GpLineGradient* brush, const REAL* factors, const REAL* positions, INT count);
// Takes a colour for each position instead of a factor, so the gradient is no longer limited to
// the two colours it was created with.
Status GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* colors, const REAL* positions,
                              INT count);
Status GdipSetLineLinearBlend(GpLineGradient* brush, REAL focus, REAL scale);
Status GdipSetLineSigmaBlend(GpLineGradient* brush, REAL focus, REAL scale);
Status GdipSetLineWrapMode(GpLineGradient* brush, WrapMode wrapMode);
Status GdipGetLineWrapMode(GpLineGradient* brush, WrapMode* wrapMode);
Status GdipResetLineTransform(GpLineGradient* brush);
Status GdipMultiplyLineTransform(GpLineGradient* brush, const GpMatrix* matrix, MatrixOrder order);
Status GdipTranslateLineTransform(GpLineGradient* brush, REAL dx, REAL dy, MatrixOrder order);
Status GdipScaleLineTransform(GpLineGradient* brush, REAL sx, REAL sy, MatrixOrder order);
Status GdipRotateLineTransform(GpLineGradient* brush, REAL angle, MatrixOrder order);
Status GdipCreatePathGradient(const PointF* points, INT count, WrapMode wrapMode, GpPathGradient** brush);
Status GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** brush);
Status GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB color);
Status GdipGetPathGradientCenterColor(GpPathGradient* brush, ARGB* color);
Status GdipSetPathGradientCenterPoint(GpPathGradient* brush, const PointF* point);
Status GdipGetPathGradientCenterPoint(GpPathGradient* brush, PointF* point);
Status GdipGetPathGradientPointCount(GpPathGradient* brush, INT* count);
// The count is read and written: it goes in as the number of colours supplied and comes back as
// the number used. Pass the address of a variable, and keep it within
// GdipGetPathGradientPointCount.
Status GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const ARGB* colors, INT* count);
Status GdipSetPathGradientBlend(GpPathGradient* brush, const REAL* factors, const REAL* positions,
                                INT count);
Status GdipSetPathGradientPresetBlend(GpPathGradient* brush, const ARGB* colors, const REAL* positions,
                                      INT count);
Status GdipSetPathGradientLinearBlend(GpPathGradient* brush, REAL focus, REAL scale);
Status GdipSetPathGradientSigmaBlend(GpPathGradient* brush, REAL focus, REAL scale);
Status GdipSetPathGradientFocusScales(GpPathGradient* brush, REAL xScale, REAL yScale);
Status GdipGetPathGradientFocusScales(GpPathGradient* brush, REAL* xScale, REAL* yScale);
Status GdipSetPathGradientWrapMode(GpPathGradient* brush, WrapMode wrapMode);
Status GdipGetPathGradientWrapMode(GpPathGradient* brush, WrapMode* wrapMode);
Status GdipResetPathGradientTransform(GpPathGradient* brush);
Status GdipMultiplyPathGradientTransform(GpPathGradient* brush, const GpMatrix* matrix, MatrixOrder order);
Status GdipTranslatePathGradientTransform(GpPathGradient* brush, REAL dx, REAL dy, MatrixOrder order);
Status GdipScalePathGradientTransform(GpPathGradient* brush, REAL sx, REAL sy, MatrixOrder order);
Status GdipRotatePathGradientTransform(GpPathGradient* brush, REAL angle, MatrixOrder order);

// images and bitmaps
Status GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                 GpBitmap** bitmap);
Status GdipCloneImage(GpImage* image, GpImage** clone);
// Takes the format of the copy, so this also converts between pixel formats. The source has to be
// a bitmap, where GdipCloneImage accepts any image.
Status GdipCloneBitmapAreaI(INT x, INT y, INT width, INT height, PixelFormat format, GpBitmap* source,
                            GpBitmap** clone);
// The release function for images and bitmaps alike; there is no separate one for GpBitmap.
Status GdipDisposeImage(GpImage* image);
Status GdipGetImageType(GpImage* image, ImageType* type);
Status GdipGetImageWidth(GpImage* image, UINT* width);
Status GdipGetImageHeight(GpImage* image, UINT* height);
Status GdipGetImagePixelFormat(GpImage* image, PixelFormat* format);
Status GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution);
Status GdipGetImageVerticalResolution(GpImage* image, REAL* resolution);
Status GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi);
// Changes the image in place. A quarter turn swaps the sides, so 100 by 50 becomes 50 by 100 and a
// size read earlier no longer holds.
Status GdipImageRotateFlip(GpImage* image, RotateFlipType type);
// First of two steps: ask for the size in bytes, allocate that much, then pass the same size to
// GdipGetPropertyItem. The size covers the value stored behind the structure, so
// sizeof(PropertyItem) is not enough.
Status GdipGetPropertyItemSize(GpImage* image, PROPID id, UINT* size);
Status GdipGetPropertyItem(GpImage* image, PROPID id, UINT size, PropertyItem* item);
// Also a size in bytes, not a number of colours: 256 entries of 4 bytes need 1024 bytes before the
// header is added.
Status GdipGetImagePaletteSize(GpImage* image, INT* size);
Status GdipGetImagePalette(GpImage* image, ColorPalette* palette, INT size);
Status GdipSetImagePalette(GpImage* image, const ColorPalette* palette);
Status GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color);
Status GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB color);
// lockRecord receives the library's own lock record, which is larger than the six
// public fields it begins with (see BitmapData).
Status GdipBitmapLockBits(GpBitmap* bitmap, const Rect* rect, UINT flags, PixelFormat format,
                          void* lockRecord);
// Needs the very record that GdipBitmapLockBits filled, so it must stay alive and unmoved in
// between. The pixel pointer it holds is not to be used after this call.
Status GdipBitmapUnlockBits(GpBitmap* bitmap, void* lockRecord);
// Gives a number of entries and a size in bytes. The size is more than count times the structure,
// because the strings the entries point to share the block; keep the block for as long as those
// strings are read.
Status GdipGetImageEncodersSize(UINT* count, UINT* size);
Status GdipGetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders);
Status GdipGetImageDecodersSize(UINT* count, UINT* size);
Status GdipGetImageDecoders(UINT count, UINT size, ImageCodecInfo* decoders);
Status GdipLoadImageFromDelegate_linux(GetHeaderDelegate getHeader, GetBytesDelegate getBytes,
                                       PutBytesDelegate putBytes, SeekDelegate seek,
                                       CloseDelegate close, SizeDelegate size, GpImage** image);
// Has no header callback, since nothing is being recognised: the encoder identifier chooses the
// output format. GdipGetImageEncoders lists the available ones.
Status GdipSaveImageToDelegate_linux(GpImage* image, GetBytesDelegate getBytes, PutBytesDelegate putBytes,
                                     SeekDelegate seek, CloseDelegate close, SizeDelegate size,
                                     const Guid* encoder, const EncoderParameters* parameters);

// fonts
Status GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* collection,
                                    GpFontFamily** family);
Status GdipCloneFontFamily(GpFontFamily* family, GpFontFamily** clone);
// Called by FontFamily from its destructor, when Adopt replaces a handle, and when OpenExactly
// rejects a substitute.
Status GdipDeleteFontFamily(GpFontFamily* family);
// The array bound is not checked, as the parameter is really a pointer. The buffer needs
// FamilyNameLength = 32 units, which leaves 31 for the name and one for the terminator.
Status GdipGetFamilyName(const GpFontFamily* family, WCHAR name[FamilyNameLength], LANGID language);
Status GdipNewInstalledFontCollection(GpFontCollection** collection);
Status GdipGetFontCollectionFamilyCount(GpFontCollection* collection, INT* count);
// The number sought is the capacity of the array and found is how many entries were written; size
// the array with GdipGetFontCollectionFamilyCount.
Status GdipGetFontCollectionFamilyList(GpFontCollection* collection, INT sought,
                                       GpFontFamily* families[], INT* found);
Status GdipIsStyleAvailable(const GpFontFamily* family, INT style, BOOL* available);
// The metrics are in design units and mean something only relative to this value. With an em
// height of 2048 and a line spacing of 2355, a 16 pixel font has lines of 16 * 2355 / 2048, about
// 18.4 pixels.
Status GdipGetEmHeight(const GpFontFamily* family, INT style, UINT16* height);
Status GdipGetCellAscent(const GpFontFamily* family, INT style, UINT16* ascent);
Status GdipGetCellDescent(const GpFontFamily* family, INT style, UINT16* descent);
Status GdipGetLineSpacing(const GpFontFamily* family, INT style, UINT16* spacing);
Status GdipCreateFont(const GpFontFamily* family, REAL emSize, INT style, Unit unit, GpFont** font);
Status GdipCloneFont(GpFont* font, GpFont** clone);
Status GdipDeleteFont(GpFont* font);
// Returns the family as a handle of the general family type, which a FontFamily object can take
// over through Adopt.
Status GdipGetFamily(GpFont* font, GpFontFamily** family);
Status GdipGetFontSize(GpFont* font, REAL* size);
Status GdipGetFontStyle(GpFont* font, INT* style);
Status GdipGetFontUnit(GpFont* font, Unit* unit);
Status GdipGetFontHeight(const GpFont* font, const GpGraphics* graphics, REAL* height);
// Needs only a resolution where GdipGetFontHeight needs a graphics, so it can be used before there
// is a surface to draw on.
Status GdipGetFontHeightGivenDPI(const GpFont* font, REAL dpi, REAL* height);

// string formats
Status GdipCreateStringFormat(INT flags, LANGID language, GpStringFormat** format);
Status GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** clone);
Status GdipDeleteStringFormat(GpStringFormat* format);
// Replaces the whole set of flags. To add one, read the present flags first and combine them with
// |.
Status GdipSetStringFormatFlags(GpStringFormat* format, INT flags);
Status GdipGetStringFormatFlags(const GpStringFormat* format, INT* flags);
Status GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align);
Status GdipGetStringFormatAlign(const GpStringFormat* format, StringAlignment* align);
// Alignment across the lines, top to bottom for horizontal text, while GdipSetStringFormatAlign
// works along the line. Centring text in a box takes both.
Status GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align);
Status GdipGetStringFormatLineAlign(const GpStringFormat* format, StringAlignment* align);
Status GdipSetStringFormatTrimming(GpStringFormat* format, StringTrimming trimming);
Status GdipGetStringFormatTrimming(const GpStringFormat* format, StringTrimming* trimming);
// Takes INT instead of HotkeyPrefix: the enumerator converts by itself here, but the getter needs
// an INT variable and a cast back.
Status GdipSetStringFormatHotkeyPrefix(GpStringFormat* format, INT prefix);
Status GdipGetStringFormatHotkeyPrefix(const GpStringFormat* format, INT* prefix);
Status GdipSetStringFormatTabStops(GpStringFormat* format, REAL firstTabOffset, INT count,
                                   const REAL* tabStops);

// paths
Status GdipCreatePath(FillMode fillMode, GpPath** path);
// The points and types run in parallel, one type byte for each point, so both arrays need count
// entries.
Status GdipCreatePath2(const PointF* points, const BYTE* types, INT count, FillMode fillMode, GpPath** path);
Status GdipClonePath(GpPath* path, GpPath** clone);
Status GdipDeletePath(GpPath* path);
Status GdipResetPath(GpPath* path);
Status GdipGetPathFillMode(GpPath* path, FillMode* fillMode);
Status GdipSetPathFillMode(GpPath* path, FillMode fillMode);
// Ask for this first, then give GdipGetPathPoints and GdipGetPathTypes arrays of that many
// entries. Adding to the path in between makes the count out of date.
Status GdipGetPointCount(GpPath* path, INT* count);
Status GdipGetPathPoints(GpPath* path, PointF* points, INT count);
Status GdipGetPathTypes(GpPath* path, BYTE* types, INT count);
Status GdipGetPathLastPoint(GpPath* path, PointF* point);
// Begins a new figure without closing the current one; without it, the next open segment is joined
// to the last point by a line.
Status GdipStartPathFigure(GpPath* path);
Status GdipClosePathFigure(GpPath* path);
Status GdipClosePathFigures(GpPath* path);
Status GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2);
Status GdipAddPathLine2(GpPath* path, const PointF* points, INT count);
Status GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                      REAL sweepAngle);
Status GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4,
                         REAL y4);
Status GdipAddPathBeziers(GpPath* path, const PointF* points, INT count);
Status GdipAddPathCurve(GpPath* path, const PointF* points, INT count);
Status GdipAddPathCurve2(GpPath* path, const PointF* points, INT count, REAL tension);
Status GdipAddPathCurve3(GpPath* path, const PointF* points, INT count, INT offset, INT numberOfSegments,
                         REAL tension);
Status GdipAddPathClosedCurve(GpPath* path, const PointF* points, INT count);
Status GdipAddPathClosedCurve2(GpPath* path, const PointF* points, INT count, REAL tension);
Status GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height);
Status GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height);
Status GdipAddPathPie(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                      REAL sweepAngle);
Status GdipAddPathPolygon(GpPath* path, const PointF* points, INT count);
Status GdipAddPathPath(GpPath* path, const GpPath* addingPath, BOOL connect);
// Takes a family, a style and a size in place of a GpFont, because the letters become outlines. A
// font's unit is therefore not applied, and the size has to be converted beforehand.
Status GdipAddPathString(GpPath* path, const WCHAR* text, INT length, const GpFontFamily* family,
                         INT style, REAL emSize, const RectF* layoutRect, const GpStringFormat* format);
Status GdipTransformPath(GpPath* path, GpMatrix* matrix);
// Only measures; the path stays as it is. The matrix and the pen may be null, and a pen enlarges
// the bounds to take in its stroke.
Status GdipGetPathWorldBounds(GpPath* path, RectF* bounds, const GpMatrix* matrix, const GpPen* pen);
// Rewrites the path with its curves replaced by lines, so clone it first if the curves are still
// needed.
Status GdipFlattenPath(GpPath* path, GpMatrix* matrix, REAL flatness);
// Replaces the path by the outline of the area the pen would cover, so that filling the result
// resembles stroking the original.
Status GdipWidenPath(GpPath* path, GpPen* pen, GpMatrix* matrix, REAL flatness);
Status GdipIsVisiblePathPoint(GpPath* path, REAL x, REAL y, GpGraphics* graphics, BOOL* result);
// Tests the stroke the pen would draw, while GdipIsVisiblePathPoint tests the filled inside. A
// point in the middle of a large rectangle passes only the other test.
Status GdipIsOutlineVisiblePathPoint(GpPath* path, REAL x, REAL y, GpPen* pen, GpGraphics* graphics,
                                     BOOL* result);

// matrices
Status GdipCreateMatrix(GpMatrix** matrix);
// Points are row vectors: x' = x * m11 + y * m21 + dx and y' = x * m12 + y * m22 + dy. Swapping
// m12 and m21 turns a rotation the other way.
Status GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix);
Status GdipCloneMatrix(GpMatrix* matrix, GpMatrix** clone);
Status GdipDeleteMatrix(GpMatrix* matrix);
Status GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
// Writes six values in the order m11, m12, m21, m22, dx, dy. No count is passed, so the caller
// must provide room for all six.
Status GdipGetMatrixElements(const GpMatrix* matrix, REAL* elements);
Status GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* other, MatrixOrder order);
Status GdipTranslateMatrix(GpMatrix* matrix, REAL dx, REAL dy, MatrixOrder order);
Status GdipScaleMatrix(GpMatrix* matrix, REAL sx, REAL sy, MatrixOrder order);
Status GdipRotateMatrix(GpMatrix* matrix, REAL angle, MatrixOrder order);
Status GdipShearMatrix(GpMatrix* matrix, REAL shearX, REAL shearY, MatrixOrder order);
// Works in place and fails for a matrix that flattens the plane, such as one with a scale of 0;
// GdipIsMatrixInvertible tells beforehand.
Status GdipInvertMatrix(GpMatrix* matrix);
Status GdipTransformMatrixPoints(GpMatrix* matrix, PointF* points, INT count);
// Leaves out the translation, as suits distances and directions. With dx = 10 and no scaling, (1,
// 0) stays (1, 0), while GdipTransformMatrixPoints makes it (11, 0). Both overwrite the array they
// are given.
Status GdipVectorTransformMatrixPoints(GpMatrix* matrix, PointF* points, INT count);
Status GdipIsMatrixInvertible(const GpMatrix* matrix, BOOL* result);
Status GdipIsMatrixIdentity(const GpMatrix* matrix, BOOL* result);
Status GdipIsMatrixEqual(const GpMatrix* matrix, const GpMatrix* other, BOOL* result);

// regions
Status GdipCreateRegion(GpRegion** region);
Status GdipCreateRegionRect(const RectF* rect, GpRegion** region);
Status GdipCreateRegionPath(GpPath* path, GpRegion** region);
Status GdipCloneRegion(GpRegion* region, GpRegion** clone);
Status GdipDeleteRegion(GpRegion* region);
// Covers the whole plane, the opposite of GdipSetEmpty. The difference shows when combining:
// intersecting with an infinite region gives the other area, with an empty one nothing.
Status GdipSetInfinite(GpRegion* region);
Status GdipSetEmpty(GpRegion* region);
Status GdipCombineRegionRect(GpRegion* region, const RectF* rect, CombineMode mode);
Status GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode mode);
// The result goes into the first region; the second is only an operand, which matters for Exclude
// and Complement.
Status GdipCombineRegionRegion(GpRegion* region, GpRegion* other, CombineMode mode);
Status GdipTranslateRegion(GpRegion* region, REAL dx, REAL dy);
Status GdipTransformRegion(GpRegion* region, GpMatrix* matrix);
Status GdipGetRegionBounds(GpRegion* region, GpGraphics* graphics, RectF* rect);
Status GdipIsEmptyRegion(GpRegion* region, GpGraphics* graphics, BOOL* result);
Status GdipIsInfiniteRegion(GpRegion* region, GpGraphics* graphics, BOOL* result);
Status GdipIsEqualRegion(GpRegion* region, GpRegion* other, GpGraphics* graphics, BOOL* result);
Status GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics* graphics, BOOL* result);
Status GdipIsVisibleRegionRect(GpRegion* region, REAL x, REAL y, REAL width, REAL height,
                               GpGraphics* graphics, BOOL* result);

// custom line caps
Status GdipCreateCustomLineCap(GpPath* fillPath, GpPath* strokePath, LineCap baseCap, REAL baseInset,
                               GpCustomLineCap** cap);
Status GdipDeleteCustomLineCap(GpCustomLineCap* cap);
Status GdipCloneCustomLineCap(GpCustomLineCap* cap, GpCustomLineCap** clone);
Status GdipSetCustomLineCapStrokeCaps(GpCustomLineCap* cap, LineCap startCap, LineCap endCap);
Status GdipGetCustomLineCapStrokeCaps(GpCustomLineCap* cap, LineCap* startCap, LineCap* endCap);
Status GdipSetCustomLineCapStrokeJoin(GpCustomLineCap* cap, LineJoin join);
Status GdipGetCustomLineCapStrokeJoin(GpCustomLineCap* cap, LineJoin* join);
Status GdipGetCustomLineCapBaseInset(GpCustomLineCap* cap, REAL* inset);
// A factor on the pen width, not a size: with 2, the cap on a pen 3 wide is scaled as for a width
// of 6.
Status GdipSetCustomLineCapWidthScale(GpCustomLineCap* cap, REAL widthScale);
Status GdipGetCustomLineCapWidthScale(GpCustomLineCap* cap, REAL* widthScale);

// image attributes
Status GdipCreateImageAttributes(GpImageAttributes** attributes);
Status GdipCloneImageAttributes(const GpImageAttributes* attributes, GpImageAttributes** clone);
Status GdipDisposeImageAttributes(GpImageAttributes* attributes);
Status GdipResetImageAttributes(GpImageAttributes* attributes, ColorAdjustType type);
// With enable FALSE the adjustment is switched off for that type. The gray matrix counts only with
// ColorMatrixFlagsAltGray, so it may be null otherwise.
Status GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, ColorAdjustType type,
                                         BOOL enable, const ColorMatrix* colorMatrix,
                                         const ColorMatrix* grayMatrix, ColorMatrixFlags flags);
// Colours whose components all lie between low and high become transparent; equal values pick out
// a single colour.
Status GdipSetImageAttributesColorKeys(GpImageAttributes* attributes, ColorAdjustType type, BOOL enable,
                                       ARGB low, ARGB high);
Status GdipSetImageAttributesGamma(GpImageAttributes* attributes, ColorAdjustType type, BOOL enable,
                                   REAL gamma);
Status GdipSetImageAttributesWrapMode(GpImageAttributes* attributes, WrapMode wrap, ARGB color,
                                      BOOL clamp);

} // extern "C"

} // namespace Flat

// The library handle of one of our wrappers, or null for none.
template <typename T>
auto NativeOf(const T* object) -> decltype(object->Native())
{
    // Lets optional arguments be passed on without a test at each call. A null wrapper and a
    // wrapper without a handle both give null, so the callee cannot tell them apart. The return
    // type follows the wrapper's own Native(), which must be const to be callable here.
    return object ? object->Native() : nullptr;
}

} // namespace Gdiplus
