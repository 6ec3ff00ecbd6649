/*
 * Gives modules and component types one face for filtering and for display: each query goes to the
 * entry if there is one, else to the component or the catalogue, and has a neutral answer if there
 * is neither. As a row, the item must go through LayoutRow first, which chooses the height,
 * measures the texts and hands over to SetRect; drawing and previews rely on the rectangles set
 * there. Selection and insertability are not stored but asked of the host each time.
 */
#include "toolbox/items/CGOToolboxItem.h"

#include "catalogue/types/InterpolateColour.h"
#include "components/gui/draw/CGraphicsQualityScope.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/ITypeRecord.h"
#include "platform/gdiplus/Pen.h"
#include "toolbox/items/IToolboxItemHost.h"
#include "toolbox/items/ToolboxCatalogue.h"
#include "toolbox/modules/CModule.h"

using namespace Gdiplus;

namespace {

constexpr DWORD kExperimentalFlag = 0x20;
constexpr DWORD kMarkedFlag = 0x10;

constexpr float kPlainRowHeight = 21;
// Above and below the picture, and the room the label shares with the other parts.
constexpr float kPictureRowExtra = 30;
// SetRect puts the picture 12 pixels from the left edge, so this leaves 12 free on the right as
// well.
constexpr float kPictureSideRoom = 24;
constexpr float kLabelFixedRoom = 15 + 7 + 12;
constexpr ARGB kSelectedBase = 0xFF0064FA;
constexpr ARGB kPlainBase = 0xFF000000;
constexpr ARGB kBottomLine = 0xFFE6E6E6;
constexpr ARGB kHatchLine = 0x78DCDCDC;
constexpr ARGB kHatchGap = 0x96DCDCDC;

// Gives 0 for a null component and for a type without a record, so module items carry no flags and
// are never beta.
DWORD TypeFlags(const CInst* component)
{
    const ITypeRecord* record = component ? GetTypeRecord(component->GetTypeId()) : nullptr;
    return record ? record->GetFlags() : 0;
}

} // namespace

CGOToolboxItem::CGOToolboxItem(const IToolboxCatalogue& catalogue, std::unique_ptr<CModule> entry)
    : CGOButton(RectF(), true), m_catalogue(catalogue), m_entry(std::move(entry))
{
}

// The pointer is owned from here on: the destructor cleans the component up, so the caller must
// not delete it.
CGOToolboxItem::CGOToolboxItem(const IToolboxCatalogue& catalogue, CInst* component)
    : CGOButton(RectF(), true), m_catalogue(catalogue), m_component(component)
{
}

CGOToolboxItem::~CGOToolboxItem()
{
    // A component's clean-up deletes it, as a module's removal does; the Ruby component
    // lets go of its interpreter objects first.
    if (m_component)
        m_component->ClearConnectorsAndCleanup();
}

IToolboxModuleEntry* CGOToolboxItem::GetModuleEntry() const { return m_entry.get(); }

CString CGOToolboxItem::GetName() const
{
    if (m_entry)
        return m_entry->GetName();
    return m_component ? m_component->GetTypeName() : CString();
}

// A module gives the same text as GetName, which lets ScoreSearchItem skip the second search. A
// type that the catalogue does not list falls back on its type name.
CString CGOToolboxItem::GetSecondName() const
{
    if (m_entry)
        return m_entry->GetName();
    if (!m_component)
        return CString();
    const int typeId = m_component->GetTypeId();
    return m_catalogue.HasEntry(typeId) ? m_catalogue.GetName(typeId) : m_component->GetTypeName();
}

CString CGOToolboxItem::GetHelpText() const
{
    return m_entry ? m_entry->GetHelpText() : CString();
}

CString CGOToolboxItem::GetTypeDescription() const
{
    return m_component ? m_component->GetTypeDescription() : CString();
}

int CGOToolboxItem::GetComponentTypeId() const
{
    return m_component ? m_component->GetTypeId() : 0;
}

std::vector<CString> CGOToolboxItem::GetTags() const
{
    if (m_entry)
        return m_entry->GetTags();
    return m_component ? m_catalogue.GetTags(m_component->GetTypeId()) : std::vector<CString>();
}

bool CGOToolboxItem::HasTag(const CString& tag) const
{
    if (m_entry)
        return m_entry->HasTag(tag);
    return m_component && m_catalogue.HasTag(m_component->GetTypeId(), tag);
}

void CGOToolboxItem::AddTags(const std::vector<CString>& tags)
{
    if (!m_entry)
        return;
    for (const CString& tag : tags)
        m_entry->AddTag(tag);
}

bool CGOToolboxItem::HasConnectorType(int type) const
{
    if (m_entry)
        return m_entry->HasConnectorType(type);
    return m_component && m_component->TypeHasConnectorType(type);
}

