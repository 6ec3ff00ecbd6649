/*
 * Draws the pieces of a toolbox row and measures the two whose size depends on their text, the
 * label and the shortcut key. The parts that show item data read it from the row's item while
 * drawing, so that item has to outlive them. Layout comes first: the tag area takes its free room
 * from the add-tag button's rectangle, which SetRect places, and the label cuts its name at the
 * length Measure chose. Fonts that are measured and drawn with are kept, so both steps use the
 * same one.
 */
#include "toolbox/items/CGOToolboxItemParts.h"

#include "catalogue/ShortcutKeys.h"
#include "components/gui/draw/CClipScope.h"
#include "components/gui/draw/DrawShapes.h"
#include "components/gui/draw/DrawText.h"
#include "components/gui/draw/ShadowSwitch.h"
#include "components/gui/draw/TextureResources.h"
#include "components/gui/draw/UiFonts.h"
#include "engine/protocol/CInst.h"
#include "platform/gdiplus/Pen.h"
#include "toolbox/items/CGOToolboxItem.h"
#include "toolbox/modules/CModule.h"

#include <algorithm>

using namespace Gdiplus;

namespace {

constexpr ARGB kLabelColour = 0xFF202020;
constexpr ARGB kKeyFill = 0x28000000;
constexpr ARGB kKeyOutline = 0x1E000000;
constexpr ARGB kTagFill = 0x64FFFFFF;
constexpr ARGB kTagOutline = 0xC8DCDCDC;
constexpr ARGB kTagText = 0xFFA0A0A0;
constexpr float kTagCornerDiameter = 10; // corners of radius 5
constexpr ARGB kCheckedIconFill = 0xFFFAF500;
// The alpha byte of both icon outlines is zero because DrawForeground ors in its own alpha; a
// nonzero byte here would mix with it.
constexpr ARGB kCheckedIconOutline = 0x00B4A000;
constexpr ARGB kIconFill = 0xFFFFFFFF;
constexpr ARGB kIconOutline = 0x00A0A0A0;
constexpr ARGB kCounterShadow = 0x32000000;
constexpr ARGB kCounterText = 0xFF787878;
constexpr float kAddTagSide = 10;

// The component at its bounds' top-left corner, as large as fits the rectangle both ways.
void DrawComponentScaledToRect(CInst& component, Graphics* graphics, const RectF& rect)
{
    RectF bounds;
    component.GetBoundingRect(&bounds, 1.0f);
    if (bounds.Width <= 0 || bounds.Height <= 0)
        return;
    // The smaller ratio wins so that neither side overflows: bounds of 80 x 80 in a rectangle of
    // 40 x 20 give min(0.5, 0.25) = 0.25.
    const float zoom = std::min(rect.Width / bounds.Width, rect.Height / bounds.Height);
    // Written as a negation so that NaN is refused along with zero and negative zooms; the
    // divisions below need a positive value.
    if (!(zoom > 0))
        return;
    // The corner is divided by the zoom to get component units. Adding the position and taking off
    // the bounds' corner makes up for a bounding box that does not start at the component's own
    // position.
    component.Draw(graphics, rect.X / zoom - bounds.X + float(component.GetX()),
                   rect.Y / zoom - bounds.Y + float(component.GetY()), zoom, 0);
}

RectF Measured(const Graphics* graphics, const CString& text, const Font* font)
{
    return MeasureTextF(graphics, text, font, 1000);
}

} // namespace

void CGOToolboxItemImage::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    // The guard has to stay a named local: it covers both branches below and ends when the method
    // returns.
    ShadowsOffScope noShadows;
    const RectF box = PixelRect(zoom, offset);
    if (CModule* entry = m_item.GetEntry())
        entry->DrawPreview(graphics, box);
    else if (CInst* component = m_item.GetComponent())
        DrawComponentScaledToRect(*component, graphics, box);
}

// The rectangle starts empty, so the button needs a SetRect before it has an area. The icon must
// not be null, as SetRect and DrawForeground use it unchecked.
CGOToolboxItemIconBtn::CGOToolboxItemIconBtn(CGOToolboxItem& item, std::unique_ptr<CGOFilledIcon> icon)
    : CGOButton(RectF(), true), m_item(item), m_icon(std::move(icon))
{
}

