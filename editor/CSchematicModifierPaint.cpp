// Painting the schematic: background, canvas, grid and border, the shown module's
// contents, and the selection overlay over them (markers, frames and captions, the whole
// selection's outline, connector label tags, the panel editors' overlays).
#include "editor/CSchematicModifier.h"

#include "base/COptions.h"
#include "base/ModulePath.h"
#include "base/RunMode.h"
#include "components/gui/draw/CGraphicsQualityScope.h"
#include "components/gui/draw/DrawShapes.h"
#include "components/gui/draw/DrawText.h"
#include "editor/CPanelEditor.h"
#include "editor/EditorRects.h"
#include "editor/SchematicPaintColours.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/synth/CSynth.h"

#include <algorithm>
#include <cmath>

namespace {

// Sizes must exceed this to count as an area; GetSelectionRepaintRect uses the test to keep empty
// label bounds out of its union.
constexpr float kNoArea = 1.1920929e-7f;
// Grid spacing for DrawGrid when there is no engine to take a zoom from.
constexpr float kNoEngineGrid = 8.0f;

bool HasArea(const Gdiplus::RectF& r) { return r.Width > kNoArea && r.Height > kNoArea; }

Gdiplus::PointF Centre(const Gdiplus::RectF& r) { return {r.X + r.Width / 2, r.Y + r.Height / 2}; }

// The marker circle's radius around a rectangle.
float MarkerRadius(const Gdiplus::RectF& r, float z) { return std::max(r.Width, r.Height) / 2 + 5 * z; }

// The separator is the two characters backslash and n, not a line break. For `abc\nGain` it is
// found at 3 and the text from 5 on, `Gain`, is shown. Without a separator the whole label is
// used, and a label ending in one comes out empty.
CString ShownLabel(const CString& label)
{
    const int at = label.Find("\\n");
    return at < 0 ? label : label.Mid(at + 2);
}

CInst* ParentOf(const CInst* c) { return c ? c->GetParent() : nullptr; }

// A wireless output's module when that module lies in the shown module.
CInst* WirelessModuleIn(CInst* c, const CInst* shown)
{
    CInst* module = c && CInstHandle(c).IsWirelessOut419() ? ParentOf(c) : nullptr;
    return module && ParentOf(module) == shown ? module : nullptr;
}

} // namespace

// When true, the canvas is a plain fill in the run colour, and both the grid and the border are
// left out.
bool CSchematicModifier::RunColoured() const { return GetRunMode() == 1 || GetDeviceSwitch(); }

// Clips a view rectangle to the canvas by adding the origin, limiting to 0 and the canvas extent,
// and subtracting the origin again. With origin X at -100, a view span of 0 to 500 becomes -100 to
// 400, is cut to 0 to 400, and returns as 100 to 500.
Gdiplus::RectF CSchematicModifier::CanvasPart(const Gdiplus::RectF& r) const
{
    const Gdiplus::PointF o = GetCurrentOrigin();
    const float extent = kCanvasSquares * GetCurrentZoom();
    const float left = std::max(r.X + o.X, 0.0f), top = std::max(r.Y + o.Y, 0.0f);
    const float right = std::min(r.GetRight() + o.X, extent), bottom = std::min(r.GetBottom() + o.Y, extent);
    return Gdiplus::RectF(left - o.X, top - o.Y, right - left, bottom - top);
}

void CSchematicModifier::CanvasFill(Gdiplus::Graphics* graphics, const Gdiplus::RectF& c) const
{
    CanvasFillAt(graphics, c, GetCurrentOrigin());
}

void CSchematicModifier::CanvasFillAt(Gdiplus::Graphics* graphics, const Gdiplus::RectF& c,
                                      const Gdiplus::PointF& origin) const
{
    // CanvasPart gives a zero or negative size for a rectangle wholly off the canvas, and this is
    // where it is dropped.
    if (c.Width <= 0 || c.Height <= 0)
        return;
    Gdiplus::SolidBrush fill{Gdiplus::Color(RunColoured() ? m_runBackColour : kCanvas)};
    graphics->FillRectangle(&fill, c);
    if (!RunColoured())
        DrawGrid(graphics, c, origin);
}

