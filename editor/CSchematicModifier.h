#pragma once
// What the schematic window asks of the editing layer in the run modes without editing
// (1 to 3): the engine it shows, the shown module's zoom and view origin, the conversions
// between window pixels and grid units, and the painting of the view and of one component.
#include "platform/gdiplus/Gdiplus.h"

class CInst;
class CInstCustom;
class CSynth;
class CWnd;

class CSchematicModifier {
public:
    explicit CSchematicModifier(CWnd* owner) : m_owner(owner) {}

    void SetEngine(CSynth* engine) { m_engine = engine; }
    CSynth* GetEngine() const { return m_engine; }
    // The viewed module, else the top module; null without an engine.
    CInstCustom* GetShownModule() const;

    // Pixels per grid square of the shown module; a zoom of 0, below 0 or not finite reads
    // as 8, as does no module.
    float GetCurrentZoom() const;
    Gdiplus::PointF GetCurrentOrigin() const;
    // Each coordinate rounded to a whole pixel, halves away from zero.
    void SetViewOrigin(const Gdiplus::PointF& origin);
    bool IsRuntimePanelMode() const;

    Gdiplus::PointF PointToModule(const Gdiplus::PointF& client) const;
    Gdiplus::PointF PointFromModule(const Gdiplus::PointF& grid) const;

    // The window's picture of the update rectangle u (client pixels): background, canvas
    // fill and border, then the shown module's contents.
    void PaintView(Gdiplus::Graphics* graphics, const Gdiplus::RectF& u, bool contentsOnly);
    // The canvas fill of r, then the component alone, clipped to r.
    void RepaintComponent(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r, CInst* component);
    void DrawGrid(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r, const Gdiplus::PointF& origin) const;

    static constexpr Gdiplus::ARGB kBackground = 0xFFD8D8D8;
    static constexpr Gdiplus::ARGB kCanvas = 0xFFD7D7D7;
    static constexpr Gdiplus::ARGB kGridLine = 0xFFCDCDCD;
    static constexpr Gdiplus::ARGB kGridFifth = 0xFFC0C0C0;
    static constexpr Gdiplus::ARGB kBorder = 0x32A4A4A4;
    static constexpr float kCanvasSquares = 1024.0f;

private:
    bool RunColoured() const;
    Gdiplus::RectF CanvasPart(const Gdiplus::RectF& r) const;
    void CanvasFill(Gdiplus::Graphics* graphics, const Gdiplus::RectF& c) const;
    void DrawBorder(Gdiplus::Graphics* graphics) const;

    CWnd* m_owner;
    CSynth* m_engine = nullptr;
    Gdiplus::ARGB m_runBackColour = 0xFF000000;
};
