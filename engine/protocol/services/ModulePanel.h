#pragma once
// IModulePanel: what the timed events of a view chain ask of the module front panel at the
// chain's root (the view-size and show-in-parent requests of the GUI components). The
// panel (engine/modules/CInstModuleGui.h) implements it; the events reach it through
// ModulePanelOf and never include the panel's own header.
#include "engine/protocol/ProtocolTypes.h"

class CInstModuleGui;

class IModulePanel {
public:
    // The panel as a component of its module.
    virtual CInst* AsComponent() = 0;
    // Keeps the panel's position, sets its size and redraws with redrawId.
    virtual void ResizeInPlace(float width, float height, CallId redrawId) = 0;
    virtual void SetVisible(bool visible) = 0;
    // (view x, view y, width, height) of the panel in its parent's view; empty without a
    // module.
    virtual Gdiplus::RectF GetPanelRect() = 0;

protected:
    IModulePanel() = default;
    // Nobody deletes a panel through this side.
    ~IModulePanel() = default;
};

// The panel's side for the lower floors; null for null.
IModulePanel* ModulePanelOf(CInstModuleGui* panel);