// One square is z wide, and lines are placed by canvas position, so they stay put relative to the
// contents while the view scrolls.
void CSchematicModifier::DrawGrid(Gdiplus::Graphics* graphics, const Gdiplus::RectF& area,
                                  const Gdiplus::PointF& origin) const
{
    const float z = m_engine ? GetCurrentZoom() : kNoEngineGrid;
    if (z <= 0)
        return;
    Gdiplus::RectF r = area;
    // The first line is taken strictly after the left or top edge, so a line exactly on the edge
    // would be lost. With origin 20, z 10 and an area from 0, the widened edge at -2 gives
    // trunc(1.8) + 1 = 2, which is the line at 0.
    r.Inflate(2, 2);
    Gdiplus::Pen line{Gdiplus::Color(kGridLine), 1.0f}, fifth{Gdiplus::Color(kGridFifth), 1.0f};
    // Every fifth line counted from the canvas corner, wherever the view starts.
    const auto pick = [&](float at, float o) -> Gdiplus::Pen* {
        // The added 0.1 absorbs float rounding: a line that computes as 14.9999 still counts as
        // number 15 and gets the fifth-line pen.
        return int(std::trunc((at + o) / z + 0.1f)) % 5 == 0 ? &fifth : &line;
    };
    for (float x = (std::trunc((origin.X + r.X) / z) + 1) * z - origin.X; x <= r.GetRight(); x += z)
        graphics->DrawLine(pick(x, origin.X), x, r.Y, x, r.GetBottom());
    for (float y = (std::trunc((origin.Y + r.Y) / z) + 1) * z - origin.Y; y <= r.GetBottom(); y += z)
        graphics->DrawLine(pick(y, origin.Y), r.X, y, r.GetRight(), y);
}

// The pen lies inside its rectangle, and the rectangle starts one pen width outside the canvas, so
// the stroke surrounds the canvas instead of covering its outer squares. At zoom 8 the pen is 16
// wide and the rectangle starts at -15.5 from the canvas corner.
void CSchematicModifier::DrawBorderAt(Gdiplus::Graphics* graphics, const Gdiplus::PointF& o) const
{
    if (RunColoured())
        return;
    const float z = GetCurrentZoom();
    const float w = 1.5f * z + 4;
    Gdiplus::Pen border{Gdiplus::Color(kBorder), w};
    border.SetAlignment(Gdiplus::PenAlignmentInset);
    const float e = kCanvasSquares * z;
    graphics->DrawRectangle(&border, 0.5f - w - o.X, 0.5f - w - o.Y, 2 * w + e - 1, 2 * w + e - 1);
}

// An empty `only` list stands for the whole contents, as the full paints pass it; a null clip sets
// no limit. The order of links and components follows the user's option.
void CSchematicModifier::DrawContentsWith(Gdiplus::Graphics* graphics, const std::vector<CInst*>& only,
                                          const Gdiplus::RectF* clip)
{
    if (CInstCustom* module = GetShownModule())
        module->DrawContentsAtViewOffset(graphics, only, {}, false, clip, false, GetOptions().linksOnTop, false);
}

// Paints from back to front: background, canvas, border, contents. The selection overlay is not
// part of this; DrawPanel draws it separately. With no module shown, painting ends after the
// border.
void CSchematicModifier::PaintView(Gdiplus::Graphics* graphics, const Gdiplus::RectF& u, bool contentsOnly)
{
    if (!graphics)
        return;
    Gdiplus::SolidBrush background{Gdiplus::Color(RunColoured() ? m_runBackColour : kBackground)};
    graphics->FillRectangle(&background, u);
    if (m_view && GetRunMode() != 1 && !GetDeviceSwitch())
        CanvasFill(graphics, CanvasPart(u));
    if (GetRunMode() != 1)
        DrawBorderAt(graphics, GetCurrentOrigin());
    CInstCustom* module = GetShownModule();
    if (!module)
        return;
    if (contentsOnly)
        module->PaintContents(graphics);
    else
        DrawContentsWith(graphics, {}, &u);
}

