// The editing overlays of the schematic window, drawn over the composed view in the editor
// run modes: the hovered action-panel entry, the pictures of the link, bend and rubber-band
// drags, the hover pictures of links, connectors and labels, and the blinking link
// candidates. In the plug-ins only the owner's DrawOverlay is drawn.
#include "view/CSchematicWnd.h"

#include "base/RunMode.h"
#include "components/gui/draw/CGraphicsQualityScope.h"
#include "components/gui/draw/DrawGeometry.h"
#include "components/gui/draw/DrawImages.h"
#include "components/gui/draw/DrawShapes.h"
#include "engine/modules/LinkGeom.h"
#include "engine/protocol/CLink.h"
#include "platform/gdiplus/ImageAttributes.h"
#include "platform/win/KeyState.h"

namespace {

constexpr float kEpsilon = 1.1920929e-7f;
constexpr Gdiplus::ARGB kActionHoverFill = 0x32404040, kActionHoverOutline = 0xFFBEBEBE;
constexpr Gdiplus::ARGB kDragLine = 0x64000000, kLeftwardBand = 0x64003200;
constexpr Gdiplus::ARGB kDarkMark = 0xFF606060, kLightMark = 0xFFFFFFFF;
constexpr Gdiplus::ARGB kLabelPen = 0x40404040, kLabelEditFill = 0xFFFFFFFF, kLabelHintFill = 0x20FFFFFF;

bool EditorOverlays()
{
    const int mode = GetRunMode();
    return mode == 0 || mode == 4 || mode == 5;
}

Gdiplus::PointF Minus(const Gdiplus::PointF& p, const Gdiplus::PointF& o) { return {p.X - o.X, p.Y - o.Y}; }

} // namespace

void CSchematicWnd::DrawOverlays(Gdiplus::Graphics& g)
{
    if (EditorOverlays()) {
        DrawActionHover(g);
        switch (m_dragMode) {
        case 3:
            DrawLinkDrag(g);
            break;
        case 4:
            DrawBend(g);
            break;
        case 5:
            DrawRubberBand(g, m_drag.rubberBand);
            break;
        case 7:
            DrawRubberBand(g, m_drag.panelRubberBand);
            break;
        default:
            if (m_hover.connectorHovering)
                DrawConnectorHover(g);
            else if (m_hover.linkHovering)
                DrawLinkHover(g);
            else if (m_drag.labelHovering)
                DrawLabelEditBox(g, false);
            break;
        }
        DrawCandidates(g);
    }
    DrawOverlay(g);
}

void CSchematicWnd::DrawActionHover(Gdiplus::Graphics& g)
{
    const Gdiplus::RectF& r = m_drag.hoveredActionRect;
    if (!(r.Width > kEpsilon && r.Height > kEpsilon))
        return;
    const float z = m_modifier.GetCurrentZoom();
    CGraphicsQualityScope quality(&g, false);
    Gdiplus::SolidBrush fill{Gdiplus::Color(kActionHoverFill)};
    Gdiplus::Pen outline{Gdiplus::Color(kActionHoverOutline), z * 0.125f};
    FillRoundRect(&g, &fill, r, z * 0.25f);
    DrawRoundRect(&g, &outline, r, z * 0.25f);
}

void CSchematicWnd::DrawLinkDrag(Gdiplus::Graphics& g)
{
    const float z = m_modifier.GetCurrentZoom();
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    CGraphicsQualityScope quality(&g, false);
    if (Gdiplus::Bitmap* preview = m_drag.dropPreview; preview && m_drag.dropPreviewActive) {
        Gdiplus::ColorMatrix half{};
        for (int i = 0; i < 5; ++i)
            half.m[i][i] = 1;
        half.m[3][3] = 0.5f;
        Gdiplus::ImageAttributes attributes;
        attributes.SetColorMatrix(&half);
        const float w = float(preview->GetWidth()), h = float(preview->GetHeight());
        g.DrawImage(preview, Gdiplus::RectF(m_drag.linkEnd.X - 4 * z, m_drag.linkEnd.Y - 4 * z, w, h), 0, 0, w, h,
                    Gdiplus::UnitPixel, &attributes);
    }
    CLink* top = nullptr;
    CInstHandle hit;
    if (m_modifier.HitTestComponent(m_drag.linkAnchor, &hit)) {
        const int connector = hit.HitTestConnectors(m_drag.linkAnchor, z);
        if (hit.IsValidInputIndex(connector))
            top = hit.GetLastInputLink(connector).Get();
    }
    if (top) {
        // The link is drawn in view pixels; its end follows the pointer.
        const Gdiplus::PointF end(m_drag.linkEnd.X + o.X, m_drag.linkEnd.Y + o.Y);
        g.TranslateTransform(-o.X, -o.Y);
        top->Draw(&g, z, true, &end, 0);
        g.TranslateTransform(o.X, o.Y);
        return;
    }
    Gdiplus::Pen dashed{Gdiplus::Color(kDragLine), z / 4};
    dashed.SetDashStyle(Gdiplus::DashStyleDash);
    g.DrawLine(&dashed, m_drag.linkStart, m_drag.linkEnd);
}