void CGOToolboxItemIconBtn::SetRect(const RectF& rect)
{
    CGOButton::SetRect(rect);
    m_icon->SetRect(rect);
}

void CGOToolboxItemIconBtn::DrawForeground(Graphics* graphics, float zoom, const PointF& offset)
{
    // Each state that is absent costs 50 of opacity: 155 at rest, 205 when only hovered, 255 when
    // hovered and pressed. The shift puts the value in the ARGB alpha byte.
    const ARGB alpha = ARGB(255 - (IsPressed() ? 0 : 50) - (IsHover() ? 0 : 50)) << 24;
    m_icon->SetFill(IsChecked() ? kCheckedIconFill : kIconFill);
    m_icon->SetColour(alpha | (IsChecked() ? kCheckedIconOutline : kIconOutline));
    m_icon->Draw(graphics, zoom, offset);
}

CGOToolboxItemFavouriteBtn::CGOToolboxItemFavouriteBtn(CGOToolboxItem& item)
    : CGOToolboxItemIconBtn(item, std::make_unique<CGOFavouriteIcon>())
{
}

CGOToolboxItemAddTagBtn::CGOToolboxItemAddTagBtn(CGOToolboxItem& item)
    : CGOToolboxItemIconBtn(item, std::make_unique<CGOTagIcon>())
{
}

void CGOToolboxItemTags::SetRect(const RectF& rect)
{
    CGraphicsObj::SetRect(rect);
    m_addButton.SetRect(RectF(rect.X + rect.Width - kAddTagSide, rect.Y + (rect.Height - kAddTagSide) / 2,
                              kAddTagSide, kAddTagSide));
}

// Fills the area from the right, with room as the width still free from the left edge. With an
// area 100 wide the button starts at 90 and room is 87; a box 32 wide goes at 55 and leaves 87 -
// 34 = 53.
void CGOToolboxItemTags::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    std::unique_ptr<Font> font(CreateUiFont(14, 9));
    const RectF area = GetRect();
    float room = m_addButton.GetRect().X - area.X - 3;
    m_shownTags = 0;
    Pen outline(Color(kTagOutline), zoom);
    // Braces are needed: with parentheses this line would declare a function that takes a Color.
    SolidBrush fill{Color(kTagFill)};
    for (const CString& tag : m_item.GetTags()) {
        const RectF text = Measured(graphics, tag, font.get());
        const float width = text.Width + 2, height = text.Height - 2;
        // Stops at the first tag that does not fit, without trying narrower ones after it, so the
        // shown tags are the first m_shownTags of the item's list.
        if (room < width)
            break;
        const RectF box(area.X + room - width, RoundHalfAway(area.Y + (area.Height - height) / 2), width, height);
        const RectF pixels(box.X + offset.X, box.Y + offset.Y, box.Width, box.Height);
        FillRoundRect(graphics, &fill, pixels, kTagCornerDiameter);
        DrawRoundRect(graphics, &outline, pixels, kTagCornerDiameter);
        DrawTextInRectNoWrap(graphics, pixels, tag, font.get(), kTagText, 1, 1, false);
        room -= width + 2;
        ++m_shownTags;
    }
    m_addButton.DrawIfVisible(graphics, zoom, offset);
}

CGraphicsObj* CGOToolboxItemTags::HitTest(const PointF& point)
{
    // A hidden area hides its button from the mouse too, so this test comes before the button's.
    if (!IsVisible())
        return nullptr;
    if (CGraphicsObj* hit = m_addButton.HitTest(point))
        return hit;
    return CGraphicsObj::HitTest(point);
}

// For the name "Resistor", 3 gives "Res...", 0 gives "..." and 8 gives the whole name without
// dots.
CString CGOToolboxItemLabel::TextOf(int chars) const
{
    const CString name = m_item.GetName();
    if (chars < 0 || chars >= name.GetLength())
        return name;
    return name.Left(chars) + "...";
}

const Font* CGOToolboxItemLabel::GetFont()
{
    if (!m_font)
        m_font.reset(CreateUiFont(15, 10));
    return m_font.get();
}