// Unlike PaintView, this finishes with the overlay, including the action bar, so the area comes
// out complete from one call.
void CSchematicModifier::PaintArea(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r, bool showLabels)
{
    if (!graphics)
        return;
    Gdiplus::SolidBrush background{Gdiplus::Color(kBackground)};
    graphics->FillRectangle(&background, r);
    CanvasFill(graphics, CanvasPart(r));
    DrawBorderAt(graphics, GetCurrentOrigin());
    DrawContentsWith(graphics, {}, &r);
    DrawPanel(graphics, r, true, false, showLabels, false);
}

// A null component repaints just the canvas and the overlay. The contents are drawn after the
// canvas fill, which has wiped the component's earlier image.
void CSchematicModifier::RepaintComponent(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r, CInst* component)
{
    if (!graphics)
        return;
    CanvasFill(graphics, CanvasPart(r));
    // A selected component is drawn with the selection's frame, by the overlay alone.
    // The engine's single-draw flag stays clear: it leaves out the module's decorations,
    // which a repaint of the component would then wipe until the next full paint.
    if (m_engine && component && !IsSelected(CInstHandle(component)))
        DrawContentsWith(graphics, {component}, &r);
    DrawPanel(graphics, r, true, false, true, false);
}

// Places the canvas corner at 0, 0 whatever the scroll position, so the module is drawn with an
// explicit origin instead of the view's offset. The selection overlay is left out.
void CSchematicModifier::PaintWholeCanvas(Gdiplus::Graphics* graphics, bool)
{
    if (!graphics)
        return;
    const float z = GetCurrentZoom();
    const float e = kCanvasSquares * z;
    const Gdiplus::PointF corner;
    CanvasFillAt(graphics, Gdiplus::RectF(0, 0, e, e), corner);
    DrawBorderAt(graphics, corner);
    if (CInstCustom* module = GetShownModule())
        module->DrawContents(graphics, z, corner, {}, {}, false, nullptr, false, GetOptions().linksOnTop, false);
}

void CSchematicModifier::DrawComponents(Gdiplus::Graphics* graphics, const std::vector<CInstHandle>& handles)
{
    // An empty list has to stop here, because DrawContentsWith would take it as a request for the
    // whole contents.
    if (!graphics || handles.empty() || !m_engine)
        return;
    std::vector<CInst*> only;
    only.reserve(handles.size());
    for (const CInstHandle& h : handles)
        only.push_back(h.Get());
    DrawContentsWith(graphics, only, nullptr);
}

// ---- The overlay ----------------------------------------------------------------------

bool CSchematicModifier::FindTraceMarker(Marker* marker) const
{
    const CEngineRegistry* r = m_engine ? m_engine->GetRegistry() : nullptr;
    if (!r || !r->traceCurrent)
        return false;
    const CInst* shown = GetShownModule();
    const float z = GetCurrentZoom();
    CInst* around = nullptr;
    bool caption = true;
    // The current partner comes first, then the module holding it as a wireless output, then the
    // same two for the source. The circle gets a caption only when it stands for the current
    // partner.
    if (ParentOf(r->traceCurrent) == shown)
        around = r->traceCurrent;
    else if (CInst* module = WirelessModuleIn(r->traceCurrent, shown))
        around = module;
    else if (r->traceSource && ParentOf(r->traceSource) == shown)
        around = r->traceSource, caption = false;
    else if (CInst* sourceModule = WirelessModuleIn(r->traceSource, shown))
        around = sourceModule, caption = false;
    if (!around)
        return false;
    // Scaled by the zoom but still without the scroll origin; DrawMarker converts it with
    // RectToModule.
    marker->around = CInstHandle(around).GetScaledRect(z);
    marker->caption = CString();
    if (caption) {
        int count = 0;
        bool isInput = false;
        const int index = r->traceSource ? CInstHandle(r->traceSource).FindWirelessPartner(CInstHandle(r->traceCurrent),
                                                                                          count, isInput)
                                         : -1;
        // A fresh trace has the source as its own current component, which is no partner of
        // itself, hence this caption. Partner numbers already count from 1, so the second of five
        // reads `2 OF 5` with nothing added.
        if (index < 1)
            marker->caption = "SOURCE";
        else
            marker->caption.Format("%d OF %d", index, count);
    }
    return true;
}

