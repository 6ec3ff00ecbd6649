/*
 * A left press on the body, or a press reported by the properties panel, sends a trigger on output
 * 0.
 */
#include "components/gui/controls/CInstButtonTrigger.h"

#include "components/shared/mouse/MouseComponentSteps.h"
#include "engine/protocol/CMouseEvent.h"

PanelHitInfo* CInstButtonTrigger::SchematicHitTest(Gdiplus::PointF* point)
{
    if (!mouse_steps::OnBodyArea(*this, point, Gdiplus::RectF(1, 2, 2, 2)))
        return nullptr;
    m_hit.item = -1;
    return &m_hit;
}

void CInstButtonTrigger::SchematicMouseEvent(CMouseEvent* event)
{
    if (event && event->kind == mouseLDown)
        mouse_steps::FireFresh(*this, 0);
}

void CInstButtonTrigger::PropertyChanged(CallId id, uint8_t)
{
    if (GetRelink())
        mouse_steps::Fire(*this, 0, id);
}

void CInstButtonTrigger::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // In an older file these bytes belong to whatever follows, so reading them here would shift
    // everything after.
    if (fileVersion >= kPropertiesVersion)
        CInstProperty::LoadBin(ar, fileVersion);
}