void CGOToolboxItemLabel::Measure(const Graphics* graphics, const SizeF& min, const SizeF& max)
{
    // Starts from the whole name and drops one character a round, so the first text that fits is
    // the longest. The last try, n = 0, is just "..." unless the name is empty.
    for (int n = m_item.GetName().GetLength(); n >= 0; --n) {
        const RectF size = Measured(graphics, TextOf(n), GetFont());
        if (size.Width >= min.Width && size.Height >= min.Height && size.Width <= max.Width &&
            size.Height <= max.Height) {
            m_chars = n;
            m_size = SizeF(size.Width, size.Height);
            return;
        }
    }
}

void CGOToolboxItemLabel::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    // Only the length is kept from Measure, not the text: a renamed item shows its new name cut at
    // the old length until it is measured again.
    DrawTextInRectNoWrap(graphics, PixelRect(zoom, offset), GetShownText(), GetFont(), kLabelColour, 0, 1, false);
}

CString CGOToolboxItemShortcut::KeyText() const
{
    const char key = GetShortcutKeyForType(m_item.GetComponentTypeId());
    // The length is passed because a single char has no terminating zero.
    return key ? CString(&key, 1) : CString();
}

bool CGOToolboxItemShortcut::IsVisible() const
{
    return CGraphicsObj::IsVisible() && m_item.GetComponentTypeId() != 0 && !KeyText().IsEmpty();
}

void CGOToolboxItemShortcut::Measure(const Graphics* graphics)
{
    if (!m_font)
        m_font.reset(CreateUiFont(16, 9));
    const RectF text = Measured(graphics, KeyText(), m_font.get());
    // The pill is never narrower than it is high, which keeps its round ends whole: text of 8 x 18
    // gives a height of 15 and a width of max(12, 15) = 15, a circle.
    m_size = SizeF(std::max(text.Width + 4, text.Height - 3), text.Height - 3);
}

void CGOToolboxItemShortcut::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    // Draw may come before any Measure, so it makes the font itself if needed.
    if (!m_font)
        m_font.reset(CreateUiFont(16, 9));
    const RectF box = PixelRect(zoom, offset);
    SolidBrush fill{Color(kKeyFill)};
    Pen outline(Color(kKeyOutline), zoom);
    FillRoundRect(graphics, &fill, box, box.Height);
    DrawRoundRect(graphics, &outline, box, box.Height);
    DrawTextInRectNoWrap(graphics, box, KeyText(), m_font.get(), 0xFFFFFFFF, 1, 1, false);
}

void CGOToolboxItemInsertCounter::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    const int count = m_item.GetInsertCount();
    if (count <= 1)
        return;
    const RectF row = PixelRect(zoom, offset);
    CClipScope clip(graphics, RectF(row.X, row.Y, row.Width, row.Height - 1));
    // The ellipse is centred on the row's corner, so the clip leaves only its lower right quarter,
    // 25 x 18. The shadow goes first because the white ellipse has to cover most of it.
    const RectF bubble(row.X - 25, row.Y - 18, 50, 36);
    SolidBrush shadow{Color(kCounterShadow)};
    graphics->FillEllipse(&shadow, RectF(bubble.X + 1, bubble.Y + 2, bubble.Width, bubble.Height));
    SolidBrush white{Color(0xFFFFFFFF)};
    graphics->FillEllipse(&white, bubble);
    CString text;
    text.Format("+%d", count);
    std::unique_ptr<Font> font(CreateUiFont(17, 10));
    DrawTextAtPoint(graphics, PointF(row.X + 2, row.Y), text, font.get(), kCounterText, 0, 0);
}

void CGOToolboxItemFlag::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    // Texture and brush are made on the first draw and kept. If the texture cannot be made, the
    // brush stays null, nothing is drawn and the next draw tries again.
    if (!m_brush) {
        m_texture = CreateTextureBitmap(m_style == 0 ? kTextureExcluded : kTextureMarkedType);
        if (!m_texture)
            return;
        m_brush = std::make_unique<TextureBrush>(m_texture.get());
    }
    graphics->FillRectangle(m_brush.get(), PixelRect(zoom, offset));
}
