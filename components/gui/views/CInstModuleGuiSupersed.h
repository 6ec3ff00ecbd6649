#pragma once
// The earlier module panel, kept so that schematics holding it load and work: type 16 the
// front panel, 400 the properties panel. Inputs 1 and 2 (Float) place the panel inside its
// parent's panel when triggered (nothing sent, nothing repainted); outputs 1 and 2 give its
// width and height and are sent, each with a fresh call id, whenever it is resized after
// the schematic has loaded. Type 16: input 3 Boolean no frame, input 4 mouse moves;
// type 400: input 3 mouse moves, always framed. Stored as the module panel is.
#include "engine/modules/CInstModuleGui.h"

class CInstModuleGuiSupersed : public CInstModuleGui {
public:
    static constexpr int kFrontPanelTypeId = 16;
    static constexpr int kPropertiesPanelTypeId = 400;

    // A properties panel starts at 20 x 8; either joins its module's panel list.
    CInstModuleGuiSupersed(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    bool AreMouseMovesEnabled() override;
    bool IsPropertiesGui() override;
    bool HasFrame() override;
    void SetPanelRectRounded(const Gdiplus::RectF& rect, bool notify) override;
    void AutoSize() override;

private:
    void SendSize();
};