void CSchematicWnd::DrawBend(Gdiplus::Graphics& g)
{
    CLink* link = m_drag.bentLink;
    if (!link)
        return;
    const float z = m_modifier.GetCurrentZoom();
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    CGraphicsQualityScope quality(&g, false);
    g.TranslateTransform(-o.X, -o.Y);
    link->Draw(&g, z, true, nullptr, 0);
    g.TranslateTransform(o.X, o.Y);
    const Gdiplus::ARGB mark =
        GetColourLuminance(LinkGeom_GetColour(CLinkHandle(link), 0)) > 0.5f ? kDarkMark : kLightMark;
    Gdiplus::SolidBrush brush{Gdiplus::Color(mark)};
    const float side = 0.375f * z;
    for (const Gdiplus::PointF& p : LinkGeom_GetScaledPoints(CLinkHandle(link), z))
        g.FillRectangle(&brush, p.X - o.X - side / 2, p.Y - o.Y - side / 2, side, side);
}

void CSchematicWnd::DrawRubberBand(Gdiplus::Graphics& g, const Gdiplus::RectF& band)
{
    const float z = m_modifier.GetCurrentZoom();
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    const Gdiplus::RectF r = NormalizeRectF(Gdiplus::RectF(band.X - o.X, band.Y - o.Y, band.Width, band.Height));
    CGraphicsQualityScope quality(&g, false);
    const bool leftward = band.Width < 0;
    Gdiplus::Pen pen{Gdiplus::Color(leftward ? kLeftwardBand : kDragLine), 1.3f};
    const Gdiplus::REAL rightward[] = {z * 0.5f, z * 0.25f};
    const Gdiplus::REAL backward[] = {z / 3, z / 6, z / 3, z * 0.5f};
    if (leftward)
        pen.SetDashPattern(backward, 4);
    else
        pen.SetDashPattern(rightward, 2);
    g.DrawRectangle(&pen, r);
}

void CSchematicWnd::DrawCandidates(Gdiplus::Graphics& g)
{
    if (m_drag.candidates.empty())
        return;
    const float z = m_modifier.GetCurrentZoom();
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    const bool solid = m_drag.candidateCount % 2 != 0;
    CGraphicsQualityScope quality(&g, false);
    for (const CLinkCandidate& candidate : m_drag.candidates) {
        const Gdiplus::ARGB colour =
            solid ? candidate.GetFrom().GetOutputColour(candidate.GetFromConnector(), 0) : kDragLine;
        Gdiplus::Pen pen{Gdiplus::Color(colour), z / 4};
        if (!solid)
            pen.SetDashStyle(Gdiplus::DashStyleDash);
        g.DrawLine(&pen, Minus(candidate.GetFromPosition(z), o), Minus(candidate.GetToPosition(z), o));
    }
}

void CSchematicWnd::DrawLabelEditBox(Gdiplus::Graphics& g, bool editing)
{
    const CInstHandle& target = m_drag.labelEditTarget;
    if (target.IsEmpty())
        return;
    const float z = m_modifier.GetCurrentZoom();
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    const int connector = m_drag.labelEditConnector;
    Gdiplus::RectF r =
        connector != -1 ? m_modifier.GetConnectorLabelRect(target, connector) : target.GetLabelRect(this, z);
    r.Offset(-o.X, -o.Y);
    const float d = 0.2f * r.Height;
    CGraphicsQualityScope quality(&g, false);
    Gdiplus::Pen pen{Gdiplus::Color(kLabelPen), z * 0.15f};
    Gdiplus::SolidBrush white{Gdiplus::Color(kLabelEditFill)}, hint{Gdiplus::Color(kLabelHintFill)};
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (connector == -1) {
        if (editing)
            FillRoundRect(&g, &white, r, d);
        else if (target.GetName().IsEmpty() && ctrl) {
            FillRoundRect(&g, &hint, r, d);
            DrawRoundRect(&g, &pen, r, d);
        }
        DrawRoundRect(&g, &pen, r, d);
        return;
    }
    if (target.GetConnectorLabel(connector).IsEmpty() && ctrl) {
        FillRoundRect(&g, editing ? &white : &hint, r, d);
        DrawRoundRect(&g, &pen, r, d);
    } else if (editing) {
        FillRoundRect(&g, &white, r, d);
        DrawRoundRect(&g, &pen, r, d);
    } else {
        // An open bracket on the label's outer side: inputs open to the right, outputs to
        // the left.
        const float h = r.Height;
        const bool input = target.IsValidInputIndex(connector);
        const float outer = input ? r.X : r.GetRight(), inner = input ? r.GetRight() : r.X;
        const float arcX = input ? r.X : r.GetRight() - h;
        Gdiplus::GraphicsPath bracket;
        bracket.AddLine(inner, r.GetBottom(), outer + (input ? h / 2 : -h / 2), r.GetBottom());
        bracket.AddArc(arcX, r.Y, h, h, 90.0f, input ? 180.0f : -180.0f);
        bracket.AddLine(outer + (input ? h / 2 : -h / 2), r.Y, inner, r.Y);
        g.DrawPath(&pen, &bracket);
    }
}
