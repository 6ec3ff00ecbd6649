#pragma once
// A module whose front panel is the earlier panel type 16, shown inside the root's front
// panel and placed there by its inputs 1 and 2, for the products of either test host: a
// left click on the root panel sends the click's x and y to those inputs and repaints, so
// the panel's picture (a PNG drawn at its top-left) moves under the pointer.
#include "components/gui/draw/ImageEncoders.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "shell/presets/CInstPresetString.h"

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace placed_panel {

enum : int {
    kModule = 1,
    kViewModuleInput = 60,
    kOldPanel = 16,
    kViewArea = 420,
    kMouseArea = 65,
    kMouseDown = 89,
    kRedraw = 132,
    kPresetString = 536,
    kBitmapFile = 105,
    kAfterLoad = 258,
    kDrawBitmap = 106,
};

constexpr Gdiplus::ARGB kColour = 0xFF1E90C8;
constexpr int kSide = 5;

// A square of kSide pixels in kColour, written as a PNG file.
inline void WriteSquarePng(const std::string& path)
{
    Gdiplus::StartGdiplusForProcess();
    auto image = std::make_unique<Gdiplus::Bitmap>(kSide, kSide, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics(image.get()).Clear(Gdiplus::Color(kColour));
    const std::vector<BYTE> bytes = EncodeImage(*image, CString("png"));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The module, inside product.root, fed by rootPanel's view; the panel starts at (0, 0) of
// the root panel, 4 x 3 grid squares.
template <class Product> CInstCustom* AddClickPlacedOldPanel(Product& product, CInst* rootPanel, const std::string& png)
{
    auto* module = static_cast<CInstCustom*>(product.Make(product.root, kModule, 20, 30));
    const auto link = [module](CInst* from, int output, CInst* to, int input) {
        module->AddLink(from, int16_t(output), to, int16_t(input));
    };
    CInst* view = product.Make(module, kViewModuleInput, 1, 1);
    auto* panel = static_cast<CInstModuleGui*>(product.Make(module, kOldPanel, 10, 1));
    panel->SetFaceSize(6, 5);
    panel->SetPlacement(Gdiplus::RectF(1, 1, 4, 3));
    link(view, 0, panel, 0);

    CInst* area = product.Make(module, kViewArea, 10, 10);
    CInst* mouse = product.Make(module, kMouseArea, 20, 10);
    CInst* down = product.Make(module, kMouseDown, 30, 10);
    link(view, 0, area, 0);
    link(view, 0, mouse, 0);
    link(area, 0, mouse, 1);
    link(mouse, 0, down, 0);
    link(down, 0, panel, 1);
    link(down, 1, panel, 2);
    CInst* repaint = product.Make(module, kRedraw, 40, 10);
    link(view, 0, repaint, 0);
    link(down, 2, repaint, 1);

    auto* path = static_cast<CInstPresetString*>(product.Make(module, kPresetString, 10, 20));
    path->AdoptValues({png.c_str(), {png.c_str()}});
    CInst* file = product.Make(module, kBitmapFile, 20, 20);
    link(path, 0, file, 0);
    link(product.Make(module, kAfterLoad, 10, 24), 0, file, 1);
    CInst* draw = product.Make(module, kDrawBitmap, 30, 20);
    link(panel, 0, draw, 0);
    link(file, 0, draw, 2);
    CInst* shown = product.Make(module, kRedraw, 40, 20);
    link(panel, 0, shown, 0);
    link(file, 0, shown, 1);

    module->ArrangeConnectors();
    product.root->AddLink(rootPanel, 0, module, 0);
    return module;
}

// The top-left pixel of the square in the picture, scanning rows from the top.
inline std::optional<std::pair<int, int>> FindSquare(Gdiplus::Bitmap& picture)
{
    for (UINT y = 0; y < picture.GetHeight(); ++y)
        for (UINT x = 0; x < picture.GetWidth(); ++x) {
            Gdiplus::Color c;
            picture.GetPixel(INT(x), INT(y), &c);
            if ((c.GetValue() | 0xFF000000u) == kColour)
                return std::make_pair(int(x), int(y));
        }
    return std::nullopt;
}

} // namespace placed_panel
