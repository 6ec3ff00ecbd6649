#pragma once
// What the selection modifier asks of the window that shows the schematic. The editing
// layer stands below the window, so the window implements this and hands itself to its
// modifier; a modifier without a view (tests, tools) skips these steps.
#include "platform/window/WindowTypes.h"

class CPanelEditor;
class CWnd;

class ISchematicView {
public:
    virtual ~ISchematicView() = default;

    // Rebuilds both buffers and shows them.
    virtual void Redraw() = 0;
    // Rebuilds both buffers without showing them.
    virtual void RecreateBuffers() = 0;
    // Drops the front-panel editing state (the items selected for editing).
    virtual void ResetControlArea() = 0;
    // The shown module's zoom went from oldZoom towards requested: the view moves its
    // origin for the change and redraws.
    virtual void OnZoomChanged(float oldZoom, float requested) = 0;
    // The shown module changed by a jump along the module path: the view refreshes what it
    // shows of the pointer's position and redraws.
    virtual void OnPathJump() = 0;
    // Starts (or restarts) the one-shot timer of the selection's flash; when it fires the
    // view calls CSchematicModifier::EndFlash.
    virtual void StartFlashTimer(unsigned milliseconds) = 0;
    // The window labels are measured for, and its client rectangle.
    virtual const CWnd* GetViewWindow() const = 0;
    virtual RECT GetViewClientRect() const = 0;
    // The window's own front-panel editor, whose overlay the selection's painting draws
    // over the module it edits; null for none.
    virtual CPanelEditor* GetViewPanelEditor() { return nullptr; }
};