// The bits exclude each other: a module with a front panel answers 4, not 2 | 4, so a mask of 2
// alone hides it. An item without an entry counts as a component.
int CGOToolboxItem::GetKindBit() const
{
    if (!m_entry)
        return kComponentKind;
    return m_entry->HasFrontPanel() ? kFrontPanelModuleKind : kModuleKind;
}

bool CGOToolboxItem::IsSystemModule() const
{
    return m_entry && m_entry->IsSystemModule();
}

bool CGOToolboxItem::HasFrontPanel() const
{
    return m_entry && m_entry->HasFrontPanel();
}

bool CGOToolboxItem::IsHostVariantHidden() const
{
    return m_entry && m_entry->IsHostVariantHidden();
}

bool CGOToolboxItem::IsHostVariantOnly() const
{
    return m_entry && m_entry->IsHostVariantOnly();
}

bool CGOToolboxItem::IsBeta() const
{
    return (TypeFlags(m_component) & kExperimentalFlag) != 0;
}

SizeF CGOToolboxItem::GetSize()
{
    // The width of -999 marks a size not yet computed. Once it is replaced, later changes of the
    // entry's or component's size are not picked up.
    if (m_size.Width != -999.0f)
        return m_size;
    m_size = SizeF(0, 0);
    if (m_entry) {
        m_size = SizeF(m_entry->GetScaledWidth(1), m_entry->GetScaledHeight(1));
    } else if (m_component) {
        RectF bounds;
        m_component->GetBoundingRect(&bounds, 1.0f);
        m_size = SizeF(bounds.Width, bounds.Height);
    }
    return m_size;
}

void CGOToolboxItem::UpdatePreview()
{
    // Needs a layout first, because the size comes from the picture's rectangle; until then
    // m_noImage is true and nothing is done.
    if (m_entry && !m_noImage) {
        const RectF picture = m_image.GetRect();
        m_entry->UpdatePreview(picture.Width, picture.Height);
    }
}

int CGOToolboxItem::GetInsertCount() const
{
    return m_host ? m_host->GetItemInsertCount(*this) : 0;
}

bool CGOToolboxItem::IsDisabled() const
{
    // Without a host the item counts as disabled, matching the insert count of 0 above.
    return !m_host || !m_host->CanInsertItem(*this);
}

bool CGOToolboxItem::SetChecked(bool)
{
    // The state is derived from the host, so there is nothing to store; false reports that nothing
    // changed.
    return false;
}

bool CGOToolboxItem::SetDisabled(bool)
{
    return false;
}

void CGOToolboxItem::SetFavouriteAndTagsVisible(bool visible)
{
    // Call this before LayoutRow: the favourite button's visibility decides whether 13 pixels are
    // kept for it there and in SetRect.
    m_favouriteButton.SetVisible(visible);
    m_tags.SetVisible(visible);
}

void CGOToolboxItem::LayoutRow(const Graphics* graphics, const PointF& position, float width, float scale)
{
    m_noImage = true;
    float rowHeight = kPlainRowHeight;
    const SizeF size = GetSize();
    if (scale > 0 && size.Width > 0 && size.Height > 0) {
        // Shrinks the picture only if it is too wide. A size of 400 x 200 at scale 1 in a row 224
        // wide exceeds the 200 available, so s = 0.5, the picture is 100 high and the row 130. A
        // row narrower than 24 makes s negative, fails the height test below and becomes a plain
        // row.
        const float s = size.Width * scale > width - kPictureSideRoom ? (width - kPictureSideRoom) / size.Width : scale;
        const float pictureHeight = size.Height * s;
        if (pictureHeight >= 1) {
            m_noImage = false;
            rowHeight = RoundHalfAway(pictureHeight) + kPictureRowExtra;
        }
    }
    // The reserves must agree with the steps in SetRect: 13 for the favourite button, the key's
    // width + 5 for the shortcut. The shortcut is measured first because its width is needed here.
    // A row 300 wide with the button and no shortcut leaves the label 300 - 34 - 13 = 253.
    float reserved = m_favouriteButton.IsVisible() ? 13.0f : 0.0f;
    if (m_shortcut.IsVisible()) {
        m_shortcut.Measure(graphics);
        reserved += m_shortcut.GetMeasuredSize().Width + 5;
    }
    m_label.Measure(graphics, SizeF(0, 0), SizeF(width - kLabelFixedRoom - reserved, rowHeight));
    // Comes last, since SetRect reads m_noImage and the measured sizes.
    SetRect(RectF(position.X, position.Y, width, rowHeight));
}

