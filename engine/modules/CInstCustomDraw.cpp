// Module drawing: the body with its panel or face, the marks and the connectors.
#include "engine/modules/CInstAllIn.h"
#include "engine/modules/CInstAllOut.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/modules/ModuleContents.h"
#include "engine/modules/ModuleDraw.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/Region.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/mfc/CMutex.h"
#include "base/COptions.h"
#include "base/ModulePath.h"
#include "base/RunMode.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

using Gdiplus::ARGB;
using Gdiplus::PointF;
using Gdiplus::RectF;

// The top byte is alpha, so 0x80 makes the grey about half transparent and the background shows
// through the body.
constexpr ARGB kBodyGrey = 0x80808080;
constexpr ARGB kLightStroke = 0xFFE6E6E6;
constexpr int kWirelessOutTypeId = 419;
constexpr int kExportTexture = 6001;
constexpr int kErrorTexture = 6020;

// One switch for the whole program, not one per module. DrawBody reads it at each draw.
bool g_labelsShown = true;

ModuleDrawServices g_defaultServices;
// Never null: SetModuleDrawServices falls back to the default object, so GetModuleDrawServices can
// dereference it unchecked.
ModuleDrawServices* g_services = &g_defaultServices;

// Decorations (buttons, marks, connectors) are left out of exported executables and
// device-driving plug-ins.
bool DecorationsAllowed()
{
    return GetRunMode() != kRunModeExecutable && !GetDeviceSwitch();
}

// The corner diameter is limited to the shorter side so that opposite arcs cannot overlap. A
// radius of 5 on a 12 by 6 rectangle gives min(10, 12, 6) = 6, which rounds the short ends fully.
// With no positive diameter a plain rectangle is added instead. The arcs run clockwise from the
// top left, and GDI+ joins them with straight edges.
void AddRoundRect(Gdiplus::GraphicsPath& path, const RectF& r, float radius)
{
    const float d = std::min({2 * radius, r.Width, r.Height});
    if (d <= 0) {
        path.AddRectangle(r);
        return;
    }
    path.AddArc(r.X, r.Y, d, d, 180, 90);
    path.AddArc(r.GetRight() - d, r.Y, d, d, 270, 90);
    path.AddArc(r.GetRight() - d, r.GetBottom() - d, d, d, 0, 90);
    path.AddArc(r.X, r.GetBottom() - d, d, d, 90, 90);
    path.CloseFigure();
}

void FillRoundRect(Gdiplus::Graphics* g, const Gdiplus::Brush* brush, const RectF& r, float radius)
{
    Gdiplus::GraphicsPath path;
    AddRoundRect(path, r, radius);
    g->FillPath(brush, &path);
}

void DrawRoundRect(Gdiplus::Graphics* g, const Gdiplus::Pen* pen, const RectF& r, float radius)
{
    Gdiplus::GraphicsPath path;
    AddRoundRect(path, r, radius);
    g->DrawPath(pen, &path);
}

// A pen whose brush is a texture bitmap scaled to the zoom, or a plain colour without the
// bitmap.
std::unique_ptr<Gdiplus::Pen> TexturePen(int bitmapId, ARGB fallback, float width, float zoom,
                                         std::unique_ptr<Gdiplus::TextureBrush>& brush)
{
    // The brush is handed back through the reference so the caller keeps it alive for as long as
    // it uses the pen. On the plain colour path it stays empty.
    if (Gdiplus::Bitmap* bitmap = GetModuleDrawServices().GetResourceBitmap(bitmapId)) {
        brush = std::make_unique<Gdiplus::TextureBrush>(bitmap);
        // At zoom 8 the texture is drawn at its own size, at zoom 16 at double size.
        brush->ScaleTransform(zoom / 8, zoom / 8);
        return std::make_unique<Gdiplus::Pen>(brush.get(), width);
    }
    return std::make_unique<Gdiplus::Pen>(Gdiplus::Color(fallback), width);
}

// Position and size are in grid units and z is the number of pixels per unit. The body starts one
// unit left of x: with x 10, y 5, w 20, h 4 and z 8 it is the pixel rectangle at 72, 40 with size
// 160 by 32.
struct ModuleBox {
    float x, y, z;
    float w, h; // grid units
    RectF Body() const { return RectF((x - 1) * z, y * z, w * z, h * z); }
};

