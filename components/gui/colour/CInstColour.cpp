/*
 * Holds one ARGB value that can change in three ways: loading, the colour dialog and the
 * properties panel. The dialog's answer is recorded as a state change, and SetData is where such a
 * record becomes m_colour and is sent on. PropertyChanged takes the panel's choice directly and
 * passes on its call id. Loading sets the colour without firing.
 */
#include "components/gui/colour/CInstColour.h"

#include "components/gui/colour/ColourStateData.h"
#include "components/shared/properties/CPropertiesRelink.h"
#include "components/shared/mouse/MouseComponentSteps.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/services/EngineServices.h"
#include "components/gui/draw/DrawShapes.h"
#include "platform/gdiplus/Brush.h"

namespace {

Gdiplus::ARGB ReadColour(CArchive& ar)
{
    BYTE a = 0, r = 0, g = 0, b = 0;
    ar >> a >> r >> g >> b;
    // Alpha ends up in the top byte: the bytes 255, 128, 0, 64 give 0xFF800040. WriteColour puts
    // them out in the same order.
    return Gdiplus::ARGB(a) << 24 | Gdiplus::ARGB(r) << 16 | Gdiplus::ARGB(g) << 8 | Gdiplus::ARGB(b);
}

void WriteColour(CArchive& ar, Gdiplus::ARGB colour)
{
    ar << BYTE(colour >> 24) << BYTE(colour >> 16) << BYTE(colour >> 8) << BYTE(colour);
}

} // namespace

void CInstColour::LoadBin(CArchive& ar, int16_t fileVersion)
{
    if (fileVersion >= kPropertiesVersion) {
        StoredProperties stored = ReadProperties(ar, fileVersion);
        // The properties are adopted after the colour has been read, so an archive error in either
        // part leaves the component unchanged.
        m_colour = ReadColour(ar);
        AdoptProperties(std::move(stored), true);
        return;
    }
    BYTE on = 0;
    ar >> on;
    const Gdiplus::ARGB colour = ReadColour(ar);
    StoredProperties stored;
    stored.on = on != 0;
    const bool hasRecord = fileVersion >= kRelinkRecordVersion;
    if (hasRecord) {
        BYTE hasRelink = 0;
        ar >> hasRelink;
        if (hasRelink) {
            stored.relink = MakeRelink();
            stored.relink->Load(ar, fileVersion);
        }
    } else if (stored.on) {
        // Files before version 54 have no record to load, so a component that was switched on gets
        // a new relink. Versions 54 to 58 say by their own byte whether one follows.
        stored.relink = MakeRelink();
    }
    m_colour = colour;
    AdoptProperties(std::move(stored), hasRecord);
}

void CInstColour::SaveBin(CArchive& ar)
{
    CInstProperty::SaveBin(ar);
    WriteColour(ar, m_colour);
}

void CInstColour::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags)
{
    CInstProperty::Draw(graphics, x, y, zoom, drawFlags);
    if (!graphics)
        return;
    const Gdiplus::SolidBrush brush{Gdiplus::Color(m_colour)};
    // At zoom 8 a component at (10, 5) gets its swatch at (90, 56), 20 wide and 16 high.
    // SchematicHitTest uses the same offsets and size, so change both together.
    FillRoundRect(graphics, &brush, Gdiplus::RectF((x + 1.25f) * zoom, (y + 2) * zoom, 2.5f * zoom, 2 * zoom), zoom);
}

PanelHitInfo* CInstColour::SchematicHitTest(Gdiplus::PointF* point)
{
    if (!mouse_steps::OnBodyArea(*this, point, Gdiplus::RectF(1.25f, 2, 2.5f, 2)))
        return nullptr;
    m_hit.item = -1;
    return &m_hit;
}

Gdiplus::ARGB* CInstColour::R2L_GetColor(CallId, int16_t)
{
    return &m_colour;
}

// The dialog's callback captures this, so it must be cut off before the component goes; OnRemove
// does the same.
CInstColour::~CInstColour() { m_dialog.Detach(); }

void CInstColour::SchematicMouseEvent(CMouseEvent* event)
{
    if (!event || event->kind != mouseLDown)
        return;
    m_dialog.Open(Gdiplus::Color(m_colour).ToCOLORREF(), [this](std::optional<COLORREF> colour) { Answered(colour); });
}

void CInstColour::Answered(std::optional<COLORREF> colour)
{
    // An empty answer means no colour was confirmed, and no state change is recorded.
    if (!colour)
        return;
    RecordStateChange(std::make_unique<CColorEditStateData>(*colour));
    IEngineServices* engine = Engine();
    if (engine && IsInViewedModule())
        engine->InvalidateView(nullptr, false, Gdiplus::Rect(), false, false);
}

void CInstColour::SetData(CStateData* state)
{
    const auto* record = dynamic_cast<const CColorEditStateData*>(state);
    if (!record)
        return;
    Gdiplus::Color colour;
    // A COLORREF has red in its low byte and no alpha, so 0x000000FF becomes the opaque
    // 0xFFFF0000.
    colour.SetFromCOLORREF(record->GetColour());
    m_colour = colour.GetValue();
    CInstProperty::SetData(state);
    mouse_steps::FireFresh(*this, 0);
}

void CInstColour::PropertyChanged(CallId id, uint8_t)
{
    CPropertiesRelink* relink = GetRelink();
    if (!relink || id == m_lastCallId)
        return;
    // Remembered before sending, so that the same call coming back round through the links stops
    // at the test above. The output fires even when the relink gives no colour.
    m_lastCallId = id;
    if (const Gdiplus::ARGB* colour = relink->ReadModuleColour(id))
        m_colour = *colour;
    mouse_steps::Fire(*this, 0, id);
    IEngineServices* engine = Engine();
    if (engine && IsInViewedModule())
        engine->InvalidateComponent(this);
}

CStateData* CInstColour::GetData()
{
    return new CColorEditStateData(Gdiplus::Color(m_colour).ToCOLORREF());
}

void CInstColour::OnRemove()
{
    m_dialog.Detach();
    CInstProperty::OnRemove();
}
