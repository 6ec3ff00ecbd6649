// A module of a product of the real deliverable that shows its properties panel once the
// schematic has loaded, in the test host's editor under a private Xvfb: the panel holds
// the properties modules its flagged controls build at the load, the editor paints it as
// it is drawn in-process, and a click on a push button's module fires the control's output.
#include "EditorPicture.h"
#include "tests/platform/window/x11/XvfbServer.h"

#include "base/ModulePath.h"
#include "base/RunMode.h"
#include "editor/CSchematicModifier.h"
#include "editor/ISchematicView.h"
#include "engine/synth/CSynth.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/mfc/CMemFile.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedRunMode.h"
#include "toolbox/export/Vst3StreamWriter.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace host_test;
using ::testing::HasSubstr;
using ::testing::Not;

enum : int {
    kButtonTrigger = 17,
    kCounter = 326,
};

// A control's stored part: its properties flag on, no relink yet.
void TurnPropertiesOn(CInst& control)
{
    BYTE body[] = {1, 0};
    CMemFile file(body, UINT(sizeof body));
    CArchive ar(&file, CArchive::load);
    control.LoadBin(ar, 157);
}

// A properties panel's size in grid squares, placed at (1, 1) in a face that frames it
// exactly; zero keeps the size the prefab's panel starts with.
struct PanelSize {
    float width = 0;
    float height = 0;
};

// The root shows its properties panel when saved, with a push button flagged on: each
// press the button fires counts up the parameter "Presses".
std::string WriteButtonBundle(const TempFolder& folder, StereoProduct& product, PanelSize size = {})
{
    CInstCustom* root = product.root;
    AddPassingPanel(product);
    root->ShowPropertiesPrefab();
    if (size.width > 0) {
        CInstModuleGui* panel = root->GetPropertiesPrefabGui();
        panel->SetFaceSize(size.width + 4, size.height + 2);
        panel->SetPlacement(Gdiplus::RectF(1, 1, size.width, size.height));
    }
    CInst* button = product.Make(root, kButtonTrigger, 20, 30);
    TurnPropertiesOn(*button);
    CInst* counter = product.Make(root, kCounter, 30, 30);
    root->AddLink(button, 0, counter, 0);
    AddFollowingParameter(product, counter, "Presses");
    root->ShowPropertiesPanel();
    return WriteNamedBundle(folder, "PushButton", 0x345678e0, *root);
}

TEST(PropertiesPanelHost, AClickOnThePushButtonsPanelFiresTheControlsOutput)
{
    REQUIRE_XVFB(SharedXvfbServer());
    struct Case {
        const char* where;
        bool fires;
    };
    // The button's module hangs its one panel at the properties panel's top-left corner,
    // eight grid squares wide and two high (64 x 16 pixels).
    for (const Case c : {Case{"20,8", true}, Case{"60,12", true}, Case{"100,40", false}}) {
        SCOPED_TRACE(c.where);
        TempFolder folder;
        StereoProduct product;
        ASSERT_EQ(HostEditorScript(folder, WriteButtonBundle(folder, product), std::string("click ") + c.where + "\n"), 0)
            << ReadText(folder.Path() / "host.txt");
        const std::string log = ReadText(folder.Path() / "host.txt");
        ASSERT_THAT(log, HasSubstr("parameter 32768: \"Presses\""));
        if (c.fires) {
            EXPECT_THAT(log, HasSubstr("perform edit 32768 1.000000\n"));
            EXPECT_THAT(log, HasSubstr("Presses 0.000000 -> 1.000000\n"));
        } else {
            EXPECT_THAT(log, Not(HasSubstr("perform edit 32768")));
        }
    }
}

// The root as a plug-in reads it back: its body saved and loaded again in the product's own
// engine, taking the root's place (a load derives a docked panel's placement from its face).
CInstCustom* ReloadedRoot(StereoProduct& product)
{
    const std::vector<BYTE> saved = ArchiveBytes([&](CArchive& ar) { WriteCommonBody(ar, *product.root); });
    CInstCustom* top = product.synth.GetTopModule();
    auto* loaded =
        new CInstCustom(1, &product.synth, top, int16_t(product.root->GetX()), int16_t(product.root->GetY()));
    top->GetContents().RemoveComponent(product.root);
    delete product.root;
    product.root = loaded;
    top->GetContents().AddComponent(loaded);
    ReadArchive(saved, [&](CArchive& ar) {
        INT bitmaps = -1;
        SHORT typeId = 0;
        ar >> bitmaps >> typeId;
        loaded->Load(ar, int16_t(GetSchematicFileVersion()));
    });
    return loaded;
}

// A view that only stands there: the modifier paints the canvas only for a view.
class StillView : public ISchematicView {
public:
    void Redraw() override {}
    void RecreateBuffers() override {}
    void ResetControlArea() override {}
    void OnZoomChanged(float, float) override {}
    void OnPathJump() override {}
    void StartFlashTimer(unsigned) override {}
    const CWnd* GetViewWindow() const override { return nullptr; }
    RECT GetViewClientRect() const override { return client; }

