#pragma once
// The VST 2 deliverable's editor under a private Xvfb: the example synth and small
// products with a front panel, the host's windows, and reading back what they show.
#include "../Vst2Product.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include "engine/modules/CInstModuleGui.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tools/examples/ExampleSchematics.h"
#include "../../vst3host/HostTestSupport.h"

// After the drawing layer: Xlib's macros would rename its names.
#include "tests/platform/window/x11/HostScreen.h"

#include <cstdlib>
#include <string>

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

inline void* AsParent(Window w)
{
    return reinterpret_cast<void*>(w);
}

// Runs the test host on the product with the editor script, with a home of its own; what
// it printed is host.txt of the folder. Answers the exit status.
inline int HostEditorScript(const TempFolder& folder, const std::string& product, const std::string& script)
{
    const std::string home = (folder.Path() / "home").string();
    const std::string path = (folder.Path() / "script.txt").string();
    const std::string log = (folder.Path() / "host.txt").string();
    host_test::WriteText(path, script);
    const std::string command = "HOME='" + home + "' XDG_CONFIG_HOME='" + home + "/config' XDG_DATA_HOME='" + home +
                                "/data' LSAN_OPTIONS=suppressions='" CORVANE_LSAN_SUPPRESSIONS "' '" CORVANE_VST2HOST
                                "' '" + product + "' --editor-script '" + path + "' >'" + log + "' 2>&1";
    return std::system(command.c_str());
}

} // namespace vst2_editor_test
