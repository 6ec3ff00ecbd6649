/*
 * Adds to the option selector what the audio end points share: access to the engine's device
 * paths, clearing and looking up the selection, and an optional control-panel button. Drawing, hit
 * testing and mouse presses take the button's place from PanelButtonBox, so it is seen and clicked
 * in the same spot. An empty box means there is no button, and the selector then handles the event
 * alone.
 */
#include "devices/audio/CInstAudioDeviceSelector.h"

#include "base/ModulePath.h"
#include "base/RunMode.h"
#include "components/shared/mouse/MouseComponentSteps.h"
#include "devices/audio/AsioDriverHost.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/services/EngineServices.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Pen.h"

#include <algorithm>

namespace {

// Side, line width and inset are in grid units and are multiplied by the zoom when drawn.
constexpr float kButtonSide = 1.6f;
constexpr Gdiplus::ARGB kButtonColour = 0xFF808080;
constexpr Gdiplus::ARGB kEmblemColour = 0xFFFFFFFF;
constexpr float kEmblemWidth = 0.1f;
constexpr float kEmblemInset = 0.4f;

// A grey disc filling box (pixels) with a white emblem: two open rings and a short
// diagonal.
void DrawPanelButton(Gdiplus::Graphics* graphics, const Gdiplus::RectF& box, float zoom)
{
    const Gdiplus::SolidBrush disc{Gdiplus::Color(kButtonColour)};
    graphics->FillEllipse(&disc, box);
    const Gdiplus::Pen pen{Gdiplus::Color(kEmblemColour), kEmblemWidth * zoom};
    // At zoom 10 the box is 16 pixels wide and the inset 4, which leaves a ring of 8 pixels.
    const float inset = kEmblemInset * zoom;
    const Gdiplus::RectF ring(box.X + inset, box.Y + inset, box.Width - 2 * inset, box.Height - 2 * inset);
    graphics->DrawArc(&pen, ring, 185, 240);
    graphics->DrawArc(&pen, ring, 15, 240);
    const float cx = ring.X + ring.Width / 2, cy = ring.Y + ring.Height / 2;
    graphics->DrawLine(&pen, cx, cy, ring.X + ring.Width, ring.Y + ring.Height);
}

} // namespace

CInstAudioDeviceSelector::CInstAudioDeviceSelector(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                                   int16_t y)
    : CInstOptionSelector(typeId, synth, parent, x, y, {.singleSelect = true, .rowsOnLeft = false})
{
    m_outlineColour = 0xFF8080FF;
    m_selectedColour = 0xFF000080;
}

IAudioDevicePaths* CInstAudioDeviceSelector::Paths()
{
    IEngineServices* engine = Engine();
    return engine ? engine->GetAudioDevicePaths() : nullptr;
}

bool CInstAudioDeviceSelector::ClearSelection()
{
    if (GetSelectedIndex() == -1)
        return false;
    SetOptionSelected(-1);
    if (GetRunMode() != kRunModeExecutable && !GetDeviceSwitch())
        InvalidateOptions();
    return true;
}

int CInstAudioDeviceSelector::RowsBeside(int connectors, int extraRows)
{
    // Eight connectors need 2 * 8 + 3 = 19 rows, which wins over a selector of 5 rows with 2
    // extra; with one connector the 7 rows win over 5.
    return std::max(2 * connectors + 3, CInstOptionSelector::GetRequiredRows() + extraRows);
}

int CInstAudioDeviceSelector::SelectedId(const std::vector<int>& ids) const
{
    const int row = GetSelectedIndex();
    return row >= 0 && row < int(ids.size()) ? ids[size_t(row)] : -1;
}

void CInstAudioDeviceSelector::AfterLeaving(bool resetCpuMeter)
{
    IAudioDevicePaths* paths = Paths();
    if (!paths)
        return;
    if (resetCpuMeter)
        paths->ResetCpuMeter();
    // The rate is refreshed before the listeners are told, so that one asking for it in its
    // handler reads the current value.
    paths->RefreshSampleRate();
    paths->NotifyAudioDevicesChanged();
}

// ---- The face --------------------------------------------------------------------------------

Gdiplus::RectF CInstAudioDeviceSelector::PanelButtonBox()
{
    if (!HasPanelButton() || GetSelectedIndex() == -1)
        return Gdiplus::RectF();
    // The button keeps half a unit from the side edge: at width 12 it starts at 9.9 and ends at
    // 11.5. With 19 rows it spans 17 to 18.6 vertically.
    const float x = RowsOnLeft() ? 0.5f : GetWidth() - 2.1f;
    return Gdiplus::RectF(x, float(GetRequiredRows()) - 2.0f, kButtonSide, kButtonSide);
}

bool CInstAudioDeviceSelector::OnPanelButton(float x, float y)
{
    const Gdiplus::RectF box = PanelButtonBox();
    // The point comes in schematic coordinates and the box is relative to the component, hence the
    // subtraction. The width test keeps an empty box from being hit.
    return box.Width > 0 && mouse_steps::InsideClickArea(box, x - float(GetX()), y - float(GetY()));
}

void CInstAudioDeviceSelector::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags)
{
    CInstOptionSelector::Draw(graphics, x, y, zoom, drawFlags);
    const Gdiplus::RectF box = PanelButtonBox();
    if (!graphics || zoom == 0 || box.Width == 0)
        return;
    // The position is added in grid units before scaling: x 3 and box.X 9.9 at zoom 10 give pixel
    // 129.
    DrawPanelButton(graphics,
                    Gdiplus::RectF((x + box.X) * zoom, (y + box.Y) * zoom, box.Width * zoom, box.Height * zoom),
                    zoom);
}

PanelHitInfo* CInstAudioDeviceSelector::SchematicHitTest(Gdiplus::PointF* point)
{
    // The button is tested before the rows. The result points at a member, so the caller does not
    // own it.
    if (point && OnPanelButton(point->X, point->Y)) {
        m_hit.item = -1;
        m_hit.cursor = -1;
        return &m_hit;
    }
    return CInstOptionSelector::SchematicHitTest(point);
}

void CInstAudioDeviceSelector::SchematicMouseEvent(CMouseEvent* event)
{
    // A press on the button ends here, so the selector cannot also take it as a click on a row.
    if (event && event->kind == mouseLDown && OnPanelButton(event->x, event->y)) {
        PressPanelButton();
        return;
    }
    CInstOptionSelector::SchematicMouseEvent(event);
}

void CInstAudioDeviceSelector::ShowAsioControlPanel()
{
    // Only an open driver has a panel (a plug-in selects rows but opens nothing).
    if (AsioIsDriverOpen())
        AsioShowControlPanel();
    // This runs even when no driver was open and no panel was shown.
    if (IAudioDevicePaths* paths = Paths())
        paths->RefreshSampleRate();
}
