#pragma once
// A module's front panel built in code from the real primitives, each fed by test value
// sources of its own, for the panel tests and the panel benchmark. Components go into
// the module; a primitive hangs on the View output of the component given.
#include "components/gui/views/CInstDrawBitmap.h"
#include "components/gui/views/CInstDrawText.h"
#include "components/gui/views/CInstViewShapes.h"
#include "tests/components/gui/TestValueSource.h"
#include "tests/support/EngineBench.h"

#include <initializer_list>
#include <memory>

class PanelBuilder {
public:
    PanelBuilder(EngineBench& bench, CInstCustom* module) : m_bench(bench), m_module(module)
    {
        m_bench.Catalogue().Define(kTestSource, {}, {ctArea});
    }

    CInst* FillRect(CInst* view, const Gdiplus::RectF& area, Gdiplus::ARGB colour)
    {
        return Filled<CInstViewFillRect>(218, view, area, colour);
    }
    CInst* FillEllipse(CInst* view, const Gdiplus::RectF& area, Gdiplus::ARGB colour)
    {
        return Filled<CInstDrawFEllipse>(220, view, area, colour);
    }
    // From the area's corner to its opposite one; width in grid squares.
    CInst* Line(CInst* view, const Gdiplus::RectF& area, Gdiplus::ARGB colour, float width)
    {
        auto* line = Primitive<CInstDrawLine>(62, view, {ctView, ctArea, ctPen});
        Source(line, 1)->area = area;
        Source(line, 2)->pen = std::make_unique<Gdiplus::Pen>(Gdiplus::Color(colour), width);
        return line;
    }
    // In the default font, centred in the area.
    CInst* Text(CInst* view, const Gdiplus::RectF& area, Gdiplus::ARGB colour, const char* text)
    {
        auto* primitive =
            Primitive<CInstDrawText>(96, view, {ctView, ctArea, ctColour, ctString, ctFont, ctStringFormat});
        Source(primitive, 1)->area = area;
        Source(primitive, 2)->colour = colour;
        Source(primitive, 3)->text = text;
        return primitive;
    }
    CInst* Image(CInst* view, const Gdiplus::RectF& area, std::unique_ptr<Gdiplus::Bitmap> bitmap)
    {
        auto* image = Primitive<CInstDrawBitmap>(106, view, {ctView, ctArea, ctBitmap, ctInt});
        Source(image, 1)->area = area;
        Source(image, 2)->bitmap = std::move(bitmap);
        return image;
    }

    template <class T> T* Primitive(int typeId, CInst* view, std::initializer_list<int> inputs)
    {
        m_bench.Catalogue().Define(typeId, inputs, {ctView});
        T* primitive = m_bench.Make<T>(typeId, m_module);
        Link(view, 0, primitive, 0);
        return primitive;
    }
    CTestValueSource* Source(CInst* to, int input)
    {
        auto* source = m_bench.Make<CTestValueSource>(kTestSource, m_module);
        Link(source, 0, to, input);
        return source;
    }

private:
    template <class T>
    CInst* Filled(int typeId, CInst* view, const Gdiplus::RectF& area, Gdiplus::ARGB colour)
    {
        auto* shape = Primitive<T>(typeId, view, {ctView, ctArea, ctColour});
        Source(shape, 1)->area = area;
        Source(shape, 2)->colour = colour;
        return shape;
    }

    EngineBench& m_bench;
    CInstCustom* m_module;
};