// The current panel decides the background. Without one the body is filled and lists its connector
// names, the properties panel gets a plain fill, and a framed panel gets grey around it only. An
// unframed panel whose view is unlinked gets a dashed outline, and other panels get no background
// at all. The outline, number mark and label that follow apply to every case.
void DrawBody(CInstCustom* module, Gdiplus::Graphics* g, const ModuleBox& box)
{
    const float z = box.z;
    const RectF body = box.Body();
    Gdiplus::SolidBrush grey{Gdiplus::Color(kBodyGrey)};
    CInstModuleGui* gui = module->GetCurrentGui();
    if (!gui) {
        FillRoundRect(g, &grey, body, z);
        DrawModuleFace(module, g, body.X, body.Y, body.Width, body.Height, z);
    } else if (gui->IsPropertiesGui()) {
        FillRoundRect(g, &grey, body, z);
    } else if (gui->HasFrame()) {
        if (DecorationsAllowed()) {
            const RectF& p = gui->GetPlacement();
            Gdiplus::Region saved;
            g->GetClip(&saved);
            // The panel's own area is cut out of the clip, so the half transparent grey does not
            // lie under the panel. The saved clip must be put back, because the marks and the
            // panel are drawn with the same graphics object afterwards.
            g->ExcludeClip(RectF((box.x + p.X) * z, (box.y + p.Y) * z, p.Width * z, p.Height * z));
            FillRoundRect(g, &grey, body, z);
            g->SetClip(&saved);
        }
    } else if (gui->IsViewUnlinked() && box.w > 2) {
        Gdiplus::Pen dashed(Gdiplus::Color(kBodyGrey), z / 8);
        // GDI+ counts dashes in pen widths. At zoom 8 the pen is 1 pixel wide, giving 4 pixels
        // drawn and 1 left open.
        const float pattern[] = {4, 1};
        dashed.SetDashPattern(pattern, 2);
        DrawRoundRect(g, &dashed, body, z);
    }
    if (module->IsExcludedFromExport()) {
        std::unique_ptr<Gdiplus::TextureBrush> texture;
        auto pen = TexturePen(kExportTexture, kBodyGrey, z / 4, z, texture);
        // The inset of z / 8 is half the pen width, so the stroke, centred on its path, stays
        // inside the body.
        DrawRoundRect(g, pen.get(), RectF(body.X + z / 8, body.Y + z / 8, body.Width - z / 4, body.Height - z / 4), z);
    }
    if (!module->IsDragMarked() && module->GetModuleNumber() >= 1 && module->GetSynth() &&
        module->IsModuleNumberTaken()) {
        const float X0 = body.X, Y0 = body.Y, W = body.Width, H = body.Height;
        const bool narrow = 15 * z > W;
        // The mark sits in the bottom left corner, where DrawErrorTab also draws. With an error it
        // moves up by up to 2 units if there is a front panel, otherwise to the right past the
        // tab. For z 10, W 200 and H 60 that is 20 pixels up or 140 pixels right. The limits keep
        // the mark within a small body.
        float left = X0 + 0.5f * z, top = Y0 + H - 1.5f * z;
        if (module->HasError()) {
            if (module->HasFrontPanelGui())
                top += std::min(0.0f, std::max(-2 * z, 2 * z - H));
            else
                left += std::max(0.0f, std::min(W - 2 * z, narrow ? 2 * z : 14 * z));
        }
        Gdiplus::Pen arcs(Gdiplus::Color(0x80FFFFFF), 0.18f * z);
        g->DrawArc(&arcs, left, top, z, z, -20, 110);
        g->DrawArc(&arcs, left, top, z, z, 160, 110);
        Gdiplus::Pen strokes(Gdiplus::Color(0x80FFFFFF), 0.32f * z);
        // These strokes are very short and serve to carry the arrow caps, which turn the two arcs
        // into a pair of circling arrows.
        strokes.SetEndCap(Gdiplus::LineCapArrowAnchor);
        g->DrawLine(&strokes, left + z - 0.32f * z, top, left + z, top);
        g->DrawLine(&strokes, left + 0.32f * z, top + z, left, top + z);
    }
    // The label position is passed in grid units together with the zoom, unlike the pixel values
    // used above. The x matches the left edge of the body.
    if (g_labelsShown)
        GetModuleDrawServices().DrawComponentLabel(g, module->GetName(), box.x - 1, box.y - 1.5f, box.w, z);
}