void CGOToolboxItem::SetRect(const RectF& rect)
{
    CGOButton::SetRect(rect);
    float x = rect.X, y = rect.Y, w = rect.Width, h = rect.Height;
    m_image.SetVisible(!m_noImage);
    if (!m_noImage) {
        // Takes back the height LayoutRow added, so a row with a picture must have the height
        // chosen there. The width follows from the rounded height to keep the proportions. With b
        // = 100 the picture starts at y + 7 and the text strip at y + 110, 20 high. The division
        // is safe from zero because LayoutRow allows a picture only for a positive size.
        const float b = h - kPictureRowExtra;
        const SizeF size = GetSize();
        m_image.SetRect(RectF(x + 12, y + 7, size.Width * b / size.Height, b));
        y += b + 10;
        h -= b + 10;
    }
    const DWORD flags = TypeFlags(m_component);
    // Made once and then kept, as the type's flags belong to the component. With both bits set the
    // experimental one wins (0 rather than 1).
    if (!m_flag && (flags & (kExperimentalFlag | kMarkedFlag)))
        m_flag = std::make_unique<CGOToolboxItemFlag>((flags & kExperimentalFlag) ? 0 : 1);
    if (m_flag)
        m_flag->SetRect(RectF(x, y, 3.5f, h));
    // From here x and w describe the room still free in the strip: 7 pixels are left out on the
    // left and 12 on the right, and each part takes its share off both.
    x += 7;
    w -= 19;
    if (m_favouriteButton.IsVisible()) {
        m_favouriteButton.SetRect(RectF(x, RoundHalfAway((h - 12) / 2) + y - 1, 12, 12));
        x += 13;
        w -= 13;
    }
    const SizeF label = m_label.GetMeasuredSize();
    m_label.SetRect(RectF(x, RoundHalfAway((h - label.Height) / 2) + y, label.Width, label.Height));
    x += label.Width + 5;
    w -= label.Width + 5;
    if (m_shortcut.IsVisible()) {
        const SizeF key = m_shortcut.GetMeasuredSize();
        // x is already 5 past the label, so the key starts 1 pixel after the label's right edge.
        m_shortcut.SetRect(RectF(x - 4, RoundHalfAway((h - key.Height) / 2) + y + 1, key.Width, key.Height));
        x += key.Width + 5;
        w -= key.Width + 5;
    }
    // The tags get what is left. In a row 300 wide at x = 0 with the button, a label of 100 and no
    // shortcut, that is x = 125 and w = 163, ending at 288.
    m_tags.SetRect(RectF(x, y, w, h));
    m_insertCounter.SetRect(rect);
}

CGraphicsObj* CGOToolboxItem::HitTest(const PointF& point)
{
    // The parts lie inside the row's own rectangle, so they must be asked before the button, which
    // would otherwise take their clicks.
    if (CGraphicsObj* hit = m_favouriteButton.HitTest(point))
        return hit;
    if (CGraphicsObj* hit = m_tags.HitTest(point))
        return hit;
    return CGOButton::HitTest(point);
}

void CGOToolboxItem::DrawBackground(Graphics* graphics, float zoom, const PointF& offset)
{
    const bool selected = IsChecked();
    const ARGB base = selected ? kSelectedBase : kPlainBase;
    const RectF row = PixelRect(zoom, offset);
    {
        LinearGradientBrush gradient(row, Color(InterpolateColour(base, 0xFFFFFFFF, selected ? 0.93f : 0.98f)),
                                     Color(InterpolateColour(base, 0xFFFFFFFF, selected ? 0.95f : 0.992f)), 90.0f);
        const PixelOffsetMode saved = graphics->GetPixelOffsetMode();
        // The half-pixel offset makes the fill cover whole pixels at its edges. It is put back
        // before the line, whose position would otherwise shift.
        graphics->SetPixelOffsetMode(PixelOffsetModeHalf);
        graphics->FillRectangle(&gradient, row);
        graphics->SetPixelOffsetMode(saved);
    }
    Pen line{Color(kBottomLine)};
    const float bottom = row.Y + row.Height - 1;
    graphics->DrawLine(&line, row.X, bottom, row.X + row.Width, bottom);
}

void CGOToolboxItem::DrawForeground(Graphics* graphics, float zoom, const PointF& offset)
{
    if (!m_noImage) {
        CGraphicsQualityScope quality(graphics, false);
        m_image.Draw(graphics, zoom, offset);
    }
    // The hatch is translucent and lies over the picture but under the parts drawn next, so a
    // disabled item's label stays readable.
    if (IsDisabled()) {
        HatchBrush hatch(HatchStyleWideDownwardDiagonal, Color(kHatchLine), Color(kHatchGap));
        graphics->FillRectangle(&hatch, PixelRect(zoom, offset));
    }
    CGraphicsQualityScope quality(graphics, true);
    if (m_flag)
        m_flag->Draw(graphics, zoom, offset);
    // SetFavourite changes only the item's own flag, so the button is brought in line with it at
    // each drawing.
    m_favouriteButton.SetChecked(IsFavourite());
    m_favouriteButton.DrawIfVisible(graphics, zoom, offset);
    m_label.Draw(graphics, zoom, offset);
    m_shortcut.DrawIfVisible(graphics, zoom, offset);
    m_tags.DrawIfVisible(graphics, zoom, offset);
    // A count of 1 is shown by the selected background alone; the number appears from 2 on.
    if (GetInsertCount() > 1)
        m_insertCounter.Draw(graphics, zoom, offset);
}
