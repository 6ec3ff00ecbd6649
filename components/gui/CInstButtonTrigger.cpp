/*
 * Fires output 0 when the left button goes down on the component's small button area in the
 * schematic.
 */
#include "components/gui/CInstButtonTrigger.h"

#include "components/gui/MouseComponentSteps.h"
#include "engine/protocol/CMouseEvent.h"

PanelHitInfo* CInstButtonTrigger::SchematicHitTest(Gdiplus::PointF* point)
{
    if (!point)
        return nullptr;
    const float x = point->X - float(GetX());
    const float y = point->Y - float(GetY());
    // The bounds are half-open: x offsets from 1 up to but not including 3 hit, as do y offsets
    // from 2 to below 4.
    if (x < 1 || x >= 3 || y < 2 || y >= 4)
        return nullptr;
    m_hit.item = -1;
    return &m_hit;
}

void CInstButtonTrigger::SchematicMouseEvent(CMouseEvent* event)
{
    if (event && event->kind == mouseLDown)
        mouse_steps::FireFresh(*this, 0);
}

void CInstButtonTrigger::LoadBin(CArchive& ar, int16_t fileVersion)
{
    if (fileVersion >= kPropertiesVersion)
        CInstProperty::LoadBin(ar, fileVersion);
}