// The cycle index counts from 0 at the starting copy, so one is added for display: the first step
// forward among three copies reads `2 OF 3`, and coming back to the start reads `1 OF 3`.
bool CSchematicModifier::FindSyncMarker(Marker* marker) const
{
    const CEngineRegistry* r = m_engine ? m_engine->GetRegistry() : nullptr;
    if (!r || m_selection.empty() || !r->syncCycleItem || ParentOf(r->syncCycleItem) != GetShownModule())
        return false;
    marker->around = CInstHandle(r->syncCycleItem).GetScaledRect(GetCurrentZoom());
    marker->caption.Format("%d OF %d", r->syncCycleIndex + 1, r->syncCycleCount);
    return true;
}

// This changes the selection, and DrawPanel calls it, so painting can select something. It accepts
// only components lying directly in the shown module, and the current partner goes before the
// source.
void CSchematicModifier::SelectTracedWhenEmpty()
{
    const CEngineRegistry* r = m_engine ? m_engine->GetRegistry() : nullptr;
    if (!r || !r->traceCurrent || !m_selection.empty())
        return;
    const CInst* shown = GetShownModule();
    if (ParentOf(r->traceCurrent) == shown)
        Select(CInstHandle(r->traceCurrent));
    else if (r->traceSource && ParentOf(r->traceSource) == shown)
        Select(CInstHandle(r->traceSource));
}

void CSchematicModifier::DrawMarker(Gdiplus::Graphics* graphics, const Marker& marker) const
{
    const float z = GetCurrentZoom();
    const Gdiplus::RectF m = RectToModule(marker.around);
    const Gdiplus::PointF c = Centre(m);
    // For a rectangle of 40 by 24 at zoom 8 the radius is 20 + 40 = 60.
    const float r = MarkerRadius(m, z);
    Gdiplus::Pen pen{Gdiplus::Color(kSchematicPaint.frameOutline), z / 4};
    Gdiplus::SolidBrush fill{Gdiplus::Color(kSchematicPaint.markerFill)};
    graphics->FillEllipse(&fill, c.X - r, c.Y - r, 2 * r, 2 * r);
    graphics->DrawEllipse(&pen, c.X - r, c.Y - r, 2 * r, 2 * r);
    if (marker.caption.IsEmpty())
        return;
    const float size = 1.1f * z;
    const Gdiplus::RectF text = MeasureTextWithFamilyName(graphics, marker.caption, u"Arial", size, 0, 1000);
    // The text box sits across the circle's lower edge. After widening it ends half a square below
    // the circle, within the full square that GetSelectionRepaintRect reserves there.
    Gdiplus::RectF box(c.X - text.Width / 2, c.Y + r + z / 4 - text.Height, text.Width, text.Height);
    box.Inflate(z, z / 4);
    Gdiplus::SolidBrush boxFill{Gdiplus::Color(kSchematicPaint.markerCaptionFill)};
    FillRoundRect(graphics, &boxFill, box, box.Height);
    DrawRoundRect(graphics, &pen, box, box.Height);
    const Gdiplus::RectF at(box.X, box.Y + z / 8, box.Width, box.Height);
    DrawTextInRectWithFamily(graphics, at, marker.caption, u"Arial", size, 0, kSchematicPaint.markerCaptionText, 1, 0,
                             false);
}

void CSchematicModifier::DrawPanel(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r, bool showBar,
                                   bool modulesOnly, bool showLabels, bool)
{
    if (!graphics)
        return;
    CGraphicsQualityScope quality(graphics, false);
    // Must run before the markers and the empty test below, since both FindSyncMarker and the rest
    // of the overlay depend on there being a selection.
    SelectTracedWhenEmpty();
    Marker marker;
    if (FindTraceMarker(&marker))
        DrawMarker(graphics, marker);
    if (FindSyncMarker(&marker))
        DrawMarker(graphics, marker);
    // Comes after the markers, because a trace can have its circle without anything selected.
    if (m_selection.empty())
        return;
    // Frames are skipped when the selection's repaint area, links included, does not touch the
    // painted one; that rectangle must therefore cover all they draw.
    if (m_engine && OverlapsRect(GetSelectionRepaintRect(true), r))
        DrawSelectionFrames(graphics, showBar, modulesOnly);
    if (showBar) {
        const float z = GetCurrentZoom();
        const Gdiplus::RectF b = RectToModule(GetSelectionBoundsEx(true, false, false));
        // A lone component gets the dashed outline only when it has links to itself; several
        // components get it in any case.
        if (m_selection.size() > 1 || !CInstHandle::CollectInternalLinks(m_selection).empty()) {
            Gdiplus::Pen dashed{Gdiplus::Color(kSchematicPaint.wholeOutline), z / 4};
            dashed.SetDashStyle(Gdiplus::DashStyleDash);
            DrawRoundRectSquareCorner(graphics, &dashed, b, 2 * z);
        }
        if (showLabels && m_selection.size() == 1)
            DrawConnectorLabels(graphics);
        DrawActionBar(graphics, b);
    }
    DrawPanelEditorOverlays(graphics);
}