    RECT client{};
};

// What the plug-in's editor window paints for the root, drawn here: a view of the panel's
// size whose top-left corner is the panel's, rendered as the window renders its schematic.
std::unique_ptr<Gdiplus::Bitmap> InProcessPicture(StereoProduct& product, CInstCustom* root)
{
    ScopedRunMode mode(kRunModeVst3);
    StillView view;
    CSchematicModifier modifier(&view);
    modifier.AttachSynth(&product.synth);
    const float zoom = modifier.GetCurrentZoom();
    const Gdiplus::RectF panel = root->GetGuiRect();
    const Gdiplus::RectF& placement = root->GetCurrentGui()->GetPlacement();
    modifier.SetOrigin(
        Gdiplus::PointF((float(root->GetX()) + placement.X) * zoom, (float(root->GetY()) + placement.Y) * zoom));
    const int width = int(panel.Width * zoom), height = int(panel.Height * zoom);
    view.client = RECT{0, 0, width, height};
    auto picture = std::make_unique<Gdiplus::Bitmap>(width, height, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(picture.get());
    modifier.PaintView(&graphics, Gdiplus::RectF(0, 0, float(width), float(height)), false);
    return picture;
}

// The smallest rectangle holding every pixel of that colour, whatever its alpha.
Gdiplus::Rect Bounds(Gdiplus::Bitmap& picture, Gdiplus::ARGB rgb)
{
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (UINT y = 0; y < picture.GetHeight(); ++y)
        for (UINT x = 0; x < picture.GetWidth(); ++x) {
            Gdiplus::Color c;
            picture.GetPixel(INT(x), INT(y), &c);
            if ((c.GetValue() | 0xFF000000u) != (rgb | 0xFF000000u))
                continue;
            left = std::min(left, int(x));
            top = std::min(top, int(y));
            right = std::max(right, int(x));
            bottom = std::max(bottom, int(y));
        }
    return right < 0 ? Gdiplus::Rect() : Gdiplus::Rect(left, top, right - left + 1, bottom - top + 1);
}

// Where the two pictures differ, the first pixel in reading order and how many; nothing
// when they are alike, alpha left out.
std::string Difference(Gdiplus::Bitmap& a, Gdiplus::Bitmap& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return "sizes " + std::to_string(a.GetWidth()) + " x " + std::to_string(a.GetHeight()) + " and " +
               std::to_string(b.GetWidth()) + " x " + std::to_string(b.GetHeight());
    std::string first;
    int count = 0;
    for (UINT y = 0; y < a.GetHeight(); ++y)
        for (UINT x = 0; x < a.GetWidth(); ++x) {
            Gdiplus::Color ca, cb;
            a.GetPixel(INT(x), INT(y), &ca);
            b.GetPixel(INT(x), INT(y), &cb);
            if ((ca.GetValue() & 0xFFFFFFu) == (cb.GetValue() & 0xFFFFFFu))
                continue;
            if (count++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "(%u, %u): %06X against %06X", x, y, ca.GetValue() & 0xFFFFFFu,
                              cb.GetValue() & 0xFFFFFFu);
                first = text;
            }
        }
    return count ? first + ", " + std::to_string(count) + " pixels" : std::string();
}

constexpr Gdiplus::ARGB kButtonFace = 0xFFD8D8D8;

TEST(PropertiesPanelHost, TheEditorShowsThePropertiesPanelAsItIsDrawnInProcess)
{
    REQUIRE_XVFB(SharedXvfbServer());
    struct Case {
        const char* what;
        PanelSize size;
        int width, height; // the editor's, in pixels
    };
    // The prefab's panel fills its 20 x 8 face once loaded: 16 x 6 squares.
    for (const Case c : {Case{"the prefab's own size", {}, 128, 48}, Case{"30 x 12", {30, 12}, 240, 96}}) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        StereoProduct product;
        const std::string bundle = WriteButtonBundle(folder, product, c.size);
        std::unique_ptr<Gdiplus::Bitmap> host = HostEditorPicture(folder, bundle);
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->GetWidth(), UINT(c.width));
        EXPECT_EQ(host->GetHeight(), UINT(c.height));
        const std::unique_ptr<Gdiplus::Bitmap> own = InProcessPicture(product, ReloadedRoot(product));
        EXPECT_EQ(Difference(*host, *own), "");
        // The push button's one panel, 8 x 2 squares, at the properties panel's corner.
        const Gdiplus::Rect face = Bounds(*host, kButtonFace);
        EXPECT_EQ(face.X, 0);
        EXPECT_EQ(face.Y, 0);
        EXPECT_EQ(face.Width, 64);
        EXPECT_EQ(face.Height, 16);
    }
}

} // namespace
