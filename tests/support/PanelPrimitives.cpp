/*
 * Registers a source type and a primitive type, and builds linked pairs of them in a module. On a
 * draw the primitive pulls area, colour, text or bitmap from its source through inputs 1 to 4,
 * paints its shape and hands the draw on through output 0. A mouse event is recorded and goes no
 * further. Drawing and linking both rely on the connector order set in DefinePanelPrimitives.
 */
#include "tests/support/PanelPrimitives.h"

#include "engine/CConnectorIn.h"
#include "engine/CConnectorOut.h"
#include "engine/CInstCustom.h"
#include "engine/CMouseEvent.h"
#include "engine/ModuleContents.h"
#include "platform/gdiplus/Gdiplus.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestTypeRecord.h"

void DefinePanelPrimitives(TestCatalogue& catalogue)
{
    catalogue.Define(kPanelSourceTypeId, {}, {ctArea, ctColour, ctString, ctBitmap});
    catalogue.Register<PanelDrawSource>(kPanelSourceTypeId);
    // Input 0 is the view, so the source's outputs 0 to 3 land one place higher, on inputs 1 to 4.
    catalogue.Define(kPanelPrimitiveTypeId, {ctView, ctArea, ctColour, ctString, ctBitmap}, {ctView});
    catalogue.Register<PanelPrimitive>(kPanelPrimitiveTypeId);
}

void PanelPrimitive::L2R_Draw(CallId id, Gdiplus::Graphics* g, float zoom, int ox, int oy, int16_t,
                              void* extra)
{
    const Gdiplus::RectF* area = GetInputConnector(1)->R2L_GetArea(id);
    const Gdiplus::ARGB* colour = GetInputConnector(2)->R2L_GetColor(id);
    if (area && colour && g) {
        // The offsets are taken off after scaling: at zoom 8 with ox 5, an area at X 2 and 10 wide
        // starts at 11 and is 80 wide.
        const Gdiplus::RectF r(area->X * zoom - float(ox), area->Y * zoom - float(oy), area->Width * zoom,
                               area->Height * zoom);
        Gdiplus::SolidBrush brush{Gdiplus::Color(*colour)};
        switch (shape) {
        case PanelShape::rectangle: g->FillRectangle(&brush, r); break;
        case PanelShape::ellipse: g->FillEllipse(&brush, r); break;
        case PanelShape::line: {
            Gdiplus::Pen pen(Gdiplus::Color(*colour), 0.5f * zoom);
            g->DrawLine(&pen, r.X, r.Y, r.GetRight(), r.GetBottom());
            break;
        }
        case PanelShape::text: {
            // The font follows the area's height: 4 units at zoom 10 give 24 pixels.
            Gdiplus::Font font(CString("Arial"), area->Height * zoom * 0.6f, Gdiplus::FontStyleRegular,
                               Gdiplus::UnitPixel);
            g->DrawString(GetInputConnector(3)->R2L_GetString(id), &font, r, nullptr, &brush);
            break;
        }
        case PanelShape::bitmap:
            if (Gdiplus::Bitmap* b = GetInputConnector(4)->R2L_GetBitmap(id))
                g->DrawImage(b, r);
            break;
        }
    }
    // Counted and passed on even when a missing area, colour or graphics left nothing painted.
    ++draws;
    GetOutputConnector(0)->L2R_Draw(id, g, zoom, ox, oy, extra);
}

void PanelPrimitive::L2R_Mouse(CallId, CMouseEvent* event, int16_t)
{
    events.push_back({event->kind, event->x, event->y});
    // This assigns rather than only sets, so a false handleMouse also clears an earlier mark.
    event->handled = handleMouse;
}

PanelPrimitive* AddPanelPrimitive(CInstCustom* module, CInst* view, PanelShape shape,
                                  const Gdiplus::RectF& area, Gdiplus::ARGB colour, const char* text,
                                  Gdiplus::Bitmap* bitmap)
{
    CSynth* synth = module->GetSynth();
    auto* source = new PanelDrawSource(kPanelSourceTypeId, synth, module, 0, 0);
    module->GetContents().AddComponent(source);
    source->area = area;
    source->colour = colour;
    source->text = text;
    // Only the pointer is kept, so the bitmap must outlive the draws that use it.
    source->bitmap = bitmap;
    auto* primitive = new PanelPrimitive(kPanelPrimitiveTypeId, synth, module, 0, 0);
    module->GetContents().AddComponent(primitive);
    primitive->shape = shape;
    for (int i = 1; i <= 4; ++i)
        Link(source, i - 1, primitive, i);
    Link(view, 0, primitive, 0);
    return primitive;
}
