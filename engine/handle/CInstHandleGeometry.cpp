// Where a component stands and how large it is, as the editor sees it.
#include "engine/handle/CInstHandle.h"

#include "engine/handle/LabelMeasurer.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/protocol/CConnectorBase.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/services/EngineServices.h"

#include <algorithm>
#include <cmath>

namespace {

// Reads a component's position and size, kept in unscaled units, and gives them out as rectangles
// and points at a zoom; moves and sizes go back to the component the other way. The component's
// own rectangles all start from GetRect, which rounds to whole units before the zoom is applied,
// while panel and connector geometry is scaled from its float values. The label is built in two
// steps: a band that does not need the name, then a width measured from it. Nothing is cached, so
// every call reads the component afresh.
Gdiplus::RectF Scaled(const Gdiplus::RectF& r, float zoom)
{
    return Gdiplus::RectF(r.X * zoom, r.Y * zoom, r.Width * zoom, r.Height * zoom);
}

// The smallest a component is sized to, both ways.
constexpr int kMinimumSide = 2;

} // namespace

// Takes the bounds at zoom 1 and rounds position and size separately, halves away from zero: an X
// of 10.5 becomes 11 and -10.5 becomes -11. An empty handle gives an all-zero rectangle.
Gdiplus::Rect CInstHandle::GetRect() const
{
    if (!inst)
        return {};
    Gdiplus::RectF r;
    inst->GetBoundingRect(&r, 1.0f);
    return Gdiplus::Rect(int(std::lround(r.X)), int(std::lround(r.Y)), int(std::lround(r.Width)),
                         int(std::lround(r.Height)));
}

// Scales the rectangle after rounding, so a width of 7.6 at zoom 2 gives 16, not 15.2.
Gdiplus::RectF CInstHandle::GetScaledRect(float zoom) const
{
    const Gdiplus::Rect r = GetRect();
    return Gdiplus::RectF(float(r.X) * zoom, float(r.Y) * zoom, float(r.Width) * zoom, float(r.Height) * zoom);
}

Gdiplus::RectF CInstHandle::GetBodyRect(float zoom) const
{
    Gdiplus::RectF r = GetScaledRect(zoom);
    // A module with a frame loses three units on the right and one at the bottom: at zoom 2, a
    // scaled 100 by 40 becomes 94 by 38.
    if (IsModule() && HasPanelFrame()) {
        r.Width -= 3 * zoom;
        r.Height -= zoom;
    }
    return r;
}

Gdiplus::RectF CInstHandle::GetAreaRect(float zoom) const { return GetScaledRect(zoom); }

Gdiplus::RectF CInstHandle::GetPanelRect(float zoom) const
{
    const CInstCustom* module = Module();
    if (!module)
        return {};
    const Gdiplus::RectF r = module->GetGuiRect();
    return zoom == 1.0f ? r : Scaled(r, zoom);
}

Gdiplus::PointF CInstHandle::GetPanelInset(float zoom) const
{
    return IsModule() ? Gdiplus::PointF(2 * zoom, 0) : Gdiplus::PointF(0, 0);
}

// An index without a connector gives 0, 0, which a caller cannot tell from a connector that really
// stands there.
Gdiplus::PointF CInstHandle::GetConnectorPosition(int index, float zoom) const
{
    const CConnectorBase* connector = ConnectorOf(index);
    if (!connector)
        return {0, 0};
    const Gdiplus::PointF p = connector->GetPosition();
    return {p.X * zoom, p.Y * zoom};
}

Gdiplus::RectF CInstHandle::GetConnectorHitRect(int index, float zoom) const
{
    const CConnectorBase* connector = ConnectorOf(index);
    return connector ? Scaled(connector->GetHitRect(), zoom) : Gdiplus::RectF();
}

// The window is not used. A caller with many labels to place at one zoom can share a measurer
// through the other overload.
Gdiplus::RectF CInstHandle::GetLabelRect(const CWnd*, float zoom) const
{
    if (!inst)
        return {};
    LabelMeasurer measurer(zoom);
    return GetLabelRect(measurer);
}

// Needs a filled handle, since inst is read without a test. Only the position and the line height
// set the vertical place: with Y 20, zoom 2 and a line of 10, the top is (20 - 1.5) * 2 - 3 = 34
// and the height 14.
Gdiplus::RectF CInstHandle::GetUnnamedLabelRect(LabelMeasurer& measurer) const
{
    const float zoom = measurer.Zoom();
    const float line = measurer.LineHeight();
    const float moduleShift = Module() ? 1.0f : 0.0f;
    return Gdiplus::RectF((float(inst->GetX()) - moduleShift) * zoom, (float(inst->GetY()) - 1.5f) * zoom - 0.3f * line,
                          GetScaledRect(zoom).Width - 2 * zoom, 1.4f * line);
}