// Draws a round button in the bottom right corner, 0.3 units inside both body edges. Its sign
// shows the state: a pin when the properties are shown and stay open, a cross when they are shown
// and can close, and a letter P when they are not shown.
void DrawPropertiesButton(CInstCustom* module, Gdiplus::Graphics* g, const ModuleBox& box)
{
    const float x = box.x, y = box.y, w = box.w, h = box.h, z = box.z;
    CInstModuleGui* gui = module->GetCurrentGui();
    const bool shown = gui && gui->IsPropertiesGui();
    // With automatic closing switched off in the options every module counts as pinned, whatever
    // its own flag says.
    const bool pinned = module->IsPropertiesPinned() || !GetOptions().autoCloseProperties;
    Gdiplus::SolidBrush button{Gdiplus::Color(0xFF878787)};
    g->FillEllipse(&button, (x + w - 2.7f) * z, (y + h - 1.7f) * z, 1.4f * z, 1.4f * z);
    if (shown && pinned) {
        Gdiplus::Pen ring(Gdiplus::Color(0xFF606060), 0.18f * z);
        g->DrawEllipse(&ring, (x + w - 2.7f) * z, (y + h - 1.7f) * z, 1.4f * z, 1.4f * z);
        // The offsets put c, the middle of the pin, at x + w - 2 units, which is also the centre
        // of the circle. The cross below is centred on the same point.
        const float a = (x + w - 2.325f) * z - 0.3f * z, b = (y + h - 1.325f) * z - 0.125f * z;
        const float E = 1.25f * z, H = 0.9f * z, c = a + E / 2;
        Gdiplus::Pen needle(Gdiplus::Color(kLightStroke), 0.125f * z);
        g->DrawLine(&needle, c, b + H / 2, c, b + H);
        Gdiplus::SolidBrush head{Gdiplus::Color(0xFFD2D2D2)};
        g->FillRectangle(&head, c - 0.15f * E, b, 0.3f * E, 0.5f * H);
        g->FillRectangle(&head, c - 0.2f * E, b, 0.4f * E, 0.15f * H);
        g->FillRectangle(&head, c - 0.2f * E, b + 0.35f * H, 0.4f * E, 0.15f * H);
    } else if (shown) {
        const float a = (x + w - 2.325f) * z, b = (y + h - 1.325f) * z, s = 0.65f * z;
        Gdiplus::Pen cross(Gdiplus::Color(kLightStroke), 0.18f * z);
        g->DrawLine(&cross, a, b + s, a + s, b);
        g->DrawLine(&cross, a, b, a + s, b + s);
    } else {
        const float a = (x + w - 2.175f) * z, b = (y + h - 1.35f) * z;
        Gdiplus::GraphicsPath letter;
        letter.AddLine(a, b + 0.75f * z, a, b);
        letter.AddLine(a, b, a + 0.315f * z, b);
        // A half turn clockwise from the top forms the bowl of the P. The lines before and after
        // it connect it to the stem.
        letter.AddArc(a + 0.21f * z, b, 0.21f * z, 0.375f * z, -90, 180);
        letter.AddLine(a + 0.315f * z, b + 0.375f * z, a, b + 0.375f * z);
        Gdiplus::Pen pen(Gdiplus::Color(kLightStroke), 0.18f * z);
        g->DrawPath(&pen, &letter);
    }
}

