/*
 * Turns glyph descriptions into graphics objects and lets those objects do the measuring and
 * drawing. The measurer and the painter build an object for the glyph, use it once and drop it, so
 * no drawing state is kept between glyphs. Connector glyphs take a second road, with their own
 * shape type and their own loop. InstallSymbolGlyphDrawing hooks both roads into the catalogue,
 * and has to run before anything there asks for a measurer or painter.
 */
#include "components/gui/SymbolGlyphDrawing.h"

#include "catalogue/PrimitiveSymbols.h"
#include "components/gui/GuiModuleDrawServices.h"
#include "components/gui/draw/CGOPath.h"
#include "components/gui/draw/CGOShapes.h"
#include "components/gui/draw/CGOStdPrimitive.h"

#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/Image.h"

using namespace Gdiplus;

namespace {

// The frame of the double-precision stream types: flat on the left, round on the right.
void AddDPath(GraphicsPath& path)
{
    path.AddLine(-0.8f, -0.9f, 0.0f, -0.9f);
    // The arc's box is centred on the origin with radius 0.9: it starts at the top (0, -0.9) and
    // sweeps 180 degrees through (0.9, 0) to (0, 0.9), where the next line begins. CloseFigure
    // then adds the left side at x = -0.8.
    path.AddArc(-0.9f, -0.9f, 1.8f, 1.8f, -90.0f, 180.0f);
    path.AddLine(0.0f, 0.9f, -0.8f, 0.9f);
    path.CloseFigure();
}

// For labels whose constructor takes a row and text but no rectangle; it is set here, before the
// label is handed on as its base type.
template <class Label>
std::unique_ptr<CGraphicsObj> Placed(std::unique_ptr<Label> label, const RectF& rect)
{
    label->SetRect(rect);
    return label;
}

}  // namespace

std::unique_ptr<CGraphicsObj> MakeGlyphObject(const SymbolGlyph& g)
{
    switch (g.shape) {
    case SymbolGlyphShape::RectFilled:
        return std::make_unique<CGORectFilled>(g.rect, g.colour);
    case SymbolGlyphShape::RoundRectFilled:
        return std::make_unique<CGORoundRectFilled>(g.rect, g.colour);
    case SymbolGlyphShape::EllipseFilled:
        return std::make_unique<CGOEllipseFilled>(g.rect, g.colour);
    case SymbolGlyphShape::Line:
        return std::make_unique<CGOLine>(g.rect, g.colour, g.penWidth, 0);
    case SymbolGlyphShape::Arc:
        return std::make_unique<CGOArc>(g.rect, g.colour, g.penWidth, g.startAngle, g.sweepAngle, 0);
    case SymbolGlyphShape::Text: {
        auto text = std::make_unique<CGOSingleLineText>(g.rect, g.text, g.fontStyle, g.fontSize, g.colour);
        // Alignment is not among the constructor's arguments, so it is set before the text is
        // returned.
        text->SetAlignment(g.alignment, 1);
        return text;
    }
    case SymbolGlyphShape::StdBackground:
        return std::make_unique<CGOStdPrimitiveBackground>(g.rect);
    case SymbolGlyphShape::StdTitle:
        return std::make_unique<CGOStdPrimitiveTitle>(g.rect, g.text, g.allBuilds);
    case SymbolGlyphShape::StdInputLabel:
        return Placed(std::make_unique<CGOStdPrimitiveInputLabel>(g.row, g.text, g.extraWidth), g.rect);
    case SymbolGlyphShape::StdOutputLabel:
        return Placed(std::make_unique<CGOStdPrimitiveOutputLabel>(g.row, g.text, g.extraWidth), g.rect);
    case SymbolGlyphShape::StdInputGroupLabel:
        return Placed(std::make_unique<CGOStdPrimitiveInputGroupLabel>(g.row, g.rowCount, g.text), g.rect);
    case SymbolGlyphShape::StdOutputGroupLabel:
        return Placed(std::make_unique<CGOStdPrimitiveOutputGroupLabel>(g.row, g.rowCount, g.text), g.rect);
    }
    // A shape value outside the cases gives a plain base object and not null, so callers use the
    // result without a check.
    return std::make_unique<CGraphicsObj>();
}

