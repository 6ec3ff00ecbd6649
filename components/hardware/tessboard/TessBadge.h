#pragma once
// The red "! Click" badge at the bottom left of a component's body: a board whose USB
// link stalled shows it, and so does a peripheral its board refused. A press on its
// area shows the component's explanation.
#include "engine/protocol/PanelHitInfo.h"
#include "platform/gdiplus/GdiplusTypes.h"

namespace Gdiplus {
class Graphics;
}
class CInst;

namespace tess_badge {

// Badge colours.
constexpr unsigned kFill = 0xFFA01414;
constexpr unsigned kOutline = 0xC4FFFFFF;
// The message a press on the badge shows while the string table has no text.
constexpr const char* kStallText =
    "The board stopped answering over USB and was closed. Unplug it, plug it in again and "
    "trigger the board's connect input.";
constexpr const char* kPairText = "The other spur of this pair is taken by a peripheral that cannot share it.";
constexpr const char* kBuzzerTakenText = "The board's buzzer channel is already taken by another buzzer.";
constexpr const char* kBuzzerSpurText = "This spur cannot drive a buzzer on this board.";

// Draws the badge over the body of the component standing at (x, y), in pixels at the
// zoom, clipped to the body; the clip before is restored.
void Draw(Gdiplus::Graphics& graphics, const CInst& component, float x, float y, float zoom);

// Whether a point of the component's module (grid units) lies on the badge's area.
bool Hits(CInst& component, const Gdiplus::PointF& point);

// Repaints the component, so that its badge shows or goes. UI thread.
void Repaint(CInst& component);

// Shows a message box with string resource id's text, or the fallback while the table
// has none.
void ShowMessage(unsigned id, const char* fallback);

// The record a hit answers: no item.
inline void MarkHit(PanelHitInfo& hit)
{
    hit.item = -1;
    hit.tooltip.Empty();
}

} // namespace tess_badge
