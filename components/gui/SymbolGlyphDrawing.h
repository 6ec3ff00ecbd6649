#pragma once
// The catalogue's glyph lists drawn and measured through graphics objects: component
// type glyphs (bodies, titles, connector labels, shapes and texts) and connector type
// glyphs (frames and marks).
#include "catalogue/SymbolGlyph.h"
#include "catalogue/types/CInOutSymbol.h"
#include "components/gui/draw/CGraphicsObj.h"

#include <memory>

// The graphics object a glyph stands for.
std::unique_ptr<CGraphicsObj> MakeGlyphObject(const SymbolGlyph& glyph);
std::unique_ptr<CGraphicsObj> MakeConnectorGlyphObject(const GlyphShape& shape);

// Measures glyphs as they will be drawn, on a Graphics of its own.
class CSymbolGlyphMeasurer : public ISymbolGlyphMeasurer {
public:
    CSymbolGlyphMeasurer();
    ~CSymbolGlyphMeasurer() override;
    SymbolGlyphExtent GetExtent(const SymbolGlyph& glyph) override;

private:
    std::unique_ptr<Gdiplus::Bitmap> m_surface;
    std::unique_ptr<Gdiplus::Graphics> m_graphics;
};

class CSymbolGlyphPainter : public ISymbolGlyphPainter {
public:
    explicit CSymbolGlyphPainter(Gdiplus::Graphics* graphics) : m_graphics(graphics) {}
    void DrawIfVisible(const SymbolGlyph& glyph, float zoom, Gdiplus::PointF offset) override;
    void DrawShadow(const SymbolGlyph& glyph, float zoom, Gdiplus::PointF offset) override;

private:
    Gdiplus::Graphics* m_graphics;
};

// In the shadow pass frame shapes draw their shadows, every other shape itself.
void DrawConnectorGlyphs(const CInOutSymbol& symbol, Gdiplus::Graphics* graphics, float zoom,
                         float x, float y, bool shadowPass);

// Starts the drawing library, gives the catalogue its measurer, its painter and its
// connector glyph drawer, and gives module drawing its labels and textures. Once per process, on the start-up road, before the catalogue
// is first built.
void InstallSymbolGlyphDrawing();