// Draws the tab and then a border around the whole body. The tab is 2 units high and K + 2 units
// wide. At z 10 a body of 150 pixels or more gets a 140 pixel tab with the full text, and a
// narrower one gets 22.5 pixels with just the exclamation mark. DrawBody repeats the 15 unit test
// to keep its number mark clear of the tab, so both must change together.
void DrawErrorTab(Gdiplus::Graphics* g, const ModuleBox& box)
{
    const float z = box.z;
    const RectF body = box.Body();
    const float X0 = body.X, Y0 = body.Y, W = body.Width, H = body.Height;
    const bool narrow = 15 * z > W;
    {
        Gdiplus::Region saved;
        g->GetClip(&saved);
        // The white edge is centred on the tab outline and half of it would otherwise spill out of
        // the body on the left and at the bottom.
        g->IntersectClip(body);
        const float K = narrow ? 0.25f * z : 12 * z;
        Gdiplus::GraphicsPath tab;
        // The first arc follows the rounded bottom left corner of the body, radius z. The second,
        // with radius 1.5 z, bends the top edge down into the right side.
        tab.AddArc(X0, Y0 + H - 2 * z, 2 * z, 2 * z, 90, 90);
        tab.AddLine(X0, Y0 + H - 2 * z, X0 + K, Y0 + H - 2 * z);
        tab.AddArc(X0 + K - z, Y0 + H - 2 * z, 3 * z, 3 * z, -90, 90);
        tab.AddLine(X0 + K + 2 * z, Y0 + H - 0.5f * z, X0 + K + 2 * z, Y0 + H);
        tab.CloseFigure();
        Gdiplus::SolidBrush red{Gdiplus::Color(0xFFA01414)};
        g->FillPath(&red, &tab);
        Gdiplus::Pen edge(Gdiplus::Color(0xC4FFFFFF), 0.2f * z);
        g->DrawPath(&edge, &tab);
        Gdiplus::Font font(CString("Arial"), 1.1f * z, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
        Gdiplus::SolidBrush white{Gdiplus::Color(0xFFFFFFFF)};
        Gdiplus::StringFormat format;
        g->DrawString(CString(narrow ? "!" : "! Error Inside Module"), &font,
                      RectF(X0 + 0.75f * z, Y0 + H - 1.625f * z, K + z, 2 * z), &format, &white);
        g->SetClip(&saved);
    }
    std::unique_ptr<Gdiplus::TextureBrush> texture;
    auto pen = TexturePen(kErrorTexture, 0xFFA01414, 0.25f * z, z, texture);
    DrawRoundRect(g, pen.get(), RectF(X0 + z / 8, Y0 + z / 8, W - z / 4, H - z / 4), z);
}

// The wireless mark: active when a wireless output of type 419 has a target, inactive when
// there are such outputs but none has one.
void DrawModuleWirelessMark(CInstCustom* module, Gdiplus::Graphics* g, const ModuleBox& box)
{
    bool found = false, active = false;
    for (CInst* component : module->GetContents().GetComponents()) {
        // The type test comes in addition to IsWirelessOut, so wireless outputs of other types do
        // not cause a mark.
        if (!component || !component->IsWirelessOut() || component->GetTypeId() != kWirelessOutTypeId)
            continue;
        found = true;
        auto* output = dynamic_cast<CInstWirelessOut*>(component);
        if (output && output->CountTargets() > 0) {
            // One output with a target settles the result, so the search can stop. Without one the
            // whole list has to be walked.
            active = true;
            break;
        }
    }
    if (!found)
        return;
    // The mark goes to the top right when the module has a properties panel, because
    // DrawPropertiesButton occupies the bottom right corner. Otherwise it takes that corner.
    const PointF point((box.x + box.w - 3) * box.z,
                       (box.y + (module->HasPropertiesGui() ? 0 : box.h - 2)) * box.z);
    DrawWirelessMark(module, g, point, box.z, active);
}

// The text cut to fit the limit with "..", or empty when not even one character fits.
CString Shorten(Gdiplus::Graphics* g, const CString& text, const Gdiplus::Font* font,
                const Gdiplus::StringFormat* format, const RectF& layout, float limit)
{
    const int length = text.GetLength();
    int k = 1;
    for (;; ++k) {
        RectF measured;
        g->MeasureString(text.Left(k) + "..", font, layout, format, &measured);
        // A width equal to the limit already counts as too wide. The second test ends the loop
        // before Left(k) would cover the whole text.
        if (measured.Width >= limit || k + 1 >= length)
            break;
    }
    // The loop stops at the first length that fails, so one character less is kept. If 5
    // characters plus the dots are too wide, the result has 4.
    const CString result = text.Left(k - 1) + "..";
    return result == ".." ? CString() : result;
}

} // namespace

void SetModuleLabelsShown(bool shown) { g_labelsShown = shown; }
bool AreModuleLabelsShown() { return g_labelsShown; }

