#pragma once
// The connector type catalogue: one record per connector data type (ConnectorType.h)
// with its name, its colour and the shapes of the marker drawn at a connector.
// The table is built on first use and read-only afterwards, so any thread may read it.
#include "catalogue/types/ConnectorType.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/mfc/CString.h"

#include <vector>

enum class GlyphShapeKind {
    Line,          // from -> to
    Arc,           // part of the ellipse inscribed in rect, from startAngle by sweepAngle
    Ellipse,       // outline of the ellipse inscribed in rect
    EllipseFilled,
    RectFilled,
    DPath,         // outline of the D-shaped frame of double-precision streams
    DPathFilled,
};

// One shape of a connector glyph, in glyph units centred on the connector's marker
// point (x to the right, y downward; angles in degrees, clockwise from the x axis).
struct GlyphShape {
    GlyphShapeKind kind = GlyphShapeKind::Line;
    Gdiplus::PointF from;
    Gdiplus::PointF to;
    Gdiplus::RectF rect;
    float startAngle = 0;
    float sweepAngle = 0;
    Gdiplus::ARGB colour = 0xFFFFFFFF;
    float penWidth = 0.2f;
    bool frame = false; // part of the frame: drawn in the shadow pass
};

class CInOutSymbol {
public:
    CInOutSymbol(int index, const CString& name, const Gdiplus::ARGB* colour);

    int GetIndex() const { return m_index; }
    CString GetName() const { return m_name; }
    Gdiplus::ARGB GetColour() const { return m_colour; }
    const std::vector<GlyphShape>& GetGlyphs() const { return m_glyphs; }
    void AddGlyph(const GlyphShape& shape) { m_glyphs.push_back(shape); }

    // amount <= 0: the type colour; above 0 (limited to 1): moved towards white for the
    // poly and GUI families, towards black (by three quarters of the amount) otherwise.
    Gdiplus::ARGB GetHighlightColour(float amount) const;

    // The glyph with the connector point at (x, y) glyph units, scaled by zoom; the
    // shadow pass draws the frame's shadow only. Drawn by the drawing layer's shapes.
    void DrawGlyphs(Gdiplus::Graphics* graphics, float zoom, float x, float y,
                    bool shadowPass) const;
    // The glyph centred in a rectangle, its frame filling 90 % of the smaller side.
    void DrawInRect(Gdiplus::Graphics* graphics, const Gdiplus::RectF& rect,
                    bool shadowPass) const;

private:
    int m_index;
    CString m_name;
    std::vector<GlyphShape> m_glyphs;
    Gdiplus::ARGB m_colour;
};

// How the drawing layer paints a connector glyph (CInOutSymbol::DrawGlyphs), installed
// once it has started; without one nothing is drawn. Answers the previous drawer.
using ConnectorGlyphDrawer = void (*)(const CInOutSymbol& symbol, Gdiplus::Graphics* graphics,
                                      float zoom, float x, float y, bool shadowPass);
ConnectorGlyphDrawer SetConnectorGlyphDrawer(ConnectorGlyphDrawer drawer);

// The 52 slots of the catalogue; null for the indexes of removed types.
CInOutSymbol* const* GetInOutSymbols();
// Null for an index outside 0..51 or without a type.
CInOutSymbol* GetInOutSymbol(int index);
// The empty text for an index outside 0..51 or without a type.
CString GetConnectorTypeName(int index);

// Whether a connector type belongs to a family (ConnectorTypeKind); false for every
// kind above 15 and every type outside 0..51.
bool ConnectorTypeIs(int type, int kind);

// The 39 types that module boundaries and wireless links offer, in their menu order.
std::vector<int> GetConnectorTypeOrder();

// The sort order of sets of connector types: Template and the empty type first, the
// others ascending. Use with a stable sort.
bool ConnectorTypeLess(int a, int b);