// Changes only X and Width of the unnamed band. IsPointOnLabel depends on that when it rejects a
// point by its Y before the name is measured.
Gdiplus::RectF CInstHandle::GetLabelRect(LabelMeasurer& measurer) const
{
    if (!inst)
        return {};
    Gdiplus::RectF label = GetUnnamedLabelRect(measurer);
    const CString& name = inst->GetName();
    if (name.IsEmpty())
        return label;
    const float zoom = measurer.Zoom();
    const Gdiplus::RectF measured = measurer.Measure(name);
    // Stays 0 for a component that is neither a module nor has a type record; its label then moves
    // left by half the whole name.
    float reference = 0;
    if (const CInstCustom* module = Module())
        reference = float(module->GetPanelWidth()) * zoom;
    else if (inst->GetTypeRecord())
        reference = GetScaledRect(zoom).Width;
    // Centres only what overhangs: a name 80 wide over a reference of 50 moves 15 to the left, one
    // of 40 stays where it is.
    label.X -= std::max(measured.Width - reference, 0.0f) * 0.5f;
    label.Width = measured.Width + 0.6f * measured.Height;
    return label;
}

void CInstHandle::DrawInWindow(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) const
{
    if (!inst || !graphics)
        return;
    const Gdiplus::SmoothingMode smoothing = graphics->GetSmoothingMode();
    const Gdiplus::TextRenderingHint hint = graphics->GetTextRenderingHint();
    // The shift is undone after drawing, which puts the transform back only if DrawAtPosition
    // leaves it as it found it. The smoothing mode and text hint are restored so that drawing one
    // component does not change how the next looks.
    graphics->TranslateTransform(-offset.X, -offset.Y);
    inst->DrawAtPosition(graphics, zoom, 0);
    graphics->TranslateTransform(offset.X, offset.Y);
    graphics->SetSmoothingMode(smoothing);
    graphics->SetTextRenderingHint(hint);
}

void CInstHandle::MoveBy(int dx, int dy) const
{
    if (inst)
        inst->MoveBy(dx, dy);
}

// Rounds each delta by itself, so steps below half a unit have no effect, however many are sent. A
// width of 10 with dx -20 stops at 2.
void CInstHandle::ResizeBy(float dx, float dy) const
{
    if (!inst)
        return;
    const Gdiplus::Rect r = GetRect();
    const int width = std::max(r.Width + int(std::lround(dx)), kMinimumSide);
    const int height = std::max(r.Height + int(std::lround(dy)), kMinimumSide);
    inst->SetSize(float(width), float(height));
}

// Writes the clamped size back into the caller's rectangle; X and Y are neither read nor changed.
void CInstHandle::Resize(Gdiplus::Rect& size) const
{
    if (!inst)
        return;
    size.Width = std::max(size.Width, kMinimumSide);
    size.Height = std::max(size.Height, kMinimumSide);
    inst->SetSize(float(size.Width), float(size.Height));
}

void CInstHandle::SetPanelClientArea(const Gdiplus::RectF& rect, float zoom) const
{
    const CInstCustom* module = Module();
    CInstModuleGui* panel = module ? module->GetCurrentGui() : nullptr;
    // Written as a negation so that a NaN zoom is refused as well as zero and negative ones, ahead
    // of the division.
    if (!panel || !(zoom > 0))
        return;
    panel->SetPanelRectRounded(zoom == 1.0f ? rect : Scaled(rect, 1.0f / zoom), true);
}

void CInstHandle::NotifyPanelChanged() const
{
    if (!inst)
        return;
    // The layout is updated before the repaint is asked for, and the repaint only when the
    // component is in the module on view.
    if (CInstCustom* module = Module(); module && module->GetCurrentGui())
        module->UpdatePanelLayout();
    if (inst->IsInViewedModule())
        inst->Engine()->InvalidateComponent(inst);
}

bool CInstHandle::HasCustomDraw() const { return inst && inst->HasEditableConnectors(); }

CLinkHandle CInstHandle::GetLastInputLink(int input) const
{
    const CConnectorBase* connector = IsValidInputIndex(input) ? ConnectorOf(input) : nullptr;
    return CLinkHandle(connector && connector->GetLinkCount() > 0 ? connector->GetLink(connector->GetLinkCount() - 1)
                                                                  : nullptr);
}

CConnectorOut* CInstHandle::GetInputSourceConnector(int input) const
{
    const CLink* link = GetLastInputLink(input).Get();
    return link ? link->GetStart() : nullptr;
}

bool CInstHandle::ConnectorsMatch(const CInstHandle& other) const
{
    // Inputs and outputs are compared separately because one index runs over both: two inputs and
    // one output have the same total as one and two, yet index 1 would pair an output with an
    // input.
    if (!inst || !other.inst || GetInputCount() != other.GetInputCount() ||
        GetOutputCount() != other.GetOutputCount())
        return false;
    for (int i = 0; i < GetConnectorCount(); ++i) {
        const CConnectorBase* mine = ConnectorOf(i);
        const CConnectorBase* theirs = other.ConnectorOf(i);
        if (mine->GetType() != theirs->GetType() || mine->GetName() != theirs->GetName())
            return false;
    }
    return true;
}

Gdiplus::ARGB CInstHandle::GetOutputColour(int index, float intensity) const
{
    const CConnectorBase* connector = IsOutputIndex(index) ? ConnectorOf(index) : nullptr;
    // An index that is not an output gets black at alpha 128.
    return connector ? connector->GetColour(intensity) : 0x80000000;
}
