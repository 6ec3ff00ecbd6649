#pragma once
// A push button on the component's body in the schematic: a left press on its button
// area sends a trigger.
#include "components/gui/controls/CInstProperty.h"
#include "engine/protocol/PanelHitInfo.h"

class CInstButtonTrigger : public CInstProperty {
public:
    using CInstProperty::CInstProperty;

    // The point in grid units of the view; the button area is 1 <= x < 3, 2 <= y < 4 of
    // the component.
    PanelHitInfo* SchematicHitTest(Gdiplus::PointF* point) override;
    void SchematicMouseEvent(CMouseEvent* event) override;
    // Files before this version keep no properties part.
    static constexpr int16_t kPropertiesVersion = 59;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    // The button on the properties panel was pressed: output 0 fires with its call id.
    void PropertyChanged(CallId id, uint8_t) override;

protected:
    uint16_t GetPropertiesResourceId() const override { return 4002; } // "PushButton"

private:
    PanelHitInfo m_hit;
};
