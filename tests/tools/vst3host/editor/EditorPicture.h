#pragma once
// The test host's editor picture of a product: the host runs the bundle for a moment with
// its editor open under the shared Xvfb and writes the picture, which is read back here.
#include "../ProductBundle.h"

#include "engine/modules/CInstModuleGui.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tools/hostcommon/HostFiles.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace host_test {

// Audio straight through, and a front panel of 30 x 12 grid squares on the root.
inline CInstModuleGui* AddPassingPanel(StereoProduct& product)
{
    CInstCustom* root = product.root;
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    auto* panel = static_cast<CInstModuleGui*>(product.Make(root, 1191, 30, 20));
    panel->SetFaceSize(34, 14);
    panel->SetPlacement(Gdiplus::RectF(1, 1, 30, 12));
    return panel;
}

// Null (with a test failure) when the host fails or writes no picture.
// environment: more NAME='value' words for the host's environment.
inline std::unique_ptr<Gdiplus::Bitmap> HostEditorPicture(const TempFolder& folder, const std::string& bundle,
                                                          const std::string& environment = "")
{
    const std::string png = (folder.Path() / "panel.png").string();
    const std::string home = (folder.Path() / "home").string();
    const std::string command = environment + " HOME='" + home + "' XDG_CONFIG_HOME='" + home + "/config' XDG_DATA_HOME='" + home +
                                "/data' LSAN_OPTIONS=suppressions='" CORVANE_LSAN_SUPPRESSIONS "' '" +
                                CORVANE_VST3HOST + "' '" + bundle + "' '" + (folder.Path() / "out.wav").string() +
                                "' --seconds 0.1 --editor-png '" + png + "' >'" +
                                (folder.Path() / "host.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadText(folder.Path() / "host.txt");
    Gdiplus::StartGdiplusForProcess();
    const std::vector<uint8_t> bytes = ReadFileBytes(png);
    std::unique_ptr<Gdiplus::Bitmap> picture(Gdiplus::Bitmap::FromMemory(bytes.data(), bytes.size()));
    EXPECT_NE(picture, nullptr) << "no editor picture";
    return picture;
}

// How many pixels of the picture have that red, green and blue, whatever their alpha.
inline int CountPixels(Gdiplus::Bitmap* picture, Gdiplus::ARGB rgb)
{
    int count = 0;
    for (UINT y = 0; picture && y < picture->GetHeight(); ++y)
        for (UINT x = 0; x < picture->GetWidth(); ++x) {
            Gdiplus::Color c;
            picture->GetPixel(INT(x), INT(y), &c);
            count += (c.GetValue() | 0xFF000000u) == (rgb | 0xFF000000u);
        }
    return count;
}

} // namespace host_test
