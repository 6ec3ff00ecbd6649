#pragma once
// A schematic view that does nothing, for modifiers tested without a window.
#include "editor/ISchematicView.h"

class NoView : public ISchematicView {
public:
    void Redraw() override {}
    void RecreateBuffers() override {}
    void ResetControlArea() override {}
    void OnZoomChanged(float, float) override {}
    void OnPathJump() override {}
    void StartFlashTimer(unsigned) override {}
    const CWnd* GetViewWindow() const override { return nullptr; }
    RECT GetViewClientRect() const override { return {0, 0, 400, 300}; }
};
