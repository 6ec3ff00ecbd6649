#pragma once
// Front panels built in code for the drawing tests: a panel stand-in with a View
// output, a value source whose every output answers the values a test sets, and the
// connector layouts of the primitives.
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"
#include "tests/components/gui/TestValueSource.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/support/EngineBench.h"

#include <memory>
#include <optional>

constexpr int kTestPanel = 150;  // View out

// An engine with a panel stand-in; the primitives' types are defined with the
// connectors their classes expect.
class PanelBench {
public:
    PanelBench()
    {
        bench.Catalogue().Define(kTestPanel, {}, {ctView});
        bench.Catalogue().Define(kTestSource, {}, {ctArea});
        panel = bench.Make<CInst>(kTestPanel);
    }

    template <class T> T* Primitive(int typeId, std::initializer_list<int> inputs)
    {
        bench.Catalogue().Define(typeId, inputs, {ctView});
        return bench.Make<T>(typeId);
    }

    CTestValueSource* Source(CInst* to, int input)
    {
        auto* source = bench.Make<CTestValueSource>(kTestSource);
        Link(source, 0, to, input);
        return source;
    }

    // The whole panel drawn once, as the front panel sends it.
    void Draw(Canvas& canvas, float zoom, int offsetX = 0, int offsetY = 0)
    {
        panel->GetOutputConnector(0)->L2R_Draw(panel->NextTriggerId(), &canvas.graphics, zoom,
                                               offsetX, offsetY, nullptr);
    }

    ScopedEngineSettings settings;
    EngineBench bench;
    CInst* panel = nullptr;
};

// A solid-coloured bitmap of its own.
inline std::unique_ptr<Gdiplus::Bitmap> SolidBitmap(int width, int height, Gdiplus::ARGB colour)
{
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(width, height, Gdiplus::PixelFormat32bppARGB);
    {
        Gdiplus::Graphics graphics(bitmap.get());
        graphics.Clear(Gdiplus::Color(colour));
    }
    return bitmap;
}
