#pragma once
// A stand-in for the view primitives of front panels, for tests and benchmarks of panel
// painting: a source that answers area, colour, text and bitmap requests, and a primitive
// that draws one shape from them as view primitives do (grid units times the zoom, less
// the offsets), passes the draw on down its view output and records the mouse events
// that reach it.
#include "engine/CInst.h"

#include <vector>

// Type ids, defined in a test catalogue by DefinePanelPrimitives.
constexpr int kPanelSourceTypeId = 9001;    // out: Area, Colour, String, Bitmap
constexpr int kPanelPrimitiveTypeId = 9002; // in: View, Area, Colour, String, Bitmap; out: View

class TestCatalogue;
void DefinePanelPrimitives(TestCatalogue& catalogue);

class PanelDrawSource : public CInst {
public:
    using CInst::CInst;
    Gdiplus::RectF* R2L_GetArea(CallId, int16_t) override { return &area; }
    Gdiplus::ARGB* R2L_GetColor(CallId, int16_t) override { return &colour; }
    CString R2L_GetString(CallId, int16_t) override { return text; }
    Gdiplus::Bitmap* R2L_GetBitmap(CallId, int16_t) override { return bitmap; }

    Gdiplus::RectF area;
    Gdiplus::ARGB colour = 0xFF000000;
    CString text;
    Gdiplus::Bitmap* bitmap = nullptr; // not owned
};

enum class PanelShape { rectangle, ellipse, line, text, bitmap };

class PanelPrimitive : public CInst {
public:
    using CInst::CInst;
    void L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX, int offsetY,
                  int16_t input, void* extra) override;
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;

    struct Event {
        int kind;
        float x, y;
    };
    PanelShape shape = PanelShape::rectangle;
    int draws = 0;
    std::vector<Event> events;
    bool handleMouse = false; // marks the events handled
};

// A primitive in the module, fed by a source of its own, hung on the view output of view.
PanelPrimitive* AddPanelPrimitive(CInstCustom* module, CInst* view, PanelShape shape,
                                  const Gdiplus::RectF& area, Gdiplus::ARGB colour,
                                  const char* text = "", Gdiplus::Bitmap* bitmap = nullptr);
