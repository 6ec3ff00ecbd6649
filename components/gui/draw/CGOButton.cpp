#include "components/gui/draw/CGOButton.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Pen.h"

#include <algorithm>

using namespace Gdiplus;

namespace {

bool Assign(bool& field, bool value)
{
    bool changed = field != value;
    field = value;
    return changed;
}

} // namespace

CGOButton::CGOButton(const RectF& rect, bool visible) : CGraphicsObj(rect)
{
    m_visible = visible;
}

void CGOButton::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    if (IsShowBackground())
        DrawBackground(graphics, zoom, offset);
    DrawForeground(graphics, zoom, offset);
}

bool CGOButton::SetHover(bool on) { return Assign(m_hover, on); }
bool CGOButton::SetChecked(bool on) { return Assign(m_checked, on); }
bool CGOButton::SetPressed(bool on) { return Assign(m_pressed, on); }
bool CGOButton::SetDisabled(bool on) { return Assign(m_disabled, on); }

bool CGOButton::SetShowBackground(bool on)
{
    if (!Assign(m_showBackground, on))
        return false;
    SetRect(GetRect());
    return true;
}

void CGOButton::DrawBackground(Graphics* graphics, float zoom, const PointF& offset)
{
    const bool hover = IsHover(), checked = IsChecked(), pressed = IsPressed();
    if (!hover && !checked && !pressed)
        return;
    int fillAlpha = pressed ? (checked ? 120 : 20) : (checked ? 100 : 0);
    int lineAlpha = pressed ? (checked ? 50 : 10) : (checked ? 40 : 0);
    if (hover) {
        fillAlpha += 40;
        lineAlpha += 20;
    }
    const RectF box = PixelRect(zoom, offset);
    SolidBrush fill(Color(BYTE(fillAlpha), 255, 255, 255));
    graphics->FillRectangle(&fill, box);
    Pen outline(Color(BYTE(lineAlpha), 0, 0, 0), std::max(1.0f, box.Height / 20));
    graphics->DrawRectangle(&outline, box);
}

void CGOButton::DrawForeground(Graphics*, float, const PointF&) {}