// Works through one component at a time: frame fill, clean body, the component itself, outline,
// caption. A later component's frame can therefore lie over an earlier one.
void CSchematicModifier::DrawSelectionFrames(Gdiplus::Graphics* graphics, bool showBar, bool modulesOnly)
{
    const float z = GetCurrentZoom();
    const bool single = m_selection.size() == 1;
    // The highlight colours apply only to a selection of one, whatever flag the handles of a
    // larger selection carry.
    const bool highlighted = single && m_selection.front().highlight;
    Gdiplus::Pen pen{Gdiplus::Color(highlighted ? kSchematicPaint.highlightOutline : kSchematicPaint.frameOutline),
                     z / 4};
    Gdiplus::SolidBrush fill{Gdiplus::Color(highlighted ? kSchematicPaint.highlightFill : kSchematicPaint.frameFill)};
    const CPanelEditor* own = m_view ? m_view->GetViewPanelEditor() : nullptr;
    for (const CInstHandle& h : m_selection) {
        // Tested on every turn, so the loop stops as soon as clearing the selection has begun.
        if (m_clearing)
            break;
        if (modulesOnly && !h.IsModule())
            continue;
        const Gdiplus::RectF f = RectToModule(h.GetScaledRect(z));
        // Leaves a strip at both sides of the frame. At zoom 8 a frame 100 wide from 0 has its
        // body from 9 to 92.
        const Gdiplus::RectF body(f.X + z + 1, f.Y, f.Width - 2 * z - 1, f.Height);
        const bool framed = h.IsModule() && h.HasPanelFrame();
        {
            Gdiplus::GraphicsPath frame;
            AddRoundRectPath(&frame, f, 2 * z, false);
            if (framed)
                AddRoundRectPath(&frame, body, z, false); // the alternate fill spares the body
            graphics->FillPath(&fill, &frame);
        }
        if (h.IsModule()) {
            // The clip rounds the corners of the canvas patch. Without the restore, the component,
            // outline and caption drawn next would be cut to the body as well.
            const Gdiplus::GraphicsState state = graphics->Save();
            Gdiplus::GraphicsPath clean;
            AddRoundRectPath(&clean, body, z, false);
            graphics->SetClip(&clean, Gdiplus::CombineModeIntersect);
            CanvasFill(graphics, body);
            graphics->Restore(state);
        }
        // The component over its own frame; drawing the whole selection again for each
        // frame would cost the square of its size.
        DrawContentsWith(graphics, {h.Get()}, nullptr);
        if (single && showBar)
            DrawRoundRectSquareCorner(graphics, &pen, f, 2 * z);
        else
            DrawRoundRect(graphics, &pen, f, 2 * z);
        DrawFrameCaption(graphics, h, f);
        // A temporary editor draws the panel overlay for each such module, except the one the
        // view's own editor holds, which DrawPanelEditorOverlays draws at the end.
        if (h.IsModule() && !h.IsEditablePanelModule() && (!own || own->GetModule() != h)) {
            CPanelEditor overlay(h);
            overlay.Draw(graphics, z, GetCurrentOrigin());
        }
    }
    // With several components selected and only modules wanted, the others got no frame above and
    // are covered with the left-out fill instead.
    if (m_selection.size() > 1 && modulesOnly && showBar) {
        Gdiplus::SolidBrush out{Gdiplus::Color(kSchematicPaint.leftOutFill)};
        for (const CInstHandle& h : m_selection) {
            if (m_clearing)
                break;
            if (!h.IsModule())
                FillRoundRect(graphics, &out, RectToModule(h.GetScaledRect(z)), 2 * z);
        }
    }
    if (single && showBar && !m_clearing && m_selection.front().IsResizable())
        DrawResizeGrip(graphics, RectToModule(m_selection.front().GetScaledRect(z)));
}

