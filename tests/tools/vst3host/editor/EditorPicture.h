#pragma once
// The test host's editor picture of a product: the host runs the bundle for a moment with
// its editor open under the shared Xvfb and writes the picture, which is read back here.
#include "../ProductBundle.h"

#include "engine/modules/CInstModuleGui.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tools/hostcommon/HostFiles.h"

#include <cstdlib>
#include <filesystem>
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

// A text the product holds (a preset string with that one value) at grid (20, y).
inline CInst* AddPresetText(StereoProduct& product, const std::string& text, int16_t y)
{
    auto* string = static_cast<CInstPresetString*>(product.Make(product.root, 536, 20, y));
    string->AdoptValues({text.c_str(), {text.c_str()}});
    return string;
}

// The test host's command line for the bundle, writing out.wav of the folder: the host
// runs with a home of its own, its leak check leaves out what system libraries keep, and
// what it prints goes to host.txt of the folder.
inline std::string HostCommand(const TempFolder& folder, const std::string& bundle, const std::string& options)
{
    const std::string home = (folder.Path() / "home").string();
    return "HOME='" + home + "' XDG_CONFIG_HOME='" + home + "/config' XDG_DATA_HOME='" + home +
           "/data' LSAN_OPTIONS=suppressions='" CORVANE_LSAN_SUPPRESSIONS "' '" + CORVANE_VST3HOST + "' '" + bundle +
           "' '" + (folder.Path() / "out.wav").string() + "' " + options + " >'" +
           (folder.Path() / "host.txt").string() + "' 2>&1";
}

// A PNG file as a bitmap; null when it is missing or not a picture.
inline std::unique_ptr<Gdiplus::Bitmap> ReadPicture(const std::string& png)
{
    Gdiplus::StartGdiplusForProcess();
    std::error_code error;
    if (!std::filesystem::exists(png, error))
        return nullptr;
    const std::vector<uint8_t> bytes = ReadFileBytes(png);
    return std::unique_ptr<Gdiplus::Bitmap>(Gdiplus::Bitmap::FromMemory(bytes.data(), bytes.size()));
}

// Null (with a test failure) when the host fails or writes no picture.
// options: more host arguments; environment: more NAME='value' words for the host's environment.
inline std::unique_ptr<Gdiplus::Bitmap> HostEditorPicture(const TempFolder& folder, const std::string& bundle,
                                                          const std::string& options = "",
                                                          const std::string& environment = "")
{
    const std::string png = (folder.Path() / "panel.png").string();
    const std::string command =
        environment + " " + HostCommand(folder, bundle, "--seconds 0.1 --editor-png '" + png + "' " + options);
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadText(folder.Path() / "host.txt");
    std::unique_ptr<Gdiplus::Bitmap> picture = ReadPicture(png);
    EXPECT_NE(picture, nullptr) << "no editor picture";
    return picture;
}

// Runs the host on the bundle with the editor script (its lines as the editor program
// takes them) and further options; what the host printed is host.txt of the folder.
// Answers the exit status.
inline int HostEditorScript(const TempFolder& folder, const std::string& bundle, const std::string& script,
                            const std::string& options = "")
{
    const std::string path = (folder.Path() / "script.txt").string();
    WriteText(path, script);
    return std::system(HostCommand(folder, bundle, "--seconds 0.05 --editor-script '" + path + "' " + options).c_str());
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
