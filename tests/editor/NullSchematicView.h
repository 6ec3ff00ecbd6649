#pragma once
// A window for the selection modifier that answers nothing but its client size, so that
// the modifier paints and measures as in a window of that size.
#include "editor/ISchematicView.h"

class NullSchematicView : public ISchematicView {
public:
    explicit NullSchematicView(RECT client) : m_client(client) {}
    void Redraw() override {}
    void RecreateBuffers() override {}
    void ResetControlArea() override {}
    void OnZoomChanged(float, float) override {}
    void OnPathJump() override {}
    void StartFlashTimer(unsigned) override {}
    const CWnd* GetViewWindow() const override { return nullptr; }
    RECT GetViewClientRect() const override { return m_client; }

private:
    RECT m_client;
};
