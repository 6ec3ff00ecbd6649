/*
 * Places one icon inside each button and restyles it from the button's state on each draw. The
 * constructors hand the icon an empty rectangle, and their own SetRect call then gives it its
 * place, so button and icon move together afterwards. Drawing picks an opacity and grey amount for
 * a connector icon, or an outline colour for the drawn icons, writes it into the icon and only
 * then draws it. The move button adds a fill before passing to the shared drawing.
 */
#include "components/gui/draw/CGOIOModifierButtons.h"

#include <algorithm>

using namespace Gdiplus;

namespace {

constexpr ARGB kIconOutline = 0xFF000000;
constexpr ARGB kEngagedOutline = 0xFF6E6E6E;
constexpr ARGB kIdleOutline = 0xFF969696;
constexpr ARGB kMoveFill = 0xFFE1E1E1;

// Opacity and grey amount of a connector icon for one state of its button.
struct IconLook {
    float opacity;
    float grey;
};

// Disabled is tested first, so a disabled button looks the same whether or not it is checked,
// pressed or hovered.
IconLook ConnectorIconLook(bool disabled, bool engaged, bool hover)
{
    if (disabled)
        return {0.3f, 0.33f};
    if (!engaged)
        return hover ? IconLook{0.75f, 0} : IconLook{0.7f, 0.33f};
    return hover ? IconLook{1.0f, 0} : IconLook{0.9f, 0};
}

} // namespace

CGOIOModifierConnectorBtn::CGOIOModifierConnectorBtn(int connectorType, const RectF& rect, bool visible)
    : CGOButton(rect, visible), m_icon(connectorType, RectF(), true)
{
    // The base constructor cannot reach this override, so without this call the icon would keep
    // its empty rectangle.
    CGOIOModifierConnectorBtn::SetRect(rect);
}

void CGOIOModifierConnectorBtn::SetRect(const RectF& rect)
{
    CGOButton::SetRect(rect);
    m_icon.SetRect(RectF(rect.X + m_inset, rect.Y + m_inset, rect.Width - 2 * m_inset, rect.Height - 2 * m_inset));
}

void CGOIOModifierConnectorBtn::DrawForeground(Graphics* graphics, float zoom, const PointF& offset)
{
    const IconLook look = ConnectorIconLook(IsDisabled(), IsChecked() || IsPressed(), IsHover());
    m_icon.SetOpacity(look.opacity, look.grey);
    m_icon.Draw(graphics, zoom, offset);
}

CGOIOModifierIconBtn::CGOIOModifierIconBtn(const RectF& rect, bool visible, std::unique_ptr<CGraphicsObj> icon,
                                           float aspect, float share)
    : CGOButton(rect, visible), m_icon(std::move(icon)), m_aspect(aspect), m_share(share)
{
    CGOIOModifierIconBtn::SetRect(rect);
}

void CGOIOModifierIconBtn::SetRect(const RectF& rect)
{
    CGOButton::SetRect(rect);
    // Width of the largest icon of this aspect that fits: a 40 x 20 button at aspect 0.75 gives
    // min(40, 15) = 15, and the height is 15 / 0.75 = 20.
    float side = std::min(rect.Width, m_aspect * rect.Height);
    // The inset comes off the width alone; the height follows through the aspect, so the
    // proportions hold.
    if (IsShowBackground())
        side = side * m_share - 2 * m_inset;
    m_icon->SetRect(RectF(RoundHalfAway((rect.Width - side) / 2 + rect.X),
                          RoundHalfAway((rect.Height - side / m_aspect) / 2 + rect.Y), RoundHalfAway(side),
                          RoundHalfAway(side / m_aspect)));
}

ARGB CGOIOModifierIconBtn::WithStateAlpha(ARGB colour) const
{
    // Replaces the alpha and keeps the RGB part: 0xFFE1E1E1 becomes 0x96E1E1E1.
    return IsDisabled() ? (colour & 0x00FFFFFF) | 0x96000000 : colour;
}

void CGOIOModifierIconBtn::DrawForeground(Graphics* graphics, float zoom, const PointF& offset)
{
    // Set on each draw, so the outline colour given to the icon at construction is replaced before
    // it is drawn here.
    m_icon->SetColour(WithStateAlpha(IsPressed() || IsChecked() ? kEngagedOutline : kIdleOutline));
    m_icon->Draw(graphics, zoom, offset);
}

CGOIOModifierAddBtn::CGOIOModifierAddBtn(const RectF& rect, bool visible)
    : CGOIOModifierIconBtn(rect, visible, std::make_unique<CGOAddConnectorIcon>(RectF(), kIconOutline), 1.0f, 0.6f)
{
}

CGOIOModifierRemoveBtn::CGOIOModifierRemoveBtn(const RectF& rect, bool visible)
    : CGOIOModifierIconBtn(rect, visible, std::make_unique<CGORemoveConnectorIcon>(RectF(), kIconOutline), 1.0f,
                           0.5f)
{
}

CGOIOModifierRenameBtn::CGOIOModifierRenameBtn(const RectF& rect, bool visible)
    : CGOIOModifierIconBtn(rect, visible, std::make_unique<CGORenameConnectorIcon>(RectF(), kIconOutline), 0.75f,
                           0.6f)
{
}

CGOIOModifierMoveBtn::CGOIOModifierMoveBtn(const RectF& rect, bool visible, bool down)
    : CGOIOModifierIconBtn(rect, visible, std::make_unique<CGOMoveConnectorIcon>(RectF(), kIconOutline, down), 0.9f,
                           0.6f)
{
}

void CGOIOModifierMoveBtn::DrawForeground(Graphics* graphics, float zoom, const PointF& offset)
{
    // The cast relies on the constructor having passed a CGOMoveConnectorIcon. The fill must be
    // set before the base call, which draws the icon.
    static_cast<CGOMoveConnectorIcon&>(Icon()).SetFill(WithStateAlpha(kMoveFill));
    CGOIOModifierIconBtn::DrawForeground(graphics, zoom, offset);
}