void ModuleDrawServices::DrawComponentLabel(Gdiplus::Graphics*, const CString&, float, float, float, float) {}
// A null bitmap makes TexturePen use its plain colour, so modules can be drawn without any
// services installed.
Gdiplus::Bitmap* ModuleDrawServices::GetResourceBitmap(int) { return nullptr; }

ModuleDrawServices& GetModuleDrawServices() { return *g_services; }

// Installs services, or the default for null, and returns the earlier ones. The default is
// reported as null, so passing the returned value back restores the earlier state in either case.
// Only the pointer is kept: the caller must keep the object alive while it is installed.
ModuleDrawServices* SetModuleDrawServices(ModuleDrawServices* services)
{
    ModuleDrawServices* previous = g_services == &g_defaultServices ? nullptr : g_services;
    g_services = services ? services : &g_defaultServices;
    return previous;
}

// Paints from back to front: body, current panel, marks, connectors. x and y are grid units, while
// clip is in pixels of the same space as x * zoom. A null module or graphics draws nothing.
void DrawModule(CInstCustom* module, Gdiplus::Graphics* g, float x, float y, float zoom, const RectF* clip)
{
    if (!module || !g)
        return;
    IEngineServices* engine = module->Engine();
    // Drawing a single item leaves out the marks and connectors, and the panel is told so through
    // the last argument of PaintPanel.
    const bool decorations = !(engine && engine->IsSingleItemDrawing());
    const ModuleBox box{x, y, zoom, float(module->GetPanelWidth()), float(module->GetPanelHeight())};
    DrawBody(module, g, box);
    if (CInstModuleGui* gui = module->GetCurrentGui()) {
        const RectF& p = gui->GetPlacement();
        RectF visible;
        if (clip) {
            // Turns the clip into pixels relative to the panel's own corner. With x 10, zoom 8 and
            // a clip from 100 to 150, the clip becomes 20 to 70 relative to the module. A panel at
            // 5 units, 4 wide, spans 40 to 72. They share 40 to 70, which the panel receives as 0
            // to 30.
            RectF moved = *clip;
            moved.Offset(-x * zoom, -y * zoom);
            const RectF scaled(p.X * zoom, p.Y * zoom, p.Width * zoom, p.Height * zoom);
            RectF::Intersect(visible, moved, scaled);
            visible.Offset(-scaled.X, -scaled.Y);
        }
        // A missing clip is passed on as null, not as the empty rectangle that visible holds in
        // that case.
        gui->PaintPanel(x + p.X, y + p.Y, g, zoom, clip ? &visible : nullptr, decorations);
    }
    if (!decorations || !DecorationsAllowed())
        return;
    CInstModuleGui* gui = module->GetCurrentGui();
    // Left out while the properties panel is shown. The button below, in contrast, is drawn
    // whether that panel is open or not, since it also shows how to close it.
    if (!(gui && gui->IsPropertiesGui()))
        DrawModuleWirelessMark(module, g, box);
    if (module->HasPropertiesGui())
        DrawPropertiesButton(module, g, box);
    if (GetRunMode() == kRunModeEditor && module->HasError())
        DrawErrorTab(g, box);
    module->DrawConnectors(g, x, y, zoom, 0);
}

void DrawWirelessMark(CInstCustom*, Gdiplus::Graphics* g, const PointF& point, float z, bool active)
{
    if (!g)
        return;
    const Gdiplus::Color colour(active ? 0xFF96FF96 : 0xFFD2D2D2);
    Gdiplus::Pen pen(colour, 0.2f * z);
    // Both arcs are right hand curves centred vertically 1 unit below the point, one inside the
    // other, like waves leaving the dot to the right.
    g->DrawArc(&pen, point.X + 0.5f * z, point.Y + 0.25f * z, z, 1.5f * z, 280, 160);
    g->DrawArc(&pen, point.X + 0.6f * z, point.Y + 0.55f * z, 0.5f * z, 0.9f * z, 275, 170);
    Gdiplus::SolidBrush dot(colour);
    // The horizontal terms add up to 0.59 z. Vertically the dot spans 0.865 z to 1.135 z, so its
    // centre lies level with both arcs.
    g->FillEllipse(&dot, point.X + 0.6f * z + 0.5f * z - 0.27f * z - 0.24f * z, point.Y + 0.55f * z + 0.315f * z,
                   0.27f * z, 0.27f * z);
}