std::unique_ptr<CGraphicsObj> MakeConnectorGlyphObject(const GlyphShape& s)
{
    switch (s.kind) {
    case GlyphShapeKind::Line:
        // The end point becomes a signed width and height, which keeps the line's direction: from
        // (2, 5) to (1, 1) gives the rectangle (2, 5, -1, -4).
        return std::make_unique<CGOLine>(RectF(s.from.X, s.from.Y, s.to.X - s.from.X, s.to.Y - s.from.Y),
                                         s.colour, s.penWidth, 0);
    case GlyphShapeKind::Arc:
        return std::make_unique<CGOArc>(s.rect, s.colour, s.penWidth, s.startAngle, s.sweepAngle, 0);
    case GlyphShapeKind::Ellipse:
        return std::make_unique<CGOEllipse>(s.rect, s.colour, s.penWidth, 0);
    case GlyphShapeKind::EllipseFilled:
        return std::make_unique<CGOEllipseFilled>(s.rect, s.colour);
    case GlyphShapeKind::RectFilled:
        return std::make_unique<CGORectFilled>(s.rect, s.colour);
    case GlyphShapeKind::DPath: {
        GraphicsPath path;
        AddDPath(path);
        return std::make_unique<CGOPath>(&path, s.colour, s.penWidth, 0);
    }
    case GlyphShapeKind::DPathFilled: {
        GraphicsPath path;
        AddDPath(path);
        return std::make_unique<CGOPathFilled>(&path, s.colour);
    }
    }
    return std::make_unique<CGraphicsObj>();
}

// Measuring needs a Graphics but draws nothing to keep, so one pixel is enough. The bitmap must
// stay declared before the Graphics made on it: it is then built first and destroyed last.
CSymbolGlyphMeasurer::CSymbolGlyphMeasurer()
    : m_surface(std::make_unique<Bitmap>(1, 1, PixelFormat32bppPARGB)),
      m_graphics(std::make_unique<Graphics>(m_surface.get()))
{
}

CSymbolGlyphMeasurer::~CSymbolGlyphMeasurer() = default;

SymbolGlyphExtent CSymbolGlyphMeasurer::GetExtent(const SymbolGlyph& glyph)
{
    const SizeF e = MakeGlyphObject(glyph)->GetExtent(m_graphics.get());
    return {e.Width, e.Height};
}

void CSymbolGlyphPainter::DrawIfVisible(const SymbolGlyph& glyph, float zoom, PointF offset)
{
    MakeGlyphObject(glyph)->DrawIfVisible(m_graphics, zoom, offset);
}

void CSymbolGlyphPainter::DrawShadow(const SymbolGlyph& glyph, float zoom, PointF offset)
{
    MakeGlyphObject(glyph)->DrawShadow(m_graphics, zoom, offset);
}

void DrawConnectorGlyphs(const CInOutSymbol& symbol, Graphics* graphics, float zoom, float x,
                         float y, bool shadowPass)
{
    const PointF at(x, y);
    // Shapes are drawn in list order, so a later one lies over an earlier one where they overlap.
    for (const GlyphShape& shape : symbol.GetGlyphs()) {
        std::unique_ptr<CGraphicsObj> object = MakeConnectorGlyphObject(shape);
        if (shadowPass && shape.frame)
            object->DrawShadow(graphics, zoom, at);
        else
            object->DrawIfVisible(graphics, zoom, at);
    }
}

void InstallSymbolGlyphDrawing()
{
    // Without the drawing library nothing is installed, as each of the hooks below leads to code
    // that needs it.
    if (StartGdiplusForProcess() != Ok)
        return;
    SetSymbolMeasurerFactory([]() -> std::unique_ptr<ISymbolGlyphMeasurer> {
        return std::make_unique<CSymbolGlyphMeasurer>();
    });
    // The painter keeps only the pointer, so the Graphics must outlive it.
    SetSymbolGlyphPainterFactory([](Graphics* graphics) -> std::unique_ptr<ISymbolGlyphPainter> {
        return std::make_unique<CSymbolGlyphPainter>(graphics);
    });
    SetConnectorGlyphDrawer(&DrawConnectorGlyphs);
    InstallModuleDrawServices();
}
