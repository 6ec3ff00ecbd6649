#pragma once
// The VST 2 deliverable's editor under a private Xvfb: the example synth and small
// products with a front panel, the host's windows, and reading back what they show.
#include "../Vst2Product.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include "engine/modules/CInstModuleGui.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tools/examples/ExampleSchematics.h"

// After the drawing layer: Xlib's macros would rename its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vst2_editor_test {

using namespace vst2_test;

constexpr int kModuleGuiType = 1191;

// The example synth as a VST 2 product.
inline std::string WriteExampleProduct(const TempFolder& folder)
{
    ExampleSchematic example = MakeExampleSynth(folder.Path().c_str());
    return WriteProduct(folder, "Example", *example.module, Settings("Example"));
}

// A pass-through product whose root has a front panel of width x height grid squares,
// exported from a parent at zoom.
inline std::string WritePanelProduct(const TempFolder& folder, const std::string& name, float width, float height,
                                     float zoom)
{
    Product product;
    product.Link(product.Make(kMonoIn, 1, 1), 0, product.Make(kMonoOut, 20, 1), 0);
    auto* panel = static_cast<CInstModuleGui*>(product.Make(kModuleGuiType, 10, 10));
    panel->SetFaceSize(width + 4, height + 2);
    panel->SetPlacement(Gdiplus::RectF(1, 1, width, height));
    product.synth.GetTopModule()->SetZoom(zoom);
    return product.Write(folder, name);
}

// The host side of the editor: our own connection, top-level windows and their pictures.
class HostScreen {
public:
    HostScreen() : m_display(XOpenDisplay(nullptr)) {}
    ~HostScreen()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    HostScreen(const HostScreen&) = delete;
    HostScreen& operator=(const HostScreen&) = delete;

    Display* Get() const { return m_display; }
    Window NewWindow(int width = 300, int height = 200)
    {
        const Window w = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, unsigned(width),
                                             unsigned(height), 0, 0, 0);
        XMapWindow(m_display, w);
        XSync(m_display, False);
        return w;
    }
    std::vector<Window> Children(Window w)
    {
        XSync(m_display, False);
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(m_display, w, &root, &parent, &children, &count);
        std::vector<Window> list(children, children + count);
        if (children)
            XFree(children);
        return list;
    }
    // Width and height of a window.
    std::pair<int, int> SizeOf(Window w)
    {
        Window root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(m_display, w, &root, &x, &y, &width, &height, &border, &depth);
        return {int(width), int(height)};
    }
    // The pixels a window shows, row by row.
    std::vector<uint32_t> Pixels(Window w, int width, int height)
    {
        XSync(m_display, False);
        XImage* image = XGetImage(m_display, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        std::vector<uint32_t> pixels;
        if (!image)
            return pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFFu);
        XDestroyImage(image);
        return pixels;
    }

private:
    Display* m_display;
};

inline void* AsParent(Window w)
{
    return reinterpret_cast<void*>(w);
}

} // namespace vst2_editor_test