// Lists input names on the left and output names on the right, one row per index. The input is
// measured first and the output gets what is left, so a long input name can push the output out of
// its row. Bodies narrower than 2 units get no names.
void DrawModuleFace(CInstCustom* module, Gdiplus::Graphics* g, float L0, float T0, float W, float, float z)
{
    if (!module || !g || W < 2 * z)
        return;
    const int inputs = module->GetModuleInputCount(), outputs = module->GetModuleOutputCount();
    const float Lh = 1.6f * z;
    Gdiplus::Font font(CString("Arial"), 1.1f * z, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    // The layout is far wider than a usual name, so measuring returns the width on one line
    // instead of a wrapped one.
    const RectF layout(0, 0, 1024, Lh);
    Gdiplus::SolidBrush text{Gdiplus::Color(0xFFFFFFFF)};
    Gdiplus::SolidBrush tag{Gdiplus::Color(0xFF8C8C8C)};
    const auto measure = [&](const CString& s) {
        RectF r;
        g->MeasureString(s, &font, layout, &format, &r);
        return r.Width;
    };
    for (int i = 0; i < std::max(inputs, outputs); ++i) {
        CString in, out;
        if (i < inputs) {
            // An input named <0> is treated as unnamed. Outputs have no such exception.
            if (CInst* c = module->GetModuleInput(i))
                in = c->GetName() == "<0>" ? CString() : c->GetName();
        }
        if (i < outputs) {
            if (CInst* c = module->GetModuleOutput(i))
                out = c->GetName();
        }
        // The skipped row keeps its space, because Y is computed from i. This keeps every name at
        // the height of its index.
        if (in.IsEmpty() && out.IsEmpty())
            continue;
        const bool hasInput = i < inputs, hasOutput = i < outputs;
        // Rows are 2 units apart and tags 1.6 units high, leaving a gap of 0.4. At z 10 they start
        // 12, 32 and 52 pixels below T0.
        const float J = L0 + 0.7f * z, Y = T0 + (2 * float(i) + 1.2f) * z;
        const float N = W - (hasOutput ? 2.5f * z : 1.5f * z);
        float inWidth = 0, boxLeft = 0, boxWidth = 0;
        const float m = in.IsEmpty() ? 0 : measure(in);
        // Without an output name the input must leave 0.65 units free. With one it may exceed N by
        // up to 0.1 units before it is cut. Once cut it takes the full row and the output name is
        // dropped.
        if (m >= N - (out.IsEmpty() ? 0.65f * z : -0.1f * z)) {
            in = Shorten(g, in, &font, &format, layout, N - 0.65f * z);
            out.Empty();
            inWidth = N;
        } else {
            inWidth = m + z;
            const float K = m + 0.35f * z, A = N - K;
            // Less than one pixel left over means there is no room for an output tag.
            if (A >= 1 && !out.IsEmpty()) {
                // Example with z 10, W 200 and both connectors present: N is 175. An input 50 wide
                // gives K 53.5 and A 121.5, so the output box starts at J + 60.5 and is 113.5
                // wide.
                boxLeft = J + K + (hasInput ? 0.7f * z : -0.8f * z);
                boxWidth = A - (hasInput ? 0.8f * z : -0.7f * z);
                const float measured = measure(out);
                if (measured >= boxWidth) {
                    out = Shorten(g, out, &font, &format, layout, boxWidth);
                } else {
                    // Moves the left edge so the tag fits the name while its right edge stays put.
                    // In the example a name 40 wide gives d 73.5, a start at J + 134 and a width
                    // of 40. Rounding d down to eighths of a pixel keeps the box from becoming
                    // narrower than the measured name.
                    const float d = std::trunc(8 * (boxWidth - measured)) / 8;
                    boxLeft += d;
                    boxWidth -= d;
                }
            } else {
                out.Empty();
            }
        }
        // Tested after the shortening, since Shorten can return an empty text and no empty tag
        // should appear.
        if (!in.IsEmpty()) {
            Gdiplus::GraphicsPath path;
            path.AddLine(J + Lh, Y, J + inWidth - Lh, Y);
            // Two quarter arcs of the full tag height form the round right end. The left end stays
            // square.
            path.AddArc(J + inWidth - Lh, Y, Lh, Lh, 270, 90);
            path.AddArc(J + inWidth - Lh, Y, Lh, Lh, 0, 90);
            path.AddLine(J + inWidth - Lh / 2, Y + Lh, J, Y + Lh);
            path.AddLine(J, Y + Lh, J, Y);
            path.CloseFigure();
            g->FillPath(&tag, &path);
            g->DrawString(in, &font, RectF(J + 0.4f * z, Y + 0.185f * z, inWidth + 0.125f * z, Lh), &format, &text);
        }
        if (!out.IsEmpty()) {
            const float B = boxLeft, Bw = boxWidth;
            Gdiplus::GraphicsPath path;
            path.AddLine(B + Bw + Lh, Y, B + Lh, Y);
            // Mirror image of the input tag: negative sweeps run anticlockwise, rounding the left
            // end. The shape reaches Lh beyond the box, which in the example above ends 3 pixels
            // short of the body's right edge.
            path.AddArc(B, Y, Lh, Lh, 270, -90);
            path.AddArc(B, Y, Lh, Lh, 180, -90);
            path.AddLine(B + Lh / 2, Y + Lh, B + Bw + Lh, Y + Lh);
            path.CloseFigure();
            g->FillPath(&tag, &path);
            g->DrawString(out, &font, RectF(B + 0.7f * z, Y + 0.185f * z, Bw, Lh), &format, &text);
        }
    }
}

// Passes no clip, so the panel is painted without a limit. The last argument is not used.
void CInstCustom::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int)
{
    DrawModule(this, graphics, x, y, zoom, nullptr);
}