void CSchematicModifier::DrawFrameCaption(Gdiplus::Graphics* graphics, const CInstHandle& h,
                                          const Gdiplus::RectF& f) const
{
    const float z = GetCurrentZoom();
    CString text;
    // The copy count appears from two copies on. Three copies of a module with 12 components and 8
    // links read `x3 (12/8)` when statistics are on.
    const int copies = h.CountSyncedCopies();
    if (copies > 1)
        text.Format("x%d ", copies);
    if (GetOptions().showModuleStatistics && h.IsModule()) {
        int components = 0, links = 0;
        h.CountContents(components, links);
        if (components > 0) {
            CString counts;
            counts.Format("(%d/%d)", components, links);
            text += counts;
        }
    }
    // The left margin, in squares, grows with what the frame shows. At zoom 8, a frame 160 wide
    // with three copies and no error has 3 + 12 = 15, so the text starts at 120 and has 160 - 128
    // = 32 left. No room means no caption.
    float m = copies < 2 ? 1.25f : 3.0f;
    if (h.Get() && h.Get()->HasError() && !h.HasPanel())
        m += 2;
    if (f.Width >= 15 * z)
        m += 12;
    const float width = f.Width - (m + 1) * z;
    if (width <= 0 || text.IsEmpty())
        return;
    DrawTextInRectWithFamily(graphics, Gdiplus::RectF(f.X + m * z, f.Y, width, f.Height), text, u"Arial", z, 0,
                             kSchematicPaint.frameCaptionText, 0, 2, false);
}

// Two short diagonal strokes and a quarter arc. GDI+ measures angles clockwise from the right, so
// 0 to 90 is the lower right corner.
void CSchematicModifier::DrawResizeGrip(Gdiplus::Graphics* graphics, const Gdiplus::RectF& f) const
{
    const float z = GetCurrentZoom();
    Gdiplus::Pen pen{Gdiplus::Color(kSchematicPaint.frameOutline), z / 4};
    const float r = f.GetRight(), b = f.GetBottom();
    graphics->DrawLine(&pen, r - z, b - z / 4, r - z / 4, b - z);
    graphics->DrawLine(&pen, r - z / 2, b - z / 4, r - z / 4, b - z / 2);
    graphics->DrawArc(&pen, r - 3 * z, b - 3 * z, 3 * z, 3 * z, 0, 90);
}

// Complements the loop in DrawSelectionFrames, which passes over the module held by the view's own
// editor. Nothing is drawn unless that module is selected.
void CSchematicModifier::DrawPanelEditorOverlays(Gdiplus::Graphics* graphics)
{
    CPanelEditor* own = m_view ? m_view->GetViewPanelEditor() : nullptr;
    if (!own || own->GetModule().IsEmpty() || !IsSelected(own->GetModule()) || own->GetModule().IsEditablePanelModule())
        return;
    own->EditPanel(own->GetEditedModule());
    own->Draw(graphics, GetCurrentZoom(), GetCurrentOrigin());
}

void CSchematicModifier::DrawConnectorLabels(Gdiplus::Graphics* graphics)
{
    if (!graphics || m_selection.size() != 1)
        return;
    const CInstHandle& h = m_selection.front();
    const float z = GetCurrentZoom();
    Gdiplus::Pen outline{Gdiplus::Color(kSchematicPaint.tagOutline), 0.1f * z};
    for (int i = 0; i < h.GetConnectorCount(); ++i) {
        const CString label = ShownLabel(h.GetConnectorLabel(i));
        if (label.IsEmpty())
            continue;
        Gdiplus::RectF t = RectToModule(GetConnectorLabelRect(h, i));
        const float hgt = t.Height;
        // Connectors are numbered with the inputs first and the outputs after them, so the index
        // alone tells the side.
        const bool input = i < h.GetInputCount();
        Gdiplus::GraphicsPath tag;
        if (input) {
            t.X += hgt / 4;
            t.Width -= hgt / 4;
            // Half a circle as the tag's left end, from bottom over the left to the top. GDI+
            // joins consecutive pieces of a figure, which supplies the straight right edge between
            // the two lines.
            tag.AddArc(t.X, t.Y, hgt, hgt, 90, 180);
            tag.AddLine(t.X + hgt / 2, t.Y, t.GetRight(), t.Y);
            tag.AddLine(t.GetRight(), t.GetBottom(), t.X + hgt / 2, t.GetBottom());
        } else {
            t.Width -= hgt / 4;
            tag.AddLine(t.X, t.GetBottom(), t.GetRight() - hgt / 2, t.GetBottom());
            // The mirror image for an output: the negative sweep runs from the bottom over the
            // right side to the top.
            tag.AddArc(t.GetRight() - hgt, t.Y, hgt, hgt, 90, -180);
            tag.AddLine(t.GetRight() - hgt / 2, t.Y, t.X, t.Y);
        }
        Gdiplus::LinearGradientBrush gradient(t, Gdiplus::Color(kSchematicPaint.tagTop),
                                              Gdiplus::Color(kSchematicPaint.tagBottom), 270.0f, false);
        graphics->FillPath(&gradient, &tag);
        graphics->DrawPath(&outline, &tag);
        DrawTextInRectWithFamily(graphics, Gdiplus::RectF(t.X, t.Y + z / 7, t.Width, t.Height), label, u"Arial",
                                 1.1f * z, 0, kSchematicPaint.tagText, 1, 1, true);
    }
}

// Has to cover what the overlay draws for the selection, because DrawPanel skips the frames by it.
// An overlay element that reaches further out needs its room added here.
Gdiplus::RectF CSchematicModifier::GetSelectionRepaintRect(bool withLinks) const
{
    if (m_selection.empty())
        return {};
    const float z = GetCurrentZoom();
    Gdiplus::RectF r = GetBoundsOf(m_selection, true, true, false);
    const Gdiplus::RectF b = GetBoundsOf(m_selection, true, false, false);
    const float n = float(GetOfferedActions().size());
    const float left = std::min(r.X, b.X), top = std::min(r.Y, b.GetBottom());
    // Room for the action bar below the selection. Four offered actions at zoom 8 need (8 + 2.5) *
    // 8 = 84 from the left edge, and 2 * 8 + 3 = 19 below the bottom.
    const float right = std::max(r.GetRight(), b.X + (2 * n + 2.5f) * z);
    const float bottom = std::max(r.GetBottom(), b.GetBottom() + 2 * z + 3);
    r = Gdiplus::RectF(left, top, right - left, bottom - top);
    Marker marker;
    if (FindTraceMarker(&marker) || FindSyncMarker(&marker)) {
        const Gdiplus::RectF s = m_selection.front().GetScaledRect(z);
        const Gdiplus::PointF c = Centre(s);
        const float radius = MarkerRadius(s, z);
        // The extra square of height below the circle holds the marker's caption.
        r = UniteRects(r, Gdiplus::RectF(c.X - radius, c.Y - radius, 2 * radius, 2 * radius + z));
    }
    if (withLinks)
        r = UniteRects(r, GetBoundsOf(m_selection, false, false, true));
    // Matches DrawConnectorLabels, which draws tags only for a selection of one.
    if (m_selection.size() == 1) {
        for (const Gdiplus::RectF& labels :
             {GetInputLabelsBounds(m_selection.front()), GetOutputLabelsBounds(m_selection.front())})
            if (HasArea(labels))
                r = UniteRects(r, labels);
    }
    // Adds a margin for line widths: at zoom 8 it is 2 to the left and top, 6 to the right and 4
    // at the bottom. The conversion comes last, since all the rectangles united above are still
    // without the scroll origin.
    r = Gdiplus::RectF(r.X - z / 4, r.Y - z / 4, r.Width + z, r.Height + 0.75f * z);
    return RectToModule(r);
}