// Draws the components shifted by viewOffset, which is in pixels here because it is applied to the
// graphics unscaled.
void CInstCustom::DrawContents(Gdiplus::Graphics* graphics, float zoom, const PointF& viewOffset,
                               const std::vector<CInst*>& only, const std::vector<CInst*>& except,
                               bool linksOfListedOnly, const RectF* clip, bool framesAsConnectors,
                               bool linksOnTop, bool noLinks)
{
    if (!graphics)
        return;
    IEngineServices* engine = Engine();
    std::unique_ptr<CSingleLock> lock;
    // The lock is taken on construction and held until the function returns, so it covers the
    // whole drawing. Without an engine there is no mutex to take and drawing goes ahead unlocked.
    if (engine)
        lock = std::make_unique<CSingleLock>(&engine->GetGuiMutex(), TRUE);
    graphics->TranslateTransform(-viewOffset.X, -viewOffset.Y);
    // The clip comes in the caller's pixels; the components are placed in the world moved by
    // the offset, so the clip moves with them. Otherwise a panel nested in a module's panel
    // would be cut to what the unmoved clip happens to cover.
    std::optional<RectF> moved;
    if (clip) {
        moved = *clip;
        moved->Offset(viewOffset.X, viewOffset.Y);
    }
    GetContents().Draw(graphics, zoom, only, except, linksOfListedOnly, moved ? &*moved : nullptr,
                       framesAsConnectors, linksOnTop, noLinks);
    // Undoes the shift with the opposite one instead of resetting the transform, so whatever
    // transform the caller had set remains in force.
    graphics->TranslateTransform(viewOffset.X, viewOffset.Y);
}

void CInstCustom::DrawContentsAtViewOffset(Gdiplus::Graphics* graphics, const std::vector<CInst*>& only,
                                           const std::vector<CInst*>& except, bool linksOfListedOnly,
                                           const RectF* clip, bool framesAsConnectors, bool linksOnTop,
                                           bool noLinks)
{
    // Uses the module's own zoom and offset, the same pair that Save stores and Load restores.
    DrawContents(graphics, m_zoom, m_viewOffset, only, except, linksOfListedOnly, clip, framesAsConnectors,
                 linksOnTop, noLinks);
}

void CInstCustom::PaintContents(Gdiplus::Graphics* graphics)
{
    // No component lists and no clip are given. The option for links on top is read at each paint,
    // so a change takes effect with the next one.
    DrawContentsAtViewOffset(graphics, {}, {}, true, nullptr, false, GetOptions().linksOnTop, false);
}
